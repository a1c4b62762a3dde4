/*
 * Checks what the Events functions send through the hub to the social, event-analytics and design
 * services. The fixture fills the save with known values and brings the hub up first, so that an
 * event leaves at once and can be read from the journal. One table pairs calls with their expected
 * name, parameters, values, design path and progression, and a single loop compares them. The
 * remaining tests cover the player's level replacing an event's own, non-finite design values,
 * station wrapping and the padded level text.
 */
#include "services/events.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "services/hub_fixture.hpp"

using engine::services::EnumMember;
using engine::services::EventParameters;
using engine::services::ParameterValue;
using Tollerby::Events;
using Tollerby::InGameUpgradeKind;
using Tollerby::SupporterKind;
using Tollerby::UpgradeKind;

namespace {

// A player at level 22 (station 7 of 15), a debug user, with some upgrades owned.
struct EventsFixture : testing_support::HubFixture {
    // The base SetUp() runs before save is touched. The journal is cleared last, so that start-up
    // calls are not mistaken for events.
    void SetUp() override {
        HubFixture::SetUp();
        save->level = 22;
        // Too large for 32 bits, so a money parameter cut to an int would not match.
        save->money = 123'456'789'012LL;
        save->debugUser = true;
        // The tests pass 4 to Events::Upgrade while the save holds 5, so the level before the
        // purchase and the level owned cannot be confused.
        save->upgrades.Set(UpgradeKind::UnitIncome, 5);  // bought from 4 to 5
        save->upgrades.Set(UpgradeKind::WorkerTier, 2);
        save->inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 3);
        save->inGameUpgrades.Set(InGameUpgradeKind::WorkerSpeed, 1);
        CreateHub();
        BringUp();
        rec.journal.clear();
    }

