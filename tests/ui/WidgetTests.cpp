// The kit's widgets as a user meets them: symbols by name, plain text, wrapping, popovers, sheets.
#include "support/Printers.h"
#include "support/ScreenRig.h"
#include "support/ServiceRig.h"
#include "ui/Buttons.h"
#include "ui/Controls.h"
#include "ui/DatePickers.h"
#include "ui/FlowLayout.h"
#include "ui/Popover.h"
#include "ui/Portrait.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QTextDocument>
#include <QPainter>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace nb::ui;

namespace {
// Counts a signal's emissions (the arguments are not kept).
template <class Sender, class Signal>
std::shared_ptr<int> countOf(Sender* sender, Signal signal) {
    // The callback holds its own share of the counter, so the count stays readable after the
    // sender is gone. The sender is also the connection's context, and a lambda without parameters
    // fits a signal with any arguments.
    auto count = std::make_shared<int>(0);
    QObject::connect(sender, signal, sender, [count] { ++*count; });
    return count;
}
}  // namespace

TEST(Symbols, EveryNameDrawsAndUnknownNamesStillHoldTheirPlace) {
    const QStringList names = symbols::names();
    EXPECT_TRUE(names.contains(QStringLiteral("checkmark.square.fill")));
    EXPECT_TRUE(names.contains(QStringLiteral("calendar.badge.plus")));
    // A name maps either to a desktop icon name or, as "square" does, to an empty string.
    EXPECT_EQ(symbols::iconName(QStringLiteral("trash")), QStringLiteral("user-trash"));
    EXPECT_TRUE(symbols::iconName(QStringLiteral("square")).isEmpty());
    // The unknown name joins the known ones, so it must pass the same ink check: paint has to
    // leave something visible for it.
    for (const QString& name : names + QStringList{QStringLiteral("no.such.symbol")}) {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        symbols::paint(p, name, QRectF(0, 0, 32, 32), Qt::white);
        p.end();
        int inked = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) inked += qAlpha(image.pixel(x, y)) > 0;
        // Counts pixels with any opacity, soft edges included, out of 1024. It proves that
        // something was drawn, not that the shape is right.
        EXPECT_GT(inked, 10) << name.toStdString() << " drew nothing";
    }
}

TEST(Symbols, AFilledSymbolShowsItsMarkAsAHole) {
    // The tick of "checkmark.square.fill" lets the background through, so it reads on any colour.
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    // On a transparent ground the alpha alone tells a hole from a mark: a tick painted in a second
    // colour would leave (28, 42) opaque.
    image.fill(Qt::transparent);
    QPainter p(&image);
    symbols::paint(p, QStringLiteral("checkmark.square.fill"), QRectF(0, 0, 64, 64), Qt::white);
    p.end();
    EXPECT_EQ(qAlpha(image.pixel(28, 42)), 0) << "on the tick";
    EXPECT_EQ(qAlpha(image.pixel(12, 12)), 255) << "in the square";
}

TEST(GoldCheck, FlipsOnAClickAnywhereOnTheRowAndNamesItsSymbol) {
    GoldCheck check(QStringLiteral("Deadline"));
    check.resize(check.sizeHint());
    // The symbol's name is readable as a property that follows the checked state, so the state can
    // be tested without comparing pixels.
    EXPECT_EQ(check.property(symbolProperty).toString(), QStringLiteral("square"));
    // The click lands 3 pixels inside the right edge, far from the box. The widget was resized to
    // its hint first, so this edge is where the row really ends.
    nb::test::click(&check, QPoint(check.width() - 3, check.height() / 2));  // on the label
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(check.property(symbolProperty).toString(), QStringLiteral("checkmark.square.fill"));
    nb::test::click(&check, QPoint(3, check.height() / 2));  // on the box
    EXPECT_FALSE(check.isChecked());
}

TEST(Chip, LightingAChipKeepsItsSizeAndTheOwnerDecidesTheLight) {
    Chip pill(QStringLiteral("Mornings"));
    auto [on, off] = Chip::goldLooks();
    pill.setLooks(on, off);
    // Measured after the looks are set, so the two sizes differ in nothing but the selected state.
    const QSize unlit = pill.sizeHint();
    pill.setSelected(true);
    EXPECT_EQ(pill.sizeHint(), unlit) << "semibold when selected must not move the neighbours";

    pill.setSelected(false);
    pill.resize(pill.sizeHint());
    const auto clicks = countOf(&pill, &QAbstractButton::clicked);
    nb::test::click(&pill);
    EXPECT_EQ(*clicks, 1);
    // A click emits the signal and leaves the light alone; it changes when the owner calls
    // setSelected.
    EXPECT_FALSE(pill.selected());

    // QAbstractButton makes an Alt shortcut of the character after a single '&'. The title has to
    // read back unchanged while no such shortcut is registered.
    Chip ampersand(QStringLiteral("Rest & return"));
    EXPECT_EQ(ampersand.title(), QStringLiteral("Rest & return"));
    EXPECT_TRUE(ampersand.shortcut().isEmpty()) << "an '&' in user text is no shortcut";
}

