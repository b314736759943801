#pragma once
// The cinematic and liquid shader libraries as embedded at build time (src/export/shaders/common, then
// src/export/shaders/cinematic or src/export/shaders/liquid, each in file-name order), in the same form as
// the scene library's text.

#include "scenes/SceneShaderText.h"

namespace nb::cinematic_text {
using scene_text::ShaderFile;
std::span<const ShaderFile> libraryFiles();
std::string_view vertexSource();  // v_cin
}  // namespace nb::cinematic_text

namespace nb::liquid_text {
using scene_text::ShaderFile;
std::span<const ShaderFile> libraryFiles();
std::string_view vertexSource();  // v_liq
}  // namespace nb::liquid_text
