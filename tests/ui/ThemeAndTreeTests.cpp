// The studio's one look for the whole application, and the widget tree's mark on text drawn cut.
#include "support/ScreenRig.h"
#include "ui/Snapshot.h"
#include "ui/Surfaces.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace nb::ui;

namespace {

// The line of the tree that lists the widget's text.
QString treeLine(QWidget& root, const QString& text) {
    for (const QString& line : widgetTree(&root).split(QLatin1Char('\n')))
        if (line.contains(QLatin1Char('"') + text + QLatin1Char('"'))) return line;
    return {};
}

// Applies the studio's look to the whole application for one test and gives the application back
// its own style and palette afterwards, so later tests in the same program see what they expect.
class StudioThemeApplied {
public:
    StudioThemeApplied() : style_(QApplication::style()->name()), palette_(QApplication::palette()) {
        applyStudioTheme();
    }
    ~StudioThemeApplied() {
        QApplication::setStyle(style_);
        QApplication::setPalette(palette_);
    }

private:
    QString style_;
    QPalette palette_;
};

}  // namespace

TEST(StudioTheme, MenusPopUpsAndCheckBoxesTakeTheDarkLook) {
    const StudioThemeApplied theme;
    // What no screen styles itself: a tray or context menu, a combo box's list.
    QMenu menu;
    QComboBox combo;
    for (QWidget* w : {static_cast<QWidget*>(&menu), static_cast<QWidget*>(combo.view())})
        EXPECT_EQ(w->palette().color(QPalette::Window), palette::window) << w->metaObject()->className();

    // An unticked box stands out from the window it sits on.
    QCheckBox box(QStringLiteral("Brightness"));
    nb::test::showAt(box, QSize(160, 24));
    const QImage image = nb::test::snapshot(box);
    const int indicator = box.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box);
    int brightest = 0;
    for (int x = 0; x < indicator; ++x)
        for (int y = 0; y < box.height(); ++y) brightest = std::max(brightest, qGray(image.pixel(x, y)));
    EXPECT_GT(brightest - qGray(palette::window.rgb()), 60) << "the box's outline reads on the dark window";
}

TEST(WidgetTree, MarksTextDrawnShortenedOrClipped) {
    QWidget root;
    root.resize(300, 200);
    auto* shortLabel = new TruncatingLabel(QStringLiteral("Fits"), text::body, palette::primary, &root);
    shortLabel->setGeometry(0, 0, 200, 20);
    auto* longLabel = new TruncatingLabel(QStringLiteral("Deep Meditation for the whole evening"), text::body,
                                          palette::primary, &root);
    longLabel->setGeometry(0, 20, 60, 20);
    auto* chip = new Chip(QStringLiteral("Schedule Suggest"), QStringLiteral("calendar"), text::caption, &root);
    chip->setGeometry(0, 40, 60, 20);
    auto* wrapped = makeWrappingLabel(QStringLiteral("A hint that needs three lines in a narrow column"), text::body,
                                      palette::primary, &root);
    wrapped->setGeometry(0, 60, 120, 16);  // room for one line
    auto* beyond = makeLabel(QStringLiteral("Past the edge"), text::body, palette::primary, &root);
    beyond->setGeometry(250, 180, 100, 40);  // half outside the root
    auto* content = new QWidget;
    content->setMinimumHeight(400);
    auto* below = makeLabel(QStringLiteral("Scrolled to"), text::body, palette::primary, content);
    below->setGeometry(0, 350, 100, 20);
    auto* scroll = verticalScroll(content);
    scroll->setParent(&root);
    scroll->setGeometry(0, 100, 200, 80);
    nb::test::showAt(root, root.size());

    EXPECT_FALSE(treeLine(root, "Fits").endsWith(" cut"));
    EXPECT_TRUE(treeLine(root, "Deep Meditation for the whole evening").endsWith(" cut"));
    EXPECT_TRUE(treeLine(root, "Schedule Suggest").endsWith(" cut"));
    EXPECT_TRUE(treeLine(root, "A hint that needs three lines in a narrow column").endsWith(" cut"));
    EXPECT_TRUE(treeLine(root, "Past the edge").endsWith(" cut"));
    EXPECT_FALSE(treeLine(root, "Scrolled to").endsWith(" cut")) << "the user scrolls to it";
    EXPECT_FALSE(treeLine(root, "Scrolled to").isEmpty());
}

TEST(Chip, ALongTitleDrawsSmallerBeforeItIsCut) {
    Chip chip(QStringLiteral("Waterfall"), {}, text::caption);
    chip.setPadding(QMargins(4, 3, 4, 3));
    chip.resize(chip.sizeHint().width() * 9 / 10, chip.sizeHint().height());
    EXPECT_NE(chip.shownTitle(), chip.title());
    chip.setSmallestTextScale(0.8);
    EXPECT_EQ(chip.shownTitle(), chip.title());
    chip.resize(chip.sizeHint().width() / 2, chip.sizeHint().height());
    EXPECT_TRUE(chip.shownTitle().endsWith(QChar(0x2026))) << "cut once even the smallest size does not fit";
}
