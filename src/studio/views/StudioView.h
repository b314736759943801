#pragma once
// The studio window's root view: the top bar (Back with Ctrl+[, the title, the generator, "Video" and
// settings buttons), a divider and the screen on display, over one router and its shell model.
//
// The screens themselves come from a content factory, asked each time another screen comes on
// display; the widget it returns is owned by the view from then on. It is handed the shell model, which
// holds the router and the glue the screens call (send to video, pin to wallpaper, open the quick keys).

#include "studio/StudioShellModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace nb {

namespace ui {
class Chip;
class TruncatingLabel;
}  // namespace ui

using StudioContentFactory = std::function<QWidget*(StudioScreen screen, StudioShellModel& shell)>;

class StudioView : public QWidget {
    Q_OBJECT
public:
    // audioModel is the generator model the title reads (the router's own, router.binaural()).
    StudioView(StudioRouter& router, BinauralModel& audioModel, StudioShellModel::Services services,
               StudioContentFactory content, QWidget* parent = nullptr);

    StudioShellModel& shell() const { return *shell_; }
    // The screen on display.
    QWidget* content() const { return content_; }

private:
    QWidget* buildTopBar();
    void render(const StudioBarState& state);
    void showContent(StudioScreen screen);

    StudioShellModel* shell_;
    StudioContentFactory factory_;
    ui::Chip* back_ = nullptr;
    ui::TruncatingLabel* title_ = nullptr;
    ui::Chip* generator_ = nullptr;
    ui::Chip* video_ = nullptr;
    ui::Chip* settings_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    QPointer<QWidget> content_;
    std::optional<StudioScreen> shown_;
};

}  // namespace nb
