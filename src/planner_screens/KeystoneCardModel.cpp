/*
 * Turns an answered coaching question into a habit. The half-typed answer stays in the planner
 * store, keyed by the question's location, and compute() rebuilds the card from it whenever the
 * store reports a UI change. commit() reads that answer, asks the habit store for a habit and
 * raises a timed confirmation, which the model holds itself.
 */
#include "planner_screens/KeystoneCardModel.h"

namespace nb {

const std::vector<KeystoneQuestion>& keystoneQuestions() {
    static const std::vector<KeystoneQuestion> questions{
        {QStringLiteral("keystoneBuild"), HabitKind::Build,
         QStringLiteral("What's the one thing to start doing every day to make the most impact?"),
         QStringLiteral("the one daily habit to build\u2026")},
        {QStringLiteral("keystoneQuit"), HabitKind::Quit, QStringLiteral("What would change your life if you stopped doing it?"),
         QStringLiteral("the one thing to stop\u2026")},
    };
    return questions;
}

KeystoneCardModel::KeystoneCardModel(KeystoneQuestion question, PlannerStores stores, QObject* parent)
    : ScreenModel(parent), question_(std::move(question)), stores_(stores) {
    recomputeOn(&stores_.planner, &PlannerStore::uiChanged);
}

KeystoneCardState KeystoneCardModel::compute() const {
    KeystoneCardState s;
    s.answer = stores_.planner.uiCoachAnswer(question_.location);
    s.canAdd = !isBlank(s.answer);
    s.confirmation = confirmation_;
    return s;
}

void KeystoneCardModel::commit() {
    // While the confirmation shows the habit was just added: a second press adds nothing.
    if (confirmation_) return;
    const QString name = trimSpacesAndTabs(stores_.planner.uiCoachAnswer(question_.location));
    if (name.isEmpty()) return;
    // A null id means no habit was made, so the notice takes the confirmation's place and the
    // answer is not cleared.
    if (stores_.habits.addHabit(question_.kind, name).isNull()) {
        confirmation_ = HabitStore::fullNotice;  // the answer stays, to add once there is room
    } else {
        confirmation_ = QStringLiteral("Added to Habits \u00b7 ") +
                        (question_.kind == HabitKind::Build ? QStringLiteral("Keep Doing") : QStringLiteral("Stop Doing")) +
                        QStringLiteral(" \u2014 check it off daily");
        setAnswer(QString());
    }
    refresh();
    // The confirmation is also the lock in commit(), so this reset is what lets the card accept
    // another press, after a refusal as well as after a success.
    stores_.queue.after(confirmationSeconds, this, [this] {
        confirmation_.reset();
        refresh();
    });
}

}  // namespace nb
