/*
 * Holds the compact reader, PreparedTemplate, to what the general JSON parser does with the same
 * text. One parameterised suite builds instances through both and compares them as printed text
 * plus logged messages, a second compares the messages for malformed input, and a third compares
 * single components value by value. The plain tests after them check the byte order mark, the
 * sharing of equal components and the game's own station files. The instance tests go through
 * Make, which captures the log, instantiates with the local registry, prints the tree and then
 * destroys it.
 */
#include "platform/content/prepared_template.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace {

// Has a number, a text, a list and an object reference, so a case can give each of these field
// kinds a good or a bad value.
struct Probe : engine::Component {
    float speed = 0.0f;
    std::string label;
    std::vector<std::string> tags;
    engine::Ref<engine::SceneObject> buddy;
};

struct Other : engine::Component {
    int count = 0;
};

// The types are registered on the first call and the done flag skips it afterwards, so the
// instances compared with each other are made against one unchanged registration.
engine::ComponentRegistry& Registry() {
    static engine::ComponentRegistry r;
    static bool done = false;
    if (!done) {
        r.Register<Probe>("Probe")
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("tags", &Probe::tags)
            .Field("buddy", &Probe::buddy);
        r.Register<Other>("Other").Field("count", &Other::count);
        done = true;
    }
    return r;
}

// Everything an instance is made of, as text: names, transforms to the bit, flags, components and
// their fields, references by path.
void Describe(const engine::SceneObject& o, const std::string& indent, std::string& out) {
    const engine::Transform& t = o.transform();
    const glm::vec3 p = t.localPosition(), s = t.localScale();
    const glm::quat q = t.localRotation();
    // fmt prints a float in the shortest form that reads back to the same value, so two different
    // floats give different text, and -0 stays apart from 0.
    out += fmt::format("{}{} active={} p=({},{},{}) q=({},{},{},{}) s=({},{},{})\n", indent, o.name(),
                       o.activeSelf(), p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z);
    for (const auto& c : o.components()) {
        out += indent + "  [" + c->typeName() + (c->enabled() ? "" : " disabled") + "]";
        // An empty reference prints as "-", so a reference that failed to resolve shows up in the
        // comparison instead of looking like a missing field.
        if (const auto* probe = dynamic_cast<const Probe*>(c.get()))
            out += fmt::format(" speed={} label='{}' tags={} buddy={}", probe->speed, probe->label,
                               fmt::join(probe->tags, "|"), probe->buddy ? probe->buddy->path() : "-");
        if (const auto* other = dynamic_cast<const Other*>(c.get()))
            out += fmt::format(" count={}", other->count);
        out += "\n";
    }
    // The deeper indent puts the nesting into the text: the same names under another parent
    // compare as different.
    for (size_t i = 0; i < o.childCount(); ++i) Describe(*o.child(i), indent + "  ", out);
}

struct Made {
    std::string tree;
    std::vector<std::string> errors;
};

// Each test gets a fresh world over the fixture content folder, which is where a case naming
// Prefab/Plain finds it. Console output is off during a test because many cases log errors on
// purpose; Capture still receives them.
struct PreparedFixture : ::testing::Test {
    engine::World world{engine::World::Options{1, std::string(RAMBLEWICK_TEST_FIXTURES_DIR) + "/content"}};
    void SetUp() override { engine::log::SetConsoleOutput(false); }
    void TearDown() override { engine::log::SetConsoleOutput(true); }

    // The capture has to exist before Instantiate runs, or the messages would be lost. If no
    // object is made the tree stays empty and just the messages are compared.
    Made Make(const engine::Template& t) {
        engine::log::Capture capture;
        engine::InstantiateOptions options;
        options.registry = &Registry();
        engine::SceneObject* o = engine::Instantiate(world, t, options);
        Made made;
        if (o) Describe(*o, "", made.tree);
        for (const auto& line : capture.lines()) made.errors.push_back(line.text);
        // Destroyed after Describe has read it, so repeated calls in one test do not pile
        // instances up in the shared world.
        if (o) world.Destroy(o);
        return made;
    }
};

