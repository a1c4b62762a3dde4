// The authored HUD (content/Ui/Hud.json) on a landscape, a portrait and a large screen, and on
// a phone-like screen with a notch: it loads without a developer error, every counter, the
// progress panel and the HUD's buttons lie inside the safe area, and the top ones do not cover
// each other. Pictures go to <build>/ui_snapshots/ for people to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "economy/save_state.hpp"
#include "economy/table_upgrade_loader.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/game.hpp"
#include "game/game_components.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/draw_list_raster.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_draw.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::Ui {
namespace {

struct HudScreen {
    const char* name;
    int width, height;
    glm::vec4 inset;  // left, bottom, right, top pixels outside the safe area
};

class HudContent : public ::testing::TestWithParam<HudScreen> {};

engine::ui::Rect ScreenRect(engine::World& world, const std::string& path) {
    engine::SceneObject* o = world.Find(path);
    EXPECT_NE(o, nullptr) << path;
    auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) return {};
    const auto c = rt->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_P(HudContent, LoadsAndKeepsEveryPieceInsideTheSafeArea) {
    const HudScreen& c = GetParam();
    engine::log::SetConsoleOutput(false);
    engine::log::Capture log;
    engine::World world;
    RegisterGameComponents(world.services().components());
    world.services().SetPreferences(std::make_shared<engine::MemoryPreferenceStore>());
    engine::Screen& screen = world.services().screen();
    screen.SetSize(c.width, c.height);
    const glm::vec4 safe(c.inset.x, c.inset.y, c.width - c.inset.x - c.inset.z,
                         c.height - c.inset.y - c.inset.w);
    screen.SetSafeArea(safe);
    SaveState::Transient(std::make_shared<SaveState>());
    ASSERT_TRUE(TableUpgradeLoader::LoadInto(world));
    world.CreateObject("Game").AddComponent<Game>();
    const engine::Template* hud = world.resources().LoadTemplate("Ui/Hud");
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(engine::Instantiate(world, *hud), nullptr);
    world.Frame(1.0 / 60);
    UiManager* ui = world.Find("Hud")->GetComponent<UiManager>();
    ASSERT_NE(ui, nullptr);
    // During a build: the panel and the progress shown, the stop button away.
    ui->SetStopButtonVisible(false);
    ui->SetInGameUiVisible(true);
    ui->SetBuildProgress(12, 40);
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(log.CountErrors(), 0u);
    for (const auto& l : log.lines())
        if (l.level == engine::log::Level::Error) ADD_FAILURE() << l.text;
    EXPECT_TRUE(log.Matching("the HUD has no").empty()) << "every field of the manager is authored";

    const char* pieces[] = {
        "Hud/Safe/TopBar/Money",      "Hud/Safe/TopBar/Crystals",    "Hud/Safe/BuildProgress",
        "Hud/Safe/VipGift",           "Hud/Safe/TopBar/Boost",       "Hud/Safe/Offers/IncomeBoost",
        "Hud/Safe/Offers/SpeedBoost", "Hud/Safe/Offers/SuperWorker", "Hud/Safe/Offers/UFO",
        "Hud/Safe/ChangeTrain",       "Hud/Safe/StopButton"};
    for (const char* path : pieces) {
        const engine::ui::Rect r = ScreenRect(world, path);
        EXPECT_GE(r.x, safe.x - 0.5f) << path;
        EXPECT_GE(r.y, safe.y - 0.5f) << path;
        EXPECT_LE(r.x + r.width, safe.x + safe.z + 0.5f) << path;
        EXPECT_LE(r.y + r.height, safe.y + safe.w + 0.5f) << path;
    }
    // The top ones, the offers' places and the train button cover none of each other.
    const size_t apart = std::size(pieces) - 1;
    for (size_t i = 0; i < apart; ++i)
        for (size_t j = i + 1; j < apart; ++j)
            EXPECT_FALSE(Overlap(ScreenRect(world, pieces[i]), ScreenRect(world, pieces[j])))
                << pieces[i] << " and " << pieces[j];
    // Readable at arm's length: the counters are at least 40 pixels tall on any of these screens.
    EXPECT_GE(ScreenRect(world, "Hud/Safe/TopBar/Money").height, 40.0f);
    // A running quest's tag hangs below the level-up pill under the progress bar, so neither
    // covers the other wherever the quest's target sits along the bar.
    world.Find("Hud/Safe/BuildProgress/Quest/Marker")->SetActive(true);
    world.Frame(1.0 / 60);
    ASSERT_TRUE(world.Find("Hud/Safe/BuildProgress/Quest/Marker/Tag")->activeInHierarchy());
    const engine::ui::Rect tag = ScreenRect(world, "Hud/Safe/BuildProgress/Quest/Marker/Tag");
    const engine::ui::Rect levelUp = ScreenRect(world, "Hud/Safe/BuildProgress/LevelUp");
    EXPECT_TRUE(tag.y + tag.height <= levelUp.y || levelUp.y + levelUp.height <= tag.y)
        << "tag from y " << tag.y << " to " << tag.y + tag.height << ", level-up pill from " << levelUp.y
        << " to " << levelUp.y + levelUp.height;

    engine::ui::DrawList list;
    engine::ui::BuildDrawList(world, list);
    const auto img =
        engine::ui::RasterizeDrawList(list, c.width, c.height, glm::vec4(0.72f, 0.86f, 0.7f, 1.0f));
    const auto dir = std::filesystem::path(RAMBLEWICK_BINARY_PATH).parent_path() / "ui_snapshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(engine::ui::WritePng(img, (dir / (std::string("hud_") + c.name + ".png")).string()));
    SaveState::Transient(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudContent,
                         ::testing::Values(HudScreen{"Landscape1280x720", 1280, 720, {0, 0, 0, 0}},
                                           HudScreen{"Portrait720x1280", 720, 1280, {0, 0, 0, 0}},
                                           HudScreen{"Large2560x1440", 2560, 1440, {0, 0, 0, 0}},
                                           HudScreen{"PortraitWithANotch", 720, 1280, {0, 60, 0, 110}}),
                         [](const ::testing::TestParamInfo<HudScreen>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace Tollerby::Ui
