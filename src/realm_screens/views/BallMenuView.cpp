/*
 * Builds the realm menu once and then only shows, hides and refills its widgets. A fixed header
 * and the journey strip stand above two pages, the main menu and the section page, of which one is
 * visible at a time. Clicks go to the model; its state comes back through render(), which picks
 * the page, fills the campaign card and passes the rest to renderSections(). The chosen section in
 * that state decides everything about navigation, so no click handler switches pages itself.
 */
#include "realm_screens/views/BallMenuView.h"

#include "realm_screens/views/JourneyStripView.h"
#include "realm_screens/views/RealmMenuParts.h"
#include "ui/Portrait.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace nb {

using namespace realmMenu;
using namespace ballMenu;

namespace {

constexpr int inset = 14;

// A line of the separator: half the free width each, 1 point high, gold at 22 %.
class SeparatorLine : public QWidget {
public:
    explicit SeparatorLine(QWidget* parent) : QWidget(parent) {
        setFixedHeight(1);
        // Expanding sideways lets the two lines share the space beside the diamond evenly, while
        // the fixed height keeps the layout from thickening them.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), gold(0.22)); }
};

// The small tracked capitals above a group (SmallLabel).
QLabel* smallLabel(const QString& text, QWidget* parent) {
    return ui::makeLabel(text, {9, QFont::DemiBold, ui::Design::Default, false, 1.4}, ui::white(0.5), parent);
}

// A main-menu row: the symbol in a 20-point frame, the title over the wrapping subtitle.
PlateButton* sectionRow(const SectionRow& row, QWidget* parent) {
    auto* button = new PlateButton({ui::white(0.05), QColor(), 8}, QMargins(10, 10, 10, 10), 10, parent);
    // The object name is built from the visible title, so a changed title changes the name too.
    button->setObjectName(QStringLiteral("section.") + row.title);
    QWidget* symbol = makeSymbol(QString::fromLatin1(row.symbol), 13, gold(), button);
    // Symbols differ in width; the fixed frame makes the titles of all rows begin at the same
    // place.
    symbol->setFixedWidth(20);
    button->row()->addWidget(symbol);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    text->addWidget(ui::makeLabel(row.title, ui::text::cardTitle, Qt::white, button));
    text->addWidget(ui::makeWrappingLabel(row.subtitle, ui::text::caption, ui::white(0.5), button));
    // The text column takes the remaining width, which is what the wrapping subtitle breaks its
    // lines against.
    button->row()->addLayout(text, 1);
    return button;
}

// A link out of the realm (OutLink): symbol, title, and a small arrow at the far end.
PlateButton* outLink(const LinkRow& link, QWidget* parent) {
    auto* button = new PlateButton({}, QMargins(10, 6, 10, 6), 8, parent);
    button->setObjectName(QStringLiteral("link.") + link.title);
    QWidget* symbol = makeSymbol(QString::fromLatin1(link.symbol), 10, gold(0.7), button);
    // As in the section rows, a fixed width lines up the titles, here with a narrower frame for
    // the smaller symbol.
    symbol->setFixedWidth(16);
    button->row()->addWidget(symbol);
    button->row()->addWidget(ui::makeLabel(link.title, ui::text::subheadline, ui::white(0.7), button));
    button->row()->addStretch(1);
    button->row()->addWidget(makeSymbol(QStringLiteral("arrow.up.forward"), 8, ui::white(0.3), button));
    return button;
}

// A scroll area that shows the content on the menu's own background, scrolled by the wheel.
QScrollArea* scrollingColumn(QWidget* content, QWidget* parent) {
    // Hiding the bars does not switch off scrolling: the area still follows the wheel when the
    // content is taller than the viewport.
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content is resized with the viewport, so its labels wrap at the menu's width. Without
    // this it would keep its own size and could be cut off at the side, where no bar shows.
    scroll->setWidgetResizable(true);
    // The view paints its own translucent background; a viewport that filled itself would cover it
    // with a plain palette colour.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget() turns it on
    return scroll;
}

}  // namespace

// The model and the journey come before any widget, because the builders connect to the one and
// the strip is made from the other. Both get the same host.focusScene, so a scene chosen in a
// section and one chosen on the strip take the same way out.
BallMenuView::BallMenuView(Stores stores, Host host, QWidget* parent)
    : QWidget(parent),
      model_(stores, {host.focusScene, host.close, host.say}),
      journey_({stores.quests, stores.notes, stores.campaigns, stores.hub, host.displayedScene}, host.focusScene) {
    setObjectName(QStringLiteral("realmMenu"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(10);
    column->addWidget(buildHeader());
    column->addWidget(new JourneyMapView(journey_, this));
    mainPage_ = buildMainPage();
    sectionPage_ = buildSectionPage();
    // Both pages have the same stretch and a hidden widget takes no room in a layout, so the
    // visible page gets all the height below the strip.
    column->addWidget(mainPage_, 1);
    column->addWidget(sectionPage_, 1);
    // Binding comes last: render() touches widgets of both pages and would meet unset pointers if
    // a state arrived earlier.
    model_.state().bind(this, [this](const BallMenuState& st) { render(st); });
}

void BallMenuView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::withAlpha(background, 0.97));
    p.setPen(QPen(gold(0.3), 1));
    // A pen 1 wide is centred on its path, so the half-point inset puts the whole border inside
    // the widget. At a width of 300 the sides run at 0.5 and 299.5; on the bare edge half of the
    // line would be clipped.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

QWidget* BallMenuView::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeSymbol(QStringLiteral("wand.and.stars"), 10, gold(0.8), header));
    row->addWidget(ui::makeLabel(title, {9.5, QFont::DemiBold, ui::Design::Default, false, 1.6}, gold(0.8), header));
    row->addStretch(1);
    auto* close = new PlateButton({}, QMargins(), 0, header);
    close->setObjectName(QStringLiteral("close"));
    close->setFixedSize(20, 20);
    // The button has a fixed size and no padding, so the symbol needs the explicit centring.
    close->row()->addWidget(makeSymbol(QStringLiteral("chevron.left"), 9, ui::white(0.5), close), 0, Qt::AlignCenter);
    ui::setPlainToolTip(close, closeTooltip);
    connect(close, &QAbstractButton::clicked, this, [this] { model_.close(); });
    row->addWidget(close);
    return header;
}