// The name becomes part of the test's name through the lambda that ends the suite, so it must be
// unique and hold only letters, digits and underscores.
struct SameAs {
    std::string name;
    std::string text;
    size_t jsonNodes;  // how many nodes the compact form keeps as JSON
};

// PreparedFixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PreparedSameAsJson : public PreparedFixture, public ::testing::WithParamInterface<SameAs> {};

// The compact form makes exactly what the JSON makes, with the same messages in the same places,
// and keeps as JSON only what it must.
TEST_P(PreparedSameAsJson, MakesTheSameTreeAndMessages) {
    const std::string& text = GetParam().text;
    const auto json = engine::ParseJson(text);
    ASSERT_TRUE(json.has_value()) << "the case itself must be valid JSON";
    std::string error;
    auto prepared = engine::PreparedTemplate::Parse(text, &error);
    ASSERT_TRUE(prepared.has_value()) << error;
    // Must be read before the move below hands the prepared form to the template.
    EXPECT_EQ(prepared->genericCount(), GetParam().jsonNodes);

    // Both templates carry the same path because messages name the content they come from;
    // different paths would make the message lists differ.
    const engine::Template fromJson("Prefab/Case", *json);
    const engine::Template fromText("Prefab/Case", std::move(*prepared));
    const Made expected = Make(fromJson);
    // The first instance works its components out, the second uses what was kept.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Made made = Make(fromText);
        EXPECT_EQ(made.tree, expected.tree);
        EXPECT_EQ(made.errors, expected.errors);
    }
    // Its JSON, made again for tools, builds the same too.
    const Made again = Make(engine::Template("Prefab/Case", fromText.json()));
    EXPECT_EQ(again.tree, expected.tree);
    EXPECT_EQ(again.errors, expected.errors);
}

// Makes a root, one inactive child and n cubes under it, so n + 2 nodes. Names and positions vary
// while the two components are the same text in each cube. For i = 4 the cube is Cube_4 at [4,
// 0.5, -1], since 4 % 3 is 1; when i divides by 3 the last number is written as -0.
std::string Blocks(int n) {
    std::string text = R"({"name": "Site", "children": [{"name": "Blocks", "active": false, "children": [)";
    for (int i = 0; i < n; ++i)
        text += fmt::format(
            R"({}{{"name": "Cube_{}", "position": [{}, 0.5, -{}], "components": [{{"type": "Other", "count": 2}}, )"
            R"({{"type": "Probe", "label": "brick", "tags": ["a", "b"]}}]}})",
            i ? ", " : "", i, i, i % 3);
    return text + "]}]}";
}

