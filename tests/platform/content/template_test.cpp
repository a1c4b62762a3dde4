/*
 * Tests what Instantiate builds from template files: fields, nested templates and references that
 * stay inside their own instance, and what is logged when the content is bad. The fixture's Make
 * loads through the world's resources, whose cache hands the same template to repeated calls, so
 * later instances can use the tree kept from earlier ones. Several tests therefore build the same
 * template three or four times and expect equal results. The last test writes its own folder of
 * templates to reach the limit on objects.
 */
#include "platform/content/template.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace {

// Has both kinds of reference: other points at a component of this type and stays empty if the
// object named lacks one, while buddy points at the object itself.
struct TestLink : engine::Component {
    float speed = 0.0f;
    std::string label;
    std::vector<std::string> tags;
    engine::Ref<TestLink> other;
    engine::Ref<engine::SceneObject> buddy;
};

// Filled once, on the first call. A field a template sets but that is not listed here is reported
// as an error, so a new member used by a fixture file must be added.
engine::ComponentRegistry& Registry() {
    static engine::ComponentRegistry r;
    static bool done = false;
    if (!done) {
        r.Register<TestLink>("TestLink")
            .Field("speed", &TestLink::speed)
            .Field("label", &TestLink::label)
            .Field("tags", &TestLink::tags)
            .Field("other", &TestLink::other)
            .Field("buddy", &TestLink::buddy);
        done = true;
    }
    return r;
}

struct TemplateFixture : ::testing::Test {
    engine::World world{engine::World::Options{1, std::string(RAMBLEWICK_TEST_FIXTURES_DIR) + "/content"}};
    // Returns null if the template cannot be loaded at all. Otherwise it returns what could be
    // made, even if errors were logged, and the instance stays in the fixture's world.
    engine::SceneObject* Make(const std::string& path) {
        const engine::Template* t = world.resources().LoadTemplate(path);
        if (!t) return nullptr;
        engine::InstantiateOptions opt;
        opt.registry = &Registry();
        return engine::Instantiate(world, *t, opt);
    }
    void SetUp() override { engine::log::SetConsoleOutput(false); }
    void TearDown() override { engine::log::SetConsoleOutput(true); }
};

}  // namespace

TEST_F(TemplateFixture, NestedChildrenAndCrossReferencesResolvePerInstance) {
    // The first instance is read from the file, the second works the tree out for keeps and the
    // third is built from what was kept: all three come out the same.
    engine::SceneObject* first = Make("Prefab/Crane");
    engine::SceneObject* second = Make("Prefab/Crane");
    engine::SceneObject* third = Make("Prefab/Crane");
    ASSERT_TRUE(first && second && third);
    for (engine::SceneObject* crane : {first, second, third}) {
        auto* link = crane->GetComponent<TestLink>();
        ASSERT_NE(link, nullptr);
        EXPECT_FLOAT_EQ(link->speed, 2.5f);
        EXPECT_EQ(link->tags, (std::vector<std::string>{"a", "b"}));
        engine::SceneObject* hook = crane->Find("Arm/Hook");
        ASSERT_NE(hook, nullptr);
        // Find reaches the hook although it is inactive.
        EXPECT_FALSE(hook->activeSelf());
        // References point inside their own instance, never into the other one.
        EXPECT_EQ(link->other.get(), hook->GetComponent<TestLink>());
        EXPECT_EQ(link->buddy.get(), crane->Find("Arm"));
        // A reference can also point upwards: the arm's link leads back to the one on the root of
        // the same instance.
        EXPECT_EQ(crane->Find("Arm")->GetComponent<TestLink>()->other.get(), link);
        // A nested template keeps its own reference root and takes the outer overrides.
        engine::SceneObject* wheel = crane->Find("FrontWheel");
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->GetComponent<TestLink>()->other.get(), nullptr)
            << "Hub has no TestLink, so the typed reference stays empty";
        // The position comes from the outer template, which places the wheel.
        EXPECT_FLOAT_EQ(wheel->transform().localPosition().z, 1.0f);
    }
    EXPECT_NE(first->GetComponent<TestLink>()->other.get(), second->GetComponent<TestLink>()->other.get());
    EXPECT_NE(second->GetComponent<TestLink>()->other.get(), third->GetComponent<TestLink>()->other.get());
    // One instance read from the file and one built from the kept tree must agree on these values
    // too.
    for (engine::SceneObject* crane : {first, third}) {
        EXPECT_FLOAT_EQ(crane->transform().position().y, 2.0f);
        // The angle goes through a quaternion and back, so it is compared with a small tolerance.
        EXPECT_NEAR(crane->Find("Arm")->transform().localEulerAngles().y, 90.0f, 1e-3);
        EXPECT_EQ(crane->Find("Arm")->GetComponent<TestLink>()->label, "arm");
        EXPECT_EQ(crane->Find("Arm/Hook")->GetComponent<TestLink>()->label, "hook");
    }
}

