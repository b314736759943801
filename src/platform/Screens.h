#pragma once
// The ordered screen list, with frames both in Qt's space (y down, origin top-left of the
// virtual desktop) and in the system's own space (y up, origin bottom-left of the primary
// screen), which stores and rules use until the widget boundary.

#include <QObject>
#include <QRect>
#include <QRectF>
#include <QString>

#include <vector>

class QScreen;

namespace nb {

struct ScreenInfo {
    QString name;
    QRect geometry;        // Qt's space
    QRectF frame;          // y up
    QRect availableGeometry;
    qreal devicePixelRatio = 1;
    QScreen* screen = nullptr;
};

// Converts a Qt rectangle into the y-up space whose origin is the primary screen's bottom-left.
QRectF yUpFrame(const QRect& geometry, const QRect& primaryGeometry);

class Screens : public QObject {
    Q_OBJECT
public:
    static Screens& shared();
    // Primary screen first, then the others from left to right, top to bottom.
    std::vector<ScreenInfo> list() const;

signals:
    // A screen was added or removed, or one changed its geometry.
    void changed();

private:
    Screens();
    void watch(QScreen* screen);
};

}  // namespace nb
