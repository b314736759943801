// The status menu's state as the agent computes it: from the stored wallpaper choice and the
// scene settings store's left-out scenes and hidden packs.
#include "app/AppFakes.h"
#include "app/controller/AppController.h"
#include "app/controller/SceneChoice.h"
#include "app/controller/StatusMenuModel.h"
#include "notes/NoteStore.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

// The scene choice, the left-out scenes and the hidden packs are all written to the rig's defaults
// before the controller is made, so the model read right after it has to come from stored values.
// No setter or change notice takes part.
TEST(StatusMenuState, TheAgentsMenuFollowsWhatIsStored) {
    test::ControllerRig rig;
    SceneChoice{12, false, std::nullopt}.write(*rig.defaults);
    rig.defaults->set(CustomizationWriter::excludedScenesKey, DefaultsValue::Array{DefaultsValue(3)});
    rig.defaults->set(CustomizationWriter::hiddenPacksKey, DefaultsValue::Array{DefaultsValue(4)});
    std::unique_ptr<AppController> controller = rig.make();
    const std::vector<MenuRow> rows = controller->statusMenu().model();

    const MenuRow* chosen = findRow(rows, menuId::sceneRow(12));
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->checked);
    const MenuRow* left = findRow(rows, menuId::sceneRow(3));
    // The row's own data is asserted along with the row, because the next line reads through both.
    ASSERT_TRUE(left && left->row);
    EXPECT_TRUE(left->row->excluded);
    EXPECT_FALSE(findRow(rows, menuId::packRow(4))) << "a hidden pack is not listed";
    const MenuRow* showHidden = findRow(rows, menuId::showHidden);
    ASSERT_TRUE(showHidden);
    EXPECT_EQ(showHidden->title, QStringLiteral("Show Hidden Packs (1)"));
    // Id -2 is the off row; the stored choice pairs auto-cycle off with scene 12, so both rows
    // carry a check.
    const MenuRow* off = findRow(rows, menuId::cycleMode(-2));
    ASSERT_TRUE(off);
    EXPECT_TRUE(off->checked) << "auto-cycle is stored off";
}

}  // namespace
}  // namespace nb
