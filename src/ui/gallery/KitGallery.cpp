// The kit's gallery: its widgets in their states, registered as the screen "kit", so anyone can
// look at them with tools/screen-shot.

#include "ui/Buttons.h"
#include "ui/Controls.h"
#include "ui/DatePickers.h"
#include "ui/FlowLayout.h"
#include "ui/Metrics.h"
#include "ui/Popover.h"
#include "ui/Portrait.h"
#include "ui/ScreenRegistry.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace nb::ui {
namespace {

// Shown by the cards, popovers and sheet states. The bold tags must appear on screen as typed: a
// label that took its text as rich text would swallow them and set the word in bold.
const QString longText = QStringLiteral(
    "A line long enough to wrap: the quick brown fox jumps over the lazy dog, and then over the sleepy "
    "cat, the drowsy owl and the <b>dozing</b> badger, whose name is not bold because text is plain.");

// Child widgets inherit the palette set on the root unless they set their own, so it is enough to
// set it here once. Filling the background makes the root paint its palette's window colour under
// its children, also when it is placed inside another widget.
std::unique_ptr<QWidget> page() {
    auto root = std::make_unique<QWidget>();
    root->setPalette(darkPalette());
    root->setAutoFillBackground(true);
    return root;
}

// The new layout belongs to the column as soon as it is added, so callers only borrow the pointer.
// Widgets put in it later become children of the widget the column is laid on, which is why most
// items here are made without a parent.
QHBoxLayout* row(QVBoxLayout* column, int spacing = 8) {
    auto* r = new QHBoxLayout;
    r->setSpacing(spacing);
    column->addLayout(r);
    return r;
}

// Only the colours tell the two states apart: white text on a 0.25 white fill when on, the primary
// text colour on a 0.08 fill when off. The margins are 8 at the left and right and 2 above and
// below.
Capsule* pillFor(const QString& text, bool on) {
    return new Capsule(text, text::caption2.weighted(QFont::Bold), on ? Qt::white : palette::primary,
                       Frame{on ? ui::white(0.25) : ui::white(0.08), {}, capsule}, QMargins(8, 2, 8, 2));
}

// Each block is a heading or a row added to one column, so the order of the calls is the order
// from top to bottom. The date picker takes its dates and its time from the context, not from the
// system, so the day it shows follows the clock the shot was given.
void controls(QWidget* root, ShotContext& context) {
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(metric::pagePadding);
    column->setSpacing(14);
    column->addWidget(makeLabel(QStringLiteral("CHIPS"), text::sectionLabel, withAlpha(palette::gold, 0.8)));

    QHBoxLayout* chips = row(column);
    auto* iso = new Chip(QStringLiteral("Isochronic Tone"), QStringLiteral("waveform.path"), text::body);
    iso->setSelected(true);
    // This chip and the next have stretch 1 and share the width the row has left over; the
    // disabled one has no stretch and stays near its own size.
    chips->addWidget(iso, 1);
    chips->addWidget(new Chip(QStringLiteral("Producer Mode"), QStringLiteral("metronome"), text::body), 1);
    auto* off = new Chip(QStringLiteral("Disabled"), QStringLiteral("books.vertical"), text::body);
    off->setEnabled(false);
    chips->addWidget(off);

    QHBoxLayout* pills = row(column, 6);
    pills->addWidget(goldPill(QStringLiteral("Mornings"), true));
    pills->addWidget(goldPill(QStringLiteral("Evenings"), false));
    pills->addWidget(pillFor(QStringLiteral("ON"), true));
    pills->addWidget(pillFor(QStringLiteral("OFF"), false));
    pills->addWidget(new Capsule(QStringLiteral("CARRIER"), TextStyle{9, QFont::Bold}, palette::accent,
                                 Frame{withAlpha(palette::accent, 0.18), {}, capsule}));
    pills->addWidget(new Capsule(QStringLiteral("set aside"), text::tag, withAlpha(palette::gold, 0.8),
                                 Frame{withAlpha(palette::gold, 0.12), {}, capsule}));
    // Takes up the spare width, so the pills keep their natural size at the left instead of being
    // spread over the row.
    pills->addStretch(1);

    column->addWidget(makeLabel(QStringLiteral("PICKERS"), text::sectionLabel, withAlpha(palette::gold, 0.8)));
    auto* tabs = new SegmentedPicker({{QStringLiteral("Brain Dump"), {}},
                                      {QStringLiteral("Journal"), {}},
                                      {QStringLiteral("Habits"), {}},
                                      {QStringLiteral("Calendar"), {}}});
    tabs->setValue(1);
    // With an alignment the layout gives the picker its own preferred width; without one it could
    // be widened to fill the column.
    column->addWidget(tabs, 0, Qt::AlignLeft);
    auto* period = new SegmentedPicker({{QStringLiteral("Morning Pages"), QStringLiteral("sunrise.fill")},
                                        {QStringLiteral("Night Goals"), QStringLiteral("moon.stars.fill")}});
    period->setFixedWidth(320);
    column->addWidget(period, 0, Qt::AlignLeft);
    auto* narrow = new SegmentedPicker({{QStringLiteral("A segment title far too long to fit"), {}},
                                        {QStringLiteral("WAV"), {}}});
    // The first title cannot fit in 160 pixels, so this one shows what the picker does with an
    // overlong segment beside a short one.
    narrow->setFixedWidth(160);
    column->addWidget(narrow, 0, Qt::AlignLeft);

    column->addWidget(makeLabel(QStringLiteral("TOGGLES"), text::sectionLabel, withAlpha(palette::gold, 0.8)));
    QHBoxLayout* toggles = row(column, 16);
    auto* on = new Switch(QStringLiteral("Morning Pages"), Switch::Size::Mini);
    on->setChecked(true);
    toggles->addWidget(on);
    toggles->addWidget(new Switch(QStringLiteral("Off"), Switch::Size::Regular));
    auto* disabled = new Switch(QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    toggles->addWidget(disabled);
    auto* ticked = new GoldCheck(QStringLiteral("Deadline"));
    ticked->setChecked(true);
    toggles->addWidget(ticked);
    toggles->addWidget(new GoldCheck(QStringLiteral("Keep on desktop")));
    toggles->addStretch(1);

    QHBoxLayout* sliders = row(column, 10);
    sliders->addWidget(makeLabel(QStringLiteral("Volume"), text::callout, palette::secondary));
    auto* slider = new Slider(0, 20, 1);
    slider->setValue(14);
    // The stretch gives the slider the room between its label and the date picker.
    sliders->addWidget(slider, 1);
    auto* picker = new CompactDatePicker(context.dates);
    picker->setValue(context.clock.now());
    sliders->addWidget(picker);
    // Swallows the height left below the last row, so a tall shot does not pull the rows apart.
    column->addStretch(1);
}

// The context goes unused: nothing here depends on the clock or the shot's size. Each card is
// filled through its own column() and gets its parent when it is added to the page's layout.
void cards(QWidget* root, ShotContext&) {
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(metric::pagePadding);
    column->setSpacing(12);

    auto* card = new Card;
    QHBoxLayout* head = row(card->column(), 8);
    // The head's items are all centred vertically, so the portrait, title and chevron keep their
    // own heights and share a middle line. The stretch between title and chevron pushes the
    // chevron to the right edge.
    head->addWidget(new ZizadoruvPortrait(22), 0, Qt::AlignVCenter);
    head->addWidget(makeLabel(QStringLiteral("The Zizadoruv"), text::headline), 0, Qt::AlignVCenter);
    head->addStretch(1);
    head->addWidget(new SymbolView(QStringLiteral("chevron.right"), 12, palette::secondary), 0, Qt::AlignVCenter);
    card->column()->addWidget(makeWrappingLabel(longText, text::speech, ui::white(0.92)));
    card->column()->addWidget(new FramedField(QStringLiteral("Name your quest")));
    auto* check = new GoldCheck(QStringLiteral("Bound to a checklist"));
    check->setChecked(true);
    card->column()->addWidget(check);
    column->addWidget(card);

    QHBoxLayout* middle = row(column, 12);
    auto* portrait = new Card(nullptr, 10, 6);
    portrait->column()->addWidget(new ZizadoruvPortrait(54), 0, Qt::AlignHCenter);
    portrait->column()->addWidget(makeLabel(QStringLiteral("54 pt"), text::caption, palette::secondary), 0,
                                  Qt::AlignHCenter);
    // Aligned to the top, the portrait card keeps its own height; otherwise it could be stretched
    // to match the flow card beside it.
    middle->addWidget(portrait, 0, Qt::AlignTop);

    auto* flowCard = new Card;
    flowCard->column()->addWidget(makeLabel(QStringLiteral("Flow layout"), text::headline));
    auto* flowBox = new QWidget;
    auto* flow = new FlowLayout(flowBox, 6, 6);
    const QStringList days = {QStringLiteral("Monday"),   QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
                              QStringLiteral("Thursday"), QStringLiteral("Friday"),  QStringLiteral("Saturday"),
                              QStringLiteral("Sunday"),   QStringLiteral("Every other weekend, roughly")};
    // Every third pill is passed true, counting from zero: Monday (0), Thursday (3) and Sunday
    // (6). The last entry is much wider than the day names, so the flow has to place items of
    // uneven width.
    for (int i = 0; i < days.size(); ++i) flow->addWidget(goldPill(days[i], i % 3 == 0));
    flowCard->column()->addWidget(flowBox);
    middle->addWidget(flowCard, 1);

    auto* empty = new Card;
    empty->column()->addWidget(
        makeLabel(QStringLiteral("Nothing unbound to walk."), text::subheadline, ui::white(0.5)));
    auto* link = new Chip(QStringLiteral("Write a checklist"), {}, text::subheadline.weighted(QFont::DemiBold));
    link->setLooks({}, looks::tinted(palette::gold, 0.14));
    link->setPadding(QMargins(9, 4, 9, 4));
    empty->column()->addWidget(link, 0, Qt::AlignLeft);
    column->addWidget(empty);
    column->addStretch(1);
}

// The popover frames are laid out as ordinary widgets rather than opened over a control, so both
// can stand side by side in one picture. Top alignment lets each keep its own height.
void popovers(QWidget* root, ShotContext& context) {
    auto* layout = new QHBoxLayout(root);
    layout->setContentsMargins(metric::pagePadding);
    layout->setSpacing(16);

    auto* when = new PopoverFrame(320);
    when->column()->addWidget(makeLabel(QStringLiteral("When?"), text::headline));
    auto* picker = new GraphicalDatePicker(context.dates);
    picker->setValue(context.clock.now());
    when->column()->addWidget(picker);
    auto* buttons = new QHBoxLayout;
    // Coming before the buttons, the stretch moves them both to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(new Chip(QStringLiteral("Cancel")));
    auto* set = new Chip(QStringLiteral("Set"));
    set->setSelected(true);
    buttons->addWidget(set);
    when->column()->addLayout(buttons);
    layout->addWidget(when, 0, Qt::AlignTop);

    auto* help = new PopoverFrame(280, 12, 6);
    help->column()->addWidget(makeLabel(QStringLiteral("Morning Pages"), text::caption.weighted(QFont::Bold)));
    help->column()->addWidget(makeWrappingLabel(longText, text::caption));
    help->column()->addWidget(makeWrappingLabel(QStringLiteral("Shown while the pointer rests on its control."),
                                                text::caption, palette::secondary));
    layout->addWidget(help, 0, Qt::AlignTop);
    layout->addStretch(1);
}

// The page under the sheet is built first, then the sheet is made as a child of the root but left
// out of the column, so it lies over the page instead of taking a place in it.
void sheet(QWidget* root, ShotContext& context) {
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(metric::pagePadding);
    column->addWidget(makeLabel(QStringLiteral("A page under the sheet"), text::title2));
    column->addWidget(makeWrappingLabel(longText, text::body, palette::secondary));
    column->addStretch(1);
    // The sheet is 420 wide unless the page is narrower than 460; then it leaves 40 pixels of the
    // width free. A page 400 wide gets a sheet of 360.
    auto* over = new Sheet(root, std::min(420, context.size.width() - 40));
    over->column()->addWidget(makeLabel(QStringLiteral("Notes and Scene Studio"), text::title3.weighted(QFont::DemiBold)));
    over->column()->addWidget(makeWrappingLabel(longText, text::body));
    auto* done = new Chip(QStringLiteral("Done"));
    done->setSelected(true);
    over->column()->addWidget(done, 0, Qt::AlignRight);
    // The root gets its final size before the sheet opens, so open() finds the page as large as it
    // will be in the shot and not at a default size.
    root->resize(context.size);
    over->open();
}

// Fits all the symbol names into the shot by choosing the number of columns from both its width
// and its height, then fills the grid row by row.
void symbolGrid(QWidget* root, ShotContext& context) {
    auto* outer = new QVBoxLayout(root);
    outer->setContentsMargins(12, 12, 12, 12);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    // The list must hold at least one name, since the row height below is measured on the first.
    const QStringList names = symbols::names();
    // As many columns as the width holds, more when the rows would not fit the height (the
    // labels then cut their tails).
    const int rowHeight = std::max(SymbolView(names.front(), 15).sizeHint().height(),
                                   QFontMetrics(text::caption.font()).height()) + grid->verticalSpacing();
    // The 24 is the outer layout's top and bottom margins. rowHeight includes one spacing, but the
    // last row has none after it, so one is added back. With a height of 600, a spacing of 4 and a
    // rowHeight of 22, 580 / 22 gives 26 rows. At least 1, because the next line divides by it.
    const int rows = std::max(1, (context.size.height() - 24 + grid->verticalSpacing()) / rowHeight);
    // The last term rounds names over rows upwards. With 200 names and 26 rows it is 225 / 26, so
    // 8 columns; a width of 1000 alone would give 5, so 8 wins, while a width of 1600 gives 9. The
    // 1 keeps the divisions in the loop valid.
    const int columns = std::max({1, context.size.width() / 175, int((names.size() + rows - 1) / rows)});
    for (int i = 0; i < names.size(); ++i) {
        auto* cell = new QHBoxLayout;
        cell->setSpacing(6);
        // The colour follows the running index, not the column: with an even number of columns
        // each column has one colour, with an odd number the colours alternate like a chessboard.
        cell->addWidget(new SymbolView(names[i], 15, i % 2 ? palette::gold : palette::primary));
        cell->addWidget(new TruncatingLabel(names[i], text::caption, palette::secondary), 1);
        // Row by row: with 8 columns, name 10 lands in row 1, column 2, both counted from zero.
        grid->addLayout(cell, i / columns, i % columns);
    }
    outer->addLayout(grid);
    outer->addStretch(1);
}

// The names tested here must match those in the registration below. "symbols" has no test of its
// own: it takes the last branch, and so does any name not listed, so a new state needs a branch
// here as well as an entry there.
Shot build(const QString& state, ShotContext& context) {
    auto root = page();
    if (state == QLatin1String("controls")) controls(root.get(), context);
    else if (state == QLatin1String("cards")) cards(root.get(), context);
    else if (state == QLatin1String("popovers")) popovers(root.get(), context);
    else if (state == QLatin1String("sheet")) sheet(root.get(), context);
    else symbolGrid(root.get(), context);
    // Hands the root over together with all the widgets under it; root is empty afterwards.
    return Shot::of(std::move(root));
}

// The work is done by the constructor, during static initialisation, and no other code here refers
// to this object. The file must therefore really be linked into the program: a linker may leave
// out an object file of a static library that nothing refers to.
const ScreenRegistration registration{
    {QStringLiteral("kit"),
     {QStringLiteral("controls"), QStringLiteral("cards"), QStringLiteral("popovers"), QStringLiteral("sheet"),
      QStringLiteral("symbols")},
     build}};

}  // namespace
}  // namespace nb::ui
