#pragma once
// The gate's forms: the quest builder, the campaign builder (which becomes the quest builder for
// its first stage once it sets out) and the realm settings.

#include <QWidget>

#include <functional>

namespace nb {
class CampaignBuilder;
class DateContext;
class QuestBuilder;
class RealmSettings;
}  // namespace nb

namespace nb::gate {

class QuestBuilderView : public QWidget {
    Q_OBJECT
public:
    QuestBuilderView(QuestBuilder& builder, const DateContext& dates, QWidget* parent = nullptr);
};

class CampaignBuilderView : public QWidget {
    Q_OBJECT
public:
    CampaignBuilderView(CampaignBuilder& builder, const DateContext& dates, QWidget* parent = nullptr);

private:
    void showStageBuilder();

    CampaignBuilder& builder_;
    const DateContext& dates_;
    QWidget* form_;
    QWidget* stageBuilder_ = nullptr;
};

class RealmSettingsView : public QWidget {
    Q_OBJECT
public:
    // `picker` is the character picker, shown in its section.
    RealmSettingsView(RealmSettings& settings, QWidget* picker, QWidget* parent = nullptr);
};

}  // namespace nb::gate
