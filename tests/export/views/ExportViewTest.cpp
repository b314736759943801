// The export screen offscreen: the duration field the user types in, the controls writing the model,
// and the Export button's save question.
#include "export/views/ExportView.h"

#include "platform/DateContext.h"
#include "support/ScreenRig.h"
#include "ui/Controls.h"
#include "ui/Surfaces.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <set>

using namespace nb;

namespace {

// Puts the real export screen and its model on show with the outside world replaced. Starting an
// export records the path and keeps the two callbacks, so a test reports progress and completion
// by calling them itself. The save question is answered from a field, and the clock is fixed so
// that the proposed file name is known. Tests find widgets by object name, send clicks and keys,
// and then compare the widgets with the model. The screen is declared last because its constructor
// takes the model, clock and dates, which must exist before it and outlive it.
struct Rig {
    // Empty until an export starts, so a test checks it before calling it.
    std::function<void(double)> progress;
    std::function<void(const ExportResult&)> complete;
    std::vector<QString> started;
    std::vector<QString> asked;  // the paths the save question proposed
    // Without a value the save question counts as declined, which is the state each test begins
    // in.
    std::optional<QString> answer;
    FixedClock clock{Date::fromUnix(1772600767)};  // 2026-03-04 05:06:07 UTC
    DateContext dates{QStringLiteral("UTC"), QStringLiteral("en_US")};
    ExportModel model{[this](Exporter::Config c, QObject*, std::function<void(double)> onProgress,
                             std::function<void(const ExportResult&)> onComplete) {
        // Nothing is encoded: the export stays running until a test calls the stored completion
        // callback.
        started.push_back(c.url);
        progress = std::move(onProgress);
        complete = std::move(onComplete);
    }};
    ExportView screen{model, clock, dates, [this](QWidget*, const QString& proposed) {
                            asked.push_back(proposed);
                            return answer;
                        }};