TEST(Buttons, TheGoldPillLightsWithoutChangingSize) {
    // The pill comes without a parent, so the test owns it and must delete it.
    std::unique_ptr<Chip> on(goldPill(QStringLiteral("Walk 5k"), true));
    std::unique_ptr<Chip> off(goldPill(QStringLiteral("Walk 5k"), false));
    EXPECT_TRUE(on->selected());
    EXPECT_FALSE(off->selected());
    EXPECT_EQ(on->sizeHint(), off->sizeHint());
    // Equal sizes alone would also hold if the flag did nothing to the drawing; the differing
    // pictures rule that out.
    EXPECT_NE(nb::test::snapshot(*on), nb::test::snapshot(*off));
}

// Where a snapshot has ink: the bounding box of the pixels that stand out from its top left corner
// (the window's colour in the tests' light scheme, so the tests draw in black).
QRect inkBox(const QImage& image) {
    // The corner pixel stands for the whole ground, so the image must have at least one pixel, an
    // even ground and nothing drawn in that corner. Differences in lightness of 40 or less, such
    // as faint soft edges, are not ink. With no ink the box stays empty, which callers check
    // before they use its edges.
    const QColor ground = image.pixelColor(0, 0);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(image.pixelColor(x, y).lightness() - ground.lightness()) > 40) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(Buttons, ASymbolButtonCentresItsSymbolInItsSquareAndTakesNoFocus) {
    // Even and odd sides, since an odd remainder cannot be split equally around the symbol.
    for (const int side : {20, 26, 31}) {
        SCOPED_TRACE(side);
        std::unique_ptr<Chip> button(symbolButton(QStringLiteral("circle"), 12, Qt::black, side));
        EXPECT_EQ(button->size(), QSize(side, side));
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        const QRect ink = inkBox(nb::test::snapshot(*button));
        ASSERT_FALSE(ink.isEmpty());
        // QRect::right() is the last column inside the box, hence the extra 1. With side 20 and
        // ink in columns 4 to 15, the left gap is 4 and the right gap is 20 - 1 - 15 = 4. Up to 2
        // pixels of difference are allowed for rounding and soft edges.
        EXPECT_LE(std::abs(ink.left() - (side - 1 - ink.right())), 2) << "centred across";
        EXPECT_LE(std::abs(ink.top() - (side - 1 - ink.bottom())), 2) << "centred down";
    }
    // A disc fills the square's circle; without one the corners stay clear either way.
    std::unique_ptr<Chip> onDisc(symbolButton(QStringLiteral("circle"), 12, Qt::white, 26, Qt::black));
    const QImage disc = nb::test::snapshot(*onDisc);
    // The symbol is white, so only the black disc can darken (2, 13), a point halfway down beside
    // the left edge. The corner lies outside the circle and gives the ground to compare with, and
    // the 40 keeps a faint edge from passing as the disc.
    EXPECT_LT(disc.pixelColor(2, 13).lightness() + 40, disc.pixelColor(0, 0).lightness())
        << "the disc reaches the square's side, not its corner";
}

TEST(Buttons, APlainButtonDrawsItsTitleAloneAndClicksOnce) {
    std::unique_ptr<Chip> button(plainButton(QStringLiteral("Back"), {}, text::body, Qt::black, QMargins(6, 4, 6, 4)));
    button->resize(button->sizeHint());
    const QImage image = nb::test::snapshot(*button);
    const QRect ink = inkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    // The rectangle is the button less its padding: 6 on the left and right takes 12 off the
    // width, 4 above and below takes 8 off the height. A frame or background would put ink in that
    // padding.
    EXPECT_TRUE(QRect(6, 4, image.width() - 12, image.height() - 8).contains(ink)) << "no frame, only the title";
    const auto clicks = countOf(button.get(), &QAbstractButton::clicked);
    nb::test::click(button.get());
    EXPECT_EQ(*clicks, 1);
}

