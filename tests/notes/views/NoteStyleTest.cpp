// The look of note labels: table rows, fonts, colours, the label's content and size, and
// the checklist hit test.
#include "notes/NotesTestSupport.h"
#include "notes/views/DesktopFiles.h"
#include "notes/views/NoteStyle.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nb {
namespace {

struct Fragment {
    QString text;
    QTextCharFormat format;
};

// The document's fragments in order, and its lines as plain text.
std::vector<Fragment> fragments(const QTextDocument& doc) {
    std::vector<Fragment> out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) out.push_back({it.fragment().text(), it.fragment().charFormat()});
    return out;
}

// The first fragment holding the text (pieces of equal format share one fragment).
const Fragment* findFragment(const std::vector<Fragment>& all, const QString& text) {
    for (const Fragment& f : all)
        if (f.text.contains(text)) return &f;
    return nullptr;
}

WallNote textNote(const QString& text) {
    WallNote n;
    n.text = text;
    return n;
}

WallNote checklist(const QString& title, std::vector<ChecklistItem> items) {
    WallNote n;
    n.text = title;
    n.isChecklist = true;
    n.items = std::move(items);
    return n;
}

class NoteStyleTest : public ::testing::Test {
protected:
    TempDir temp;
    DesktopFiles files{{temp.dir.path(), QString()}};
};

TEST_F(NoteStyleTest, IndicesClampToTheNearestRow) {
    struct Case {
        std::int64_t size, font, color, textColor;
        int sizeRow, fontRow, colorRow, textColorRow, pixels;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 13},
        {1, 5, 2, 3, 1, 5, 2, 3, 17},
        {2, 9, 4, 7, 2, 9, 4, 7, 24},
        {7, -2, 99, -1, 2, 0, 4, 0, 24},
        {-5, 10, -3, 8, 0, 9, 0, 7, 13},
        {INT64_MAX, INT64_MIN, INT64_MIN, INT64_MAX, 2, 0, 0, 7, 24},
    };
    for (const Case& c : cases) {
        WallNote n;
        n.size = c.size;
        n.fontIndex = c.font;
        n.colorIndex = c.color;
        n.textColorIndex = c.textColor;
        SCOPED_TRACE(testing::Message() << "size " << c.size << " font " << c.font);
        EXPECT_EQ(NoteStyle::sizeRow(n), c.sizeRow);
        EXPECT_EQ(NoteStyle::fontRow(n), c.fontRow);
        EXPECT_EQ(NoteStyle::colorRow(n), c.colorRow);
        EXPECT_EQ(NoteStyle::textColorRow(n), c.textColorRow);
        EXPECT_EQ(NoteStyle::pixelSize(n), c.pixels);
        EXPECT_EQ(NoteStyle::font(n).pixelSize(), c.pixels);
    }
}

TEST_F(NoteStyleTest, FontsUsePixelSizesAndFallBackToTheMediumSystemFont) {
    WallNote n;
    n.size = 7;
    n.fontIndex = -2;
    const QFont f = NoteStyle::font(n);
    EXPECT_EQ(f.pixelSize(), 24);
    EXPECT_EQ(f.pointSize(), -1);  // set in pixels, not points
    EXPECT_EQ(f.weight(), QFont::Medium);
    EXPECT_EQ(f.family(), NoteStyle::systemFont(24).family());

    // Every row resolves to an installed family or to the system font, at the note's size.
    for (int row = 0; row < 10; ++row) {
        n.fontIndex = row;
        n.size = 1;
        const QFont rowFont = NoteStyle::font(n);
        EXPECT_EQ(rowFont.pixelSize(), 17) << row;
        if (auto family = NoteStyle::familyForRow(row)) {
            // The matched family may carry its foundry: "Nimbus Mono PS [urw]".
            EXPECT_TRUE(QFontInfo(rowFont).family().startsWith(*family)) << row;
        } else {
            EXPECT_EQ(rowFont.family(), NoteStyle::systemFont(17).family()) << row;
            EXPECT_EQ(rowFont.weight(), QFont::Medium) << row;
        }
    }
    EXPECT_FALSE(NoteStyle::familyForRow(0).has_value());
}

