// The VIP marker: every perk is in force for every player, so the badge shows in place of the
// plain look from the first enable, and only once. The popups' second buttons carry one.

#include "rewards/vip_ticket_display.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/game_components.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Rvs::Ui {
namespace {

using Target = VIPTicketDisplay::VipTarget;

TEST(VipTicketDisplay, EveryPerkIsInForce) {
    for (Target t : {Target::DoubleIncome, Target::DoubleOffline, Target::SkipRv, Target::DailyGem})
        EXPECT_TRUE(VIPTicketDisplay::InForce(t)) << static_cast<int>(t);
}

TEST(VipTicketDisplay, TheFirstEnableShowsTheBadgeInPlaceOfThePlainLookAndLaterOnesLeaveThemBe) {
    engine::World world;
    engine::SceneObject& marker = world.CreateObject("Marker");
    marker.SetActive(false);
    engine::SceneObject& norm = world.CreateObject("Video", &marker);
    engine::SceneObject& vip = world.CreateObject("Vip", &marker);
    vip.SetActive(false);
    auto& display = marker.AddComponent<VIPTicketDisplay>();
    display.normObj.Reset(&norm);
    display.vipObj.Reset(&vip);
    display.type = Target::DoubleOffline;

    marker.SetActive(true);
    EXPECT_FALSE(norm.activeSelf());
    EXPECT_TRUE(vip.activeSelf());
    EXPECT_TRUE(display.isDone);

    // Once done, another enable does not undo what someone else showed since.
    marker.SetActive(false);
    norm.SetActive(true);
    marker.SetActive(true);
    EXPECT_TRUE(norm.activeSelf());
}

TEST(VipTicketDisplay, AMarkerWithNothingAssignedIsHarmless) {
    engine::World world;
    engine::SceneObject& marker = world.CreateObject("Marker");
    auto& display = marker.AddComponent<VIPTicketDisplay>();
    world.Frame(1.0 / 60);
    EXPECT_TRUE(display.isDone);
}

class PopupVipTicket : public ::testing::TestWithParam<const char*> {};

TEST_P(PopupVipTicket, TheSecondButtonShowsTheVipBadgeAndNoVideoSign) {
    engine::log::Capture log;
    engine::World world;
    RegisterGameComponents(world.services().components());
    const std::string name = GetParam();
    const engine::Template* popup = world.resources().LoadTemplate("Ui/" + name);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(engine::Instantiate(world, *popup), nullptr);
    // Popups wait hidden; the badge is set when one first opens.
    world.Find(name)->SetActive(true);
    world.Frame(1.0 / 60);
    const std::string ticket = name + "/Panel/AdClaim/VipTicket";
    ASSERT_NE(world.Find(ticket), nullptr);
    EXPECT_TRUE(world.Find(ticket + "/Vip")->activeSelf());
    EXPECT_FALSE(world.Find(ticket + "/Video")->activeSelf());
    EXPECT_EQ(world.Find(ticket)->GetComponent<VIPTicketDisplay>()->type, Target::SkipRv);
    EXPECT_EQ(log.CountErrors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupVipTicket,
                         ::testing::Values("BuildClaimPopup", "LevelUpPopup", "OfflineEarnPopup"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace Tollerby::Rvs::Ui
