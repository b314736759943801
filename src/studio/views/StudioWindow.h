#pragma once
// The studio window: "Nimbrelune Studio", 880 × 600 (at least 560 × 400), holding the studio's
// view. It is made once and kept while closed, so its size, its place and the view's state
// come back with the next showing.

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

namespace nb {

namespace studioWindow {
inline const QString title = QStringLiteral("Nimbrelune Studio");
inline constexpr QSize contentSize{880, 600};
inline constexpr QSize minimumSize{560, 400};
inline constexpr int edgeInset = 24;  // from the right edge of the usable area
}  // namespace studioWindow

// Where a new studio window goes (Qt's space): at the right edge of the screen's usable area,
// edgeInset in, centred vertically.
QPoint studioWindowOrigin(const QRect& available, const QSize& windowSize);

class StudioWindow : public QWidget {
    Q_OBJECT
public:
    // The window takes the content; nothing is shown yet.
    explicit StudioWindow(QWidget* content, QWidget* parent = nullptr);

    // Asked before the window closes (the quit guard); false keeps it open.
    void setCloseGuard(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }
    // A new window's place: on the usable area given, or centred by the window system without one.
    void placeFirst(const std::optional<QRect>& available);
    // Shows the window in front and takes the keyboard focus away from every field, so that no field
    // starts out holding it.
    void present();
    // The frequency library holds the window at its screen's usable size while open; closing it
    // brings back the size from before. An opening while enlarged keeps the enlarged frame as the one
    // to come back to.
    void libraryToggled(bool open);
    // Maximises the window, or brings back its size when it is maximised.
    void zoom();

signals:
    // The window closed (after the close guard agreed).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect usableArea() const;
    void animateTo(const QRect& geometry);
    void clearFocusSoon();

    std::function<bool()> mayClose_;
    std::optional<QRect> preLibraryGeometry_;
    bool clearFocusOnActivation_ = false;
};

}  // namespace nb