// Four rounds cover the first reading, the round that works the tree out and two that build from
// what was kept. Problems found while working it out must be reported again each time, not only
// once.
TEST_F(TemplateFixture, EveryInstanceOfABadTemplateReportsItsProblemsAgainInTheSameOrder) {
    for (const char* path : {"Prefab/Broken", "Prefab/WrongTypes", "Prefab/DeepChildren"}) {
        SCOPED_TRACE(path);
        std::vector<std::string> firstLines;
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            engine::log::Capture capture;
            ASSERT_NE(Make(path), nullptr);
            std::vector<std::string> lines;
            for (const auto& line : capture.lines()) lines.push_back(line.text);
            // Round 0 sets the standard for the others, so four silent rounds would agree with
            // each other and pass.
            ASSERT_FALSE(lines.empty());
            if (round == 0)
                firstLines = lines;
            else
                EXPECT_EQ(lines, firstLines);
        }
    }
}

TEST(TemplateRegistry, AnInstanceMadeAfterARegistrationChangeUsesTheNewRegistration) {
    struct Late : engine::Component {
        int level = 0;
    };
    engine::log::SetConsoleOutput(false);
    engine::World world;
    engine::ComponentRegistry registry;
    registry.Register<TestLink>("TestLink").Field("speed", &TestLink::speed);
    // Built from JSON in memory, so the same Template object, with whatever it keeps, serves both
    // registrations.
    const engine::Template tmpl("Prefab/Late", engine::Json::parse(R"({"name": "Late", "components": [
        {"type": "TestLink", "speed": 3, "label": "late"}, {"type": "Late", "level": 4}]})"));
    engine::InstantiateOptions options;
    options.registry = &registry;
    for (int round = 0; round < 3; ++round) {  // long enough for the tree to be kept
        engine::log::Capture capture;
        engine::SceneObject* o = engine::Instantiate(world, tmpl, options);
        ASSERT_NE(o, nullptr);
        EXPECT_FLOAT_EQ(o->GetComponent<TestLink>()->speed, 3.0f);
        EXPECT_EQ(capture.lines().size(), 2u) << "no field 'label', no type 'Late'";
    }
    // The registry is the same object at the same address as before, so its address alone cannot
    // show that the kept tree is out of date. TestLink gains the label field and Late becomes
    // known.
    registry.Register<TestLink>("TestLink").Field("speed", &TestLink::speed).Field("label", &TestLink::label);
    registry.Register<Late>("Late").Field("level", &Late::level);
    engine::log::Capture capture;
    engine::SceneObject* o = engine::Instantiate(world, tmpl, options);
    ASSERT_NE(o, nullptr);
    // Both earlier complaints must be gone, which shows that the messages kept with the old tree
    // are not repeated.
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(o->GetComponent<TestLink>()->label, "late");
    ASSERT_NE(o->GetComponent<Late>(), nullptr);
    EXPECT_EQ(o->GetComponent<Late>()->level, 4);
    engine::log::SetConsoleOutput(true);
}

