/*
 * Checks how the saved game is created, written, read back and repaired. The current record is
 * static: Instance loads it from the "Save" preference when none is held, SaveInstance stamps and
 * writes it, and Transient swaps it without saving. Text that cannot be read fully is copied under
 * a separate key listed in an index, while values merely out of range are clamped. Tests that
 * store their own text must do so before Instance first loads, or drop the held record again.
 */
#include "economy/save_state.hpp"

#include <gtest/gtest.h>

#include "economy_fixture.hpp"
#include "platform/core/log.hpp"

namespace Tollerby {
namespace {

using testing::EconomyTest;
using testing::kNewYear2026;

// The exact text matters, including the order of members. The times come from the fixture's clock,
// and the gift time is a day earlier so that a new player can take the gift at once.
const char* const kFreshRecord =
    R"({"idle":{"idleLastUpdated":1767225600},"level":0,"money":10,"gem":0,"buildingBlockCount":0,)"
    R"("workshopUnlockPopupShown":false,"labUnlockPopupShown":false,)"
    R"("upgrades":{"m_keys":[],"m_values":[]},"inGameUpgrades":{"m_keys":[],"m_values":[]},)"
    R"("supportersCount":{"m_keys":[],"m_values":[]},"supportersUpgrade":{"m_keys":[],"m_values":[]},)"
    R"("tutorials":{"m_keys":[],"m_values":[]},"tutorialLevel":0,"claimedLevel":0,"trainSelect":0,)"
    R"("debugUser":false,"MuteSound":false,"MuteVibrate":false,"firstOpenTime":"2026-01-01 00:00:00",)"
    R"("FirstOpen":false,"rvBoostEndTime":0,"vipCrystalLastGetTime":"2025-12-31 00:00:00"})";

// Dictionaries are stored as two parallel arrays, with kinds as numbers in order of first writing.
// The upgrade keys 3, 2, 1 are UnitIncome, WorkerTier and TrainSelect as set in FullRecord, so
// reordering those calls changes this text.
const char* const kFullRecord =
    R"({"idle":{"idleLastUpdated":1767225600},"level":17,"money":123456789012,"gem":4321,)"
    R"("buildingBlockCount":37,"workshopUnlockPopupShown":true,"labUnlockPopupShown":true,)"
    R"("upgrades":{"m_keys":[3,2,1],"m_values":[4,40,1]},)"
    R"("inGameUpgrades":{"m_keys":[0,1,2],"m_values":[3,1,2]},)"
    R"("supportersCount":{"m_keys":[1,2],"m_values":[2,1]},)"
    R"("supportersUpgrade":{"m_keys":[0],"m_values":[6]},)"
    R"("tutorials":{"m_keys":[0],"m_values":[true]},"tutorialLevel":3,"claimedLevel":5,"trainSelect":1,)"
    R"("debugUser":true,"MuteSound":true,"MuteVibrate":true,"firstOpenTime":"2025-12-20 08:15:30",)"
    R"("FirstOpen":false,"rvBoostEndTime":1767229200,"vipCrystalLastGetTime":"2025-12-31 23:59:00"})";

// The idle time is not set here; it is stamped from the test clock when the record is constructed.
// The record must therefore be built before the clock is moved.
SaveState FullRecord() {
    SaveState s;
    s.level = 17;
    s.money = 123456789012;
    s.gem = 4321;
    s.buildingBlockCount = 37;
    s.workshopUnlockPopupShown = true;
    s.labUnlockPopupShown = true;
    s.upgrades.Set(UpgradeKind::UnitIncome, 4);
    s.upgrades.Set(UpgradeKind::WorkerTier, 40);
    s.upgrades.Set(UpgradeKind::TrainSelect, 1);
    s.inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 3);
    s.inGameUpgrades.Set(InGameUpgradeKind::WorkerSpeed, 1);
    s.inGameUpgrades.Set(InGameUpgradeKind::Package, 2);
    s.supportersCount.Set(SupporterKind::WorkerDog, 2);
    s.supportersCount.Set(SupporterKind::MedivacDrone, 1);
    s.supportersUpgrade.Set(SupporterKind::MegaphoneMan, 6);
    s.tutorials.Set(TutorialKind::Fix, true);
    s.tutorialLevel = 3;
    s.claimedLevel = 5;
    s.trainSelect = 1;
    s.debugUser = true;
    s.MuteSound = true;
    s.MuteVibrate = true;
    s.firstOpenTime = "2025-12-20 08:15:30";
    s.rvBoostEndTime = 1767229200;
    s.vipCrystalLastGetTime = "2025-12-31 23:59:00";
    return s;
}

class SaveStateTest : public EconomyTest {
protected:
    // Writes the preference only. A record that is already loaded does not notice it until it is
    // dropped with Transient(nullptr).
    void Store(const std::string& text) { prefs->SetString("Save", text); }
    std::string Stored() const { return prefs->GetString("Save", ""); }
    // Keys under which unreadable text was kept, oldest first, as the index lists them.
    std::vector<std::string> KeptKeys() const {
        std::vector<std::string> keys;
        // The index is itself stored as a JSON array of key names. If it cannot be parsed or is no
        // array, the list stays empty.
        const auto index = engine::ParseJson(prefs->GetString("Save.corrupt.kept", ""));
        if (index && index->is_array())
            for (const auto& k : *index) {
                EXPECT_TRUE(prefs->HasKey(k.get<std::string>())) << "the index lists only keys that exist";
                keys.push_back(k.get<std::string>());
            }
        return keys;
    }
};

TEST_F(SaveStateTest, NoStoredTextGivesANewRecord) {
    SaveState& s = SaveState::Instance();
    // Finding nothing stored counts as a successful load, as there was nothing to lose.
    EXPECT_TRUE(SaveState::SuccessLoad);
    EXPECT_EQ(s.money, 10);
    EXPECT_EQ(s.gem, 0);
    EXPECT_EQ(s.level, 0);
    EXPECT_FALSE(s.FirstOpen);
    EXPECT_EQ(s.firstOpenTime, "2026-01-01 00:00:00");
    EXPECT_TRUE(s.CanGetVipCrystal());
    EXPECT_EQ(s.idle.idleLastUpdated, kNewYear2026);
}

TEST_F(SaveStateTest, StoredTextOfAFreshRecord) {
    // Nothing is loaded yet, so saving first creates the new record and then writes it.
    SaveState::SaveInstance();
    EXPECT_EQ(Stored(), kFreshRecord);
}

TEST_F(SaveStateTest, StoredTextOfAFullRecordAndBack) {
    const SaveState full = FullRecord();
    EXPECT_EQ(full.ToStoredText(), kFullRecord);
    std::string problems;
    const SaveState back = SaveState::FromStoredText(kFullRecord, &problems);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(back, full);
}

TEST_F(SaveStateTest, WritingTheRecordTwiceDiffersOnlyInTheSaveStamp) {
    SaveState::SaveInstance();
    const std::string first = Stored();
    clock.AdvanceSeconds(42);
    SaveState::SaveInstance();
    std::string second = Stored();
    // The two stamps are 42 seconds apart. Once the later one is put back, the whole texts must
    // match, so no other member may depend on when it is saved.
    const std::string from = "1767225642", to = "1767225600";
    ASSERT_NE(second.find(from), std::string::npos);
    second.replace(second.find(from), from.size(), to);
    EXPECT_EQ(second, first);
}

TEST_F(SaveStateTest, SavedProgressLoadsBack) {
    Store(kFullRecord);
    const SaveState& s = SaveState::Instance();
    EXPECT_EQ(s.money, 123456789012);
    EXPECT_EQ(s.upgrades[UpgradeKind::UnitIncome], 4);
    // The small table has only three worker tier prices, yet 40 survives the load: this kind is
    // exempt from the cut that other upgrades get.
    EXPECT_EQ(s.upgrades[UpgradeKind::WorkerTier], 40);              // not clamped
    EXPECT_EQ(s.supportersUpgrade[SupporterKind::MegaphoneMan], 6);  // supporters are not clamped
    EXPECT_TRUE(s.tutorials[TutorialKind::Fix]);
    EXPECT_EQ(s.rvBoostEndTime, 1767229200);
}

// Key 7 is no known upgrade. One such key makes all progress start again, including the valid key
// 3 beside it, the level and both currencies.
TEST_F(SaveStateTest, AnUnknownKindResetsProgressButKeepsSettingsAndTrain) {
    Store(R"({"level":9,"money":5000,"gem":70,"upgrades":{"m_keys":[3,7],"m_values":[2,1]},)"
          R"("trainSelect":1,"MuteSound":true,"MuteVibrate":true,"firstOpenTime":"2025-12-01 10:00:00"})");
    const SaveState& s = SaveState::Instance();
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.money, 10);
    EXPECT_EQ(s.gem, 0);
    EXPECT_TRUE(s.upgrades.empty());
    EXPECT_EQ(s.trainSelect, 1);
    EXPECT_TRUE(s.MuteSound);
    EXPECT_TRUE(s.MuteVibrate);
    EXPECT_EQ(s.firstOpenTime, "2025-12-01 10:00:00");
}