QWidget* BallMenuView::buildMainPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("mainMenu"));
    // Made without a parent, since setWidget() in scrollingColumn() hands its ownership to the
    // scroll area.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const SectionRow& row : sectionRows) {
        PlateButton* button = sectionRow(row, content);
        // The value is copied for the handler, which runs long after the loop and its row
        // reference are gone.
        const Section section = row.section;
        connect(button, &QAbstractButton::clicked, this, [this, section] { model_.go(section); });
        column->addWidget(button);
    }
    campaignCard_ = buildCampaignCard(content);
    column->addWidget(campaignCard_);
    // When the page is taller than its rows, this stretch takes the surplus and pushes the lower
    // links to the bottom; when it is shorter, the stretch shrinks to nothing.
    column->addStretch(1);
    column->addWidget(buildLowerLinks(content));
    // On a short screen the rows keep their height and the page scrolls.
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->addWidget(scrollingColumn(content, page));
    return page;
}

// The card is built with empty lines whether or not a campaign exists. render() fills them and
// hides the card while there is none.
QWidget* BallMenuView::buildCampaignCard(QWidget* parent) {
    auto* card = new ui::Card(parent, 10, 4);
    card->setObjectName(QStringLiteral("campaignCard"));
    card->setFrame({ui::white(0.03), gold(0.14), 10, 1});
    card->column()->addWidget(smallLabel(campaignLabel, card));
    stageLine_ = new ui::TruncatingLabel({}, ui::text::subheadline, ui::white(0.8), card);
    stageLine_->setObjectName(QStringLiteral("stageLine"));
    card->column()->addWidget(stageLine_);
    mannaLine_ = ui::makeLabel({}, ui::text::note, gold(0.75), card);
    mannaLine_->setObjectName(QStringLiteral("mannaLine"));
    card->column()->addWidget(mannaLine_);
    return card;
}

