/*
 * Lists the screens with their frames in two coordinate systems and merges Qt's separate screen
 * signals into changed. No list is cached: each call to list() asks Qt again, so a receiver of
 * changed calls it for the new state.
 */
#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace nb {

QRectF yUpFrame(const QRect& g, const QRect& primary) {
    // With a 1080 high primary at 0, a 720 high screen at y 100 gets 1080 - (100 + 720) = 260.
    const qreal primaryBottom = primary.y() + primary.height();
    return QRectF(g.x(), primaryBottom - (g.y() + g.height()), g.width(), g.height());
}

Screens& Screens::shared() {
    // Never deleted; the first call needs a running QGuiApplication, as the constructor connects
    // to it.
    static Screens* instance = new Screens;
    return *instance;
}

Screens::Screens() {
    for (QScreen* s : QGuiApplication::screens()) watch(s);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        watch(s);
        emit changed();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen*) { emit changed(); });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen*) { emit changed(); });
}

void Screens::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this](const QRect&) { emit changed(); });
}

std::vector<ScreenInfo> Screens::list() const {
    std::vector<ScreenInfo> out;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return out;
    const QRect primaryGeometry = primary->geometry();
    QList<QScreen*> screens = QGuiApplication::screens();
    // Stable, so mirrored screens at one position keep Qt's order.
    std::stable_sort(screens.begin(), screens.end(), [primary](QScreen* a, QScreen* b) {
        if ((a == primary) != (b == primary)) return a == primary;
        QRect ga = a->geometry(), gb = b->geometry();
        return ga.x() != gb.x() ? ga.x() < gb.x() : ga.y() < gb.y();
    });
    for (QScreen* s : screens)
        out.push_back({s->name(), s->geometry(), yUpFrame(s->geometry(), primaryGeometry), s->availableGeometry(),
                       s->devicePixelRatio(), s});
    return out;
}

}  // namespace nb