TEST_F(SaveStateTest, OldKeysAreFoundInEveryDictionary) {
    const char* dicts[] = {"upgrades", "inGameUpgrades", "supportersCount", "supportersUpgrade", "tutorials"};
    for (const char* dict : dicts) {
        // Tutorials hold booleans. A number there would be rejected as a wrong type, and the old
        // key would never be looked at.
        const std::string value = std::string(dict) == "tutorials" ? "true" : "1";
        std::string text =
            std::string(R"({"level":3,")") + dict + R"(":{"m_keys":[-1],"m_values":[)" + value + "]}}";
        // Parsing alone keeps the old key, so that AnyDataOld can find it; the reset happens only
        // in migrate.
        SaveState s = SaveState::FromStoredText(text);
        EXPECT_TRUE(s.AnyDataOld()) << dict;
        s.migrate();
        EXPECT_EQ(s.level, 0) << dict;
    }
}

// The highest level is one less than the number of prices: five income prices cut 99 to 4, two
// train prices cut 3 to 1, and four worker prices cut 50 to 3. A negative level becomes 0.
TEST_F(SaveStateTest, LevelsBeyondTheTablesAreCutBack) {
    Store(R"({"upgrades":{"m_keys":[1,2,3,4],"m_values":[3,40,99,-4]},)"
          R"("inGameUpgrades":{"m_keys":[0,1],"m_values":[50,1]}})");
    const SaveState& s = SaveState::Instance();
    EXPECT_EQ(s.upgrades[UpgradeKind::TrainSelect], 1);
    EXPECT_EQ(s.upgrades[UpgradeKind::WorkerTier], 40);
    EXPECT_EQ(s.upgrades[UpgradeKind::UnitIncome], 4);
    EXPECT_EQ(s.upgrades[UpgradeKind::OfflineEarning], 0);
    EXPECT_EQ(s.inGameUpgrades[InGameUpgradeKind::WorkerCount], 3);
    EXPECT_EQ(s.inGameUpgrades[InGameUpgradeKind::WorkerSpeed], 1);
}

TEST_F(SaveStateTest, AbsentMembersKeepTheirResetValues) {
    Store(R"({"level":4,"money":77,"extra":[1,2,3]})");
    const SaveState& s = SaveState::Instance();
    EXPECT_EQ(s.level, 4);
    EXPECT_EQ(s.money, 77);
    EXPECT_EQ(s.rvBoostEndTime, 0);
    EXPECT_EQ(s.firstOpenTime, "2026-01-01 00:00:00");
    // The default gift time lies a day back, so a record without that member still offers the
    // gift.
    EXPECT_TRUE(s.CanGetVipCrystal());
    EXPECT_TRUE(KeptKeys().empty());  // an old record is not a damaged one
}

TEST_F(SaveStateTest, MismatchedKeyAndValueArraysLoadEmptyAndKeepTheText) {
    engine::log::Capture capture;
    // Upgrades have two keys but one value, and supportersCount has no values at all. Pairs cannot
    // be matched up reliably, so both load empty, while both faults together cause one error line
    // and one kept copy.
    const std::string text =
        R"({"level":2,"upgrades":{"m_keys":[3,4],"m_values":[2]},"supportersCount":{"m_keys":[1]}})";
    Store(text);
    const SaveState& s = SaveState::Instance();
    EXPECT_TRUE(s.upgrades.empty());
    EXPECT_TRUE(s.supportersCount.empty());
    EXPECT_EQ(s.level, 2);
    ASSERT_EQ(KeptKeys().size(), 1u);
    EXPECT_EQ(prefs->GetString(KeptKeys()[0], ""), text);
    EXPECT_EQ(capture.CountErrors(), 1u);
}

// Each row spoils one member and adds a good gem value, which must still load. The numbers stand
// just outside their types: 2147483648 is one above the 32-bit maximum, 9223372036854775808 one
// above the 64-bit one and -2147483649 one below the 32-bit minimum.
TEST_F(SaveStateTest, MembersOfTheWrongTypeOrRangeAreLeftOutAndTheRestLoads) {
    const struct {
        const char* text;
        const char* member;
    } cases[] = {
        {R"({"level":"3","gem":5})", "level"},
        {R"({"level":2147483648,"gem":5})", "level"},
        {R"({"level":1.5,"gem":5})", "level"},
        {R"({"money":9223372036854775808,"gem":5})", "money"},
        {R"({"MuteSound":1,"gem":5})", "MuteSound"},
        {R"({"idle":{"idleLastUpdated":-2147483649},"gem":5})", "idle.idleLastUpdated"},
        {R"({"tutorials":{"m_keys":[0],"m_values":[1]},"gem":5})", "tutorials"},
        {R"({"upgrades":{"m_keys":[3.5],"m_values":[1]},"gem":5})", "upgrades"},
        {R"({"firstOpenTime":"yesterday","gem":5})", "firstOpenTime"},
        {R"({"vipCrystalLastGetTime":42,"gem":5})", "vipCrystalLastGetTime"},
    };
    for (const auto& c : cases) {
        // Clearing the preferences removes the kept copies and their index from the previous row,
        // and dropping the record makes Instance read the new text.
        prefs->DeleteAll();
        SaveState::Transient(nullptr);
        engine::log::Capture capture;
        Store(c.text);
        const SaveState& s = SaveState::Instance();
        EXPECT_EQ(s.gem, 5) << c.text;
        ASSERT_EQ(KeptKeys().size(), 1u) << c.text;
        EXPECT_EQ(prefs->GetString(KeptKeys()[0], ""), c.text);
        ASSERT_EQ(capture.CountErrors(), 1u) << c.text;
        // The one error line has to name the member at fault.
        EXPECT_EQ(capture.Matching(c.member).size(), 1u) << c.text;
    }
}

TEST_F(SaveStateTest, TextThatIsNotARecordStartsANewOneAndIsKept) {
    // Three of these fail in different ways: broken JSON, and valid JSON that is an array or a
    // number instead of an object. Blank text counts as damaged too and is kept like the others.
    for (const char* text : {"{not json", "[1,2,3]", "42", "   "}) {
        prefs->DeleteAll();
        SaveState::Transient(nullptr);
        Store(text);
        const SaveState& s = SaveState::Instance();
        EXPECT_EQ(s.money, 10) << text;
        ASSERT_EQ(KeptKeys().size(), 1u) << text;
        EXPECT_EQ(prefs->GetString(KeptKeys()[0], ""), text);
    }
}

TEST_F(SaveStateTest, ATruncatedSaveNeverCrashesAndKeptCopiesAreBoundedNewestFirst) {
    const std::string full = kFullRecord;
    // This key names the very second at which the test clock stands, and it is not in the index.
    // The clock does not move during the loop either, so a key built from the time alone would
    // overwrite this copy and then each later one.
    prefs->SetString("Save.corrupt.20260101-000000", "the first damaged text");
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SaveState::Transient(nullptr);
        const std::string text = full.substr(0, cut);
        Store(text);
        // Counted before loading, because loading is what adds the copy. The count then grows by
        // one up to the limit, after which the oldest copy makes room.
        const size_t keptBefore = KeptKeys().size();
        const SaveState& s = SaveState::Instance();
        EXPECT_GE(s.money, 0);
        SaveState::SaveInstance();  // the next save point writes a readable record
        // Reading the stored text and writing it again must give the same text, which shows that
        // the damage did not get into the new record.
        EXPECT_EQ(SaveState::FromStoredText(Stored()).ToStoredText(), Stored());
        if (cut > 0) {
            ASSERT_EQ(KeptKeys().size(), std::min<size_t>(keptBefore + 1, SaveState::MaxCorruptCopies))
                << "cut at " << cut;
            EXPECT_EQ(prefs->GetString(KeptKeys().back(), ""), text) << "the newest is always kept";
        }
    }
    // A copy the game did not list itself (an older version's) is never touched.
    EXPECT_EQ(prefs->GetString("Save.corrupt.20260101-000000", ""), "the first damaged text");
    EXPECT_EQ(KeptKeys().size(), SaveState::MaxCorruptCopies);
}

