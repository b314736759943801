#pragma once
// The guide interview screen (`ZizadoruvGuideView`): the Zizadoruv's header with the step counter,
// then the one phase on show, each drawn from the interview model's state with the guide's look.
// It sets no size of its own: it fills the width its host gives it.

#include "realm_gate/GuideInterview.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace nb {

class ZizadoruvGuideView : public QWidget {
    Q_OBJECT
public:
    // onFinish (may be empty) leaves the guide; startAtInterview opens on the area, past the offer.
    ZizadoruvGuideView(GuideInterviewModel::Services services, std::function<void()> onFinish, bool startAtInterview,
                       QWidget* parent = nullptr);
    ~ZizadoruvGuideView() override;

    GuideInterviewModel& model() { return *model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Pages;
    QWidget* buildHeader();
    void render(const GuideInterviewState& state);

    GuideInterviewModel* model_;
    QLabel* counter_ = nullptr;
    std::unique_ptr<Pages> pages_;
};

}  // namespace nb
