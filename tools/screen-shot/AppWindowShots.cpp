// The shell's own windows: the edge control tab (narrow, wide, with a button under the pointer), the
// quit guard's alert and the studio window around a stand-in for its view.

#include "app/windows/EdgeTab.h"
#include "app/windows/QuitGuardAlert.h"
#include "studio/views/StudioWindow.h"
#include "ui/ScreenRegistry.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QMessageBox>

namespace {

using nb::edgeTab::Button;
using nb::edgeTab::buttonRect;

// Builds the shots of three app-level windows and registers each builder with the states it can
// show. A state's name steers the real objects: pointer events sent to the edge tab's model, a
// list of running exports for the quit alert, and nothing for the studio window, which has one
// state. A shot has to outlive its builder's locals, so the edge tab is held through the shot's
// owner, while the other two windows are moved into Shot::of.
nb::ui::Shot edgeTab(const QString& state, nb::ui::ShotContext& context) {
    auto panel = std::make_shared<nb::EdgeTabPanel>(QRect(QPoint(0, 0), context.size), context.queue);
    // The pointer enters before it moves, and the button rectangles are worked out for the wide
    // tab. The state "wide" stops after the entry, so no button is under the pointer.
    if (state != QLatin1String("narrow")) {
        panel->model().pointerEntered();
        const double wide = nb::edgeTab::wideWidth;
        if (state == QLatin1String("menuHover")) panel->model().pointerMoved(buttonRect(Button::menu, wide).center());
        if (state == QLatin1String("closeHover")) panel->model().pointerMoved(buttonRect(Button::close, wide).center());
        if (state == QLatin1String("zoomHover")) panel->model().pointerMoved(buttonRect(Button::zoom, wide).center());
    }
    nb::ui::Shot shot;
    shot.owner = panel;
    shot.widget = panel.get();
    shot.naturalSize = true;
    // The expected width follows the model after the pointer events, not the state's name.
    const int width = panel->model().expanded() ? nb::edgeTab::wideWidth : nb::edgeTab::narrowWidth;
    // The bare pointer stays good because the shot's owner holds the panel.
    shot.ready = [p = panel.get(), width] { return p->width() == width; };  // the widening has run
    shot.settleSeconds = 1;
    return shot;
}

nb::ui::Shot quitGuard(const QString& state, nb::ui::ShotContext&) {
    std::vector<nb::RunningExport> jobs{{nb::RunningExport::Kind::video, 0.427}};
    QString action = QStringLiteral("Discard & Quit");
    if (state == QLatin1String("both")) jobs.push_back({nb::RunningExport::Kind::audio, 0.08});
    if (state == QLatin1String("closing")) {
        // This replaces the list, so one audio job at 0.61 is left; "both" appends to the video
        // job instead.
        jobs = {{nb::RunningExport::Kind::audio, 0.61}};
        action = QStringLiteral("Discard & Close");
    }
    // The question is dereferenced at once, so the list must give one; each state leaves at least
    // one job in it.
    std::unique_ptr<QMessageBox> alert = nb::makeQuitAlert(*nb::quitQuestion(jobs, action));
    alert->adjustSize();
    nb::ui::Shot shot = nb::ui::Shot::of(std::move(alert));
    shot.naturalSize = true;
    return shot;
}

nb::ui::Shot studioWindow(const QString&, nb::ui::ShotContext&) {
    auto* stand = nb::ui::makeLabel(QStringLiteral("The studio's screens show here."), nb::ui::text::body,
                                    nb::ui::palette::secondary);
    stand->setAlignment(Qt::AlignCenter);
    auto window = std::make_unique<nb::StudioWindow>(stand);
    nb::ui::Shot shot = nb::ui::Shot::of(std::move(window));
    shot.naturalSize = true;  // 880 × 600
    return shot;
}

const nb::ui::ScreenRegistration edgeTabRegistration{
    {QStringLiteral("app.edgeTab"),
     {QStringLiteral("narrow"), QStringLiteral("wide"), QStringLiteral("menuHover"), QStringLiteral("closeHover"),
      QStringLiteral("zoomHover")},
     edgeTab}};
const nb::ui::ScreenRegistration quitGuardRegistration{
    {QStringLiteral("app.quitGuard"), {QStringLiteral("video"), QStringLiteral("both"), QStringLiteral("closing")},
     quitGuard}};
const nb::ui::ScreenRegistration studioWindowRegistration{
    {QStringLiteral("app.studioWindow"), {QStringLiteral("empty")}, studioWindow}};

}  // namespace
