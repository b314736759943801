// The gate's style kit, piece by piece, by the properties each piece shows.

#include "realm_gate/views/GateStyle.h"

#include "support/ScreenRig.h"
#include "ui/Symbols.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace nb::gate;
using nb::ui::rgb;
using nb::ui::withAlpha;

TEST(GateButton, PrimaryAndSecondaryDoorsDifferInTitleFrameAndArrow) {
    struct Case {
        bool primary;
        int titlePixels;
        QColor fill, outline;
        double outlineWidth;
        bool arrow;
    };
    const Case cases[] = {
        {true, 15, withAlpha(colour::gold, 0.13), withAlpha(colour::gold, 0.55), 1.5, true},
        {false, 14, rgb(1, 1, 1, 0.05), withAlpha(colour::goldDim, 0.3), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primary ? "primary" : "secondary");
        GateButton door(QStringLiteral("Begin a new quest"), QStringLiteral("Name it, list its steps."), c.primary);
        EXPECT_EQ(door.isPrimary(), c.primary);
        EXPECT_EQ(door.findChild<QLabel*>()->font().pixelSize(), c.titlePixels);
        EXPECT_EQ(door.frame().fill, c.fill);
        EXPECT_EQ(door.frame().outline, c.outline);
        EXPECT_EQ(door.frame().outlineWidth, c.outlineWidth);
        EXPECT_EQ(door.frame().radius, 10);
        EXPECT_EQ(door.arrow() != nullptr, c.arrow);
        if (door.arrow()) {
            EXPECT_EQ(door.arrow()->property(nb::ui::symbolProperty).toString(), QStringLiteral("arrow.forward"));
        }
    }
}

TEST(GateButton, ALongSubtitleGrowsTheDoorAndShowsEveryLineWhileTheTitleStaysOnOneRow) {
    const QString shortLine = QStringLiteral("One line.");
    QString longLine;
    for (int i = 0; i < 12; ++i) longLine += QStringLiteral("Every step you write becomes a waypoint on the road. ");
    GateButton shortDoor(QStringLiteral("Walk a list you've written"), shortLine);
    GateButton longDoor(QStringLiteral("Walk a list you've written"), longLine);
    const int width = 360;
    ASSERT_TRUE(longDoor.hasHeightForWidth());
    EXPECT_GT(longDoor.heightForWidth(width), shortDoor.heightForWidth(width) + 40);
    EXPECT_EQ(longDoor.subtitle(), longLine) << "never cut";

    longDoor.resize(width, longDoor.heightForWidth(width));
    nb::test::showAt(longDoor, longDoor.size());
    auto* title = longDoor.findChildren<QLabel*>().at(0);
    EXPECT_FALSE(title->wordWrap());
    EXPECT_LE(title->height(), QFontMetrics(title->font()).height() + 2);
}

TEST(GateButton, AClickAnywhereOnTheFrameActsOnce) {
    GateButton door(QStringLiteral("The long horizon"), QStringLiteral("Twelve stages."), true);
    nb::test::showAt(door, {360, 90});
    QSignalSpy clicks(&door, &QAbstractButton::clicked);
    nb::test::click(&door, QPoint(4, 4));                                   // the frame's corner
    nb::test::click(door.findChildren<QLabel*>().at(1));                    // the subtitle
    nb::test::click(&door, door.arrow()->geometry().center());              // the arrow
    EXPECT_EQ(clicks.count(), 3);
}

TEST(CommitButton, DisabledItFadesIgnoresClicksAndTellsWhyEnabledItActsWithoutTooltip) {
    CommitButton commit(QStringLiteral("Begin the campaign"), QStringLiteral("Name at least one goal first"));
    nb::test::showAt(commit, commit.sizeHint());
    QSignalSpy clicks(&commit, &QAbstractButton::clicked);

    commit.setEnabled(false);
    EXPECT_EQ(commit.toolTip(), QStringLiteral("Name at least one goal first"));
    EXPECT_EQ(commit.frame().fill, withAlpha(colour::gold, 0.06));
    EXPECT_EQ(commit.frame().outline, withAlpha(colour::gold, 0.18));
    EXPECT_EQ(commit.textColour(), withAlpha(colour::gold, 0.35));
    nb::test::click(&commit);
    EXPECT_EQ(clicks.count(), 0);

    commit.setEnabled(true);
    EXPECT_TRUE(commit.toolTip().isEmpty());
    EXPECT_EQ(commit.frame().fill, withAlpha(colour::gold, 0.22));
    EXPECT_EQ(commit.frame().outline, withAlpha(colour::gold, 0.5));
    EXPECT_EQ(commit.textColour(), colour::gold);
    EXPECT_GE(commit.frame().radius, commit.height() / 2.0) << "a capsule";
    nb::test::click(&commit);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(CommitButton, AHintChangedWhileDisabledShowsAtOnceAndAMarkupHintStaysPlain) {
    CommitButton commit(QStringLiteral("Write it down"));
    commit.setEnabled(false);
    commit.setDisabledHint(QStringLiteral("<b>Name</b> the goal"));
    EXPECT_TRUE(commit.toolTip().contains(QStringLiteral("&lt;b&gt;"))) << commit.toolTip().toStdString();
}

TEST(GateText, WizLinesWrapInTheItalicSerifAndCaptionsTakeTheirColour) {
    QLabel* wiz = makeWiz(QStringLiteral("Sit. Breathe. Then tell me what you're chasing."));
    EXPECT_TRUE(wiz->wordWrap());
    EXPECT_TRUE(wiz->font().italic());
    EXPECT_EQ(wiz->textFormat(), Qt::PlainText);
    EXPECT_EQ(wiz->font().pixelSize(), type::wiz.pixelSize());
    EXPECT_EQ(wiz->palette().color(QPalette::WindowText), rgb(1, 1, 1, 0.92));
    delete wiz;

    struct Case {
        bool prominent;
        QColor colour;
    };
    for (const Case& c : {Case{true, withAlpha(colour::gold, 0.8)}, Case{false, rgb(1, 1, 1, 0.55)}}) {
        std::unique_ptr<QLabel> label(makeSectionLabel(QStringLiteral("SAVED GAMES"), c.prominent));
        EXPECT_EQ(label->text(), QStringLiteral("SAVED GAMES"));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.colour);
        EXPECT_EQ(label->font().pixelSize(), 10);
    }
}

TEST(OrnamentDivider, NamesItsDiamondAndStretchesAcrossTheWidth) {
    OrnamentDivider divider;
    EXPECT_EQ(divider.property(nb::ui::symbolProperty).toString(), QStringLiteral("diamond.fill"));
    EXPECT_EQ(divider.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_LE(divider.sizeHint().height(), 8);
}

}  // namespace