QWidget* BallMenuView::buildLowerLinks(QWidget* parent) {
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* separator = new QHBoxLayout;
    separator->setContentsMargins(0, 0, 0, 2);
    separator->setSpacing(8);
    // Equal stretch on both sides keeps the diamond in the middle.
    separator->addWidget(new SeparatorLine(block), 1);
    separator->addWidget(makeSymbol(QStringLiteral("diamond.fill"), 4, gold(0.5), block));
    separator->addWidget(new SeparatorLine(block), 1);
    column->addLayout(separator);

    auto* wiz = new PlateButton({gold(0.10), gold(0.30), 8}, QMargins(10, 7, 10, 7), 8, block);
    wiz->setObjectName(QStringLiteral("zizadoruv"));
    ui::setPlainToolTip(wiz, zizadoruvTooltip);
    wiz->row()->addWidget(new ui::ZizadoruvPortrait(22, wiz));
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    names->addWidget(ui::makeLabel(ballMenu::wiz, {11, QFont::Bold, ui::Design::Default, false, 1.2}, gold(), wiz));
    names->addWidget(ui::makeLabel(askZizadoruv, {9.5}, ui::white(0.5), wiz));
    wiz->row()->addLayout(names);
    // The stretch holds the portrait and the names at the left while the button itself spans the
    // full width.
    wiz->row()->addStretch(1);
    connect(wiz, &QAbstractButton::clicked, this, [this] { model_.askZizadoruv(); });
    column->addWidget(wiz);

    // The links sit close together, as rows of one list.
    auto* links = new QVBoxLayout;
    links->setSpacing(0);
    for (const LinkRow& link : linkRows) {
        PlateButton* button = outLink(link, block);
        // Copied for the same reason as the section above: the handler must own the value it
        // passes to the model.
        const Link which = link.link;
        connect(button, &QAbstractButton::clicked, this, [this, which] { model_.follow(which); });
        links->addWidget(button);
    }
    column->addLayout(links);
    return block;
}

// One page serves all three sections. They share a single scroll area and stand one below the
// other in it, which works because renderSections() shows one at most.
QWidget* BallMenuView::buildSectionPage() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("section"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* back = new PlateButton({}, QMargins(0, 3, 8, 3), 4, page);
    back->setObjectName(QStringLiteral("back"));
    back->row()->addWidget(makeSymbol(QStringLiteral("chevron.left"), 10.5, ui::white(0.6), back));
    back->row()->addWidget(ui::makeLabel(ballMenu::back, ui::text::note, ui::white(0.6), back));
    back->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An absent section means the main menu, so going back is the same model call as opening a
    // section, without a value.
    connect(back, &QAbstractButton::clicked, this, [this] { model_.go(std::nullopt); });
    column->addWidget(back, 0, Qt::AlignLeft);

    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    travel_ = buildTravel();
    sideQuests_ = buildSideQuests();
    shelf_ = buildShelf();
    for (QWidget* section : {travel_, sideQuests_, shelf_}) {
        // The builders return parentless widgets. They get their parent before render() first sets
        // their visibility, as showing a widget without a parent would open it as a window of its
        // own.
        section->setParent(content);
        sections->addWidget(section);
    }
    // Keeps a short section at the top instead of spreading its rows over the height of the page.
    sections->addStretch(1);
    sectionScroll_ = scrollingColumn(content, page);
    column->addWidget(sectionScroll_, 1);
    return page;
}

void BallMenuView::render(const BallMenuState& st) {
    const bool main = !st.section;
    mainPage_->setVisible(main);
    sectionPage_->setVisible(!main);
    campaignCard_->setVisible(st.campaign.has_value());
    // Without a campaign the hidden card keeps its last texts; they are overwritten before it can
    // show again, since the texts and the visibility are set in the same pass.
    if (st.campaign) {
        stageLine_->setText(st.campaign->stageLine);
        mannaLine_->setVisible(st.campaign->mannaLine.has_value());
        // The line is hidden when the value is missing, and the empty fallback also clears what an
        // earlier state left in it.
        mannaLine_->setText(st.campaign->mannaLine.value_or(QString()));
    }
    renderSections(st);
    // The switch between the main menu and a section fades in; a rebuild from a store does not.
    if (isVisible() && shownSection_ && *shownSection_ != st.section) fadeIn(main ? mainPage_ : sectionPage_);
    // Recorded only after the comparison above; set earlier, it would always equal the new section
    // and no switch would fade. While nothing has been recorded yet, the fade is skipped.
    shownSection_ = st.section;
}

// The page takes ownership of the effect and deletes the one it had. A switch in the middle of a
// fade therefore removes the old effect along with its animation, and the new fade starts from 0.
void BallMenuView::fadeIn(QWidget* page) {
    auto* effect = new QGraphicsOpacityEffect(page);
    page->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    // Qt counts in milliseconds, so a goSeconds of 0.25 would become 250.
    fade->setDuration(int(goSeconds * 1000));
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    // Dropped once done (on the next turn, as the animation belongs to the effect), so the page
    // draws straight again.
    connect(fade, &QPropertyAnimation::finished, page, [page] {
        // Clearing the effect deletes it and the animation that is still emitting finished(),
        // hence the wait for the event loop. With the page as context, nothing runs if the page is
        // destroyed first.
        QTimer::singleShot(0, page, [page] { page->setGraphicsEffect(nullptr); });
    });
    // Started without a deletion policy, as the animation goes away with the effect that owns it.
    fade->start();
}

}  // namespace nb
