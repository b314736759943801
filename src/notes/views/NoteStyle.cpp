#include "notes/views/NoteStyle.h"

#include "notes/NoteStore.h"
#include "notes/views/DesktopFiles.h"
#include "platform/FileNameText.h"
#include "ui/Palette.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace nb {

namespace {

template <std::size_t N>
int clampedRow(std::int64_t index) {
    return int(std::clamp<std::int64_t>(index, 0, std::int64_t(N) - 1));
}

QColor fromPalette(const NoteColor& c, double alpha = 1.0) { return QColor::fromRgbF(c.red, c.green, c.blue, alpha); }

// Installed families that stand in for each font row, best first, and the row's weight.
// A row's own family comes first, for systems that have it.
struct FontChoice {
    std::vector<const char*> families;
    QFont::Weight weight;
};

const std::array<FontChoice, 10>& fontChoices() {
    static const std::array<FontChoice, 10> choices{{
        {{}, QFont::Medium},  // the system font
        {{"Georgia", "Gelasio", "DejaVu Serif", "Liberation Serif", "Noto Serif"}, QFont::Normal},
        {{"Avenir Next", "Avenir", "Nunito Sans", "Nunito", "Montserrat"}, QFont::Medium},
        {{"Futura", "Jost", "URW Gothic", "TeX Gyre Adventor"}, QFont::Medium},
        {{"American Typewriter", "Courier Prime", "Special Elite", "Nimbus Mono PS", "Liberation Mono",
          "DejaVu Sans Mono"},
         QFont::Normal},
        {{"Courier New", "Liberation Mono", "Nimbus Mono PS", "FreeMono", "DejaVu Sans Mono"}, QFont::Normal},
        {{"Marker Felt", "Permanent Marker", "Comic Neue", "Comic Sans MS"}, QFont::Normal},
        {{"Noteworthy", "Kalam", "Comic Neue", "Comic Sans MS"}, QFont::Normal},
        {{"Chalkboard SE", "Chalkboard", "Comic Neue", "Comic Sans MS"}, QFont::Normal},
        {{"Snell Roundhand", "Z003", "URW Chancery L", "TeX Gyre Chorus"}, QFont::Bold},
    }};
    static_assert(std::tuple_size_v<std::decay_t<decltype(NoteStore::noteFonts)>> == 10);
    return choices;
}

// Inline images of a document are named by this scheme; the names never come from a note.
QUrl iconResource(int index) { return QUrl(QStringLiteral("nb-note-icon:%1").arg(index)); }

}  // namespace

namespace NoteStyle {

int sizeRow(const WallNote& note) { return clampedRow<NoteStore::noteFontSizes.size()>(note.size); }
int fontRow(const WallNote& note) { return clampedRow<NoteStore::noteFonts.size()>(note.fontIndex); }
int colorRow(const WallNote& note) { return clampedRow<NoteStore::noteColors.size()>(note.colorIndex); }
int textColorRow(const WallNote& note) {
    return clampedRow<NoteStore::noteTextColors.size()>(note.textColorIndex);
}

int pixelSize(const WallNote& note) { return NoteStore::noteFontSizes[std::size_t(sizeRow(note))]; }

std::optional<QString> familyForRow(int row) {
    // Looked up once per row: the installed families do not change while the program runs.
    static std::array<std::optional<std::optional<QString>>, 10> resolved;
    const std::size_t r = std::size_t(std::clamp(row, 0, 9));
    if (!resolved[r]) {
        std::optional<QString> found;
        for (const char* family : fontChoices()[r].families) {
            if (QFontDatabase::hasFamily(QString::fromUtf8(family))) {
                found = QString::fromUtf8(family);
                break;
            }
        }
        resolved[r] = found;
    }
    return *resolved[r];
}

QFont systemFont(int pixels) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPixelSize(pixels);
    f.setWeight(QFont::Medium);
    return f;
}

QFont font(const WallNote& note) {
    const int row = fontRow(note);
    const auto family = familyForRow(row);
    if (!family) return systemFont(pixelSize(note));
    QFont f(*family);
    f.setPixelSize(pixelSize(note));
    f.setWeight(fontChoices()[std::size_t(row)].weight);
    return f;
}