TEST(Buttons, TheDefaultButtonFramesItsPaddedTitleLitOrNot) {
    std::unique_ptr<Chip> button(defaultButton(QStringLiteral("Reset Scene")));
    // The same title, font and padding without a frame, as a yardstick: equal size hints show that
    // the frame takes no extra room, and unequal pictures show that it is there.
    std::unique_ptr<Chip> bare(
        plainButton(QStringLiteral("Reset Scene"), {}, text::body, palette::primary, QMargins(10, 4, 10, 4)));
    EXPECT_EQ(button->sizeHint(), bare->sizeHint()) << "padded 10 by 4 around the body font";
    button->resize(button->sizeHint());
    bare->resize(bare->sizeHint());
    const QImage unlit = nb::test::snapshot(*button);
    EXPECT_NE(unlit, nb::test::snapshot(*bare)) << "the raised frame is drawn";
    button->setSelected(true);
    // The picture from before the selection is the reference, so a selected look of any kind would
    // show up here.
    EXPECT_EQ(nb::test::snapshot(*button), unlit) << "one look in either state";
}

TEST(Theme, TextStylesAreWholePixelSizesAndLabelsArePlainText) {
    EXPECT_EQ(text::headline.font().pixelSize(), 13);
    EXPECT_EQ(text::speech.font().pixelSize(), 14);  // 13.5 points rounds to 14 pixels
    EXPECT_TRUE(text::speech.font().italic());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((TextStyle{11.5, QFont::DemiBold}.font().weight()), QFont::DemiBold);

    QLabel* label = makeLabel(QStringLiteral("<b>bold?</b>"), text::body);
    // A QLabel left at its default guesses the format from the text and would show this one in
    // bold.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);

    // A tooltip that looks like markup is escaped, so it shows the angle brackets as written.
    setPlainToolTip(label, QStringLiteral("<b>bold?</b> & more"));
    // Reads the tooltip as rich text, as Qt would show it, so the comparison is with what the user
    // sees and not with the escaped source.
    QTextDocument shown;
    shown.setHtml(label->toolTip());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<b>bold?</b> & more"));
    setPlainToolTip(label, QStringLiteral("Use 432 Hz as the carrier"));
    // Text that does not look like markup is stored as given, without escapes.
    EXPECT_EQ(label->toolTip(), QStringLiteral("Use 432 Hz as the carrier"));
    // The label has no parent to delete it.
    delete label;
}

TEST(TruncatingLabel, GivesWayInANarrowRowAndKeepsItsWholeText) {
    const QString title = QStringLiteral("Brain Dump & Schedule, with a tail long enough to be cut");
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new TruncatingLabel(title, text::headline);
    layout->addWidget(label);
    nb::test::showAt(row, {120, 30});
    EXPECT_GT(label->sizeHint().width(), 240);  // the whole text is far wider than the row
    // An ordinary QLabel without word wrap asks for its whole text as minimum width, and the
    // layout would then widen the row past 120.
    EXPECT_LE(label->width(), 120);
    // The shortening is a matter of drawing; text() still gives the whole title.
    EXPECT_EQ(label->text(), title);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->height(), label->sizeHint().height());  // one line
}

TEST(FlowLayout, WrapsOntoRowsWithinItsWidth) {
    QWidget box;
    auto* flow = new FlowLayout(&box, 6, 6);
    std::vector<QLabel*> items;
    for (int i = 0; i < 6; ++i) {
        auto* item = makeLabel(QStringLiteral("item %1").arg(i), text::body);
        item->setFixedSize(80, 20);
        flow->addWidget(item);
        items.push_back(item);
    }
    // Six items of 80 and five gaps of 6 need 510, which fits in 516.
    EXPECT_EQ(flow->heightForWidth(6 * 86), 20);           // one row
    // Three items and two gaps need 252 of the 258; a fourth would need 338, so it starts a new
    // row.
    EXPECT_EQ(flow->heightForWidth(3 * 86), 20 + 6 + 20);  // two rows of three
    box.resize(3 * 86, flow->heightForWidth(3 * 86));
    // heightForWidth only works out a height. The box is never shown, so the items get their
    // places from this explicit call.
    flow->setGeometry(box.rect());
    for (QLabel* item : items) EXPECT_LE(item->geometry().right(), box.width()) << item->text().toStdString();
    // The fourth item opens the second row, one row of 20 and one gap of 6 down.
    EXPECT_EQ(items[3]->geometry().topLeft(), QPoint(0, 26));

    items[1]->hide();  // a hidden item takes no room
    // The five items left need 5 * 80 + 4 * 6 = 424 of the 430. If the hidden one still counted,
    // the six would need 510 and wrap to a height of 46.
    EXPECT_EQ(flow->heightForWidth(5 * 86), 20);
}

