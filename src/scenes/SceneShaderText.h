#pragma once
// The scene library's GLSL text as embedded at build time (src/scenes/shaders, in file-name order).

#include <span>
#include <string_view>

namespace nb::scene_text {

struct ShaderFile {
    const char* name;       // e.g. "10_lofi_nature.glsl"
    std::string_view text;
};

// The library files in file-name order; their concatenation is the fragment library.
std::span<const ShaderFile> libraryFiles();
// The vertex shader v_main: the one full-screen triangle from the vertex index.
std::string_view vertexSource();

}  // namespace nb::scene_text