TEST_F(NoteStyleTest, Colours) {
    WallNote n;
    n.colorIndex = 1;  // Violet
    n.textColorIndex = 2;  // Gold
    EXPECT_NEAR(NoteStyle::backgroundColor(n).redF(), 0.32, 1e-3);
    EXPECT_NEAR(NoteStyle::backgroundColor(n).alphaF(), 0.72, 1e-3);
    EXPECT_NEAR(NoteStyle::textColor(n).greenF(), 0.78, 1e-3);
    EXPECT_NEAR(NoteStyle::textColor(n).alphaF(), 1.0, 1e-6);

    struct Case {
        QColor text;
        QColor stroke;
    };
    const Case cases[] = {
        {Qt::white, Qt::black},
        {QColor::fromRgbF(0.13, 0.14, 0.17), Qt::white},  // Charcoal
        {QColor::fromRgbF(0.449, 0.449, 0.449), Qt::white},  // just below the threshold
        {QColor::fromRgbF(0.451, 0.451, 0.451), Qt::black},
        {QColor(), Qt::black},  // not convertible
    };
    for (const Case& c : cases) EXPECT_EQ(NoteStyle::outlineColor(c.text), c.stroke) << c.text.name().toStdString();
    EXPECT_NEAR(NoteStyle::luminance(QColor::fromRgbF(1, 0, 0)), 0.299, 1e-4);
}

TEST_F(NoteStyleTest, MarkupInANoteIsShownAsTyped) {
    const QString typed = QStringLiteral("<b>Bold</b> &amp; <img src=\"x\"> <a href=\"y\">link</a>");
    auto doc = NoteStyle::document(textNote(typed), files);
    EXPECT_EQ(doc->toPlainText(), typed);
    for (const Fragment& f : fragments(*doc)) {
        EXPECT_FALSE(f.format.font().bold());
        EXPECT_FALSE(f.format.isAnchor());
        EXPECT_FALSE(f.format.isImageFormat());
    }
}

TEST_F(NoteStyleTest, TextNoteContent) {
    WallNote n = textNote(QStringLiteral("Buy milk\r\nand bread"));
    n.outline = true;
    n.reminderDue = true;
    auto doc = NoteStyle::document(n, files);
    // CR LF is one line break; the due mark comes first.
    EXPECT_EQ(doc->blockCount(), 2);
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("\U0001F514 Buy milk\nand bread"));
    EXPECT_EQ(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    const auto all = fragments(*doc);
    const Fragment* mark = findFragment(all, NoteStyle::reminderMark);
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->format.hasProperty(QTextFormat::TextOutline));  // the mark is never outlined
    EXPECT_FALSE(mark->format.hasProperty(QTextFormat::ForegroundBrush));
    const Fragment* body = findFragment(all, QStringLiteral("Buy milk"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->format.textOutline().color(), QColor(Qt::black));  // white text: black stroke
    EXPECT_EQ(body->format.foreground().color(), QColor(Qt::white));
}

TEST_F(NoteStyleTest, ChecklistContent) {
    WallNote n = checklist(QStringLiteral("Errands"), {ChecklistItem(QStringLiteral("post office"), false),
                                                      ChecklistItem(QStringLiteral("bank"), true),
                                                      ChecklistItem(QStringLiteral("baker"), false)});
    n.textColorIndex = 3;
    auto doc = NoteStyle::document(n, files);
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("Errands\n\u2610 post office\n\u2611\uFE0E bank\n\u2610 baker"));
    EXPECT_EQ(NoteStyle::maxLines(n), 5);
    EXPECT_EQ(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_FALSE(NoteStyle::fixedLineHeight(n).has_value());

    const auto all = fragments(*doc);
    const Fragment* title = findFragment(all, QStringLiteral("Errands"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->format.font().bold());
    const Fragment* open = findFragment(all, QStringLiteral("post office"));
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->format.fontStrikeOut());
    EXPECT_FALSE(open->format.font().bold());
    const Fragment* done = findFragment(all, QStringLiteral("bank"));
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->format.fontStrikeOut());
    EXPECT_NEAR(done->format.foreground().color().alphaF(), 0.55, 0.01);
    EXPECT_NEAR(done->format.foreground().color().greenF(), 0.93, 0.01);
    const Fragment* box = findFragment(all, NoteStyle::tickedBox);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->format.fontStrikeOut());
    EXPECT_NEAR(box->format.foreground().color().alphaF(), 1.0, 1e-6);
    EXPECT_EQ(box->format.font().weight(), QFont::Medium);

    NoteLabel label(n, files);
    EXPECT_EQ(label.lineCount(), 4);
    EXPECT_EQ(label.shownLines(), 4);
}

