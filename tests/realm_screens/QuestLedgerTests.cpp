// The Quest Ledger's model: which notes it offers for binding, and the bind flow's greeting,
// map focus and refusals.

#include "LedgerRig.h"
#include "realm/BindLines.h"
#include "realm/RealmMaps.h"
#include "realm_screens/QuestLedger.h"

namespace nb::test {
namespace {

// The ledger is built from the services of the base fixture, which C++ constructs before this
// member. The tests read the model through state(), which asks for the current state on each call,
// so a change made by a bind shows without a refresh here.
class QuestLedgerTest : public LedgerTest {
protected:
    QuestLedger ledger{services};
    const QuestLedgerState& state() { return ledger.state().current(); }
    QStringList candidateTitles() {
        QStringList out;
        for (const BindCandidate& c : state().candidates) out << c.title;
        return out;
    }
};

TEST_F(QuestLedgerTest, OffersTheUnboundChecklistsOfTheUserInTheirOrder) {
    list(QStringLiteral("Groceries"), {QStringLiteral("milk")});
    const QUuid walking = list(QStringLiteral("Walking"), {QStringLiteral("a")});
    list(QString(), {QStringLiteral("b")});
    list(QStringLiteral("Two\nlines"), {});
    const QUuid shelved = list(QStringLiteral("Shelved"), {QStringLiteral("c")});
    const QUuid today = list(QStringLiteral("Today"), {QStringLiteral("d")});
    const QUuid plain = list(QStringLiteral("Plain"), {});
    change(shelved, [](WallNote& n) { n.systemKind = QStringLiteral("automated"); });
    change(today, [](WallNote& n) { n.systemKind = QStringLiteral("todaySchedule"); });
    change(plain, [](WallNote& n) { n.isChecklist = false; });
    bind(walking);
    EXPECT_EQ(candidateTitles(),
              (QStringList{QStringLiteral("Groceries"), bindLines::untitledList, QStringLiteral("Two\nlines")}));
    EXPECT_EQ(state().quests.size(), 1u);
    EXPECT_FALSE(state().empty());
}

TEST_F(QuestLedgerTest, WithoutQuestsOrListsTheLedgerIsEmptyWithNoBindSection) {
    EXPECT_TRUE(state().empty());
    EXPECT_TRUE(state().candidates.empty());
}

TEST_F(QuestLedgerTest, BindingGreetsTheMapAndShowsItsScene) {
    const QUuid id = list(QStringLiteral("Groceries"), {QStringLiteral("milk")});
    ledger.bindNote(id);
    const std::optional<Quest> q = quests.questForNote(id);
    ASSERT_TRUE(q);
    EXPECT_EQ(said, QStringList{Wakelands::maps()[std::size_t(q->mapIndex)].prompts.start});
    // The map index counts from zero within the realm's maps, while the focus hook takes a scene
    // number, so the first map's scene is added. Index 2, for example, focuses maps.lower + 2.
    EXPECT_EQ(focused, std::vector<int>{realmScenes::maps.lower + int(q->mapIndex)});
    EXPECT_EQ(state().quests, std::vector<QUuid>{q->id}) << "the new card shows at once";
    EXPECT_TRUE(state().candidates.empty()) << "and the note leaves the bind section";
}

TEST_F(QuestLedgerTest, ARefusedBindIsAnsweredInTheBannerAndLeavesTheWallpaper) {
    // The blank line between the two ticked tasks does not count as a task left to do, so the list
    // is still refused as fully ticked.
    const QUuid ticked = list(QStringLiteral("Done already"), {QStringLiteral("x a"), QString(), QStringLiteral("x b")});
    const QUuid untitled = list(QString(), {QStringLiteral("x a")});
    const QUuid empty = list(QStringLiteral("Blank"), {QString()});
    const struct {
        QUuid note;
        QString line;
    } cases[] = {
        {ticked, QStringLiteral("Every task on “Done already” is already ticked — there's no road left to walk.")},
        {untitled, QStringLiteral("Every task on “” is already ticked — there's no road left to walk.")},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that the comparison sees the answer to this bind alone.
        said.clear();
        ledger.bindNote(c.note);
        EXPECT_EQ(said, QStringList{c.line});
    }
    // Thirteen walking lists fill the realm: any further bind is refused with the other line.
    for (int i = 0; i < QuestStore::maxActiveForBind; ++i) bind(list(QStringLiteral("L%1").arg(i), {QStringLiteral("a")}));
    said.clear();
    const QUuid extra = list(QStringLiteral("One more"), {QStringLiteral("a")});
    ledger.bindNote(extra);
    // Once the realm is full, a list with no written task gets the same line as one that could be
    // walked.
    ledger.bindNote(empty);
    EXPECT_EQ(said, (QStringList{bindLines::allRoadsWalked, bindLines::allRoadsWalked}));
    EXPECT_TRUE(focused.empty());

    said.clear();
    ledger.bindNote(QUuid::createUuid());
    EXPECT_TRUE(said.isEmpty()) << "a note that is gone: nothing";
}

TEST_F(QuestLedgerTest, TheTwoHandOversPostTheirNotifications) {
    HubRecorder posts(hub, notify::openNotesStudio, notify::openWizardGate);
    ledger.writeChecklist();
    ledger.buildWithGuide();
    ASSERT_EQ(posts.posts().size(), 2u);
    EXPECT_EQ(posts.names(), (QStringList{notify::openNotesStudio.name, notify::openWizardGate.name}));
    // The first hand-over carries no value, while the second names the guide. The recorder must
    // exist before the calls to catch both posts.
    EXPECT_FALSE(posts.posts()[0].second.isValid());
    EXPECT_EQ(posts.posts()[1].second.toString(), QStringLiteral("guide"));
}

}  // namespace
}  // namespace nb::test
