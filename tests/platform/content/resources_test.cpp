/*
 * Tests how templates are loaded, cached, released and read ahead, using a content folder made for
 * each test. The tests rewrite Prefab/Thing.json with a new name between calls, so the name that
 * comes back tells which reading of the file was served. Requests complete only as the world runs
 * frames, which Await does for them. One log capture spans the whole test, so the message counts
 * cover everything since it began.
 */
#include "platform/content/resources.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    // World takes its folder from root, so root is declared before it and MakeRoot has already
    // created the folder when the world is built.
    ResourcesTest() : root(MakeRoot()), world(Options(root)) { engine::log::SetConsoleOutput(false); }
    ~ResourcesTest() override {
        engine::log::SetConsoleOutput(true);
        std::error_code ec;
        // The overload with an error code does not throw on a failed removal, which would end the
        // program from inside a destructor.
        fs::remove_all(root, ec);
    }

    // The process id keeps test programs running side by side apart, and the counter does so for
    // tests within one process: process 4242 gets names ending in 4242-0, then 4242-1.
    static fs::path MakeRoot() {
        static int counter = 0;
        fs::path r = fs::temp_directory_path() /
                     ("ramblewick-resources-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(r / "Prefab");
        return r;
    }
    static engine::World::Options Options(const fs::path& r) {
        engine::World::Options o;
        o.contentDir = r.string();
        return o;
    }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is on disk before the next call. The name goes in unescaped and must not hold
    // quotes or backslashes.
    void WriteNamed(const std::string& name) const {
        std::ofstream(root / "Prefab/Thing.json") << R"({"name": ")" + name + R"("})";
    }
    // Gives "(none)" for a null template and an empty string for one without a name, so a failed
    // comparison shows which of the two happened.
    static std::string NameOf(const engine::Template* t) {
        return t ? t->json().value("name", std::string()) : std::string("(none)");
    }
    // Runs at most ten frames, and none if the request is already done. Null means either that it
    // did not finish in that time or that it finished without a template.
    const engine::Template* Await(const std::shared_ptr<engine::ResourceRequest>& request) {
        for (int i = 0; i < 10 && !request->isDone(); ++i) world.Frame(1.0 / 60);
        return request->isDone() ? request->asset() : nullptr;
    }

    fs::path root;
    engine::World world;
    engine::log::Capture capture;
};

TEST_F(ResourcesTest, ATemplateStaysCachedUntilReleasedAndIsReadAgainAfter) {
    WriteNamed("First");
    engine::Resources& resources = world.resources();
    const engine::Template* first = resources.LoadTemplate("Prefab/Thing");
    EXPECT_EQ(NameOf(first), "First");
    WriteNamed("Second");
    // Comparing the pointer shows that the same cached object is handed out; the file already says
    // Second by now.
    EXPECT_EQ(resources.LoadTemplate("Prefab/Thing"), first) << "cached: the file is not read again";
    EXPECT_EQ(NameOf(Await(resources.LoadTemplateAsync("Prefab/Thing"))), "First");

    resources.ReleaseTemplate("Prefab/Thing");
    EXPECT_EQ(NameOf(resources.LoadTemplate("Prefab/Thing")), "Second");
    resources.ReleaseTemplate("Prefab/Missing");  // nothing cached by that path: nothing happens
    EXPECT_TRUE(capture.lines().empty());
}

// The order is the point: the request is made while the template is cached, and the release comes
// before any frame has run, so the request cannot count on the cached copy.
TEST_F(ResourcesTest, ARequestMadeWhileCachedStillLoadsWhenTheTemplateIsReleasedBeforeItCompletes) {
    WriteNamed("First");
    engine::Resources& resources = world.resources();
    ASSERT_NE(resources.LoadTemplate("Prefab/Thing"), nullptr);
    auto request = resources.LoadTemplateAsync("Prefab/Thing");
    WriteNamed("Second");
    resources.ReleaseTemplate("Prefab/Thing");
    EXPECT_EQ(NameOf(Await(request)), "Second")
        << "the request reads the file again rather than finding nothing";

    // The same order again, but now the file is gone as well when the request comes to read it.
    auto missing = resources.LoadTemplateAsync("Prefab/Thing");
    resources.ReleaseTemplate("Prefab/Thing");
    fs::remove(root / "Prefab/Thing.json");
    EXPECT_EQ(Await(missing), nullptr);
    ASSERT_EQ(capture.lines().size(), 1u) << "a file gone meanwhile is named once";
    EXPECT_NE(capture.lines()[0].text.find("Thing.json"), std::string::npos) << capture.lines()[0].text;
}

