/*
 * Checks that a canvas's remembered answer to what lies under a point agrees with a fresh walk of
 * its tree. The fixture builds a panel with a button and, above it, a layer for coins; its Hit
 * method asks the canvas, walks the tree and compares the two, so a call to it is a check as well
 * as a lookup. One test reads the cache's counters to show that changes which cannot matter cost
 * no walk. A table of cases then makes changes after the answers are remembered, and the last test
 * applies a repeatable run of random changes and compares at four points.
 */
#include "platform/ui/hit_cache.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/ui/graphic.hpp"
#include "ui_fixture.hpp"

namespace engine::ui::testing {
namespace {

// The screen is 1280×720, so kButton spans x 540 to 740 and y 310 to 410: the first point is its
// centre, the second lies 240 pixels to the left of its edge.
constexpr glm::vec2 kOnButton{640, 360};
constexpr glm::vec2 kBesideIt{300, 360};
const Box kWhole{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
const Box kButton{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};
// 40×40 at the lower-left corner, far from both points.
const Box kCoin{{0, 0}, {0, 0}, {0.5f, 0.5f}, {30, 30}, {40, 40}};

// A panel holding a button, and a layer of coins (graphics that catch nothing) above them.
class HitCacheTest : public UiFixture {
public:
    using UiFixture::Add;
    using UiFixture::AddImage;
    using UiFixture::canvasObject;
    using UiFixture::screen;
    using UiFixture::world;
    // Flying is added after Panel, so it is the later sibling and a catcher in it wins over the
    // button. The cases with a Cover rely on that order.
    HitCacheTest() {
        panel = &Add("Panel", kWhole);
        button = &AddImage("Button", kButton, panel);
        flying = &Add("Flying", kWhole);
    }
    // The canvas's remembered answer, checked against a walk of the tree as it is now.
    Graphic* Hit(glm::vec2 p) {
        // A mismatch is recorded without ending the test, and the canvas's own answer is returned
        // for the caller to check further.
        Graphic* cached = canvas->HitAt(p);
        EXPECT_EQ(cached, HitIn(*canvasObject, p)) << "at " << p.x << ", " << p.y;
        return cached;
    }
    // Built apart and then placed among the coins, as a template places one.
    Image& AddBuilt(const char* name, const Box& b, bool catches, bool enabled) {
        std::unique_ptr<SceneObject> made = world.CreateDetached(name);
        auto& rect = made->AddComponent<RectTransform>();
        rect.SetAnchors(b.anchorMin, b.anchorMax);
        rect.SetSizeDelta(b.size);
        rect.SetAnchoredPosition(b.position);
        Image& image = made->AddComponent<Image>();
        // Both flags are set while the object is still detached, so it enters the tree in its
        // final state, with no switch afterwards to announce it.
        image.SetRaycastTarget(catches);
        image.SetEnabled(enabled);
        world.Attach(std::move(made), flying);
        return image;
    }
    // A coin never catches pointers.
    Image& AddCoin() { return AddBuilt("Coin", kCoin, /*catches=*/false, /*enabled=*/true); }

    const HitCache& cache() const { return canvas->hitCache(); }
    SceneObject* panel = nullptr;
    Image* button = nullptr;
    SceneObject* flying = nullptr;
};

TEST_F(HitCacheTest, WhatCatchesNothingComesGoesAndMovesWithoutAWalk) {
    world.Frame(1.0 / 60.0);  // the event system's look under the mouse is remembered too
    EXPECT_EQ(Hit(kOnButton), button);
    EXPECT_EQ(Hit(kBesideIt), nullptr);
    // Read once both points have been answered, so growth from here on comes from the coins.
    const uint64_t walks = cache().walks();
    const uint64_t gathers = cache().gathers();
    std::vector<Image*> coins;
    // By the last round the first coin has moved five times, from (30, 30) to (45, 40), still far
    // from both points.
    for (int i = 0; i < 5; ++i) {
        coins.push_back(&AddCoin());
        for (Image* c : coins) {
            auto* rect = c->rectTransform();
            rect->SetAnchoredPosition(rect->anchoredPosition() + glm::vec2(3, 2));
        }
        EXPECT_EQ(Hit(kOnButton), button);
        EXPECT_EQ(Hit(kBesideIt), nullptr);
    }
    world.Destroy(coins.front());
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(Hit(kOnButton), button);
    EXPECT_EQ(cache().walks(), walks);
    EXPECT_EQ(cache().gathers(), gathers) << "the list above the catchers was only checked";
    // A catcher moving far from both points changes neither answer either.
    Image& far = AddImage("Far", kCoin, panel);
    // Adding a catcher may cost a walk. This call takes it up before the count is read, so only
    // the move that follows is measured.
    EXPECT_EQ(Hit(kOnButton), button);
    const uint64_t afterFar = cache().walks();
    far.rectTransform()->SetAnchoredPosition({60, 40});
    EXPECT_EQ(Hit(kOnButton), button);
    EXPECT_EQ(cache().walks(), afterFar);
}

// A change and its expected outcome. The function may call Hit between its steps, so that the
// cache holds the state just before the last one.
struct ChangeCase {
    const char* name;
    std::function<void(HitCacheTest&)> change;
    // What a press on the button's point reaches after the change (null: nothing).
    const char* hitAfter;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages; without
// it the struct would be shown as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class HitCacheChanges : public HitCacheTest, public ::testing::WithParamInterface<ChangeCase> {};

// Every change that can alter what the point hits: the next answer is a walk's.
TEST_P(HitCacheChanges, TheNextAnswerFollowsTheChange) {
    EXPECT_EQ(Hit(kOnButton), button);
    EXPECT_EQ(Hit(kBesideIt), nullptr);
    GetParam().change(*this);
    Graphic* after = Hit(kOnButton);
    // The case gives no expected value for this point: the comparison with a walk inside Hit is
    // the whole check.
    Hit(kBesideIt);
    // If nothing is hit where a name is expected, the word "nothing" is compared, so the case
    // fails with a message instead of following a null pointer.
    if (GetParam().hitAfter)
        EXPECT_EQ(after ? after->sceneObject().name() : "nothing", GetParam().hitAfter);
    else
        EXPECT_EQ(after, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HitCacheChanges,
    ::testing::Values(
        ChangeCase{"TheButtonSlidesAway",
                   [](HitCacheTest& f) {
                       // The button now spans x 940 to 1140, clear of the point at 640.
                       f.button->rectTransform()->SetAnchoredPosition({400, 0});
                   },
                   nullptr},
        ChangeCase{"ItsParentSlidesAway",
                   [](HitCacheTest& f) {
                       // Only the parent's transform changes. The button's own values stay as they
                       // were, yet it now lies at y 810 to 910.
                       f.panel->transform().SetLocalPosition({0, 500, 0});
                   },
                   nullptr},
        ChangeCase{"ItIsScaledOverTheOtherPoint",
                   [](HitCacheTest& f) {
                       // A width of 200 scaled by 4 about the centre spans x 240 to 1040, so the
                       // point at 300 turns from a miss into a hit.
                       f.button->transform().SetLocalScale({4, 1, 1});
                   },
                   "Button"},
        ChangeCase{"ItTurnsOnItsSide",
                   [](HitCacheTest& f) {
                       f.button->rectTransform()->SetSizeDelta({600, 20});
                       f.button->transform().SetLocalEulerAngles({0, 0, 90});
                   },
                   "Button"},
        ChangeCase{"ItGrowsOverTheOtherPoint",
                   [](HitCacheTest& f) {
                       f.button->rectTransform()->SetSizeDelta({800, 100});
                   },
                   "Button"},
        ChangeCase{"ItsGraphicIsSwitchedOff", [](HitCacheTest& f) { f.button->SetEnabled(false); }, nullptr},
        ChangeCase{"ItStopsCatchingPointers", [](HitCacheTest& f) { f.button->SetRaycastTarget(false); },
                   nullptr},
        ChangeCase{"ACoinStartsCatchingPointers",
                   [](HitCacheTest& f) {
                       // The coin reaches the point while it catches nothing and the answer is
                       // asked again, so the last step alone must turn a remembered Button into
                       // Coin.
                       Image& coin = f.AddCoin();
                       f.Hit(kOnButton);
                       coin.rectTransform()->SetAnchoredPosition({640, 360});
                       f.Hit(kOnButton);
                       coin.SetRaycastTarget(true);
                   },
                   "Coin"},
        ChangeCase{"AGroupAboveStopsBlocking",
                   [](HitCacheTest& f) {
                       auto& group = f.panel->AddComponent<CanvasGroup>();
                       f.Hit(kOnButton);
                       // The flag is assigned on the group itself, with no call on the panel or
                       // the button, and the remembered answer must still give way.
                       group.blocksRaycasts = false;
                   },
                   nullptr},
        ChangeCase{"AMaskAboveShrinksAwayFromThePoint",
                   [](HitCacheTest& f) {
                       f.panel->AddComponent<RectMask>();
                       f.Hit(kOnButton);
                       // The panel shrinks to x 0 to 256, with its centre at 128. Moving the
                       // button by 640 − 128 keeps it under the point, so only the mask can make
                       // the press miss.
                       f.panel->GetComponent<RectTransform>()->SetAnchors({0, 0}, {0.2f, 1});
                       f.button->rectTransform()->SetAnchoredPosition({640 - 128, 0});
                   },
                   nullptr},
        ChangeCase{"ACoverComesOnTop", [](HitCacheTest& f) { f.AddImage("Cover", kWhole, f.flying); },
                   "Cover"},
        ChangeCase{"ItsPanelIsSwitchedOff", [](HitCacheTest& f) { f.panel->SetActive(false); }, nullptr},
        ChangeCase{"ItMovesAboveACover",
                   [](HitCacheTest& f) {
                       // At index 0 the cover lies below the button. The button then changes
                       // parents without moving on the screen, so the answer stays Button although
                       // its path up the tree is a new one.
                       f.AddImage("Cover", kWhole, f.panel).sceneObject().SetSiblingIndex(0);
                       f.Hit(kOnButton);
                       f.button->sceneObject().SetParent(f.flying, /*worldPositionStays=*/true);
                   },
                   "Button"},
        ChangeCase{"ItMovesUnderAGroupThatThenLetsPointersThrough",
                   [](HitCacheTest& f) {
                       SceneObject& open = f.Add("Open", kWhole);
                       auto& group = open.AddComponent<CanvasGroup>();
                       f.Hit(kOnButton);
                       f.button->sceneObject().SetParent(&open, /*worldPositionStays=*/true);
                       f.Hit(kOnButton);
                       group.blocksRaycasts = false;
                   },
                   nullptr},
        ChangeCase{"ItsPanelGoesAboveACover",
                   [](HitCacheTest& f) {
                       f.AddImage("Cover", kWhole);
                       f.Hit(kOnButton);
                       f.panel->SetSiblingIndex(f.canvasObject->childCount() - 1);
                   },
                   "Button"},
        ChangeCase{"ACoverFromOutsideTheCanvasComesIn",
                   [](HitCacheTest& f) {
                       SceneObject& outside = f.world.CreateObject("Outside");
                       // The cover is built outside the canvas, so the Hit that follows still
                       // finds the button. It then enters along with its parent, without being
                       // touched itself.
                       f.AddImage("Cover", kWhole, &outside);
                       f.Hit(kOnButton);
                       outside.SetParent(f.flying, /*worldPositionStays=*/false);
                   },
                   "Cover"},
        ChangeCase{"ACoverComesSwitchedOffAndIsSwitchedOn",
                   [](HitCacheTest& f) {
                       Image& cover = f.AddBuilt("Cover", kWhole, /*catches=*/true, /*enabled=*/false);
                       f.Hit(kOnButton);
                       cover.SetEnabled(true);
                   },
                   "Cover"},
        ChangeCase{"ACoverAmongTheCoinsIsSwitchedOn",
                   [](HitCacheTest& f) {
                       SceneObject& cover = f.AddImage("Cover", kWhole, f.flying).sceneObject();
                       cover.SetActive(false);
                       f.Hit(kOnButton);
                       cover.SetActive(true);
                   },
                   "Cover"},
        ChangeCase{"TheButtonsObjectIsSwitchedOffWithItsGraphicOff",
                   [](HitCacheTest& f) {
                       // Two switches overlap: the object goes off and on while its graphic is
                       // disabled, and the graphic is enabled last. The button must be found again
                       // at the end.
                       f.button->SetEnabled(false);
                       f.Hit(kOnButton);
                       f.button->sceneObject().SetActive(false);
                       f.Hit(kOnButton);
                       f.button->sceneObject().SetActive(true);
                       f.button->SetEnabled(true);
                   },
                   "Button"},
        ChangeCase{"TwoCoversSwapInAPanelBesideIt",
                   [](HitCacheTest& f) {
                       SceneObject& side = f.Add("Side", kWhole);
                       f.AddImage("Back", kWhole, &side);
                       f.AddImage("Front", kWhole, &side);
                       f.Hit(kOnButton);
                       // Front is the later sibling and on top at first; moving Back to index 1
                       // puts it last. Nothing is added, removed or moved on the screen, only the
                       // order changes.
                       side.child(0)->SetSiblingIndex(1);
                   },
                   "Back"},
        ChangeCase{"TheScreenChanges",
                   [](HitCacheTest& f) {
                       // The centre of a 400×300 screen is (200, 150), so the button ends at x 300
                       // and y 200 and both points lie outside it.
                       f.screen().SetSize(400, 300);
                       Canvas::LayoutAll(f.world);
                   },
                   nullptr}),
    [](const ::testing::TestParamInfo<ChangeCase>& p) { return p.param.name; });

// Random changes to a tree of catchers, coins, groups and masks: every answer is a walk's.
TEST_F(HitCacheTest, AnswersAsAWalkWouldThroughRandomChanges) {
    std::vector<SceneObject*> objects{panel, flying, &button->sceneObject()};
    uint32_t seed = 777;
    // A linear congruential generator with a fixed seed, so a failing step can be reproduced. The
    // low 8 bits are dropped because in such a generator they repeat after short periods.
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const glm::vec2 points[] = {kOnButton, kBesideIt, {100, 600}, {900, 200}};
    for (int step = 0; step < 300; ++step) {
        SceneObject* o = objects[next(uint32_t(objects.size()))];
        auto* rect = o->GetComponent<RectTransform>();
        switch (next(11)) {
            case 0: {
                // Positions run from −400 to 399 and −300 to 299, sizes from 50 to 449 and 50 to
                // 349. The braces fix the order of the draws, left to right.
                const Box b{{0.5f, 0.5f},
                            {0.5f, 0.5f},
                            {0.5f, 0.5f},
                            {float(next(800)) - 400.0f, float(next(600)) - 300.0f},
                            {float(50 + next(400)), float(50 + next(300))}};
                Image& image = AddImage("Box", b, o);
                image.SetRaycastTarget(next(3) != 0);
                objects.push_back(&image.sceneObject());
                break;
            }
            case 1:
                rect->SetAnchoredPosition({float(next(600)) - 300.0f, float(next(400)) - 200.0f});
                break;
            case 2:
                rect->SetSizeDelta({float(20 + next(500)), float(20 + next(400))});
                break;
            case 3:
                o->transform().SetLocalScale({0.5f + float(next(3)) * 0.5f, 1.0f, 1.0f});
                break;
            case 4:
                if (o != panel && o != flying) o->SetActive(!o->activeSelf());
                break;
            case 5:
                if (auto* g = o->GetComponent<Graphic>()) g->SetRaycastTarget(!g->raycastTarget());
                break;
            case 6:
                if (auto* g = o->GetComponent<CanvasGroup>())
                    g->blocksRaycasts = !g->blocksRaycasts;
                else
                    o->AddComponent<CanvasGroup>();
                break;
            case 7:
                if (auto* m = o->GetComponent<RectMask>())
                    m->SetEnabled(!m->enabled());
                else
                    o->AddComponent<RectMask>();
                break;
            case 8:
                // Panel and Flying, directly under the canvas, keep their order. For others the
                // drawn index runs from 0 to childCount − 1.
                if (o->parent() && o->parent() != canvasObject)
                    o->SetSiblingIndex(next(uint32_t(o->parent()->childCount())));
                break;
            case 9: {
                SceneObject* to = objects[next(uint32_t(objects.size()))];
                // An object must not go under itself or one of its descendants, which would make a
                // loop in the tree.
                if (o != panel && o != flying && to != o && !to->IsChildOf(*o))
                    o->SetParent(to, /*worldPositionStays=*/next(2) != 0);
                break;
            }
            case 10:
                if (o != panel && o != flying) {
                    // The object and its descendants leave the list before the destroy, while
                    // IsChildOf can still walk them; a later step would otherwise draw a destroyed
                    // object. The button may go too, and its pointer is not used after that. Panel
                    // and Flying stay, so the list never becomes empty.
                    std::erase_if(objects,
                                  [o](SceneObject* left) { return left == o || left->IsChildOf(*o); });
                    world.Destroy(o);
                    world.Frame(1.0 / 60.0);
                }
                break;
        }
        for (glm::vec2 p : points) {
            Hit(p);
            // Hit only records a mismatch, so the loop looks for one and stops at once, naming the
            // step.
            if (::testing::Test::HasFailure()) FAIL() << "after step " << step;
        }
    }
    // 300 steps ask 4 points each. A cache that walked for each of those 1200 answers would fail
    // here.
    EXPECT_LT(cache().walks(), 300u * 4u) << "some answers were kept";
}

}  // namespace
}  // namespace engine::ui::testing