// Setting the instance keeps the caller's object itself, so the stamp of 5 is seen to change
// through `record`, and the saved text equals it afterwards.
TEST_F(SaveStateTest, WritingInstanceStampsAndSaves) {
    auto record = std::make_shared<SaveState>(FullRecord());
    record->idle.idleLastUpdated = 5;
    clock.AdvanceSeconds(100);
    SaveState::SetInstance(record);
    EXPECT_EQ(&SaveState::Instance(), record.get());
    EXPECT_EQ(record->idle.idleLastUpdated, kNewYear2026 + 100);
    EXPECT_EQ(SaveState::FromStoredText(Stored()), *record);
}

TEST_F(SaveStateTest, TransientRecordsAreNotSavedAndNoneReloads) {
    auto record = std::make_shared<SaveState>();
    record->money = 999;
    SaveState::Transient(record);
    EXPECT_EQ(SaveState::Instance().money, 999);
    EXPECT_FALSE(prefs->HasKey("Save"));
    Store(R"({"money":31})");
    SaveState::Transient(nullptr);
    // Latest shows the held record without loading one. It is asked before Instance, which would
    // load the stored text and end the empty state.
    EXPECT_EQ(SaveState::Latest(), nullptr);
    EXPECT_EQ(SaveState::Instance().money, 31);
}

