// The gate's style kit, piece by piece, by the properties each piece shows.

#include "realm_gate/views/GateStyle.h"

#include "support/ScreenRig.h"
#include "ui/Symbols.h"

#include <memory>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace nb::gate;

// Checks the gate's buttons, text labels and divider through what they expose: fonts, frames,
// colours, size hints, tooltips and the symbol property. Variants are mostly compared with each
// other instead of with fixed values, so the palette and sizes can change as long as the contrast
// between them holds. Tests that click or measure a laid-out widget show it first, since its
// children need their geometry by then.
TEST(GateButton, ThePrimaryDoorStandsOutByItsTitleItsFrameAndItsArrow) {
    GateButton primary(QStringLiteral("Begin a new quest"), QStringLiteral("Name it, list its steps."), true);
    GateButton secondary(QStringLiteral("Walk a list you've written"), QStringLiteral("Pick a checklist."));
    EXPECT_TRUE(primary.isPrimary());
    EXPECT_FALSE(secondary.isPrimary());
    // findChild returns the first label it meets, which here is the title; a label added ahead of
    // it would change what is compared.
    EXPECT_GT(primary.findChild<QLabel*>()->font().pixelSize(), secondary.findChild<QLabel*>()->font().pixelSize());
    EXPECT_GT(primary.frame().outline.alphaF(), secondary.frame().outline.alphaF());
    EXPECT_GT(primary.frame().outlineWidth, secondary.frame().outlineWidth);
    EXPECT_EQ(primary.frame().radius, secondary.frame().radius) << "the doors share their shape";
    ASSERT_NE(primary.arrow(), nullptr);
    EXPECT_EQ(primary.arrow()->property(nb::ui::symbolProperty).toString(), QStringLiteral("arrow.forward"));
    EXPECT_EQ(secondary.arrow(), nullptr);
}

TEST(GateButton, ALongSubtitleGrowsTheDoorAndShowsEveryLineWhileTheTitleStaysOnOneRow) {
    const QString shortLine = QStringLiteral("One line.");
    QString longLine;
    // Twelve repeats make over 600 characters, far more than one row holds at a width of 360.
    for (int i = 0; i < 12; ++i) longLine += QStringLiteral("Every step you write becomes a waypoint on the road. ");
    GateButton shortDoor(QStringLiteral("Walk a list you've written"), shortLine);
    GateButton longDoor(QStringLiteral("Walk a list you've written"), longLine);
    const int width = 360;
    ASSERT_TRUE(longDoor.hasHeightForWidth());
    // The margin of 40 pixels asks for several extra rows, so a small difference in padding can't
    // pass the test.
    EXPECT_GT(longDoor.heightForWidth(width), shortDoor.heightForWidth(width) + 40);
    EXPECT_EQ(longDoor.subtitle(), longLine) << "never cut";

    longDoor.resize(width, longDoor.heightForWidth(width));
    nb::test::showAt(longDoor, longDoor.size());
    // Label 0 is the title and label 1 the subtitle, so these tests depend on the order in which
    // the door creates them.
    auto* title = longDoor.findChildren<QLabel*>().at(0);
    EXPECT_FALSE(title->wordWrap());
    EXPECT_LE(title->height(), QFontMetrics(title->font()).height() + 2);
}

TEST(GateButton, AClickAnywhereOnTheFrameActsOnce) {
    GateButton door(QStringLiteral("The long horizon"), QStringLiteral("Twelve stages."), true);
    nb::test::showAt(door, {360, 90});
    QSignalSpy clicks(&door, &QAbstractButton::clicked);
    nb::test::click(&door, QPoint(4, 4));                                   // the frame's corner
    // This click goes to the child label, not to the door, so it counts only if the label lets the
    // mouse event through to the button.
    nb::test::click(door.findChildren<QLabel*>().at(1));                    // the subtitle
    nb::test::click(&door, door.arrow()->geometry().center());              // the arrow
    EXPECT_EQ(clicks.count(), 3);
}