TEST_F(ResourcesTest, APrefetchIsTakenOverByTheNextLoadWhichFinishesOnItsUsualFrame) {
    WriteNamed("Ahead");
    engine::Resources& resources = world.resources();
    resources.Prefetch("Prefab/Thing");
    EXPECT_TRUE(resources.IsPrefetching("Prefab/Thing"));
    resources.Prefetch("Prefab/Thing");  // already on its way: nothing more starts

    // Taken before the request so the difference below counts the frames it needed. Reading ahead
    // saves the wait for the disk but must not make the load finish earlier than minFrames, or
    // timing would depend on whether somebody prefetched.
    const int64_t asked = world.time().frameCount;
    auto request = resources.LoadTemplateAsync("Prefab/Thing");
    EXPECT_FALSE(resources.IsPrefetching("Prefab/Thing")) << "the request took the read over";
    EXPECT_EQ(NameOf(Await(request)), "Ahead");
    EXPECT_EQ(world.time().frameCount - asked, resources.minFrames) << "done on the frame it is always done";

    resources.Prefetch("Prefab/Thing");
    EXPECT_FALSE(resources.IsPrefetching("Prefab/Thing")) << "cached: nothing to read ahead";
    // Releasing empties the cache again, so the next Prefetch has something to read and the
    // immediate load can take it over.
    resources.ReleaseTemplate("Prefab/Thing");
    resources.Prefetch("Prefab/Thing");
    EXPECT_EQ(NameOf(resources.LoadTemplate("Prefab/Thing")), "Ahead") << "a load at once takes it over too";
    EXPECT_FALSE(resources.IsPrefetching("Prefab/Thing"));
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(ResourcesTest, APrefetchReleasedIsDroppedAndAPrefetchOfAMissingFileIsReportedWhenLoaded) {
    engine::Resources& resources = world.resources();
    WriteNamed("Guess");
    resources.Prefetch("Prefab/Thing");
    resources.ReleaseTemplate("Prefab/Thing");
    EXPECT_FALSE(resources.IsPrefetching("Prefab/Thing")) << "a guess not taken is let go";
    // The file changes after the release, so getting Guess here would mean the dropped reading was
    // still used.
    WriteNamed("Later");
    EXPECT_EQ(NameOf(resources.LoadTemplate("Prefab/Thing")), "Later") << "read afresh";

    resources.Prefetch("Prefab/Missing");
    // A path that leaves the content folder does not start a read and, like the missing file, logs
    // nothing at this stage.
    resources.Prefetch("../outside");
    EXPECT_FALSE(resources.IsPrefetching("../outside"));
    EXPECT_TRUE(capture.lines().empty()) << "nothing is said until somebody loads it";
    EXPECT_EQ(resources.LoadTemplate("Prefab/Missing"), nullptr);
    // One line for the load of Missing; the outside path was not loaded, so it adds none.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].text.find("Missing.json: file not found"), std::string::npos)
        << capture.lines()[0].text;
}

// What a template or a scene names as a template, a nested object or a template field, is read
// ahead as soon as the naming content is at hand; the loads that come take the reads over.
TEST_F(ResourcesTest, WhatContentNamesAsATemplateIsReadAheadAndTakenByItsLoad) {
    engine::Resources& resources = world.resources();
    WriteNamed("Named");
    std::ofstream(root / "Prefab/Other.json") << R"({"name": "Other"})";
    // The label has "template" as its value, not as a key, so it names nothing to read.
    std::ofstream(root / "Prefab/Holder.json") << R"({"name": "Holder",
        "components": [{"type": "Spawner", "prefab": {"template": "Prefab/Thing"}, "label": "template"}],
        "children": [{"template": "Prefab/Other", "name": "Nested"}, {"template": "../outside"}]})";
    ASSERT_NE(resources.LoadTemplate("Prefab/Holder"), nullptr);
    EXPECT_TRUE(resources.IsPrefetching("Prefab/Thing")) << "a template field";
    EXPECT_TRUE(resources.IsPrefetching("Prefab/Other")) << "a nested template";
    EXPECT_FALSE(resources.IsPrefetching("../outside"));
    EXPECT_EQ(NameOf(resources.LoadTemplate("Prefab/Thing")), "Named");
    EXPECT_FALSE(resources.IsPrefetching("Prefab/Thing"));

    // A scene's objects, as the scene loader hands them over once the file is read; what is
    // cached already is not read again.
    resources.ReleaseTemplate("Prefab/Other");
    resources.PrefetchNamedIn(engine::Json::parse(R"({"name": "S", "objects": [
        {"template": "Prefab/Other"},
        {"name": "Spawner", "components": [{"type": "Spawner", "prefabs": [{"template": "Prefab/Thing"}]}]}]})"));
    EXPECT_TRUE(resources.IsPrefetching("Prefab/Other"));
    EXPECT_FALSE(resources.IsPrefetching("Prefab/Thing")) << "cached";
    EXPECT_EQ(NameOf(resources.LoadTemplate("Prefab/Other")), "Other");
    EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