QColor textColor(const WallNote& note) {
    return fromPalette(NoteStore::noteTextColors[std::size_t(textColorRow(note))]);
}

QColor backgroundColor(const WallNote& note) {
    return fromPalette(NoteStore::noteColors[std::size_t(colorRow(note))], backgroundAlpha);
}

double luminance(const QColor& color) {
    const QColor c = color.toRgb();
    return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF();
}

QColor outlineColor(const QColor& text) {
    if (!text.isValid()) return Qt::black;
    return luminance(text) <= outlineLuminanceThreshold ? Qt::white : Qt::black;
}

QColor reminderBorderColor() { return ui::withAlpha(ui::palette::accent, 0.95); }

int maxLines(const WallNote& note) {
    return note.isChecklist ? int(note.items.size()) + 2 : textNoteMaxLines;
}

std::optional<double> fixedLineHeight(const WallNote& note) {
    if (!note.isChecklist) return std::nullopt;
    const bool anyFile = std::any_of(note.items.begin(), note.items.end(),
                                     [](const ChecklistItem& item) { return item.iconPath.has_value(); });
    if (!anyFile) return std::nullopt;
    return pixelSize(note) * fileIconFactor + fileLinePadding;
}

double iconAspect(QSizeF imageSize) {
    if (!(imageSize.height() > 0) || !std::isfinite(imageSize.width())) return 1.0;
    return std::clamp(imageSize.width() / imageSize.height(), iconAspectMin, iconAspectMax);
}

int shownCharacterLimit(const WallNote& note) {
    // The smallest line is one pixel size high; lines below the tallest image are cut anyway.
    const int fitting = NoteLabel::maxRenderPixels / pixelSize(note) + 1;
    return std::min(maxLines(note), fitting) * charactersPerLineBound;
}

bool showsFile(const WallNote& note, const QString& path) {
    return note.isChecklist && std::any_of(note.items.begin(), note.items.end(),
                                           [&](const ChecklistItem& item) { return item.iconPath == path; });
}

namespace {

// No undo, no margin, the note's font; long words break anywhere rather than run out of the label.
std::unique_ptr<QTextDocument> emptyDocument(const QFont& noteFont, Qt::Alignment alignment) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDocumentMargin(0);
    doc->setDefaultFont(noteFont);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(option);
    return doc;
}

QTextBlockFormat blockFormat(const WallNote& note, Qt::Alignment alignment) {
    QTextBlockFormat block;
    block.setAlignment(alignment);
    if (auto height = fixedLineHeight(note)) block.setLineHeight(*height, QTextBlockFormat::FixedHeight);
    return block;
}