// Progress, currencies, the boost end and the debug flag go back to their starting values. The
// gift time goes back to yesterday, so the gift can be taken again after a reset.
TEST_F(SaveStateTest, ResetKeepsSettingsTrainAndFirstOpen) {
    SaveState s = FullRecord();
    s.Reset();
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.money, 10);
    EXPECT_TRUE(s.upgrades.empty());
    EXPECT_EQ(s.tutorialLevel, 0);
    EXPECT_EQ(s.rvBoostEndTime, 0);
    EXPECT_FALSE(s.debugUser);
    EXPECT_EQ(s.trainSelect, 1);
    EXPECT_TRUE(s.MuteSound);
    EXPECT_TRUE(s.MuteVibrate);
    EXPECT_EQ(s.firstOpenTime, "2025-12-20 08:15:30");
    EXPECT_EQ(s.vipCrystalLastGetTime, "2025-12-31 00:00:00");
}

// What counts is the calendar date, not 24 hours: a gift taken at 23:59 is back one minute later,
// while one taken at 00:01 takes almost a whole day. A current date before the stored one gives
// nothing.
TEST_F(SaveStateTest, VipGiftComesBackAtTheNextLocalMidnight) {
    // 90 minutes east of UTC, so local dates and UTC dates differ.
    const struct {
        const char* taken;
        const char* now;
        bool available;
    } cases[] = {
        {"2026-03-10 23:59:00", "2026-03-10 23:59:59", false},
        {"2026-03-10 23:59:00", "2026-03-11 00:00:00", true},
        {"2026-03-10 00:01:00", "2026-03-10 23:59:59", false},
        {"2026-03-10 00:01:00", "2026-03-11 00:00:00", true},
        {"2026-02-28 12:00:00", "2026-03-01 00:00:00", true},
        {"2026-03-10 12:00:00", "2026-03-09 12:00:00", false},  // clock set back
    };
    for (const auto& c : cases) {
        engine::LocalDateTime now;
        ASSERT_TRUE(engine::LocalDateTime::FromText(c.now, now));
        // The same 90 minutes are used to turn local time into UTC and by the clock to turn it
        // back, so the record sees exactly the time in the row.
        engine::ManualWallClock local(engine::UnixSecondsFromCivil(now, 90) * 1000, 90);
        // The clock is passed by address and lives for one row only, so it is replaced in the next
        // row, and the fixture's clock is put back after the loop.
        SaveState::SetClock(&local);
        SaveState s;
        s.vipCrystalLastGetTime = c.taken;
        EXPECT_EQ(s.CanGetVipCrystal(), c.available) << "taken " << c.taken << ", now " << c.now;
    }
    SaveState::SetClock(&clock);
}