// The number ending each case counts nodes, not faults. In WrongTypesStayJsonAndAreReportedInPlace
// six children have a key of the wrong type and two are not objects, which gives 8, while Fine
// stays compact. A bad component does not turn its node into JSON, so
// BadComponentsAreReportedWhereEachIsUsed expects 0, and the escaped label in the third-last case
// adds nothing to its three names. 3.5e38 fits a double but is above the largest float, about
// 3.4e38, so both ways must narrow it alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreparedSameAsJson,
    ::testing::Values(
        SameAs{"PlainBlocksShareTheirComponents", Blocks(12), 0},
        SameAs{"EveryTransformFormAndDefaultName",
               R"({"children": [{"position": [1, -0, 2.5e1], "rotation": [10, 90.5, -30], "scale": 2},
                  {"name": "V", "scale": [1, 2, 0.1], "active": true},
                  {"name": "Big", "position": [12345678901234567890, -9223372036854775808, 1e38]},
                  {"name": "Huge", "position": [3.5e38, -1e39, 0]}]})",
               0},
        SameAs{"UnknownKeysAreIgnoredWhateverTheyHold",
               R"({"name": "R", "note": {"deep": [1, {"x": null}], "s": "t"}, "list": [true, false],
                  "children": [{"name": "C", "extra": -1.5e-3}]})",
               0},
        SameAs{
            "ComponentsEnabledFlagAndReferences",
            R"({"name": "R", "components": [{"type": "Probe", "enabled": false, "speed": 3, "buddy": {"ref": "A/B"}}],
                  "children": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "buddy": null}]}]}]})",
            0},
        SameAs{"BadComponentsAreReportedWhereEachIsUsed",
               R"({"name": "R", "children": [
                  {"name": "A", "components": [{"type": "Nope"}, {"type": "Probe", "speed": "fast", "label": "ok"}]},
                  {"name": "B", "components": [{"type": "Probe", "speed": "fast", "label": "ok"}, {"count": 1}, 7]},
                  {"name": "C", "components": [{"type": "Other", "count": 1, "colour": 2}, {"type": "Probe", "enabled": 1}]},
                  {"name": "D", "components": [{"type": "Probe", "buddy": {"ref": "Nowhere"}}]}]})",
               0},
        SameAs{
            "WrongTypesStayJsonAndAreReportedInPlace",
            R"({"name": "R", "children": [{"name": 5}, {"name": "P", "position": [1, 2]}, {"name": "S", "scale": "big"},
                  {"name": "A", "active": 1}, {"name": "K", "components": {}}, {"name": "L", "children": 3}, 42, "text",
                  {"name": "Fine"}]})",
            8},
        SameAs{
            "ARepeatedKeyTakesTheLaterValue",
            R"({"name": "R", "children": [{"name": "first", "name": "second", "position": [1, 1, 1], "position": [2, 2, 2]}]})",
            1},
        SameAs{"EscapesAndLettersBeyondAsciiStayJson",
               R"({"name": "R", "children": [{"name": "Caf\u00e9"}, {"name": "Café"}, {"name": "tab\there"},
                  {"name": "ok", "components": [{"type": "Probe", "label": "é \"quoted\""}]}]})",
               3},
        SameAs{
            "NestedTemplatesKeepTheirOwnRoot",
            R"({"name": "R", "children": [{"template": "Prefab/Plain", "name": "Nested", "position": [0, 1, 0]},
                  {"name": "After"}]})",
            1},
        SameAs{"ARootThatIsNotAnObject", R"([1, 2, 3])", 1},
        SameAs{"EmptyObjectsAndArrays", R"({"components": [], "children": [{}, {"children": []}]})", 0}),
    [](const auto& p) { return p.param.name; });

struct Refused {
    std::string name;
    std::string text;
};

class PreparedRefusesAsJson : public ::testing::TestWithParam<Refused> {};

// Malformed text is refused with exactly the general parser's message.
TEST_P(PreparedRefusesAsJson, WithTheSameMessage) {
    std::string expected, error;
    // Proves that the case really is malformed to the general parser and fills in the message to
    // compare with.
    ASSERT_FALSE(engine::ParseJson(GetParam().text, &expected).has_value());
    EXPECT_FALSE(engine::PreparedTemplate::Parse(GetParam().text, &error).has_value());
    EXPECT_EQ(error, expected);
    // Two empty strings would pass the comparison above, so a refusal without a message has to
    // fail here.
    EXPECT_FALSE(error.empty());
}

// The faults sit in different places, in a name, a transform, a component and a key nobody reads,
// since text that is skipped or kept for later must still be checked. MissingComma breaks on its
// second line, so a position given in the message has to count lines the same way. The two deep
// cases open 300 arrays, once inside a component and once in place of a child.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreparedRefusesAsJson,
    ::testing::Values(
        Refused{"Empty", ""}, Refused{"Truncated", R"({"name": "R", "children": [{"name": )"},
        Refused{"TrailingText", R"({"name": "R"} x)"},
        Refused{"MissingComma", "{\"name\": \"R\"\n  \"position\": [1, 2, 3]}"},
        Refused{"LeadingZero", R"({"position": [01, 2, 3]})"},
        Refused{"LoneMinus", R"({"children": [{"position": [-, 2, 3]}]})"},
        Refused{"NumberBeyondDouble", R"({"children": [{"position": [1e400, 2, 3]}]})"},
        Refused{"NumberBeyondDoubleInAComponent", R"({"components": [{"type": "Probe", "speed": 1e400}]})"},
        Refused{"NotUtf8InAName", "{\"children\": [{\"name\": \"\xff\xfe\"}]}"},
        Refused{"NotUtf8InAComponent", "{\"components\": [{\"type\": \"\xc3\"}]}"},
        Refused{"BadWordInAnUnknownKey", R"({"children": [{"flag": tru}]})"},
        Refused{"UnclosedComponent", R"({"components": [{"type": "Probe")"},
        Refused{"NumberRunningIntoAWord", R"({"components": [{"type": "Probe", "speed": 12abc}]})"},
        Refused{"ComponentRunningIntoAWord", R"({"components": [12abc, 12abc]})"},
        Refused{"DeepInAComponent",
                "{\"components\": [" + std::string(300, '[') + std::string(300, ']') + "]}"},
        Refused{"TooDeep", "{\"children\": [" + std::string(300, '[') + std::string(300, ']') + "]}"}),
    [](const auto& p) { return p.param.name; });