    // The own parameters with "level" (when there) replaced in place, then the common ones.
    static EventParameters WithCommon(std::vector<std::pair<std::string, ParameterValue>> own) {
        // Set() on a name already present changes the value and keeps its position. For
        // StationLoadLate(7) the own "level" of 7 becomes 22 but stays first, followed by
        // isDebugUser, stationIndex, money and the rest.
        EventParameters p;
        for (auto& [n, v] : own) p.Set(n, v);
        p.Set("isDebugUser", true);
        p.Set("stationIndex", int32_t{7});
        p.Set("level", int32_t{22});
        p.Set("money", int64_t{123'456'789'012LL});
        // Station, TrainSelect and OfflineEarning are 0 because the fixture sets no level for
        // them; a kind without a level is still sent.
        p.Set("Station", int32_t{0});
        p.Set("TrainSelect", int32_t{0});
        p.Set("WorkerTier", int32_t{2});
        p.Set("UnitIncome", int32_t{5});
        p.Set("OfflineEarning", int32_t{0});
        return p;
    }
};

// One call and what it should produce. The operation text only labels failures, own lists the
// parameters that come before the common ones, and designValue is checked only when designPath is
// not empty.
struct CatalogueRow {
    const char* operation;
    std::function<void()> raise;
    std::string logName;
    std::vector<std::pair<std::string, ParameterValue>> own;
    float logValue;
    std::string designPath;  // empty: none
    float designValue;
    std::string progression;  // "", "Start" or "Complete"
};

}  // namespace

TEST_F(EventsFixture, EveryCatalogueEntrySendsItsNameParametersValueAndDesignPath) {
    const EnumMember unitIncome{"UnitIncome", 3}, workerSpeed{"WorkerSpeed", 1}, workerDog{"WorkerDog", 1};
    // Names and paths are written out because they follow no single pattern: CallSuperMan logs
    // "CallSuper", and the quest start has a space where "QuestSuccess" has none. BuildFinish gets
    // three different counts, 2, 1 and 3, so swapped arguments would show, while its WorkerCount
    // of 3 and WorkerSpeed of 1 come from the save.
    const CatalogueRow rows[] = {
        {"OpenDebug", [] { Events::OpenDebug(); }, "DebugPanel", {}, 0, "Debug:Open", 0, ""},
        {"BuildStart", [] { Events::BuildStart(); }, "BuildStart", {}, 0, "", 0, "Start"},
        {"BuildFinish",
         [] { Events::BuildFinish(2, 1, 3); },
         "BuildFinish",
         {{"dogCount", int32_t{2}},
          {"megaphoneCount", int32_t{1}},
          {"droneCount", int32_t{3}},
          {"WorkerCount", int32_t{3}},
          {"WorkerSpeed", int32_t{1}},
          {"Package", int32_t{0}}},
         0,
         "",
         0,
         "Complete"},
        {"StationLoadLate",
         [] { Events::StationLoadLate(7); },
         "StationLoadLate",
         {{"level", int32_t{7}}},
         7,
         "Perf:StationLoadLate:7",
         0,
         ""},
        {"Upgrade",
         [] { Events::Upgrade(UpgradeKind::UnitIncome, 4); },
         "Upgrade",
         {{"kind", unitIncome}, {"level", int32_t{4}}},
         0,
         "Game:Upgrade:UnitIncome",
         4,
         ""},
        {"InGameUpgrade",
         [] { Events::InGameUpgrade(InGameUpgradeKind::WorkerSpeed, 1); },
         "UpgradeInGame",
         {{"kind", workerSpeed}, {"level", int32_t{1}}},
         0,
         "Game:UpgradeInGameWorkerSpeed",
         1,
         ""},
        {"InGameSupporter",
         [] { Events::InGameSupporter(SupporterKind::WorkerDog, 2); },
         "SupporterInGame",
         {{"kind", workerDog}, {"count", int32_t{2}}},
         0,
         "Game:SupporterInGameWorkerDog",
         2,
         ""},
        {"CallSuperMan", [] { Events::CallSuperMan(); }, "CallSuper", {}, 0, "Game:CallSuper", 0, ""},
        {"CallUfo", [] { Events::CallUfo(); }, "CallUfo", {}, 0, "Game:CallUfo", 0, ""},
        {"ClaimReward with the offer",
         [] { Events::ClaimReward("Station", true); },
         "StationAdClaim",
         {},
         0,
         "RV:Station:AdClaim",
         0,
         ""},
        {"ClaimReward plain",
         [] { Events::ClaimReward("Station", false); },
         "StationClaim",
         {},
         0,
         "RV:Station:Claim",
         0,
         ""},
        {"ScalingRewardShown taken during a quest",
         [] { Events::ScalingRewardShown("P", true, true); },
         "PSuccess",
         {{"questEnabled", true}},
         0,
         "RV:P:Success:QuestOn",
         0,
         ""},
        {"ScalingRewardShown run out",
         [] { Events::ScalingRewardShown("P", false, false); },
         "PFail",
         {{"questEnabled", false}},
         0,
         "RV:P:Fail:QuestOff",
         0,
         ""},
        {"TimeAttackQuestStart",
         [] { Events::TimeAttackQuestStart(); },
         "Quest Start",
         {},
         0,
         "Quest:Start",
         0,
         ""},
        {"TimeAttackQuestDone won",
         [] { Events::TimeAttackQuestDone(true); },
         "QuestSuccess",
         {},
         0,
         "Quest:Success",
         0,
         ""},
        {"TimeAttackQuestDone lost",
         [] { Events::TimeAttackQuestDone(false); },
         "QuestFail",
         {},
         0,
         "Quest:Fail",
         0,
         ""},
        {"TutorialComplete",
         [] { Events::TutorialComplete(2); },
         "Tutorial level",
         {{"level", int32_t{2}}},
         0,
         "Tutorial level:2",
         0,
         ""},
    };

    for (const CatalogueRow& row : rows) {
        SCOPED_TRACE(row.operation);
        // Each row starts from an empty journal, so the counts below belong to that row's call
        // alone.
        rec.journal.clear();
        row.raise();

        const auto social = rec.Calls("social.LogAppEvent");
        // Fatal, because element 0 is read next. It leaves the whole test, so the rows after a
        // failing one are not checked.
        ASSERT_EQ(social.size(), 1u);
        EXPECT_EQ(social[0].name, row.logName);
        EXPECT_FLOAT_EQ(social[0].value, row.logValue);
        const EventParameters expected = WithCommon(row.own);
        // The entries are compared as a sequence, so a parameter in the wrong position fails as
        // well as a wrong value.
        EXPECT_EQ(social[0].parameters.entries(), expected.entries());

        const auto analytics = rec.Calls("eventAnalytics.LogEvent");
        ASSERT_EQ(analytics.size(), 1u);
        EXPECT_EQ(analytics[0].name, row.logName);
        // Event analytics gets the same parameters as social, converted to text.
        EXPECT_EQ(analytics[0].textParameters, engine::services::ToTextParameters(expected));

        const auto design = rec.Calls("design.AddDesignEvent");
        // BuildStart and BuildFinish are the rows without a path: they report a progression and
        // must send no design event.
        if (row.designPath.empty()) {
            EXPECT_TRUE(design.empty());
        } else {
            ASSERT_EQ(design.size(), 1u);
            EXPECT_EQ(design[0].name, row.designPath);
            EXPECT_FLOAT_EQ(design[0].value, row.designValue);
        }

        const auto starts = rec.Calls("design.ProgressionStart");
        const auto completes = rec.Calls("design.ProgressionComplete");
        // Both counts are checked for every row, so a progression call from an unrelated event
        // fails, as does a Start sent in place of a Complete.
        EXPECT_EQ(starts.size(), row.progression == "Start" ? 1u : 0u);
        EXPECT_EQ(completes.size(), row.progression == "Complete" ? 1u : 0u);
        // The name joins the version and the padded level, so level 22 ends in "/0022". For rows
        // without a progression these loops have nothing to visit.
        for (const auto& p : starts) EXPECT_EQ(p.name, std::string(RAMBLEWICK_VERSION) + "/0022");
        for (const auto& p : completes) EXPECT_EQ(p.name, std::string(RAMBLEWICK_VERSION) + "/0022");
    }
}

TEST_F(EventsFixture, AnUpgradesOwnLevelParameterCarriesThePlayersLevel) {
    Events::Upgrade(UpgradeKind::UnitIncome, 4);
    const auto analytics = rec.Calls("eventAnalytics.LogEvent");
    ASSERT_EQ(analytics.size(), 1u);
    const auto& text = analytics[0].textParameters;
    // Fatal, since the next two checks read positions 0 and 1.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text[0], (std::pair<std::string, std::string>{"kind", "UnitIncome"}));
    // The common parameters are set after the own ones, so the player's 22 overwrites the 4 in its
    // original second place.
    EXPECT_EQ(text[1], (std::pair<std::string, std::string>{"level", "22"}))
        << "not the 4 it was bought from";
    EXPECT_EQ(rec.Calls("design.AddDesignEvent")[0].value, 4.0f) << "the design value keeps the level before";
}

TEST_F(EventsFixture, DesignValuesThatAreNotFiniteAreSentAsZero) {
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 3.5f};
    // The finite 3.5 is there to show that ordinary values pass unchanged; all four events are
    // still sent, so a bad value is replaced and the event kept.
    for (float v : values) Events::Design("Perf:Test", v);
    const auto design = rec.Calls("design.AddDesignEvent");
    ASSERT_EQ(design.size(), 4u);
    // NaN equals nothing, not even 0, so an unconverted one would fail this comparison.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(design[i].value, 0.0f);
    EXPECT_EQ(design[3].value, 3.5f);
}

TEST_F(EventsFixture, TheStationIndexWrapsWithTheNumberOfStations) {
    // With 15 stations the index is the remainder: 14 is the last one, 15 starts again at 0, 22 -
    // 15 = 7 and 31 - 30 = 1.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {14, 14}, {15, 0}, {22, 7}, {31, 1}};
    for (const auto& [level, station] : cases) {
        // StationIndex() reads the level from the save on each call, so changing it here is
        // enough.
        save->level = level;
        EXPECT_EQ(Events::StationIndex(), station) << level;
    }
}

TEST(EventsProgressionLevel, IsFourZeroPaddedDigits) {
    EXPECT_EQ(Events::ProgressionLevelText(7), "0007");
    EXPECT_EQ(Events::ProgressionLevelText(0), "0000");
    EXPECT_EQ(Events::ProgressionLevelText(1234), "1234");
    // Four digits are a minimum width: a longer level is kept whole and not cut.
    EXPECT_EQ(Events::ProgressionLevelText(12345), "12345");
}