    Rig() { test::showAt(screen, {900, 620}); }
    template <class W>
    W* find(const char* name) {
        // The lookup needs both the type and the object name to match, so renaming a widget in the
        // screen shows up here as a named failure.
        W* w = screen.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

// A click on the box itself (the row may run on past the label, where a click does nothing).
void clickBox(QCheckBox* box) { test::click(box, QPoint(6, box->height() / 2)); }

}  // namespace

TEST(ExportView, FocusedDurationFieldKeepsItsTextWhileTheModelChanges) {
    Rig rig;
    auto* field = rig.find<QLineEdit>("durationField");
    auto* slider = rig.find<ui::Slider>("durationSlider");
    field->setFocus();
    // Selecting the old text first makes the typed characters replace it.
    field->selectAll();
    test::typeText(field, QStringLiteral("7.5"));
    // The model holds 8 for a typed 7.5, so the text and the value differ from here on. That lets
    // the checks below tell a field left alone from one rewritten with the model's value.
    EXPECT_EQ(rig.model.seconds(), 8.0) << "the duration follows each keystroke";
    EXPECT_EQ(slider->value(), 8.0);
    EXPECT_EQ(field->text(), QStringLiteral("7.5")) << "the field is not reformatted while typed in";
    EXPECT_EQ(field->cursorPosition(), 3);

    // The model changes under the field: another setting, then an export's progress.
    rig.model.setFade(4);
    rig.answer = QStringLiteral("/videos/a.mp4");
    rig.screen.startExport();
    // Calling an empty std::function throws, so the test stops here if no export was started.
    ASSERT_TRUE(rig.progress);
    rig.progress(0.3);
    EXPECT_EQ(field->text(), QStringLiteral("7.5"));
    EXPECT_EQ(field->cursorPosition(), 3);
    EXPECT_TRUE(field->hasFocus());

    // The edit ends: the field shows the duration as read.
    test::pressKey(field, Qt::Key_Tab);
    EXPECT_EQ(field->text(), QStringLiteral("8"));
    // Text that is no number leaves the duration as it was.
    field->setFocus();
    field->selectAll();
    test::typeText(field, QStringLiteral("abc"));
    EXPECT_EQ(rig.model.seconds(), 8.0);
    field->clearFocus();
    EXPECT_EQ(field->text(), QStringLiteral("8"));
}

TEST(ExportView, ControlsWriteTheModel) {
    Rig rig;
    test::click(rig.find<ui::Chip>("none"));
    EXPECT_FALSE(rig.find<QCheckBox>("scene0")->isChecked());
    // With no box ticked the label still counts 125 scenes instead of 0, yet ticking one box next
    // narrows the selection to that scene alone.
    EXPECT_EQ(rig.find<QLabel>("selectedCount")->text(), QStringLiteral("125 selected"));

    clickBox(rig.find<QCheckBox>("scene3"));
    EXPECT_EQ(rig.model.selectedScenes(), std::vector<int>{3});
    // A transition needs two scenes, so with one selected both its type and its length are
    // disabled.
    EXPECT_FALSE(rig.find<QComboBox>("transition")->isEnabled());
    EXPECT_FALSE(rig.find<ui::Slider>("fadeSlider")->isEnabled());
    EXPECT_EQ(rig.find<QLabel>("perSceneCaption")->text(), QStringLiteral("Single scene — no transitions."));

    QWidget* rows = rig.find<QWidget>("edgeFadeRows");
    EXPECT_TRUE(rows->isVisible());
    clickBox(rig.find<QCheckBox>("edgeFades"));
    EXPECT_FALSE(rig.model.enableEdgeFades());
    EXPECT_FALSE(rows->isVisible());

    // The track is set on the model directly, so the card can only appear because the screen
    // follows the model.
    rig.model.setPendingAudio(PendingAudioTrack{BinauralConfig(), QStringLiteral("Theta")});
    EXPECT_TRUE(rig.find<QWidget>("audioCard")->isVisible());
    test::click(rig.find<ui::Chip>("removeAudio"));
    EXPECT_FALSE(rig.model.pendingAudio());
    EXPECT_TRUE(rig.find<QWidget>("noAudio")->isVisible());
}

TEST(ExportView, ExportAsksWhereThenRunsOneAtATime) {
    Rig rig;
    auto* button = rig.find<ui::Chip>("export");
    // No answer has been set yet, so this first click is the declined case.
    test::click(button);
    ASSERT_EQ(rig.asked.size(), 1u);
    // Only the end of the path is compared, because the folder in front of it depends on the
    // machine. The digits are the fixed clock's time in the rig's UTC zone.
    EXPECT_TRUE(rig.asked[0].endsWith(QStringLiteral("/Nimbrelune-20260304-050607.mp4"))) << rig.asked[0].toStdString();
    EXPECT_TRUE(rig.started.empty()) << "a declined save question starts nothing";
    EXPECT_FALSE(rig.model.isExporting());

    rig.answer = QStringLiteral("/videos/clip.mp4");
    test::pressKey(&rig.screen, Qt::Key_Return);  // the default button
    ASSERT_EQ(rig.started.size(), 1u);
    EXPECT_FALSE(button->isEnabled());
    // The click and the key reach the export by different routes, so both are tried while one is
    // running.
    test::click(button);
    test::pressKey(&rig.screen, Qt::Key_Return);
    EXPECT_EQ(rig.started.size(), 1u) << "no second export while one runs";
    EXPECT_TRUE(rig.find<QWidget>("progress")->isVisible());

    // The empty second value means that no error occurred. The status then names the file without
    // its folder.
    rig.complete(ExportResult{QStringLiteral("/videos/clip.mp4"), std::nullopt});
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(rig.find<QWidget>("showInFolder")->isVisible());
    EXPECT_EQ(rig.find<QLabel>("status")->text(), QStringLiteral("Saved clip.mp4"));
    EXPECT_FALSE(rig.find<QWidget>("progress")->isVisible());
}

TEST(ExportView, ReturnInAPickersListOrAFieldActsOnlyThere) {
    Rig rig;
    // With an answer ready, a Return that reached the default button would really start an export,
    // so both lists checked at the end can catch it.
    rig.answer = QStringLiteral("/videos/clip.mp4");
    auto* resolution = rig.find<QComboBox>("resolution");
    resolution->setFocus();
    resolution->showPopup();
    ASSERT_TRUE(resolution->view()->isVisible());
    // Picks a row other than the current one; otherwise the index would match even if the list had
    // ignored the key.
    const int picked = resolution->currentIndex() == 0 ? 1 : 0;
    resolution->view()->setCurrentIndex(resolution->model()->index(picked, 0));
    // Sent to the open list itself, which has to use the key up before the screen's default button
    // can see it.
    test::pressKey(resolution->view(), Qt::Key_Return);
    EXPECT_FALSE(resolution->view()->isVisible()) << "the list took the pick and closed";
    EXPECT_EQ(resolution->currentIndex(), picked);

    auto* field = rig.find<QLineEdit>("durationField");
    field->setFocus();
    test::pressKey(field, Qt::Key_Return);
    EXPECT_TRUE(rig.asked.empty()) << "no save question from a Return inside the screen's controls";
    EXPECT_TRUE(rig.started.empty());
}

// A wider window lays each pack's scenes out in more columns, down each column in order.
TEST(ExportView, AWiderWindowShowsThePacksScenesInMoreColumns) {
    Rig rig;
    // Boxes in one column share their left edge, so the number of distinct x positions among the
    // first ten scenes is the number of columns.
    auto columnsOfFirstPack = [&rig] {
        std::set<int> lefts;
        for (int scene = 0; scene < 10; ++scene)
            lefts.insert(rig.find<QCheckBox>(QStringLiteral("scene%1").arg(scene).toLatin1().constData())->x());
        return lefts.size();
    };
    const std::pair<QSize, std::size_t> cases[] = {{{640, 440}, 1}, {{900, 620}, 2}, {{1920, 1050}, 5}};
    for (const auto& [size, columns] : cases) {
        test::showAt(rig.screen, size);
        // Lets the pending layout finish, since the positions read next would otherwise belong to
        // the previous size.
        test::settle();
        EXPECT_EQ(columnsOfFirstPack(), columns) << size.width();
    }
    // The window is still at its widest here, with five columns. If the scenes ran along the rows,
    // these two would sit side by side at the same height.
    EXPECT_LT(rig.find<QCheckBox>("scene0")->y(), rig.find<QCheckBox>("scene1")->y()) << "down the column first";
}
