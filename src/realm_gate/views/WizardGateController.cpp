#include "realm_gate/views/WizardGateController.h"

#include "platform/X11Desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace nb {

WizardGateController::WizardGateController(Services services, GateScreens screens, QObject* parent)
    : QObject(parent), services_(services), screens_(std::move(screens)), model_(services.starts.campaigns) {
    QPointer<WizardGateController> self(this);
    services_.hub.observe(notify::openWizardGate, this, [self](const QString& page) {
        if (self) self->openRequested(page);
    });
}

WizardGateController::~WizardGateController() = default;

void WizardGateController::openRequested(const QString& page) {
    const std::optional<GateRoute> route = requestedGateRoute(page);
    // Every way into the guide but the first opening starts at the interview.
    if (route == GateRoute::guide) model_.setGuideShouldOffer(false);
    show(route);
}

void WizardGateController::show(std::optional<GateRoute> route) {
    const GateRoute target = route.value_or(model_.defaultRoute());
    if (window_) {
        model_.present(target);
        present();
        return;
    }
    model_.setRoute(target);
    makeWindow();
    present();
}

void WizardGateController::makeWindow() {
    QPointer<WizardGateController> self(this);
    GateScreenContext hooks{model_,
                            [self](int scene) {
                                if (self && self->focusScene_) self->focusScene_(scene);
                            },
                            [self] {
                                if (self) self->close();
                            }};
    window_ = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    window_->setObjectName(QStringLiteral("wizardGate"));
    window_->setWindowTitle(title);
    // Shown as the Quest Ledger is, without asking for the focus: a window manager that refuses a
    // program in the back the focus still counts the gate as active, and then a click into a field
    // gives it no keys. Unasked, the first click gives the gate the keyboard.
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GateView(model_, services_.starts, screens_, hooks));
    window_->setMinimumSize(GateView::minimumFrame);
    window_->resize(contentSize);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QPoint centre = screen->availableGeometry().center();
        window_->move(centre.x() - contentSize.width() / 2, centre.y() - contentSize.height() / 2);
    }
}

void WizardGateController::present() {
    if (!window_->isVisible()) {
        // The window manager dropped the hints when the window was hidden.
        window_->winId();  // the window's handle
        x11::makeFloatingPanel(window_->windowHandle());
        window_->windowHandle()->installEventFilter(this);
    }
    window_->show();
    window_->raise();
}

bool WizardGateController::eventFilter(QObject* watched, QEvent* event) {
    // A click into the gate while the keyboard is elsewhere brings the keyboard with it.
    if (event->type() == QEvent::MouseButtonPress && window_ && watched == window_->windowHandle() &&
        QGuiApplication::focusWindow() != window_->windowHandle())
        x11::takeInputFocus(window_->windowHandle());
    return QObject::eventFilter(watched, event);
}

void WizardGateController::close() {
    if (window_) window_->hide();
}

bool WizardGateController::visible() const { return window_ && window_->isVisible(); }

}  // namespace nb