TEST(CommitButton, DisabledItFadesIgnoresClicksAndTellsWhyEnabledItActsWithoutTooltip) {
    CommitButton commit(QStringLiteral("Begin the campaign"), QStringLiteral("Name at least one goal first"));
    nb::test::showAt(commit, commit.sizeHint());
    QSignalSpy clicks(&commit, &QAbstractButton::clicked);
    // Copies of the enabled look, taken before anything changes, serve as the baseline for both
    // the faded and the restored state.
    const nb::ui::Frame lit = commit.frame();
    const QColor litText = commit.textColour();
    // A corner radius of at least half the height rounds the ends fully.
    EXPECT_GE(lit.radius, commit.height() / 2.0) << "a capsule";

    commit.setEnabled(false);
    EXPECT_EQ(commit.toolTip(), QStringLiteral("Name at least one goal first"));
    EXPECT_LT(commit.frame().fill.alphaF(), lit.fill.alphaF());
    EXPECT_LT(commit.frame().outline.alphaF(), lit.outline.alphaF());
    EXPECT_LT(commit.textColour().alphaF(), litText.alphaF());
    nb::test::click(&commit);
    EXPECT_EQ(clicks.count(), 0);

    commit.setEnabled(true);
    EXPECT_TRUE(commit.toolTip().isEmpty());
    // Compared for equality with the baseline, so enabling must restore the look completely and
    // not just brighten it.
    EXPECT_EQ(commit.frame().fill, lit.fill);
    EXPECT_EQ(commit.textColour(), litText);
    nb::test::click(&commit);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(CommitButton, AHintChangedWhileDisabledShowsAtOnceAndAMarkupHintStaysPlain) {
    CommitButton commit(QStringLiteral("Write it down"));
    commit.setEnabled(false);
    // Set after disabling, so the tooltip has to be refreshed here and not only when the enabled
    // state changes.
    commit.setDisabledHint(QStringLiteral("<b>Name</b> the goal"));
    // Qt tooltips render text that looks like markup as rich text, so the hint has to be escaped
    // for the user to see its tags as typed.
    EXPECT_TRUE(commit.toolTip().contains(QStringLiteral("&lt;b&gt;"))) << commit.toolTip().toStdString();
}

TEST(GateText, WizLinesWrapInTheItalicSerifAndAProminentCaptionIsTheBrighter) {
    // No parent is passed, so the unique_ptr holds the label and deletes it.
    std::unique_ptr<QLabel> wiz(makeWiz(QStringLiteral("word ").repeated(40)));
    EXPECT_GT(wiz->heightForWidth(200), 2 * wiz->heightForWidth(2000)) << "wraps instead of cutting short";
    EXPECT_TRUE(wiz->font().italic());
    // Keeps markup in a line from being interpreted, as these lines can quote text the user wrote.
    EXPECT_EQ(wiz->textFormat(), Qt::PlainText);

    std::unique_ptr<QLabel> prominent(makeSectionLabel(QStringLiteral("SAVED GAMES"), true));
    std::unique_ptr<QLabel> quiet(makeSectionLabel(QStringLiteral("SAVED GAMES"), false));
    EXPECT_EQ(prominent->text(), QStringLiteral("SAVED GAMES")) << "shown as given";
    const QColor bright = prominent->palette().color(QPalette::WindowText);
    const QColor dim = quiet->palette().color(QPalette::WindowText);
    EXPECT_GT(bright.alphaF(), dim.alphaF());
    EXPECT_GT(bright.redF(), bright.blueF()) << "the prominent caption is gold";
    EXPECT_EQ(prominent->font(), quiet->font()) << "only the colour tells them apart";
}

TEST(OrnamentDivider, NamesItsDiamondAndStretchesAcrossTheWidth) {
    // The property names the symbol, so the test can check the ornament without looking at pixels.
    OrnamentDivider divider;
    EXPECT_EQ(divider.property(nb::ui::symbolProperty).toString(), QStringLiteral("diamond.fill"));
    EXPECT_EQ(divider.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_LE(divider.sizeHint().height(), 8);
}

}  // namespace