// Two values alike to the general parser's last detail: the same kinds (a whole number stored
// unsigned, signed or as a double is not the same value to a field reader), members in the same
// order, the same numbers to the bit.
void ExpectSameJson(const engine::Json& got, const engine::Json& want, const std::string& at) {
    // The types are compared first because Json's own equality treats 1 and 1.0 as equal. An
    // ASSERT here leaves only the current call; the callers above it go on with their next member.
    ASSERT_EQ(got.type(), want.type()) << at << ": " << got.dump() << " vs " << want.dump();
    if (want.is_object()) {
        // Equal sizes are needed before the walk: only the iterator of the wanted value is tested
        // against its end, and the other one moves along with it.
        ASSERT_EQ(got.size(), want.size()) << at;
        auto g = got.begin();
        for (auto w = want.begin(); w != want.end(); ++w, ++g) {
            ASSERT_EQ(g.key(), w.key()) << at;
            ExpectSameJson(*g, *w, at + "/" + w.key());
        }
    } else if (want.is_array()) {
        ASSERT_EQ(got.size(), want.size()) << at;
        for (size_t i = 0; i < want.size(); ++i)
            ExpectSameJson(got[i], want[i], at + "/" + std::to_string(i));
    } else if (want.is_number_float()) {
        // Compares bytes because == would accept -0.0 for 0.0.
        const double g = got.get<double>(), w = want.get<double>();
        EXPECT_EQ(std::memcmp(&g, &w, sizeof g), 0) << at << ": " << g << " vs " << w;
    } else {
        EXPECT_EQ(got, want) << at;
    }
}

struct ComponentText {
    std::string name;
    std::string text;
};

class PreparedComponentAsJson : public ::testing::TestWithParam<ComponentText> {};

// A component is kept as the JSON the general parser would make of its text, whether this reader
// makes it or hands it on.
TEST_P(PreparedComponentAsJson, IsTheGeneralParsersValue) {
    // Wraps the case as the one component of a root, while the general parser gets the bare
    // component text, so both results describe the same value.
    const std::string text = R"({"name": "R", "components": [)" + GetParam().text + "]}";
    auto want = engine::ParseJson(GetParam().text);
    ASSERT_TRUE(want.has_value());
    auto prepared = engine::PreparedTemplate::Parse(text);
    ASSERT_TRUE(prepared.has_value());
    // With one component in the text the table must hold one entry, which also makes index 0 valid
    // below.
    ASSERT_EQ(prepared->componentTableSize(), 1u);
    ExpectSameJson(prepared->component(0), *want, "");
}

