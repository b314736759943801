// The interim file holds only the entry points still to be written, one line each: every scene of
// the catalogue and every overlay is defined once, by its own file.
#include "scenes/SceneShaderText.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace nb {
namespace {

int definitions(std::string_view text, const std::string& fragment) {
    const std::string signature = "vec4 " + fragment + "(";
    int n = 0;
    for (size_t at = text.find(signature); at != std::string_view::npos; at = text.find(signature, at + 1)) ++n;
    return n;
}

TEST(SceneLibraryProgress, EverySceneAndOverlayIsDefinedOnceOutsideTheInterimFile) {
    std::vector<QString> entries = SceneLibrary::overlayFragments();
    for (const SceneInfo& scene : SceneLibrary::scenes()) entries.push_back(scene.fragment);
    for (const QString& entry : entries) {
        const std::string fragment = entry.toStdString();
        int inPacks = 0, inInterim = 0;
        for (const auto& file : scene_text::libraryFiles())
            (std::string_view(file.name).starts_with("99_") ? inInterim : inPacks) += definitions(file.text, fragment);
        EXPECT_EQ(inPacks, 1) << fragment;
        EXPECT_EQ(inInterim, 0) << fragment << " is still a placeholder";
    }
}

}  // namespace
}  // namespace nb