TEST_F(SaveStateTest, TakingTheGiftStampsNow) {
    SaveState s;
    EXPECT_TRUE(s.CanGetVipCrystal());
    clock.AdvanceSeconds(15 * 3600);
    s.UpdateVipCrystalLastGetTime();
    EXPECT_EQ(s.vipCrystalLastGetTime, "2026-01-01 15:00:00");
    EXPECT_FALSE(s.CanGetVipCrystal());
    // 15:00 plus nine hours is midnight, so the gift returns long before a full day has passed.
    clock.AdvanceSeconds(9 * 3600);
    EXPECT_TRUE(s.CanGetVipCrystal());
}

TEST_F(SaveStateTest, FirstOpenTimeIsSetOnceAndParsed) {
    SaveState s = SaveState::NewFirstOpen();
    EXPECT_EQ(s.firstOpenTime, "2026-01-01 00:00:00");
    // Time moves on before the reset, so a first opening stamped anew would show 4 January.
    clock.AdvanceSeconds(3 * 86400 + 5);
    s.Reset();
    EXPECT_EQ(s.firstOpenTime, "2026-01-01 00:00:00");
    const engine::LocalDateTime first = s.GetFirstOpenTime();
    EXPECT_EQ(first.day, 1);
    EXPECT_EQ(first.hour, 0);
}