TEST_F(NoteStyleTest, TextNoteShowsAtMostFourLines) {
    QStringList lines;
    for (int i = 1; i <= 9; ++i) lines << QStringLiteral("line %1").arg(i);
    NoteLabel nine(textNote(lines.join('\n')), files);
    NoteLabel four(textNote(lines.mid(0, 4).join('\n')), files);
    EXPECT_EQ(nine.lineCount(), 9);
    EXPECT_EQ(nine.shownLines(), 4);
    EXPECT_EQ(nine.size(), four.size());
}

TEST_F(NoteStyleTest, LabelFitsItsTextWithinTheMaximumWidth) {
    NoteLabel small(textNote(QStringLiteral("Hi")), files);
    EXPECT_LT(small.size().width(), 100);
    EXPECT_GT(small.size().width(), NoteStyle::marginWidth);
    const double oneLine = small.size().height();

    NoteLabel wide(textNote(QString(QStringLiteral("word ")).repeated(60)), files);
    EXPECT_LE(wide.size().width(), NoteStyle::maxLayoutWidth + NoteStyle::marginWidth);
    EXPECT_GT(wide.size().width(), 300);
    EXPECT_EQ(wide.shownLines(), 4);
    EXPECT_GT(wide.size().height(), 3 * (oneLine - NoteStyle::marginHeight));

    // One unbroken word longer than the width breaks rather than overflowing.
    NoteLabel word(textNote(QString(200, QChar('m'))), files);
    EXPECT_LE(word.size().width(), NoteStyle::maxLayoutWidth + NoteStyle::marginWidth);
    EXPECT_GT(word.lineCount(), 1);
}

// A huge note lays out only what its shown lines can hold: the label of a megabyte without a
// line break is the label of its start, and a cut never splits a character in two.
TEST_F(NoteStyleTest, AHugeNoteLaysOutOnlyWhatItsLinesCanShow) {
    const WallNote huge = textNote(QStringLiteral("Start ") + QString(QStringLiteral("abcdefghij")).repeated(100000));
    const int limit = NoteStyle::shownCharacterLimit(huge);
    EXPECT_EQ(limit, NoteStyle::textNoteMaxLines * NoteStyle::charactersPerLineBound);
    const NoteLabel label(huge, files);
    EXPECT_EQ(label.document().characterCount(), limit + 1);  // and the closing paragraph mark
    EXPECT_EQ(label.shownLines(), 4);
    EXPECT_EQ(label.size(), NoteLabel(textNote(huge.text.left(limit)), files).size());
    EXPECT_LE(label.size().width(), NoteStyle::maxLayoutWidth + NoteStyle::marginWidth);

    const QString face = QStringLiteral("\U0001F600");
    const NoteLabel cutBeforeFace(textNote(QString(limit - 1, QChar('a')) + face + face), files);
    const QString kept = cutBeforeFace.document().toPlainText();
    EXPECT_EQ(kept, QString(limit - 1, QChar('a')));
}

TEST_F(NoteStyleTest, AVeryLongChecklistRendersABoundedImage) {
    WallNote n = checklist(QStringLiteral("Long"), std::vector<ChecklistItem>(3000, ChecklistItem(QStringLiteral("item"), false)));
    n.size = 0;
    NoteLabel label(n, files);
    EXPECT_EQ(label.shownLines(), 3001);
    EXPECT_GT(label.size().height(), NoteLabel::maxRenderPixels);
    const QImage image = label.render(1.0);
    EXPECT_EQ(image.height(), NoteLabel::maxRenderPixels);
    EXPECT_GT(image.pixelColor(int(NoteLabel::shadowMargin + 5), 2000).alpha(), 100);
}