// The note's text in its font and colour, outlined when the note asks for it.
QTextCharFormat textFormat(const WallNote& note, const QFont& noteFont) {
    const QColor text = textColor(note);
    QTextCharFormat base;
    base.setFont(noteFont);
    base.setForeground(text);
    if (note.outline) {
        // Stroked and filled glyphs; at least one pixel wide, or small fonts show no outline.
        const double width = std::max(1.0, pixelSize(note) * outlinePercent / 100.0);
        base.setTextOutline(QPen(outlineColor(text), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    return base;
}

// The marks (bell, boxes): the system font, no colour of their own, never outlined.
QTextCharFormat markFormat(const WallNote& note) {
    QTextCharFormat mark;
    mark.setFont(systemFont(pixelSize(note)));
    return mark;
}

// A ticked item: struck through, its colour faded.
QTextCharFormat doneFormat(QTextCharFormat format) {
    format.setFontStrikeOut(true);
    QColor faded = format.foreground().color();
    faded.setAlphaF(float(doneTextAlpha));
    format.setForeground(faded);
    return format;
}

// Writes into the document at its cursor. Plain text only: insertText never reads markup. CR LF
// counts as one line break. A huge piece is cut where no shown line can reach (never inside a
// surrogate pair).
struct NoteWriter {
    QTextDocument& doc;
    QTextCursor cursor;
    int limit;

    void append(QString piece, const QTextCharFormat& format) {
        if (piece.size() > limit) piece.truncate(piece.at(limit - 1).isHighSurrogate() ? limit - 1 : limit);
        piece.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        cursor.insertText(piece, format);
    }

    // The item's file icon, `height` high and as wide as its aspect allows, then a spacer.
    void appendIcon(int item, const QImage& image, double height, const QTextCharFormat& base) {
        const QUrl name = iconResource(item);
        doc.addResource(QTextDocument::ImageResource, name, image);
        QTextImageFormat picture;
        picture.setName(name.toString());
        picture.setHeight(height);
        picture.setWidth(height * iconAspect(image.deviceIndependentSize()));
        picture.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        cursor.insertImage(picture);
        append(iconSpacer, base);
    }
};

// The title in bold on a line of its own, then a line per item: its box, file icon and text.
void appendChecklist(NoteWriter& out, const WallNote& note, DesktopFiles& files, const QTextCharFormat& base) {
    if (!note.text.isEmpty()) {
        QTextCharFormat title = base;
        QFont bold = font(note);
        bold.setBold(true);
        title.setFont(bold);
        out.append(note.text, title);
        out.append(QStringLiteral("\n"), base);
    }
    QTextCharFormat box = markFormat(note);
    box.setForeground(textColor(note));
    const double iconHeight = pixelSize(note) * fileIconFactor;
    for (std::size_t i = 0; i < note.items.size(); ++i) {
        const ChecklistItem& item = note.items[i];
        out.append(item.done ? tickedBox : openBox, box);
        if (item.iconPath)
            if (auto image = files.icon(*item.iconPath); image && !image->isNull())
                out.appendIcon(int(i), *image, iconHeight, base);
        // A file's line shows its name from the disk: its direction is isolated.
        out.append(item.iconPath ? shownFileName(item.text) : item.text, item.done ? doneFormat(base) : base);
        if (i + 1 < note.items.size()) out.append(QStringLiteral("\n"), base);
    }
}

}  // namespace

std::unique_ptr<QTextDocument> document(const WallNote& note, DesktopFiles& files) {
    const QFont noteFont = font(note);
    const Qt::Alignment alignment = note.isChecklist ? Qt::AlignLeft : Qt::AlignHCenter;
    auto doc = emptyDocument(noteFont, alignment);
    const QTextBlockFormat block = blockFormat(note, alignment);
    const QTextCharFormat base = textFormat(note, noteFont);

    NoteWriter out{*doc, QTextCursor(doc.get()), shownCharacterLimit(note)};
    out.cursor.setBlockFormat(block);
    if (note.reminderDue) out.append(reminderMark, markFormat(note));
    if (note.isChecklist)
        appendChecklist(out, note, files, base);
    else
        out.append(note.text, base);
    // Lines made from the text's own line breaks take the same alignment and line height.
    out.cursor.select(QTextCursor::Document);
    out.cursor.mergeBlockFormat(block);
    doc->setTextWidth(maxLayoutWidth);
    return doc;
}

std::optional<int> checklistIndex(const WallNote& note, double labelHeight, double yUp) {
    if (!note.isChecklist || note.items.empty()) return std::nullopt;
    if (!(labelHeight > 0) || !std::isfinite(yUp)) return std::nullopt;
    const int title = note.text.isEmpty() ? 0 : 1;
    const double rows = double(note.items.size()) + title;
    // Rows are equal slices of the whole label, counted from its top; floor keeps a point
    // above the label off the first row.
    const double slice = std::floor((labelHeight - yUp) / (labelHeight / rows));
    const double row = slice - title;
    if (row < 0 || row >= double(note.items.size())) return std::nullopt;
    return int(row);
}

}  // namespace NoteStyle

namespace {

struct LineMeasure {
    int total = 0;
    double shownHeight = 0;  // from the top of the first line to the bottom of the last shown
    double shownWidth = 0;   // the widest shown line's text
};

// Walks the laid-out lines of every block, keeping the first `limit` of them. A line ends
// where the next one begins, which also holds for fixed line heights.
LineMeasure measureLines(QTextDocument& doc, int limit) {
    LineMeasure m;
    // Lays the whole document out now (layout is otherwise done lazily).
    const double end = doc.documentLayout()->documentSize().height();
    std::vector<double> tops;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        const double blockTop = lines->position().y();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            if (int(tops.size()) < limit) m.shownWidth = std::max(m.shownWidth, line.naturalTextWidth());
            tops.push_back(blockTop + line.y());
        }
    }
    m.total = int(tops.size());
    m.shownHeight = m.total > limit ? tops[std::size_t(limit)] : end;
    return m;
}

