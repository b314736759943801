// The export screen as the studio window's video page, through the factory the studio view is given.
#include "export/views/ExportView.h"

#include "studio/StudioTestSupport.h"
#include "studio/views/StudioView.h"
#include "support/ScreenRig.h"

#include <gtest/gtest.h>

using namespace nb;

// Builds the studio view with a page factory that returns an export view for the videoExport
// screen and null for other screens. Sending the session to video through the shell must bring up
// that page, with its state already showing the audio summary of the current session.
TEST(StudioExportPage, SendToVideoShowsTheSessionOnTheExportScreen) {
    test::StudioRig rig;
    StudioView view(rig.router, rig.router.binaural(), rig.services(),
                    [&rig](StudioScreen screen, StudioShellModel& shell) -> QWidget* {
                        if (screen != StudioScreen::videoExport) return nullptr;
                        return makeExportView(shell.router().exportModel(), rig.clock, rig.dates);
                    });
    test::showAt(view, {900, 640});
    view.shell().sendToVideo();
    test::settle();

    // Gives null if the content is another kind of widget, so the fatal assertion comes before the
    // first use.
    auto* screen = qobject_cast<ExportView*>(view.content());
    ASSERT_NE(screen, nullptr);
    const auto& s = screen->screenModel().state().current();
    EXPECT_EQ(s.audioSummary, rig.router.binaural().summary());
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("audioCard"))->isVisible());
}
