/*
 * Feeds hand-made SDL events into an InputState through ApplySdlInputEvent and checks what a game
 * would read back in each frame. BeginFrame separates the frames: it drops the one-frame marks for
 * presses, releases and ended touches, while held buttons and keys stay. The last test drives the
 * same state from a ScriptedInput inside a World, with no window involved.
 */
#include "platform/window/sdl_input.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/input/input_state.hpp"
#include "platform/window/scripted_input.hpp"

namespace engine {
namespace {

SDL_Event Button(Uint32 type, int x, int y) {
    // Zeroed first, so fields the tests do not set hold no leftover values.
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// What the pointer reported in each frame: d(own), h(eld), u(p).
std::string Flags(const InputState& in) {
    return std::string(in.GetMouseButtonDown(0) ? "d" : "") + (in.GetMouseButton(0) ? "h" : "") +
           (in.GetMouseButtonUp(0) ? "u" : "");
}

TEST(SdlInputTest, PressHoldAndReleaseArriveInOrderAcrossFrames) {
    InputState in;
    // The size is in pixels and the last value is pixels per point: 400 / 2 = 200 and 300 / 2 =
    // 150.
    const PointerMapping m{400, 300, 2.0f};  // a high-DPI window of 200 x 150 points
    std::vector<std::string> frames;
    // One inner list per frame. The empty frames show that a held button stays held without
    // further events, and that the release mark lasts a single frame.
    const std::vector<std::vector<SDL_Event>> events = {
        {Button(SDL_MOUSEBUTTONDOWN, 10, 20)}, {}, {}, {Button(SDL_MOUSEBUTTONUP, 30, 40)}, {}};
    for (const auto& frame : events) {
        // Has to come before the frame's events. Called after them, it would clear the press
        // before Flags reads it.
        in.BeginFrame();
        for (const SDL_Event& e : frame) EXPECT_TRUE(ApplySdlInputEvent(e, in, m));
        frames.push_back(Flags(in));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"dh", "h", "h", "u", ""}));
    // Points become pixels from the bottom left.
    EXPECT_EQ(in.mousePosition(), glm::vec2(60.0f, 300.0f - 80.0f));
}

TEST(SdlInputTest, TouchesKeysAndWheel) {
    InputState in;
    const PointerMapping m{1000, 500, 1.0f};
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window with y downwards: 0.25 × 1000 = 250
    // and (1 - 0.2) × 500 = 400.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.2f;
    ApplySdlInputEvent(f, in, m);
    // The same event with another finger id counts as a second touch, even at the same position.
    f.tfinger.fingerId = 4;
    ApplySdlInputEvent(f, in, m);
    ASSERT_EQ(in.touchCount(), 2u);
    EXPECT_EQ(in.touches()[0].position, glm::vec2(250.0f, 400.0f));
    EXPECT_EQ(in.touches()[0].phase, Touch::Phase::Began);
    in.BeginFrame();
    // The event still carries id 4, so the second touch ends and the first stays down.
    f.type = SDL_FINGERUP;
    ApplySdlInputEvent(f, in, m);
    EXPECT_EQ(in.touches()[1].phase, Touch::Phase::Ended);
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 1u) << "an ended touch is gone the frame after";

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_SPACE;
    ApplySdlInputEvent(k, in, m);
    EXPECT_TRUE(in.GetKeyDown("space"));
    in.BeginFrame();
    k.key.repeat = 1;
    ApplySdlInputEvent(k, in, m);
    EXPECT_FALSE(in.GetKeyDown("space")) << "key repeat is not a new press";
    EXPECT_TRUE(in.GetKey("space"));
    k.type = SDL_KEYUP;
    ApplySdlInputEvent(k, in, m);
    EXPECT_FALSE(in.GetKey("space"));
    EXPECT_EQ(KeyNameFor(SDLK_F12), "f12");

    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    // The two wheel fields differ on purpose: the result of 1.5 shows that the precise value is
    // the one used.
    w.wheel.y = 1;
    w.wheel.preciseY = 1.5f;
    ApplySdlInputEvent(w, in, m);
    EXPECT_FLOAT_EQ(in.scrollDelta(), 1.5f);
}

TEST(ScriptedInputTest, HeadlessScriptReportsPressHoldReleaseByFrame) {
    World world;
    ScriptedInput script(world);
    script.At(2, [](InputState& in) {
        in.SetMousePosition({5, 6});
        in.PressMouse(0);
    });
    script.At(4, [](InputState& in) { in.ReleaseMouse(0); });
    std::vector<std::string> frames;
    // The flags are read in the Background phase, by which point the frame's scripted step has
    // been applied. Frames count from 1, so the step at 2 shows up in the second entry.
    world.AddFrameHook(FramePhase::Background, [&](World& w) { frames.push_back(Flags(w.input())); });
    for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60.0);
    EXPECT_EQ(frames, (std::vector<std::string>{"", "dh", "h", "u", ""}));
}

}  // namespace
}  // namespace engine