// The numbers sit on the edges between kinds: 18446744073709551615 is the largest unsigned 64-bit
// value and -9223372036854775808 the smallest signed one, and one step beyond either no longer
// fits a whole number and is kept as a double. 1e-320 is below the normal range of a double but
// not zero, whereas 1e-400 becomes zero and is still accepted, unlike 1e400 in the refused cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreparedComponentAsJson,
    ::testing::Values(
        ComponentText{"Numbers",
                      R"({"type": "Probe", "a": 0, "b": -0, "c": 7, "d": -7, "e": 0.1, "f": -0.0, "g": 1e3,
                          "h": 2.5E-3, "i": 18446744073709551615, "j": -9223372036854775808, "k": 1e-320})"},
        ComponentText{"BeyondSixtyFourBits",
                      R"({"type": "Probe", "big": 18446744073709551616, "neg": -9223372036854775809})"},
        ComponentText{"UnderflowToZero", R"({"type": "Probe", "tiny": 1e-400})"},
        ComponentText{"Nested", R"({"type": "Probe", "buddy": {"ref": "A/B"}, "tags": ["x", "", "y z"],
                                    "rect": {"min": [0, 0], "max": [1.5, 2]}, "empty": {}, "none": [], "n": null,
                                    "flags": [true, false]})"},
        ComponentText{"RepeatedKey", R"({"type": "Probe", "speed": 1, "speed": 2})"},
        ComponentText{"RepeatedKeyInside", R"({"type": "Probe", "buddy": {"ref": "A", "ref": "B"}})"},
        ComponentText{"Escapes", R"({"type": "Probe", "label": "a\"b\\c\u00e9"})"},
        ComponentText{"NotAscii", "{\"type\": \"Probe\", \"label\": \"caf\xc3\xa9\"}"},
        ComponentText{"NotAnObject", R"([1, "two", {"three": 3}])"},
        ComponentText{"Spaced", "{ \"type\" :\t\"Probe\" ,\r\n \"speed\" : 2 }"}),
    [](const auto& p) { return p.param.name; });

TEST(PreparedTemplate, AByteOrderMarkIsReadAsTheGeneralParserReadsIt) {
    const std::string text = "\xEF\xBB\xBF{\"name\": \"R\"}";
    ASSERT_TRUE(engine::ParseJson(text).has_value());
    auto prepared = engine::PreparedTemplate::Parse(text);
    ASSERT_TRUE(prepared.has_value());
    // The fallback is an empty string, so a name lost behind the mark would not pass as "R".
    EXPECT_EQ(prepared->ToJson().value("name", std::string()), "R");
}

TEST(PreparedTemplate, ThousandsOfAlikeBlocksKeepOneEntryPerDistinctComponent) {
    auto prepared = engine::PreparedTemplate::Parse(Blocks(2000));
    ASSERT_TRUE(prepared.has_value());
    // 2000 cubes use 4000 components between them, but there are just two distinct texts.
    EXPECT_EQ(prepared->componentTableSize(), 2u);
    // The 2000 cubes, the Blocks object that holds them and the root.
    EXPECT_EQ(prepared->nodeCount(), 2002u);
    EXPECT_EQ(prepared->genericCount(), 0u);
    // Node 0 is the root and its child 0 is Blocks. childId turns a parent and a position into an
    // id that node() accepts, so position 1999 is the last cube.
    const auto& blocks = prepared->node(prepared->childId(prepared->node(0), 0));
    const auto& last = prepared->node(prepared->childId(blocks, 1999));
    EXPECT_EQ(prepared->name(last), "Cube_1999");
}

// The station tools write plain files: every station of the game is read without keeping JSON
// nodes, which is what makes it quick to read and small to keep.
TEST(PreparedTemplate, EveryAuthoredStationIsReadWhollyPlain) {
    // This reads the game's own content, not the fixtures, so an authored file can fail the test:
    // a nested template or a name with an escape or a letter beyond ASCII would make genericCount
    // nonzero.
    const std::filesystem::path dir = std::filesystem::path(engine::DefaultContentDir()) / "Prefab/stations";
    size_t stations = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        std::string text, error;
        ASSERT_TRUE(engine::ReadContentText(entry.path().string(), text, &error)) << error;
        auto prepared = engine::PreparedTemplate::Parse(text, &error);
        ASSERT_TRUE(prepared.has_value()) << error;
        EXPECT_EQ(prepared->genericCount(), 0u);
        EXPECT_LT(prepared->componentTableSize(), 64u);
        ++stations;
    }
    // Without a lower bound the test would pass on a folder with no JSON files in it.
    EXPECT_GE(stations, 15u);
}

}  // namespace
