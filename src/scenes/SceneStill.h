#pragma once
// One scene drawn headless into an 8-bit RGBA picture (stills, thumbnails, tools).

#include "scenes/SceneUniforms.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <QImage>
#include <QString>

#include <optional>

namespace nb {

struct SceneStillRequest {
    int sceneIndex = 0;
    int width = 640;
    int height = 360;
    Uniforms uniforms;                  // res is set from width and height; the rest is drawn as given
    std::optional<QuestBuffer> quest;   // quest scenes only; posterQuestBuffer when absent
};

// Draws the scene over opaque black, linking only its own entry (the library is compiled once per
// process). Nothing, with the reason in *error, when there is no GPU, the entry does not link or the size
// is outside 1..8192.
std::optional<QImage> renderSceneStill(const SceneStillRequest& request, QString* error);

}  // namespace nb
