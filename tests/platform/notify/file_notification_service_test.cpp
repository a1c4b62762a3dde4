/*
 * Runs the file-backed notification service against a real temporary folder and reads its JSON
 * back from disk. One test follows a schedule from channel registration through sending to
 * cancelling, while the other gives the service a path whose folder does not exist. Both capture
 * the log, because how often the service speaks up is part of what they check.
 */
#include "platform/notify/file_notification_service.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/content/json.hpp"
#include "platform/core/log.hpp"

namespace engine::notify {
namespace {

class FileNotificationServiceTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("ramblewick-notify-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(FileNotificationServiceTest, KeepsTheScheduleInTheDataFolder) {
    log::Capture capture;
    const std::string path = (dir / FileNotificationService::FileName).string();
    FileNotificationService service(path);
    service.RegisterChannel({"Tollerby_Daily", "Tollerby_Daily", Importance::High, "Generic notifications"});
    EXPECT_TRUE(
        service.Send({"Tollerby_Daily", "Hey", "Time to build! \xF0\x9F\x94\xA5", {2026, 1, 7, 12, 0, 0}}));
    EXPECT_TRUE(service.Send({"Tollerby_Daily", "Again", "x", {2026, 1, 8, 12, 0, 0}}));
    // This channel was never registered, so the send is refused, and the count of two below shows
    // that it left no entry.
    EXPECT_FALSE(service.Send({"unknown", "No", "x", {2026, 1, 8, 12, 0, 0}}));

    std::string error;
    auto json = ReadJsonFile(path, &error);
    ASSERT_TRUE(json) << error;
    ASSERT_EQ((*json)["scheduled"].size(), 2u);
    EXPECT_EQ((*json)["scheduled"][0]["text"], "Time to build! \xF0\x9F\x94\xA5");
    EXPECT_EQ((*json)["scheduled"][1]["fireTime"], "2026-01-08 12:00:00");
    EXPECT_EQ((*json)["channels"][0]["importance"], "high");
    EXPECT_EQ(capture.Matching(path).size(), 1u);  // says once where the reminders are
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // Cancelling rewrites the file with an empty schedule but keeps the registered channel.
    service.CancelAll();
    json = ReadJsonFile(path, &error);
    ASSERT_TRUE(json) << error;
    EXPECT_TRUE((*json)["scheduled"].empty());
    EXPECT_EQ((*json)["channels"].size(), 1u);
}

TEST_F(FileNotificationServiceTest, AnUnwritableFolderIsReportedOnceAndTheScheduleStaysInMemory) {
    log::Capture capture;
    // Nothing creates "missing", so writing there fails; Send still returns true because the
    // reminder is held in memory.
    FileNotificationService service((dir / "missing" / "reminders.json").string());
    service.RegisterChannel({"c", "c", Importance::High, "d"});
    EXPECT_TRUE(service.Send({"c", "t", "x", {2026, 1, 7, 12, 0, 0}}));
    EXPECT_TRUE(service.Send({"c", "t", "x", {2026, 1, 8, 12, 0, 0}}));
    EXPECT_EQ(service.scheduled().size(), 2u);
    EXPECT_EQ(capture.CountErrors(), 1u);
}

}  // namespace
}  // namespace engine::notify
