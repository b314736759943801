// The Quest Ledger on the program's own stores, seeded for each state: no quest yet (the empty
// state over the bind section), three quests (a running time-box, a deadline and a reward, a
// note set aside, a finished list, a note of several lines), the first card asking before it
// folds, and the same ledger at the right of a realm scene, as it stands over the wallpaper.

#include "app/assembly/ProcessStores.h"
#include "realm_screens/views/QuestLedgerView.h"
#include "scenes/SceneStill.h"
#include "ui/ScreenRegistry.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTemporaryDir>

namespace {

using nb::ChecklistItem;
using nb::WallNote;

class QuietBell : public nb::RealmSounds {
public:
    void play(const QString&) override {}
};

struct LedgerShot {
    QTemporaryDir calendars;
    nb::FixedClock clock;
    nb::FixedClipboard clipboard;
    QuietBell bell;
    std::unique_ptr<nb::VdirCalendarStore> calendar;
    std::unique_ptr<nb::ProcessStores> stores;
    std::unique_ptr<nb::QuestLedgerServices> services;
    std::unique_ptr<QWidget> widget;
};

WallNote checklist(const QString& title, std::vector<ChecklistItem> items) {
    WallNote n;
    n.text = title;
    n.isChecklist = true;
    n.items = std::move(items);
    return n;
}

// Three walking lists, two lists to bind and a plain note (never offered).
void seedQuests(nb::ProcessStores& stores, const nb::Clock& clock) {
    WallNote release = checklist(QStringLiteral("Ship the release"),
                                 {ChecklistItem(QStringLiteral("Write the changelog"), true),
                                  ChecklistItem(QStringLiteral("Tag the build"), false, std::nullopt, 25),
                                  ChecklistItem(QStringLiteral("Announce it on the forum and answer the first "
                                                               "questions before lunch"),
                                                false)});
    WallNote garden = checklist(QStringLiteral("Garden\nbefore the frost"),
                                {ChecklistItem(QStringLiteral("Cover the roses"), false, std::nullopt, 40)});
    garden.hiddenOnDesktop = true;
    WallNote done = checklist(QStringLiteral("Weekend"), {ChecklistItem(QStringLiteral("Market & bakery"), true),
                                                          ChecklistItem(QStringLiteral("Call Grandma"), true)});
    WallNote books = checklist(QStringLiteral("Books to return to the library on the corner of Elm Street"),
                               {ChecklistItem(QStringLiteral("Dune"), false)});
    WallNote untitled = checklist({}, {ChecklistItem(QStringLiteral("Something"), false)});
    WallNote plain;
    plain.text = QStringLiteral("Dentist at 4");
    stores.notes.setNotes({release, garden, done, books, untitled, plain});

    for (const WallNote& n : {release, garden}) stores.quests.bind(n.id);
    // The finished list was bound before its last tick.
    WallNote open = done;
    open.items[1].done = false;
    std::vector<WallNote> all = stores.notes.notes();
    all[2] = open;
    stores.notes.setNotes(all);
    stores.quests.bind(done.id);
    all[2] = done;
    stores.notes.setNotes(all);

    const nb::Quest first = stores.quests.active().front();
    stores.quests.setDeadline(first.id, clock.now() + 3 * 86400.0);
    stores.quests.setReward(first.id, QStringLiteral("Pizza night"));
    stores.quests.startTimer(release.id, release.items[1].id);
}

// The ledger at the right of a still of its first quest's map, as the panel stands on the wallpaper.
std::unique_ptr<QWidget> overRealm(std::unique_ptr<QWidget> ledger, QSize size, int scene) {
    auto still = std::make_unique<QLabel>();
    still->setScaledContents(true);
    still->setAutoFillBackground(true);  // a dusk blue where no GPU draws the scene
    QPalette dusk = still->palette();
    dusk.setColor(QPalette::Window, QColor(40, 48, 96));
    still->setPalette(dusk);
    nb::SceneStillRequest request;
    request.sceneIndex = scene;
    request.width = size.width() * 2;
    request.height = size.height() * 2;
    request.uniforms.time = 12;
    QString error;
    if (std::optional<QImage> image = nb::renderSceneStill(request, &error))
        still->setPixmap(QPixmap::fromImage(*image));
    ledger->setParent(still.get());
    const int height = std::min(ledger->height(), size.height());
    ledger->setGeometry(size.width() - (ledger->width() + 24), (size.height() - height) / 2, ledger->width(), height);
    ledger.release();
    return still;
}

nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
    auto shot = std::make_shared<LedgerShot>();
    shot->clock.set(context.clock.now());
    shot->calendar = std::make_unique<nb::VdirCalendarStore>(shot->calendars.path(), shot->clock, context.dates,
                                                             context.queue);
    shot->stores = std::make_unique<nb::ProcessStores>(nb::ProcessStores::Services{
        context.defaults, shot->clock, context.dates, context.hub, context.queue, *shot->calendar,
        nb::SpeechSynth::system(), shot->clipboard, shot->bell});
    nb::ProcessStores& stores = *shot->stores;
    if (state == QLatin1String("empty"))
        stores.notes.setNotes({checklist(QStringLiteral("Groceries"), {ChecklistItem(QStringLiteral("Milk"), false)})});
    else
        seedQuests(stores, shot->clock);
    shot->services = std::make_unique<nb::QuestLedgerServices>(nb::QuestLedgerServices{
        stores.notes, stores.quests, context.hub, shot->clock, context.dates, {}, {}});

    auto ledger = std::make_unique<nb::QuestPanelView>(*shot->services);
    ledger->resize(430, 540);
    nb::ui::Shot out;
    if (state == QLatin1String("overRealm")) {
        const int scene = stores.quests.journey(stores.quests.active().front()).scene;
        shot->widget = overRealm(std::move(ledger), context.size, scene);
    } else {
        if (state == QLatin1String("folding"))  // the first card asks before it folds
            if (auto* ask = ledger->findChild<QAbstractButton*>(QStringLiteral("foldThisMap"))) ask->click();
        shot->widget = std::move(ledger);
        out.naturalSize = true;
    }
    out.widget = shot->widget.get();
    out.owner = shot;
    return out;
}

const nb::ui::ScreenRegistration registration{
    {QStringLiteral("questLedger"), {QStringLiteral("empty"), QStringLiteral("quests"), QStringLiteral("folding"),
                                 QStringLiteral("overRealm")},
     build}};

}  // namespace
