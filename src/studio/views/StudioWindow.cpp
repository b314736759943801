/*
 * Places, shows, enlarges and closes the studio's top-level window. Work that depends on the
 * window system is put off or allowed for: focus is cleared on a later turn of the event loop, and
 * sizes are corrected for the frame the window manager draws. The geometry saved when the library
 * opens is the only state carried from one library toggle to the next.
 */
#include "studio/views/StudioWindow.h"

#include "ui/Theme.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace nb {

// For a usable area of 1920 × 1040 at (0, 0) and a window of 880 × 600, x is 1920 - 880 - 24 =
// 1016 and y is (1040 - 600) / 2 = 220.
QPoint studioWindowOrigin(const QRect& available, const QSize& windowSize) {
    const int x = available.x() + available.width() - windowSize.width() - studioWindow::edgeInset;
    const int y = available.y() + (available.height() - windowSize.height()) / 2;
    return {x, y};
}

StudioWindow::StudioWindow(QWidget* content, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("studioWindow"));
    setWindowTitle(studioWindow::title);
    setPalette(ui::darkPalette());
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content) layout->addWidget(content);
    setMinimumSize(studioWindow::minimumSize);
    resize(studioWindow::contentSize);
}

void StudioWindow::placeFirst(const std::optional<QRect>& available) {
    // move() positions a window by its frame, so the frame's size is the one to reckon with.
    if (available) move(studioWindowOrigin(*available, frameGeometry().size()));
    // Without a screen the window system places it (centred by most).
}

void StudioWindow::present() {
    // show() alone would leave a minimised window minimised.
    if (isMinimized()) showNormal();
    else show();
    raise();
    activateWindow();
    // Activation gives the focus to a field: take it away on the turn after, also when the window
    // system activates the window later.
    clearFocusOnActivation_ = true;
    // Covers a window that is already active and so gets no WindowActivate event; the flag covers
    // an activation that comes later.
    clearFocusSoon();
}

void StudioWindow::clearFocusSoon() {
    QTimer::singleShot(0, this, [this] {
        if (QWidget* focused = focusWidget()) focused->clearFocus();
    });
}

bool StudioWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && clearFocusOnActivation_) {
        // One clearing for each present(): when the user later switches back from another window,
        // the field they were in keeps its focus.
        clearFocusOnActivation_ = false;
        clearFocusSoon();
    }
    return QWidget::event(e);
}

QRect StudioWindow::usableArea() const {
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // An empty rectangle stands for no screen; libraryToggled() tests for it.
    return s ? s->availableGeometry() : QRect();
}

void StudioWindow::animateTo(const QRect& target) {
    // With no start value set, the animation sets out from the geometry the window has when it
    // starts.
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(200);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void StudioWindow::libraryToggled(bool open) {
    if (open) {
        // Saved before the screen is checked, so closing the library has a geometry to return to
        // either way.
        preLibraryGeometry_ = geometry();
        const QRect area = usableArea();
        if (area.isEmpty()) return;  // no screen: the frame stays
        // The frame fills the usable area: the content is that less the window manager's frame.
        const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                             frameGeometry().right() - geometry().right(),
                             frameGeometry().bottom() - geometry().bottom());
        // With a 30 pixel title bar and 1 pixel borders, an area of 1920 × 1040 leaves a content
        // of 1918 × 1009.
        animateTo(area.marginsRemoved(frame));
    } else if (preLibraryGeometry_) {
        animateTo(*preLibraryGeometry_);
        // Forgotten once used, so a second close without an opening moves nothing.
        preLibraryGeometry_.reset();
    }
}

void StudioWindow::zoom() {
    if (isMaximized()) showNormal();
    else showMaximized();
}

void StudioWindow::closeEvent(QCloseEvent* event) {
    if (mayClose_ && !mayClose_()) {
        event->ignore();
        return;
    }
    event->accept();
    // Sent from inside the close event, before Qt hides the window, so a slot still finds it
    // visible.
    emit closed();
}

}  // namespace nb