TEST(Popover, SaysWhenItClosesByAnyMeans) {
    QWidget window;
    auto* anchor = new QLabel(QStringLiteral("anchor"), &window);
    nb::test::showAt(window);
    Popover popover(320);
    popover.column()->addWidget(makeLabel(QStringLiteral("When?"), text::headline));
    const auto closed = countOf(&popover, &Popover::closed);

    popover.openBelow(anchor);
    EXPECT_TRUE(popover.isOpen());
    // The width given to the constructor is that of the frame inside the popover, so the frame is
    // measured and not the popover itself.
    EXPECT_EQ(popover.frame()->width(), 320);
    nb::test::pressKey(&popover, Qt::Key_Escape);
    EXPECT_FALSE(popover.isOpen());
    EXPECT_EQ(*closed, 1);

    popover.openBelow(anchor);
    // No key is involved this time, so the signal has to come with the hiding itself. The counter
    // runs on from the first closing, and reaching exactly 2 also shows that neither closing is
    // reported twice.
    popover.hide();  // as a click outside does
    EXPECT_EQ(*closed, 2);
}

TEST(HoverPopover, ShowsWhileThePointerRestsOnItsAnchor) {
    QWidget window;
    auto* anchor = new QLabel(QStringLiteral("Morning Pages"), &window);
    nb::test::showAt(window);
    HoverPopover help(anchor, 280);
    help.column()->addWidget(makeLabel(QStringLiteral("Morning Pages"), text::caption));

    // Nothing opens the popover explicitly: the pointer entering and leaving the anchor is all
    // that drives it.
    nb::test::hover(anchor);
    EXPECT_TRUE(help.isOpen());
    nb::test::unhover(anchor);
    EXPECT_FALSE(help.isOpen());
}

TEST(Sheet, CoversItsWindowAndClosesWithEscape) {
    QWidget window;
    nb::test::showAt(window, QSize(600, 400));
    Sheet* sheet = new Sheet(&window, 420);
    sheet->column()->addWidget(makeLabel(QStringLiteral("Notes"), text::headline));
    const auto closed = countOf(sheet, &Sheet::closed);
    sheet->open();
    // The sheet's geometry is in its parent's coordinates, so covering the window means equalling
    // its rect(), which starts at (0, 0).
    EXPECT_EQ(sheet->geometry(), window.rect());
    EXPECT_EQ(sheet->card()->width(), 420);
    // The card keeps its width of 420 and is centred, with 90 pixels on either side.
    EXPECT_EQ(sheet->card()->x(), (600 - 420) / 2);

    window.resize(800, 500);
    // Lets pending events run first, so the sheet has had its chance to follow the new size.
    nb::test::settle();
    EXPECT_EQ(sheet->geometry(), window.rect()) << "follows its window";

    nb::test::pressKey(sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_EQ(*closed, 1);
}

TEST(DatePickers, ShowAndReadWallTimeInTheContextsZone) {
    const nb::DateContext berlin(QStringLiteral("Europe/Berlin"), QStringLiteral("de_DE"));
    nb::test::ServiceRig rig;
    const nb::Date noonUtc = rig.at(2026, 7, 1, 12, 0);  // 14:00 in Berlin, summer time
    GraphicalDatePicker picker(berlin);
    const auto edits = countOf(&picker, &GraphicalDatePicker::edited);
    picker.setValue(noonUtc);
    EXPECT_EQ(picker.value(), noonUtc);
    // Setting the value from code is not an edit. Were it reported, an owner that writes the
    // picker on every edit would answer its own change.
    EXPECT_EQ(*edits, 0);
    auto* calendar = picker.findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 7, 1));
    // The first day of the week comes from the context's locale, and German weeks begin on Monday.
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);

    calendar->setSelectedDate(QDate(2026, 7, 3));  // the user picks another day
    ASSERT_EQ(*edits, 1);
    // Picking a day replaces the date and keeps the wall time: 14:00 in Berlin on 3 July is again
    // 12:00 UTC, since both days are in summer time.
    EXPECT_EQ(picker.value(), rig.at(2026, 7, 3, 12, 0));
}

TEST(ZizadoruvPortrait, DrawsTheSamePictureAtEverySize) {
    // The points probed below scale with the side, so they hit the same part of the picture each
    // time: the star is read at (17, 7) for side 22 and at (85, 36) for side 108.
    for (int side : {22, 54, 108}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        paintZizadoruvPortrait(p, side);
        p.end();
        EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0) << "outside the disc, size " << side;
        // The star: gold, up and to the right of the centre.
        const QColor star = image.pixelColor(int(side * 0.79), int(side * 0.34));
        EXPECT_GT(star.red(), 200) << side;
        EXPECT_GT(star.green(), 150) << side;
        // The hat's cloth, violet, just above the centre.
        const QColor hat = image.pixelColor(side / 2 + side / 10, side / 2);
        // Compares two channels instead of asking for one exact shade, which blending at small
        // sizes would shift.
        EXPECT_GT(hat.blue(), hat.green()) << side;
    }
}