// The mean of a box of alpha values from its sum, rounded down: a multiplication and a shift,
// as a division per pixel is slow (exact for every sum below 2¹⁶). In 32 bits, which holds the
// product for windows of up to 2 × maxRadius + 1 values.
class BoxMean {
public:
    static constexpr int maxRadius = 63;

    explicit BoxMean(int radius) : radius_(std::min(radius, maxRadius)) {
        const std::uint32_t window = 2 * radius_ + 1;
        while ((1u << (shift_ - 16)) < window) ++shift_;
        multiplier_ = ((1u << shift_) + window - 1) / window;
    }
    int radius() const { return radius_; }
    std::uint8_t operator()(std::uint32_t sum) const { return std::uint8_t((sum * multiplier_) >> shift_); }

private:
    int radius_;
    int shift_ = 16;
    std::uint32_t multiplier_ = 0;
};

// One box pass along each row (w × h values, row by row), cut at the ends. Each row's sums
// come from its running total with `radius` zeros before the row and as many after it: the
// total is one addition per value, the means are then taken for the whole row at once.
void boxRows(const std::vector<std::uint8_t>& from, std::vector<std::uint8_t>& to, int w, int h,
             const BoxMean& mean) {
    const int radius = mean.radius();
    const int window = 2 * radius + 1;
    // total[i] = the sum of the padded row's first i values.
    std::vector<std::uint32_t> runningTotal(std::size_t(w + window), 0);
    std::uint32_t* __restrict total = runningTotal.data();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* __restrict in = from.data() + std::size_t(y) * w;
        std::uint8_t* __restrict out = to.data() + std::size_t(y) * w;
        std::uint32_t sum = 0;
        for (int x = 0; x < w; ++x) total[radius + 1 + x] = sum += in[x];
        for (int i = radius + 1 + w; i < w + window; ++i) total[i] = sum;
        for (int x = 0; x < w; ++x) out[x] = mean(total[x + window] - total[x]);
    }
}

// The same pass along each column, a row at a time, so that memory is read in order (and the
// compiler takes whole rows with vector instructions).
void boxColumns(const std::vector<std::uint8_t>& from, std::vector<std::uint8_t>& to, int w, int h,
                const BoxMean& mean) {
    const int radius = mean.radius();
    std::vector<std::uint32_t> sumsOfColumns(std::size_t(w), 0);
    std::uint32_t* __restrict sums = sumsOfColumns.data();
    const auto add = [&](int y) {
        const std::uint8_t* __restrict in = from.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x) sums[x] += in[x];
    };
    const auto subtract = [&](int y) {
        const std::uint8_t* __restrict in = from.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x) sums[x] -= in[x];
    };
    for (int i = 0; i <= radius && i < h; ++i) add(i);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* __restrict out = to.data() + std::size_t(y) * w;
        for (int x = 0; x < w; ++x) out[x] = mean(sums[x]);
        if (y + radius + 1 < h) add(y + radius + 1);
        if (y - radius >= 0) subtract(y - radius);
    }
}

// A black image with the alpha channel of `image` blurred by a three-pass box blur, near a
// Gaussian of the shadow's radius.
QImage blurredShadow(const QImage& image, int radius) {
    const int w = image.width(), h = image.height();
    QImage shadow(image.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(image.devicePixelRatio());
    std::vector<std::uint8_t> alpha(std::size_t(w) * h), temp(alpha.size());
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) alpha[std::size_t(y) * w + x] = std::uint8_t(qAlpha(row[x]));
    }
    if (radius >= 1) {
        const BoxMean mean(radius);
        for (int k = 0; k < 3; ++k) {
            boxRows(alpha, temp, w, h, mean);
            boxColumns(temp, alpha, w, h, mean);
        }
    }
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) row[x] = qRgba(0, 0, 0, alpha[std::size_t(y) * w + x]);
    }
    return shadow;
}

}  // namespace