// Each row sets one of two member pointers, for a 64-bit or a 32-bit member, and leaves the other
// null. Tutorial levels are held between 0 and 3 and the train choice between 0 and 1.
TEST_F(SaveStateTest, ValuesOutsideTheirDomainAreClampedWithOneLineNamingTheMember) {
    const struct {
        const char* text;
        const char* member;
        int64_t SaveState::*wide;
        int32_t SaveState::*narrow;
        int64_t expected;
    } cases[] = {
        {R"({"money":-5})", "money", &SaveState::money, nullptr, 0},
        {R"({"gem":-9223372036854775808})", "gem", &SaveState::gem, nullptr, 0},
        {R"({"level":-1})", "level", nullptr, &SaveState::level, 0},
        {R"({"buildingBlockCount":-40})", "buildingBlockCount", nullptr, &SaveState::buildingBlockCount, 0},
        {R"({"tutorialLevel":-2})", "tutorialLevel", nullptr, &SaveState::tutorialLevel, 0},
        {R"({"tutorialLevel":9})", "tutorialLevel", nullptr, &SaveState::tutorialLevel, 3},
        {R"({"trainSelect":7})", "trainSelect", nullptr, &SaveState::trainSelect, 1},
        {R"({"trainSelect":-7})", "trainSelect", nullptr, &SaveState::trainSelect, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        prefs->DeleteAll();
        SaveState::Transient(nullptr);
        engine::log::Capture capture;
        Store(c.text);
        SaveState& s = SaveState::Instance();
        EXPECT_EQ(c.wide ? s.*c.wide : s.*c.narrow, c.expected);
        // The space after the name makes the match end at the whole member name.
        const auto lines = capture.Matching(std::string("the saved game's ") + c.member + " ");
        EXPECT_EQ(lines.size(), 1u);
        // A clamped value costs one log line and no kept copy, unlike a member of the wrong type,
        // because the text itself could be read.
        EXPECT_EQ(capture.lines().size(), 1u) << "one line and nothing else";
        EXPECT_TRUE(KeptKeys().empty()) << "a readable record is not kept aside";
    }
}

TEST_F(SaveStateTest, AnUnknownKindKeepsTheOldTextBeforeProgressStartsAgain) {
    const std::string text = R"({"level":9,"money":5000,"upgrades":{"m_keys":[3,7],"m_values":[2,1]}})";
    engine::log::Capture capture;
    Store(text);
    EXPECT_EQ(SaveState::Instance().level, 0);
    // The reset throws progress away, so the old text is set aside although it is valid JSON with
    // readable members.
    ASSERT_EQ(KeptKeys().size(), 1u);
    EXPECT_EQ(prefs->GetString(KeptKeys()[0], ""), text);
    EXPECT_EQ(capture.Matching("progress starts again and its text is kept under").size(), 1u);
}

TEST_F(SaveStateTest, TheSameUnreadableTextIsKeptOnce) {
    // The clock moves a minute per run, so it must be the text, not the time, that decides whether
    // a copy is new. Otherwise a player who restarts often would push older copies out of the
    // limited list.
    for (int run = 0; run < 4; ++run) {
        SaveState::Transient(nullptr);
        Store("{not json");
        SaveState::Instance();
        clock.AdvanceSeconds(60);
    }
    ASSERT_EQ(KeptKeys().size(), 1u);
    EXPECT_EQ(prefs->GetString(KeptKeys()[0], ""), "{not json");
}

}  // namespace
}  // namespace Tollerby
