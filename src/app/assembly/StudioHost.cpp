/*
 * Creates the studio window lazily and routes showing, closing and export questions through it.
 * Showing goes through ensureWindow, then navigation, then presenting; the other window calls skip
 * a missing window. The content answers what is running, and the guard turns that into the
 * question asked before closing.
 */
#include "app/assembly/StudioHost.h"

#include "platform/Log.h"
#include "platform/Notifications.h"
#include "studio/views/StudioWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace nb {

StudioHost::StudioHost(StudioContent& content, NotificationHub& hub, QStringList arguments,
                       std::function<void()> closed, Ask ask)
    : content_(content),
      arguments_(std::move(arguments)),
      closed_(std::move(closed)),
      guard_(QuitGuard::Hooks{[&content] { return content.runningExports(); }, [&content] { content.cancelExports(); },
                              std::move(ask)}) {
    hub.observe(notify::libraryToggled, this, [this](bool open) {
        if (window_) window_->libraryToggled(open);
    });
}

// Deleted in the destructor's body, while guard_ and closed_, which the window's callbacks use,
// still exist; a null pointer is harmless.
StudioHost::~StudioHost() { delete window_.data(); }

bool StudioHost::showsSettings() const {
    return window_ && window_->isVisible() && content_.current() == StudioScreen::settings;
}

StudioWindow* StudioHost::ensureWindow() {
    // The QPointer turns null if the window is destroyed elsewhere, and the next call then builds
    // a new one.
    if (window_) return window_;
    window_ = new StudioWindow(content_.makeView());
    QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
    window_->placeFirst(screen ? std::optional<QRect>(screen->availableGeometry()) : std::nullopt);
    window_->setCloseGuard([this] { return guard_.confirmDiscard(QStringLiteral("Discard & Close")); });
    connect(window_, &StudioWindow::closed, this, [this] {
        if (closed_) closed_();
    });
    return window_;
}

void StudioHost::show(StudioScreen screen) {
    StudioWindow* w = ensureWindow();
    // Navigating before presenting keeps the previous screen from appearing first.
    content_.navigate(screen);
    w->present();
    if (arguments_.contains(QStringLiteral("--open-export")) || arguments_.contains(QStringLiteral("--open-audio")))
        logLine(QStringLiteral("EXPORT_WINDOW_ID=") + QString::number(qulonglong(w->winId())));
}

void StudioHost::openNotesStudio() {
    show(StudioScreen::settings);
    content_.openNotesStudio();
}

void StudioHost::setContentSize(const QSize& size) {
    if (window_) window_->resize(size);  // never below the minimum size
}

void StudioHost::closeWindow() {
    if (window_) window_->close();
}

void StudioHost::minimizeWindow() {
    if (window_) window_->showMinimized();
}

void StudioHost::zoomWindow() {
    // A hidden, minimised or never made window falls through to show().
    if (window_ && window_->isVisible() && !window_->isMinimized()) {
        window_->raise();
        window_->activateWindow();
        window_->zoom();
        return;
    }
    show(content_.current());
}

}  // namespace nb