TEST(NoteStyleRulesTest, IconAspect) {
    struct Case {
        QSizeF image;
        double aspect;
    };
    const Case cases[] = {
        {{100, 100}, 1.0}, {{1000, 100}, 1.8}, {{100, 1000}, 0.5}, {{150, 100}, 1.5}, {{100, 0}, 1.0}, {{0, 0}, 1.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(NoteStyle::iconAspect(c.image), c.aspect) << c.image.width();
}

TEST_F(NoteStyleTest, FileItemsSetEveryLineHeightAndCarryTheirIcon) {
    const QString report = temp.file(QStringLiteral("report.pdf"));
    {
        QFile f(report);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    ChecklistItem fileItem(QStringLiteral("report"), false, report);
    ChecklistItem gone(QStringLiteral("gone"), false, temp.file(QStringLiteral("missing.txt")));
    WallNote n = checklist(QStringLiteral("Files"), {fileItem, ChecklistItem(QStringLiteral("plain"), false), gone});
    n.size = 1;
    ASSERT_TRUE(NoteStyle::fixedLineHeight(n).has_value());
    EXPECT_DOUBLE_EQ(*NoteStyle::fixedLineHeight(n), 17 * 2.4 + 8);

    auto doc = NoteStyle::document(n, files);
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        EXPECT_EQ(b.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
        EXPECT_DOUBLE_EQ(b.blockFormat().lineHeight(), 17 * 2.4 + 8);
    }
    int images = 0;
    for (const Fragment& f : fragments(*doc)) {
        if (!f.format.isImageFormat()) continue;
        ++images;
        const QTextImageFormat picture = f.format.toImageFormat();
        EXPECT_DOUBLE_EQ(picture.height(), 17 * 2.4);
        EXPECT_DOUBLE_EQ(picture.width(), 17 * 2.4);  // a file-type icon is square
    }
    EXPECT_EQ(images, 1);  // the missing file shows its box and text only
    EXPECT_TRUE(doc->toPlainText().contains(QStringLiteral("\u2610 \u2068gone\u2069")));  // a file name, isolated

    NoteLabel label(n, files);
    EXPECT_EQ(label.shownLines(), 4);
    EXPECT_NEAR(label.size().height(), std::ceil(4 * (17 * 2.4 + 8)) + 16, 1.0);
}

TEST_F(NoteStyleTest, WideAndTallThumbnailsAreClampedInTheLine) {
    struct Case {
        QSize image;
        double aspect;
    };
    const Case cases[] = {{{800, 100}, 1.8}, {{100, 800}, 0.5}, {{300, 200}, 1.5}};
    for (const Case& c : cases) {
        const QString path = temp.file(QStringLiteral("pic%1x%2.png").arg(c.image.width()).arg(c.image.height()));
        QImage pic(c.image, QImage::Format_RGB32);
        pic.fill(Qt::red);
        ASSERT_TRUE(pic.save(path));
        ASSERT_TRUE(files.icon(path).has_value());
        files.waitForThumbnails();
        QCoreApplication::sendPostedEvents();

        WallNote n = checklist(QString(), {ChecklistItem(QStringLiteral("pic"), false, path)});
        n.size = 0;
        auto doc = NoteStyle::document(n, files);
        bool found = false;
        for (const Fragment& f : fragments(*doc)) {
            if (!f.format.isImageFormat()) continue;
            found = true;
            // The thumbnail's own size is rounded to whole pixels.
            EXPECT_NEAR(f.format.toImageFormat().width() / f.format.toImageFormat().height(), c.aspect, 0.01);
        }
        EXPECT_TRUE(found) << c.image.width();
    }
}

TEST(NoteStyleRulesTest, ChecklistHitTest) {
    std::vector<ChecklistItem> four(4, ChecklistItem(QStringLiteral("x"), false));
    const WallNote titled = checklist(QStringLiteral("Title"), four);
    const WallNote untitled = checklist(QString(), four);
    WallNote plain = textNote(QStringLiteral("text"));
    plain.items = four;
    const WallNote empty = checklist(QStringLiteral("Title"), {});
    struct Case {
        const WallNote* note;
        double height, y;
        std::optional<int> row;
    };
    const Case cases[] = {
        {&titled, 100, 70, 0},          // slice 1, minus the title
        {&titled, 100, 90, std::nullopt},  // the title line
        {&titled, 100, 1, 3},
        {&titled, 100, 60, 1},
        {&titled, 100, -5, std::nullopt},  // below the label
        {&titled, 100, 105, std::nullopt}, // above the label
        {&untitled, 100, 99, 0},
        {&untitled, 100, 110, std::nullopt},
        {&untitled, 100, 0.5, 3},
        {&plain, 100, 50, std::nullopt},
        {&empty, 100, 50, std::nullopt},
        {&titled, 0, 0, std::nullopt},
        {&titled, 100, std::nan(""), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteStyle::checklistIndex(*c.note, c.height, c.y), c.row) << "h " << c.height << " y " << c.y;
}

TEST_F(NoteStyleTest, RenderedLabelHasItsBackgroundBorderAndShadow) {
    WallNote n = textNote(QStringLiteral("Hello"));
    n.colorIndex = 2;  // Teal
    NoteLabel label(n, files);
    label.setReminderBorder(true);
    const QImage image = label.render(1.0);
    const double m = NoteLabel::shadowMargin;
    ASSERT_EQ(image.size(), (label.size() + QSizeF(2 * m, 2 * m)).toSize());

    // Inside, near the left edge's middle, away from the text: the translucent background.
    const QColor inside = image.pixelColor(int(m + 6), int(m + label.size().height() / 2));
    EXPECT_NEAR(inside.alphaF(), 0.72 + 0.28 * 0.72 * 0.5, 0.08);  // over its own shadow
    // The border, at the frame's edge, is pink.
    const QColor edge = image.pixelColor(int(m + 1), int(m + label.size().height() / 2));
    EXPECT_GT(edge.redF(), 0.8);
    EXPECT_LT(edge.greenF(), 0.4);
    // The shadow falls below the label and not far above it.
    const int below = int(m + label.size().height() + 2);
    const int above = int(m - 5);
    const int x = int(m + label.size().width() / 2);
    EXPECT_GT(image.pixelColor(x, below).alphaF(), 0.05);
    EXPECT_LT(image.pixelColor(x, above).alphaF(), image.pixelColor(x, below).alphaF());
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

// Where a rendered label's shadow shows: the alpha the shadow adds around the label painted alone.
struct ShadowSpread {
    QRect text;  // the bounds of the pixels the label itself covers
    int rowsAbove = 0, rowsBelow = 0, columnsLeft = 0, columnsRight = 0;  // how far the shadow reaches past them
    long alphaAbove = 0, alphaBelow = 0;  // the shadow's alpha summed above and below the label
    int strongest = 0;                    // the shadow's largest alpha beside the label
};

ShadowSpread shadowSpread(const QImage& rendered, const QImage& body) {
    ShadowSpread s;
    for (int y = 0; y < body.height(); ++y)
        for (int x = 0; x < body.width(); ++x)
            if (qAlpha(body.pixel(x, y)) > 0) s.text |= QRect(x, y, 1, 1);
    for (int y = 0; y < body.height(); ++y)
        for (int x = 0; x < body.width(); ++x) {
            const int shadow = qAlpha(rendered.pixel(x, y));
            if (qAlpha(body.pixel(x, y)) > 0 || shadow == 0) continue;
            s.strongest = std::max(s.strongest, shadow);
            if (y < s.text.top()) {
                s.alphaAbove += shadow;
                s.rowsAbove = std::max(s.rowsAbove, s.text.top() - y);
            }
            if (y > s.text.bottom()) {
                s.alphaBelow += shadow;
                s.rowsBelow = std::max(s.rowsBelow, y - s.text.bottom());
            }
            if (x < s.text.left()) s.columnsLeft = std::max(s.columnsLeft, s.text.left() - x);
            if (x > s.text.right()) s.columnsRight = std::max(s.columnsRight, x - s.text.right());
        }
    return s;
}

// The label over its shadow, as it shows on the wall: the label's own pixels unchanged, a soft dark
// shadow under them that falls below the label, spreads a little to each side and fades out inside the
// image's margin.
TEST_F(NoteStyleTest, TheShadowFallsSoftlyBelowTheLabelInsideItsMargin) {
    WallNote outlined = textNote(QStringLiteral("an outlined note\nof two lines"));
    outlined.outline = true;
    outlined.size = 2;
    for (const qreal dpr : {1.0, 1.5, 2.0}) {
        for (const WallNote& n : {textNote(QStringLiteral("Hello")), outlined}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(n.text).arg(dpr).toStdString());
            NoteLabel label(n, files);
            const QImage rendered = label.render(dpr);
            QImage body(rendered.size(), QImage::Format_ARGB32_Premultiplied);
            body.setDevicePixelRatio(dpr);
            body.fill(Qt::transparent);
            {
                QPainter p(&body);
                label.paint(p, QPointF(NoteLabel::shadowMargin, NoteLabel::shadowMargin));
            }
            // The shadow is black and lies under the label: the label's colours stay as they are, and
            // no pixel is less covered than the label alone covers it.
            int changed = 0;
            for (int y = 0; y < body.height(); ++y)
                for (int x = 0; x < body.width(); ++x) {
                    const QRgb got = rendered.pixel(x, y), own = body.pixel(x, y);
                    if (std::abs(qRed(got) - qRed(own)) > 1 || std::abs(qGreen(got) - qGreen(own)) > 1 ||
                        std::abs(qBlue(got) - qBlue(own)) > 1 || qAlpha(got) < qAlpha(own))
                        ++changed;
                }
            EXPECT_EQ(changed, 0);

            const ShadowSpread s = shadowSpread(rendered, body);
            ASSERT_FALSE(s.text.isEmpty());
            // Half opaque at most, and there.
            EXPECT_GT(s.strongest, 0);
            EXPECT_LE(s.strongest, int(std::ceil(255 * NoteStyle::shadowOpacity)) + 1);
            // It falls below the label: more of it, and reaching further, below than above.
            EXPECT_GT(s.alphaBelow, 2 * s.alphaAbove);
            EXPECT_GE(s.rowsBelow, s.rowsAbove + int(NoteStyle::shadowDrop * dpr) - 1);
            // It is soft: blurred out to each side alike, about its radius, not a hard copy of the label.
            EXPECT_GE(s.columnsLeft, int(0.75 * NoteStyle::shadowRadius * dpr));
            EXPECT_NEAR(s.columnsLeft, s.columnsRight, 1);
            // And it fades out inside the margin: nothing reaches the image's edge.
            const int margin = int(NoteLabel::shadowMargin * dpr);
            EXPECT_LT(s.rowsBelow, margin);
            EXPECT_LT(s.columnsLeft, margin);
            for (int x = 0; x < rendered.width(); ++x) {
                EXPECT_EQ(qAlpha(rendered.pixel(x, 0)), 0) << x;
                EXPECT_EQ(qAlpha(rendered.pixel(x, rendered.height() - 1)), 0) << x;
            }
            for (int y = 0; y < rendered.height(); ++y) {
                EXPECT_EQ(qAlpha(rendered.pixel(0, y)), 0) << y;
                EXPECT_EQ(qAlpha(rendered.pixel(rendered.width() - 1, y)), 0) << y;
            }
        }
    }
}

TEST_F(NoteStyleTest, AFileLineCannotDisguiseItsNameWithDirectionControls) {
    const QString name = QStringLiteral("\u202Eevil.exe\u202Dgnp.");
    WallNote n = checklist(QStringLiteral("Files"), {ChecklistItem(name, false, temp.file(name)),
                                                    ChecklistItem(QStringLiteral("typed \u202Etext"), false)});
    auto doc = NoteStyle::document(n, files);
    // The file's name keeps its order and shows where its controls stood; a typed line is as typed.
    EXPECT_EQ(doc->toPlainText(),
              QStringLiteral("Files\n\u2610 \u2068\uFFFDevil.exe\uFFFDgnp.\u2069\n\u2610 typed \u202Etext"));
}

}  // namespace
}  // namespace nb
