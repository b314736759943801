/*
 * Asks for one scene still during construction and keeps the image, so painting only scales it to
 * the widget's current rectangle. If no still comes back the image stays null, and that alone
 * makes painting draw the gradient.
 */
#include "SceneBackdrop.h"

#include "scenes/SceneStill.h"

#include <QLinearGradient>
#include <QPainter>

SceneBackdrop::SceneBackdrop(QSize size, int sceneIndex) {
    resize(size);
    nb::SceneStillRequest request;
    request.sceneIndex = sceneIndex;
    request.width = size.width() * 2;
    request.height = size.height() * 2;
    request.uniforms.time = 12;
    QString error;
    if (std::optional<QImage> still = nb::renderSceneStill(request, &error)) picture_ = std::move(*still);
}

void SceneBackdrop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) return p.drawImage(rect(), picture_);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(40, 52, 96));
    sky.setColorAt(1, QColor(200, 120, 90));
    p.fillRect(rect(), sky);
}
