#include "rewards/time_attack_quest_marker.hpp"

#include <gtest/gtest.h>

#include "building/station.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "rewards/quest_fixture.hpp"

namespace Tollerby::Rvs {
namespace {

using namespace quest_test;
using Systems::crew_test::Box;

TEST(TimeAttackQuestMarkerText, WholeSecondsWithAtLeastThreeDigits) {
    EXPECT_EQ(TimeAttackQuestMarker::TimeText(5.0f), "005");
    EXPECT_EQ(TimeAttackQuestMarker::TimeText(95.2f), "095");
    EXPECT_EQ(TimeAttackQuestMarker::TimeText(116.0f), "116");
    EXPECT_EQ(TimeAttackQuestMarker::TimeText(0.0f), "000");
    EXPECT_EQ(TimeAttackQuestMarker::TimeText(1234.0f), "1234");
}

class TimeAttackQuestMarkerTest : public QuestTest {
protected:
    // Frames until the countdown ends; -1 when it is still running after `limit`.
    int FramesUntilOver(int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!marker->CountingDown()) return i;
        }
        return -1;
    }
    int successes = 0, fails = 0;
    void Listen() {
        marker->success.AddListener([this] { ++successes; });
        marker->fail.AddListener([this] { ++fails; });
    }
};

TEST_F(TimeAttackQuestMarkerTest, StandsOnTheBarAtTheTargetsShareAndShowsRewardAndTime) {
    Systems::Station& s = MakeStation(Box(10, 4, 1));  // 40 blocks
    Frames(1);
    marker->positionHelper->SetNormalizedValue(0.7f);
    marker->Appear(25, 10, 116);
    EXPECT_TRUE(marker->sceneObject().activeSelf());
    const auto corners =
        marker->positionHelper->sceneObject().GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    // The handle's area is 4 units in from each end of the bar.
    const float left = corners[0].x + 4.0f, right = corners[2].x - 4.0f;
    EXPECT_NEAR(marker->transform().position().x, left + 0.25f * (right - left), 0.01f);
    EXPECT_FLOAT_EQ(marker->positionHelper->normalizedValue(), 0.7f) << "the slider is put back";
    EXPECT_EQ(marker->amountTexts[0]->text, "x25");
    EXPECT_EQ(marker->leftTime->text, "116");
    EXPECT_FLOAT_EQ(marker->gaugeFill->fillAmount(), 1.0f);
    (void)s;
    Seconds(30);
    EXPECT_NEAR(marker->transform().position().x, left + 0.25f * (right - left), 0.01f)
        << "still there after the canvas laid the HUD out again";
    EXPECT_EQ(marker->leftTime->text, "086");
    EXPECT_NEAR(marker->gaugeFill->fillAmount(), 86.0f / 116.0f, 0.01f);
}

TEST_F(TimeAttackQuestMarkerTest, ShowsFiveSecondsLeftAs005) {
    MakeStation(Box(10, 4, 1));
    marker->Appear(10, 30, 10);
    // The appear clip plays first; the countdown starts when it is over.
    ASSERT_TRUE(RunUntil([&] { return marker->leftTime->text == "009"; }, 120));
    Seconds(4);
    EXPECT_EQ(marker->leftTime->text, "005");
}

TEST_F(TimeAttackQuestMarkerTest, TheTargetReachedInTheFrameTheTimeRunsOutLoses) {
    Systems::Station& s = MakeStation(Box(10, 4, 1));
    Listen();
    // How long a two-second countdown takes, frame by frame, with the target out of reach.
    marker->Appear(10, 40, 2);
    const int total = FramesUntilOver(400);
    ASSERT_GT(total, 120);
    ASSERT_EQ(fails, 1);

    // The same countdown with the target reached just before its last frame: the time wins.
    marker->Appear(10, s.DoneCount() + 1, 2);
    Frames(total - 1);
    ASSERT_TRUE(marker->CountingDown());
    workers->Skip(1, false, false, false);
    Frames(1);
    EXPECT_FALSE(marker->CountingDown());
    EXPECT_EQ(fails, 2);
    EXPECT_EQ(successes, 0);

    // One frame earlier, the target wins.
    marker->Appear(10, s.DoneCount() + 1, 2);
    Frames(total - 2);
    workers->Skip(1, false, false, false);
    Frames(1);
    EXPECT_FALSE(marker->CountingDown());
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(fails, 2);
}

}  // namespace
}  // namespace Tollerby::Rvs