NoteLabel::NoteLabel(const WallNote& note, DesktopFiles& files)
    : document_(NoteStyle::document(note, files)), background_(NoteStyle::backgroundColor(note)) {
    const int limit = NoteStyle::maxLines(note);
    LineMeasure m = measureLines(*document_, limit);
    // Fit the text area to the widest shown line; the shown lines keep their breaks. Lines past
    // them may break anew, which changes the measure; with every line shown nothing can, and the
    // document is laid out at its width only when it is drawn (a label often is only measured).
    const double width = std::min(NoteStyle::maxLayoutWidth, std::ceil(m.shownWidth + 0.01));
    fittedWidth_ = width;
    if (width < NoteStyle::maxLayoutWidth && m.total > limit) {
        document_->setTextWidth(width);
        m = measureLines(*document_, limit);
    }
    lineCount_ = m.total;
    shownLines_ = std::min(m.total, limit);
    textHeight_ = std::ceil(m.shownHeight);
    size_ = QSizeF(width + NoteStyle::marginWidth, textHeight_ + NoteStyle::marginHeight);
}

void NoteLabel::paint(QPainter& p, QPointF topLeft) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(topLeft, size_);
    p.setPen(Qt::NoPen);
    p.setBrush(background_);
    p.drawRoundedRect(frame, NoteStyle::cornerRadius, NoteStyle::cornerRadius);

    p.save();
    p.translate(topLeft + QPointF(NoteStyle::marginWidth / 2, NoteStyle::marginHeight / 2));
    // Lines past the shown ones are cut off.
    document_->drawContents(&p, QRectF(0, 0, document().textWidth(), textHeight_));
    p.restore();

    if (reminderBorder_) {
        const double inset = NoteStyle::reminderBorderWidth / 2;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(NoteStyle::reminderBorderColor(), NoteStyle::reminderBorderWidth));
        p.drawRoundedRect(frame.adjusted(inset, inset, -inset, -inset), NoteStyle::cornerRadius - inset,
                          NoteStyle::cornerRadius - inset);
    }
    p.restore();
}

QTextDocument& NoteLabel::document() const {
    if (document_->textWidth() != fittedWidth_) document_->setTextWidth(fittedWidth_);
    return *document_;
}

QSize NoteLabel::renderSize(QSizeF size, qreal dpr) {
    if (!(dpr > 0) || !std::isfinite(dpr)) dpr = 1;
    const QSizeF logical = size + QSizeF(2 * shadowMargin, 2 * shadowMargin);
    // A label taller than any screen (a checklist of thousands of lines) is cut, so that its
    // image stays a bounded size.
    return QSize(int(std::ceil(logical.width() * dpr)),
                 int(std::min(std::ceil(logical.height() * dpr), double(maxRenderPixels))));
}

QImage NoteLabel::render(qreal dpr) const {
    if (!(dpr > 0) || !std::isfinite(dpr)) dpr = 1;
    const QSize pixels = renderSize(size_, dpr);

    QImage body(pixels, QImage::Format_ARGB32_Premultiplied);
    body.setDevicePixelRatio(dpr);
    body.fill(Qt::transparent);
    {
        QPainter p(&body);
        paint(p, QPointF(shadowMargin, shadowMargin));
    }
    // The shadow follows what the label covers (its translucent background and its text).
    // Three box passes of radius r blur like a Gaussian of sigma² ≈ r(r + 1); the shadow
    // radius is taken as twice sigma.
    const QImage shadow = blurredShadow(body, std::max(1, int(std::lround(NoteStyle::shadowRadius / 2.4 * dpr))));

    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setOpacity(NoteStyle::shadowOpacity);
    p.drawImage(QPointF(0, NoteStyle::shadowDrop), shadow);
    p.setOpacity(1);
    p.drawImage(QPointF(0, 0), body);
    p.end();
    return out;
}

}  // namespace nb
