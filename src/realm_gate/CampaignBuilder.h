#pragma once
// The campaign builder: the character, the twelve-month and five-year goals and the temple's wish;
// setting out starts a twelve-stage campaign and turns the screen into the quest builder for the
// first stage's list.

#include "realm_gate/GateServices.h"
#include "realm_gate/GateStart.h"
#include "realm_gate/QuestBuilder.h"
#include "ui/ScreenModel.h"

#include <memory>

namespace nb {

struct CampaignBuilderState {
    int characterID = 0;
    QString goals12;
    QString goals5;
    QString wish;
    QString commitTitle;  // "Set out for " + the first stage's name
    bool canGo = false;   // twelve-month goals written, and not set out yet
    bool setOut = false;  // the campaign started here and is running: the stage's quest builder shows
    bool operator==(const CampaignBuilderState&) const = default;
};

class CampaignBuilder : public ui::ScreenModel<CampaignBuilderState> {
public:
    static inline const QString disabledHint = QStringLiteral("Say where you mean to be in twelve months.");
    static inline const QString prompt = QStringLiteral(
        "Think past this week. Where do you mean to be in twelve months — and in five years? Too far for one map, "
        "so we make a campaign: twelve stages to the temple, and at the doors, a wish you name now.");

    CampaignBuilder(GateServices gate, const CampaignBuilderStart& start, QObject* parent = nullptr);

    void setCharacter(int index);
    void setGoals12(const QString& text);
    void setGoals5(const QString& text);
    void setWish(const QString& text);
    // Stores the character, archives the running campaign and starts the next; once only.
    void setOut();
    // The quest builder for the stage the new campaign stands at (with the builder's own starting
    // values); null before setting out.
    QuestBuilder* stageBuilder() const { return stageBuilder_.get(); }

protected:
    CampaignBuilderState compute() const override;

private:
    GateServices gate_;
    int characterID_;
    QString goals12_, goals5_, wish_;
    bool committed_;
    std::unique_ptr<QuestBuilder> stageBuilder_;
};

}  // namespace nb