TEST_F(TemplateFixture, BadContentGivesOneLineNamingFilePlaceAndProblemAndIsSkipped) {
    // The fragments are matched by position, so they must stand in the order in which the errors
    // are logged.
    struct Case {
        std::string path;
        std::vector<std::string> expected;  // fragments, one error line each
    };
    const std::vector<Case> cases = {
        {"Prefab/DoesNotExist", {"Prefab/DoesNotExist.json: file not found"}},
        {"Prefab/Malformed", {"Prefab/Malformed.json: line 1, column"}},
        {"Prefab/Broken",
         {"Broken.json: /components/0: unknown component type 'NoSuchType'",
          "Broken.json: /components/1/speed: expected a number",
          "Broken.json: /components/1/nosuchfield: 'TestLink' has no field 'nosuchfield'",
          "Broken.json: /components/1/other: no object at 'Missing/Child'"}},
        {"../outside", {"not a relative path inside the content folder"}},
        {"Prefab/WrongTypes",
         {"WrongTypes.json: /name: expected a string",
          "WrongTypes.json: /position: expected an array of 3 numbers",
          "WrongTypes.json: /scale: expected an array of 3 numbers",
          "WrongTypes.json: /active: expected true or false",
          "WrongTypes.json: /components/0/speed: expected a number",
          "WrongTypes.json: /components/0/label: expected a string",
          "WrongTypes.json: /components/0/tags: item 0: expected a string"}},
        // A template that includes itself stops with one line, directly or through another with fan-out.
        {"Prefab/SelfLoop", {"templates nested more than 16 deep (does a template include itself?)"}},
        {"Prefab/FanOutA", {"templates nested more than 16 deep"}},
        {"Prefab/DeepChildren", {"objects nested deeper than 64 levels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::log::Capture capture;
        engine::SceneObject* o = Make(c.path);
        const auto lines = capture.lines();
        // Stops this test on a different count, which also keeps the index into the expected
        // fragments in range below.
        ASSERT_EQ(lines.size(), c.expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].level, engine::log::Level::Error);
            EXPECT_NE(lines[i].text.find(c.expected[i]), std::string::npos) << lines[i].text;
        }
        if (c.path == "Prefab/DeepChildren") {
            // Repeats the step into the first child 64 times, which gives a place 704 characters
            // long; finding it in the line proves that it is not shortened.
            std::string place;
            for (int i = 0; i < 64; ++i) place += "/children/0";
            EXPECT_NE(lines[0].text.find("DeepChildren.json: " + place + ": objects nested"),
                      std::string::npos)
                << "the line names the whole way down: " << lines[0].text;
            ASSERT_NE(o, nullptr) << "the shallow part is still made";
            EXPECT_NE(o->Find("Level/Level/Level"), nullptr);
        }
        if (c.path == "Prefab/Broken") {
            ASSERT_NE(o, nullptr) << "the object itself is still made";
            EXPECT_EQ(o->GetComponent<TestLink>()->label, "ok") << "good fields of a bad component are kept";
        }
    }
}

TEST(TemplateBudget, FanOutWithinTheNestingLimitStopsAtTheObjectBudgetWithOneLine) {
    // Ten templates, each holding four of the next: about a million objects if nothing stopped it.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("template_budget_test_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Prefab");
    // Fan0 to Fan8 each name the next template four times and Fan9 has no children. That is ten
    // templates deep, inside the limit of 16, but the last level alone would hold 4^9 = 262144
    // objects, well over the budget of 100000. The stream closes at the end of each pass, so the
    // files are complete before the first load.
    for (int i = 0; i < 10; ++i) {
        std::ofstream out(dir / "Prefab" / ("Fan" + std::to_string(i) + ".json"));
        out << R"({"name": "Fan", "children": [)";
        for (int c = 0; i < 9 && c < 4; ++c)
            out << (c ? ", " : "") << R"({"template": "Prefab/Fan)" << i + 1 << R"("})";
        out << "]}";
    }
    engine::log::SetConsoleOutput(false);
    {
        // The inner block ends the world and the capture before the folder they were reading from
        // is removed.
        engine::World world{engine::World::Options{1, dir.string()}};
        engine::log::Capture capture;
        const engine::Template* t = world.resources().LoadTemplate("Prefab/Fan0");
        ASSERT_NE(t, nullptr);
        engine::SceneObject* root = engine::Instantiate(world, *t);
        // Running out of the budget still returns the part already made.
        ASSERT_NE(root, nullptr);
        // Many branches are left unbuilt when the budget runs out, yet they share a single line.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].text.find("more than 100000 objects in one instance"), std::string::npos)
            << capture.lines()[0].text;
    }
    engine::log::SetConsoleOutput(true);
    std::filesystem::remove_all(dir);
}
