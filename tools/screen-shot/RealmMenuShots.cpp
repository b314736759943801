// The realm menu in the magic ball's drawer: the main menu without and with a campaign, each
// section with and without rows, a long road, and the drawer and the edge handle over a still of a
// realm scene.

#include "notes/CustomizationWriter.h"
#include "notes/NoteStore.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestStore.h"
#include "realm_screens/views/BallMenuView.h"
#include "realm_screens/views/EdgeHandle.h"
#include "scenes/catalogue/SceneNumbers.h"
#include "scenes/catalogue/SceneNumbers.h"
#include "ui/ScreenRegistry.h"

#include "SceneBackdrop.h"

namespace {

using nb::BallMenuView;

// Lets the quest store read notes through its own interface. It hands out the note store's list by
// reference, not a copy taken at the start, so the notes seed sets later are seen too; it must not
// outlive that store.
class NoteList : public nb::QuestNoteSource {
public:
    explicit NoteList(const nb::NoteStore& store) : store_(store) {}
    const std::vector<nb::WallNote>& notes() const override { return store_.notes(); }

private:
    const nb::NoteStore& store_;
};

struct RealmMenuShot {
    explicit RealmMenuShot(nb::ui::ShotContext& c)
        : clock(c.clock.now()),
          writer(c.defaults, c.hub),
          notes(writer, clock),
          list(notes),
          manna(c.defaults, c.dates, c.hub),
          campaigns(c.defaults, clock, c.hub, manna),
          quests(c.defaults, clock, c.dates, c.hub, list, manna, &campaigns) {
        // The manna store and the campaigns refer to each other, as do the campaigns and the
        // quests. The constructors take one direction; the other can be set only here, once all of
        // them exist.
        manna.setCredit(&campaigns);
        campaigns.setQuests(&quests);
    }
    // Undoes the two links before the members go. They are destroyed in reverse order, quests
    // first, and without this the campaigns would be left for a while with a pointer to a quest
    // store that is gone.
    ~RealmMenuShot() {
        campaigns.setQuests(nullptr);
        manna.setCredit(nullptr);
    }

    nb::FixedClock clock;
    nb::CustomizationWriter writer;
    nb::NoteStore notes;
    NoteList list;
    nb::MannaStore manna;
    nb::CampaignStore campaigns;
    nb::QuestStore quests;
    // The widgets come after the stores, so they are destroyed before the stores they read. Only
    // one of the two is set: backdrop for the scene and handle states, menu for the others.
    std::unique_ptr<SceneBackdrop> backdrop;
    std::unique_ptr<QWidget> menu;
};

nb::WallNote checklist(const QString& title, const QStringList& items, int done) {
    nb::WallNote n;
    n.text = title;
    n.isChecklist = true;
    // Ticks the first done items: with done at 2, Order seeds and Dig the beds are ticked and the
    // other three stay open.
    for (int i = 0; i < items.size(); ++i) n.items.emplace_back(items[i], i < done);
    return n;
}

QStringList manyTasks(int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i) out << QStringLiteral("Chapter %1 draft").arg(i);
    return out;
}

// The notes of a realm in use: a quest's list, two unbound lists (one untitled), a shelved one.
void seed(RealmMenuShot& s, const QString& state) {
    const bool longRoad = state == QLatin1String("longRoad");
    nb::WallNote walked = longRoad ? checklist(QStringLiteral("Write the book"), manyTasks(14), 6)
                                   : checklist(QStringLiteral("Launch the garden"),
                                               {QStringLiteral("Order seeds"), QStringLiteral("Dig the beds"),
                                                QStringLiteral("Build the trellis for the climbing beans and peas"),
                                                QStringLiteral("Plant out"), QStringLiteral("First harvest")},
                                               2);
    nb::WallNote shelved = checklist(QStringLiteral("Reading list from last winter"),
                                     {QStringLiteral("Middlemarch"), QStringLiteral("The Hobbit")}, 1);
    // This value, given to the spare list as well, is the only field that sets the two apart from
    // the ordinary checklists.
    shelved.systemKind = QStringLiteral("automated");
    nb::WallNote spare = checklist(QStringLiteral("Old spices"), {QStringLiteral("Sort the jars")}, 0);
    spare.systemKind = QStringLiteral("automated");
    std::vector<nb::WallNote> notes{walked, checklist(QStringLiteral("Weekend chores"), {QStringLiteral("Bins")}, 0),
                                    checklist(QString(), {QStringLiteral("Something")}, 0), shelved, spare};
    s.notes.setNotes(notes);
    s.campaigns.startCampaign(1, 1, QStringLiteral("Finish the garden, write the book"), {}, {});
    s.campaigns.setCheckpoint(3, 0.2);
    s.campaigns.recordMannaEarned(120);
    // The store's copy of the list has the same id as walked, so the id still names it. The notes
    // have to be set first, as the quest store finds them through list.
    s.quests.bind(walked.id);
}

nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
    auto shot = std::make_shared<RealmMenuShot>(context);
    // True for main, travelNone, sideQuestsNone and shelfNone, which skip the seeding. The scene
    // and handle states are seeded like the rest.
    const bool bare = state == QLatin1String("main") || state.endsWith(QLatin1String("None"));
    if (!bare) seed(*shot, state);
    if (state == QLatin1String("shelfNone")) {
        // A list to walk, nothing on the shelf.
        shot->notes.setNotes({checklist(QStringLiteral("Weekend chores"), {QStringLiteral("Bins")}, 0)});
    }

    const bool overScene = state == QLatin1String("scene") || state == QLatin1String("handle");
    auto menu = std::make_unique<BallMenuView>(
        BallMenuView::Stores{shot->notes, shot->quests, shot->campaigns, shot->manna, context.hub, shot->clock},
        BallMenuView::Host{[](int) {}, [] {}, [](const QString&) {}});
    // Matching by prefix opens the same section for a state and its None twin, such as travel and
    // travelNone. States that match none of the three stay on the menu's opening section.
    if (state.startsWith(QLatin1String("travel"))) menu->model().go(nb::ballMenu::Section::travel);
    if (state.startsWith(QLatin1String("sideQuests"))) menu->model().go(nb::ballMenu::Section::sideQuests);
    if (state.startsWith(QLatin1String("shelf"))) menu->model().go(nb::ballMenu::Section::shelf);

    nb::ui::Shot out;
    out.owner = shot;
    if (!overScene) {
        menu->resize(BallMenuView::width, 620);
        out.widget = menu.get();
        out.naturalSize = true;
        // Moved last, since the size and the plain pointer above are set through the local one,
        // which is null after this.
        shot->menu = std::move(menu);
        return out;
    }
    shot->backdrop = std::make_unique<SceneBackdrop>(context.size, nb::realmScenes::places.lower + 3);
    // Leaves 12 pixels above and below, and stops at 620: a shot 800 high gives 620 placed at y
    // 90, and one 500 high gives 476 placed at y 12.
    const int h = std::min(context.size.height() - 24, 620);
    if (state == QLatin1String("scene")) {
        menu->setParent(shot->backdrop.get());
        menu->setGeometry(0, (context.size.height() - h) / 2, BallMenuView::width, h);
        // The backdrop now owns the menu as its parent. Without the release the menu would be
        // deleted when build returns and be missing from the picture.
        menu.release();
    } else {
        // Owned by the backdrop through its parent. The menu built above is not used in this state
        // and is deleted when build returns.
        auto* handle = new nb::EdgeHandle(shot->backdrop.get());
        handle->move(0, (context.size.height() - handle->height()) / 2);
    }
    out.widget = shot->backdrop.get();
    return out;
}

const nb::ui::ScreenRegistration registration{
    {QStringLiteral("realmMenu"),
     {QStringLiteral("main"), QStringLiteral("campaign"), QStringLiteral("longRoad"), QStringLiteral("travel"),
      QStringLiteral("travelNone"), QStringLiteral("sideQuests"), QStringLiteral("sideQuestsNone"),
      QStringLiteral("shelf"), QStringLiteral("shelfNone"), QStringLiteral("scene"), QStringLiteral("handle")},
     build}};

}  // namespace
