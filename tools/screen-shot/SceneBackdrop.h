#pragma once
// A wallpaper behind a shot: a scene drawn once at twice the shot's size (sharp at both pixel
// ratios); a gradient where no GPU is at hand.

#include <QImage>
#include <QSize>
#include <QWidget>

class SceneBackdrop : public QWidget {
public:
    explicit SceneBackdrop(QSize size, int sceneIndex = 0);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
};
