// The Zizadoruv's speech banner, as it stands once its entrance and typing are over.

#include "realm/ZizadoruvBanner.h"
#include "ui/ScreenRegistry.h"

#include <QLabel>
#include <QRect>

namespace {

using nb::BannerAction;
using nb::BannerLine;

// Turns a state into a banner line, lets a real banner present it and hands out the resulting card
// as the widget to draw. The line has to be presented before the card is asked for, and the shot
// then waits until the card's label has typed out its full text. The banner stays the shot's
// owner, since the card is reached through it.
BannerLine lineFor(const QString& state) {
    if (state == QLatin1String("question"))
        return {QStringLiteral("The Palisade gate stands open. Shall we walk your list tonight, or rest?"),
                {BannerAction{QStringLiteral("Walk it"), {}}, BannerAction{QStringLiteral("Rest & return"), {}}}};
    if (state == QLatin1String("long"))
        return {QStringLiteral("Every road in the valley remembers the feet that crossed it. Yours crossed three "
                               "today: the market, the mill and the long way home along the river, where the "
                               "reeds still whisper about the lantern you left burning. Tomorrow the ferry "
                               "waits at dawn; the ferryman asks only that you bring the <b>map</b> back dry."),
                {}};
    if (state == QLatin1String("speaker"))
        return {QStringLiteral("The bridge is mended. Mind the third plank."), {}, QStringLiteral("Orrin the Smith")};
    // The state "line" lands here, as would an unknown name: no buttons and no speaker.
    return {QStringLiteral("A quest is bound to your checklist. Walk it well."), {}};
}

nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
    const QRect area(QPoint(0, 0), context.size);
    // The area is captured by value, so the banner can still ask for it after this function has
    // returned.
    auto banner = std::make_shared<nb::ZizadoruvBanner>(context.queue, [area] { return area; });
    const BannerLine line = lineFor(state);
    nb::ui::Shot shot;
    shot.owner = banner;
    // A refused line gives a shot with an owner but no widget.
    if (!banner->presentCard(line)) return shot;
    shot.widget = banner->card();
    shot.naturalSize = true;
    // Drawn once the whole line is typed out (the card keeps it in the line label's "fullText").
    auto* typed = shot.widget->findChild<QLabel*>(QStringLiteral("line"));
    // Without a label named "line" this stays false.
    shot.ready = [typed] { return typed && typed->text() == typed->property("fullText").toString(); };
    shot.settleSeconds = 8;
    return shot;
}

const nb::ui::ScreenRegistration registration{
    {QStringLiteral("banner"),
     {QStringLiteral("line"), QStringLiteral("question"), QStringLiteral("long"), QStringLiteral("speaker")},
     build}};

}  // namespace
