#pragma once
// One keystone habit card: a question whose answer becomes a habit to build or to stop. The
// half-typed answer lives in PlannerStore::uiCoachAnswers under the card's key; after a habit is
// added the card shows a confirmation for 2.2 s in place of its entry row (or, when the habits are
// full, why none was added).

#include "planner_screens/PlannerStores.h"
#include "ui/ScreenModel.h"

#include <optional>

namespace nb {

struct KeystoneCardState {
    QString answer;
    bool canAdd = false;  // the answer, trimmed of spaces and tabs, is not empty
    std::optional<QString> confirmation;
    bool operator==(const KeystoneCardState&) const = default;
};

struct KeystoneQuestion {
    QString location;  // the answer's key in uiCoachAnswers
    HabitKind kind;
    QString question;
    QString placeholder;
};
// The build card, then the quit card.
const std::vector<KeystoneQuestion>& keystoneQuestions();

class KeystoneCardModel : public ui::ScreenModel<KeystoneCardState> {
public:
    static constexpr double confirmationSeconds = 2.2;

    KeystoneCardModel(KeystoneQuestion question, PlannerStores stores, QObject* parent = nullptr);

    const KeystoneQuestion& question() const { return question_; }
    void setAnswer(const QString& text) { stores_.planner.setUiCoachAnswer(question_.location, text); }
    // "Add Habit" and Return: one habit per answer; ignored while a confirmation shows.
    void commit();

protected:
    KeystoneCardState compute() const override;

private:
    KeystoneQuestion question_;
    PlannerStores stores_;
    std::optional<QString> confirmation_;
};

}  // namespace nb
