#pragma once
// The Scene Studio tab as drawn: pack and scene pickers, the scope line, the grid of seven
// controls (each a check box, a value and a slider), the scope check boxes and the resets.

#include "studio/SceneStudio.h"

#include <QWidget>

namespace nb {

class SceneStudioView : public QWidget {
    Q_OBJECT
public:
    explicit SceneStudioView(SceneStudio& model, QWidget* parent = nullptr);

protected:
    // The grid came on screen: the check boxes are re-derived from the stored values.
    void showEvent(QShowEvent*) override;

private:
    QWidget* buildControl(int control);

    SceneStudio& model_;
};

}  // namespace nb
