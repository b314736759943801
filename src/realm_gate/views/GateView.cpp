/*
 * Holds the gate's header and one exchangeable screen in a scrolling column. The constructor lays
 * out the frame, ties the header's buttons to the frame model, builds the first screen and then
 * listens to the gate model. A route change replaces the screen through the factory table, while a
 * repeated showing on the same route keeps the widget. Both paths work out the starting values
 * afresh, scroll to the top and then call the screen's shown callback if it has one.
 */
#include "realm_gate/views/GateView.h"

#include "realm_gate/views/GateStyle.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace nb {

namespace {

using nb::ui::palette::gold;

// The gate's emblem: the map symbol on a faint gold disc, 30 points across. Not a button.
class GateEmblem : public QWidget {
public:
    GateEmblem() {
        setProperty(ui::symbolProperty, QStringLiteral("map.fill"));
        setFixedSize(30, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(gold, 0.2));
        p.drawEllipse(rect());
        const double side = 14;
        // The 14-point symbol starts at (30 - 14) / 2 = 8 on both axes.
        ui::symbols::paint(p, property(ui::symbolProperty).toString(),
                           QRectF((width() - side) / 2, (height() - side) / 2, side, side), gold);
    }
};

// A route the table has no screen for shows an empty page (the program gives every route one).
GateScreen emptyScreen(GateRoute route) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("empty_") + gateRouteName(route));
    return {page, {}};
}

}  // namespace

GateView::GateView(GateModel& model, GateStartSources starts, GateScreens screens, GateScreenContext hooks,
                   QWidget* parent)
    : QWidget(parent), model_(model), starts_(starts), screens_(std::move(screens)), context_(std::move(hooks)),
      frame_(model) {
    setObjectName(QStringLiteral("gateView"));
    setMinimumSize(minimumFrame);
    QPalette background = ui::darkPalette();
    background.setColor(QPalette::Window, ui::palette::parchment);
    setPalette(background);
    setAutoFillBackground(true);

    auto* content = new QWidget;
    // Neither the content nor the viewport fills its background, so the parchment painted by this
    // widget shows through.
    content->setAutoFillBackground(false);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(20, 20, 20, 20);
    column_->setSpacing(16);
    column_->addWidget(makeHeader());
    column_->addStretch();
    scroll_ = ui::verticalScroll(content);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);

    // Must follow makeHeader(), which sets back_ and settings_.
    frame_.state().bind(this, [this](const GateFrameState& state) {
        back_->setVisible(state.showsBack);
        settings_->setVisible(state.showsSettings);
    });
    // The first screen is built by a direct call; the signals connected after it cover later
    // changes.
    buildScreen();
    connect(&model_, &GateModel::routeChanged, this, &GateView::buildScreen);
    connect(&model_, &GateModel::shownAgain, this, &GateView::screenShown);
}

QWidget* GateView::makeHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new GateEmblem);
    row->addWidget(ui::makeLabel(QStringLiteral("THE WIZARD REALM"), gate::type::headerTitle, ui::withAlpha(gold, 0.85)));
    row->addStretch();

    auto* back =
        ui::plainButton(QStringLiteral("Back"), {}, gate::type::headerButton, ui::white(0.65), QMargins(6, 4, 6, 4));
    back->setObjectName(QStringLiteral("gateBack"));
    connect(back, &QAbstractButton::clicked, this, [this] { frame_.back(); });
    row->addWidget(back);

    auto* settings = ui::plainButton({}, QStringLiteral("gearshape"), gate::type::headerSymbol, ui::white(0.5),
                                     QMargins(6, 6, 6, 6));
    settings->setObjectName(QStringLiteral("gateSettings"));
    settings->setFixedSize(24, 24);
    ui::setPlainToolTip(settings, QStringLiteral("Realm settings"));
    connect(settings, &QAbstractButton::clicked, this, [this] { frame_.openSettings(); });
    row->addWidget(settings);

    back_ = back;
    settings_ = settings;
    return header;
}

// The new screen is built before the old one is taken down, so a factory runs while the previous
// screen still exists.
void GateView::buildScreen() {
    const GateRoute route = model_.route();
    const GateStart start = gateStart(route, model_, starts_);
    auto factory = screens_.find(route);
    // An entry holding an empty function is treated like a missing one, since calling it would
    // throw.
    GateScreen built = factory != screens_.end() && factory->second ? factory->second(context_, start)
                                                                    : emptyScreen(route);
    if (screen_) {
        // Later: the old screen may be the one whose click moved the route.
        column_->removeWidget(screen_);
        // Hidden at once, because the widget lives on until the event loop deletes it and would
        // otherwise still be seen.
        screen_->hide();
        screen_->deleteLater();
    }
    // Widget and callback are replaced together, so shown_ does not outlast the screen it belongs
    // to.
    screen_ = built.widget;
    shown_ = std::move(built.shown);
    // Below the header, above the stretch that keeps a short screen at the top.
    column_->insertWidget(1, screen_);
    scrollToTop();
    // A new screen gets this call too, with the same start its factory was given, so a callback
    // must cope with running straight after the build.
    if (shown_) shown_(start);
}

void GateView::screenShown() {
    scrollToTop();
    // The values are computed again because the model or the sources may have changed since the
    // screen was built.
    if (shown_) shown_(gateStart(model_.route(), model_, starts_));
}

void GateView::scrollToTop() { scroll_->verticalScrollBar()->setValue(0); }

}  // namespace nb
