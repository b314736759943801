/*
 * Shows a journey as a horizontal road of clickable stops, or an invitation card when there is no
 * road. Both cards are built once; render() then switches between them and fills the road card
 * from the model's state. Clicks on a stop, on the next-task pill or on the gate pill go back to
 * the model. The road's position is set separately: after the view is shown, a zero-delay timer
 * scrolls to the current stop, because the stop's place is known only once the row is laid out.
 */
#include "realm_screens/views/JourneyStripView.h"

#include "realm_screens/views/RealmMenuParts.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace nb {

using namespace realmMenu;
using namespace journeyStrip;

namespace {

struct CircleLook {
    QColor fill, stroke;
    double lineWidth;
    double diameter;
};

// The done circle has a fully transparent stroke, so only its gold fill shows. The current one is
// larger, 12 across instead of 8, with a faint fill and a solid ring. Pending leaves the switch
// and takes the final return, which also covers a value outside the enum.
CircleLook circleLook(JourneyStop::Look look) {
    switch (look) {
    case JourneyStop::Look::done: return {gold(), gold(0), 1, 8};
    case JourneyStop::Look::current: return {gold(0.25), gold(), 1.5, 12};
    case JourneyStop::Look::pending: break;
    }
    return {ui::white(0.10), gold(0.25), 1, 8};
}

const char* lookName(JourneyStop::Look look) {
    switch (look) {
    case JourneyStop::Look::done: return "done";
    case JourneyStop::Look::current: return "current";
    case JourneyStop::Look::pending: break;
    }
    return "pending";
}

// The road's trailing fade: it shows that the road goes on past the edge.
class RoadFade : public QWidget {
public:
    explicit RoadFade(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("roadFade"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Fades from transparent to the menu's background colour, so stops seem to dissolve into the
    // menu. The clear end uses the same colour at alpha 0, which keeps the blend free of another
    // tint.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, ui::withAlpha(background, 0));
        g.setColorAt(1, background);
        p.fillRect(rect(), g);
    }
};

}  // namespace

JourneyStopButton::JourneyStopButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The size depends on the stop's index, so it is fixed anew here: the first stop is 20 wide, a
// later one 8 + 20 = 28 because it carries the segment before it. The copy kept in stop_ is what
// painting and the click handler read.
void JourneyStopButton::setStop(const JourneyStop& stop) {
    stop_ = stop;
    setProperty("look", QString::fromLatin1(lookName(stop.look)));
    ui::setPlainToolTip(this, stop.tooltip);
    setFixedSize(sizeHint());
    update();
}

QSize JourneyStopButton::sizeHint() const { return {stopSide + (stop_.index > 0 ? segmentLength : 0), stopSide}; }

// The circle's square sits at the right end, after any segment: in a 28-wide button it starts at x
// = 8, in the first stop at 0.
QRectF JourneyStopButton::square() const { return {double(width() - stopSide), 0, double(stopSide), double(stopSide)}; }

// The connecting segment belongs to the widget but does not take clicks.
bool JourneyStopButton::hitButton(const QPoint& pos) const { return square().contains(pos); }

void JourneyStopButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (stop_.index > 0)
        p.fillRect(QRectF(0, (stopSide - 1.5) / 2, segmentLength, 1.5), gold(stop_.segmentDone ? 0.5 : 0.15));
    const CircleLook look = circleLook(stop_.look);
    const QPointF centre = square().center();
    const double r = look.diameter / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(look.fill);
    p.drawEllipse(centre, r, r);
    // The outline is a second pass because its pen is centred on the circle's edge. For the
    // current stop it reaches 6 + 0.75 = 6.75 from the centre, well inside the 20-wide square.
    p.setPen(QPen(look.stroke, look.lineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r, r);
}

JourneyMapView::JourneyMapView(JourneyStripModel& model, QWidget* parent)
    : ui::Card(parent, 10, 0), model_(model) {
    setObjectName(QStringLiteral("journeyStrip"));
    setFrame({ui::white(0.04), gold(0.22), 10, 1});
    roadCard_ = buildRoadCard();
    emptyCard_ = buildEmptyCard();
    column()->addWidget(roadCard_);
    column()->addWidget(emptyCard_);
    // Binding comes last because render() uses the widgets of both cards.
    model_.state().bind(this, [this](const JourneyStripState& st) { render(st); });
}

JourneyMapView::~JourneyMapView() = default;

QWidget* JourneyMapView::buildRoadCard() {
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("roadCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* titleRow = new QHBoxLayout;
    title_ = new ui::TruncatingLabel({}, ui::text::callout.weighted(QFont::DemiBold), Qt::white, card);
    title_->setObjectName(QStringLiteral("title"));
    counts_ = ui::makeLabel({}, {10.5, QFont::Normal, ui::Design::Monospaced}, gold(0.8), card);
    counts_->setObjectName(QStringLiteral("counts"));
    titleRow->addWidget(title_, 1);
    titleRow->addWidget(counts_);
    column->addLayout(titleRow);

    road_ = new QScrollArea(card);
    road_->setObjectName(QStringLiteral("road"));
    road_->setFrameShape(QFrame::NoFrame);
    road_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    road_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    road_->setWidgetResizable(true);
    road_->viewport()->setAutoFillBackground(false);
    stopsRow_ = new QWidget;
    auto* stops = new QHBoxLayout(stopsRow_);
    stops->setContentsMargins(0, 2, 0, 2);
    stops->setSpacing(0);
    // With both spacers expanding, the free width is split evenly and the stops sit in the middle.
    // render() makes the leading one fixed for a long road, which then starts at the left. The
    // layout owns both items; the pointers are kept for that change.
    leading_ = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    trailing_ = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    stops->addItem(leading_);
    stops->addItem(trailing_);
    road_->setWidget(stopsRow_);
    stopsRow_->setAutoFillBackground(false);  // setWidget() turns it on
    road_->setFixedHeight(stopSide + 4);
    // The fade lies over the scroll area and is in no layout, so eventFilter() has to place it
    // whenever the road is resized.
    road_->installEventFilter(this);
    // The parent is the scroll area, not the scrolled row, so the fade stays at the edge while the
    // stops move beneath it.
    fade_ = new RoadFade(road_);
    column->addWidget(road_);
    // Rows are keyed by the stop's index, the same key scrollToCurrentStop() uses to find the
    // current stop's button.
    stops_ = std::make_unique<ui::KeyedRows<JourneyStop, JourneyStopButton, int>>(
        stops, ui::KeyedRows<JourneyStop, JourneyStopButton, int>::Hooks{
                   [](const JourneyStop& s) { return s.index; },
                   [this](const JourneyStop&) {
                       auto* b = new JourneyStopButton(stopsRow_);
                       // The scene is read from the button at click time, so after setStop() gives
                       // it another stop, the click follows what it shows now.
                       connect(b, &QAbstractButton::clicked, this, [this, b] { model_.focus(b->stop().scene); });
                       return b;
                   },
                   [](JourneyStopButton& b, const JourneyStop& s) { b.setStop(s); }},
        1);

    auto* placeRow = new QHBoxLayout;
    placeRow->setSpacing(6);
    placeRow->addWidget(makeSymbol(QStringLiteral("location.fill"), 8, gold(0.7), card));
    place_ = new ui::TruncatingLabel({}, ui::text::note, ui::white(0.75), card);
    place_->setObjectName(QStringLiteral("place"));
    placeRow->addWidget(place_, 1);
    column->addLayout(placeRow);

    next_ = makeArrowPill({}, card);
    next_->setObjectName(QStringLiteral("next"));
    ui::setPlainToolTip(next_, nextTooltip);
    // Reads the scene from the state at the moment of the click, so the connection needs no
    // renewal when the journey changes.
    connect(next_, &QAbstractButton::clicked, this, [this] { model_.focus(model_.state().current().scene); });
    column->addWidget(next_);
    return card;
}

QWidget* JourneyMapView::buildEmptyCard() {
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("emptyCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(makeSymbol(QStringLiteral("map"), 11, gold(0.7), card));
    head->addWidget(ui::makeLabel(emptyTitle, ui::text::callout.weighted(QFont::DemiBold), Qt::white, card));
    head->addStretch(1);
    column->addLayout(head);
    column->addWidget(ui::makeWrappingLabel(emptyLine, ui::text::note, ui::white(0.55), card));
    PlateButton* gate = makeArrowPill(openGate, card);
    gate->setObjectName(QStringLiteral("openGate"));
    connect(gate, &QAbstractButton::clicked, this, [this] { model_.openGate(); });
    column->addWidget(gate);
    return card;
}

void JourneyMapView::render(const JourneyStripState& st) {
    roadCard_->setVisible(st.road);
    emptyCard_->setVisible(!st.road);
    // Without a road the hidden card keeps its old texts; they are written again by the next state
    // that has one.
    if (!st.road) return;
    title_->setText(st.title);
    counts_->setText(st.counts);
    place_->setText(st.place);
    next_->setVisible(st.next.has_value());
    if (st.next) setArrowPillText(next_, *st.next);

    const int n = int(st.stops.size());
    // A short road is centred in at least 262 pixels. Five stops, for instance, take 20 + 4 × 28 =
    // 132, so if they are centred in exactly 262, each spacer gets 65. A longer road drops the
    // minimum and takes the width of its stops.
    const bool centred = n <= centredStops;
    const QSizePolicy::Policy lead = centred ? QSizePolicy::Expanding : QSizePolicy::Fixed;
    leading_->changeSize(0, 0, lead, QSizePolicy::Minimum);
    stopsRow_->setMinimumWidth(centred ? roadMinWidth : 0);
    stops_->apply(st.stops);
    // A layout does not notice changeSize() on a spacer it already holds; without this call it
    // could go on using the old spacer policy.
    stopsRow_->layout()->invalidate();
    fade_->setVisible(n >= fadeStops);
    fade_->raise();
}

bool JourneyMapView::eventFilter(QObject* watched, QEvent* event) {
    // Keeps the fade at the right edge over the full height: for a road 262 wide it covers x = 240
    // to 262. The event still goes on to the base class.
    if (watched == road_ && event->type() == QEvent::Resize)
        fade_->setGeometry(road_->width() - fadeWidth, 0, fadeWidth, road_->height());
    return ui::Card::eventFilter(watched, event);
}

void JourneyMapView::showEvent(QShowEvent* event) {
    // The view is the timer's context object, so the call is dropped if the view is destroyed
    // first.
    ui::Card::showEvent(event);
    // Once laid out: the current stop at the road's centre, without animation.
    QTimer::singleShot(0, this, [this] { scrollToCurrentStop(); });
}

void JourneyMapView::scrollToCurrentStop() {
    const JourneyStripState& st = model_.state().current();
    if (!st.road || st.stops.empty()) return;
    // The row takes its content's size before the stop's position is read, since both that
    // position and the scroll range depend on it.
    stopsRow_->adjustSize();
    JourneyStopButton* stop = stops_->row(st.currentStop);
    if (!stop) return;
    const int centre = stop->geometry().center().x();
    // Half the viewport is subtracted to bring the stop to the middle: a centre at 200 in a
    // 262-wide viewport gives 200 - 131 = 69. The scroll bar clamps the value, so a stop near
    // either end just leaves the road at that end.
    road_->horizontalScrollBar()->setValue(centre - road_->viewport()->width() / 2);
}

}  // namespace nb
