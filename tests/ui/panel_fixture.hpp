/*
 * Assembles a working upgrade panel from scene objects and wires its references by hand. The
 * constructor first prepares what the components draw on: preferences, clock, save record, tables,
 * sound backend and recording services. A test then calls BuildPanel, which puts everything under
 * an inactive root and activates it last, and Settle, which runs the frames the buttons need
 * before they can be clicked. Results are read back through the element pointers, the recorded
 * sound plays and the journal of service calls.
 */
#pragma once
// An upgrade panel built in code on a screen canvas, for the panel's and the tutorial's tests:
// one button per kind the tests use (three crew upgrades, two permanent ones, one supporter),
// each with its price and level labels and its indicators, the tutorial's overlays and the
// highlight, over a clean economy with small known tables, a recording sound device and
// in-memory preferences and recording analytics. Clicks are scripted by element name.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/audio_clip_library.hpp"
#include "economy/economy_fixture.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/audio/recording_backend.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/services/service_set.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_fixture.hpp"
#include "services/recording_services.hpp"
#include "ui/button_tutorial.hpp"
#include "ui/in_game_upgrade_ui.hpp"
#include "ui/upgrade_button.hpp"

namespace Tollerby::Ui::testing {

using engine::ui::testing::Box;

// A buy button as the panel's content builds one.
struct BuiltButton {
    // Null until MakeButton fills them in; they point into the scene and own nothing.
    UpgradeButton* upgrade = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Text* price = nullptr;
    engine::ui::Text* level = nullptr;
    engine::SceneObject* notMax = nullptr;
    engine::SceneObject* max = nullptr;
};

class PanelFixture : public engine::ui::testing::UiFixture {
protected:
    PanelFixture() {
        prefs = std::make_shared<engine::MemoryPreferenceStore>();
        world.services().SetPreferences(prefs);
        // SaveState keeps a pointer to this member, so the destructor has to take it back. Members
        // are constructed before this body runs, so the clock already exists here.
        SaveState::SetClock(&clock);
        SaveState::Transient(std::make_shared<SaveState>());
        Tollerby::testing::InstallSmallTables();
        auto rec = std::make_unique<engine::audio::RecordingAudioBackend>();
        // Taken before the move below, which hands ownership to the audio service; the pointer is
        // good only while that backend stays installed.
        sounds = rec.get();
        world.services().audio().SetBackend(std::move(rec));
        world.services().InstallServices(services.set);
        engine::SceneObject& sound = world.CreateObject("AudioClipLibrary");
        // Kept inactive while the component is added and its clip names are filled in, so the
        // library first becomes active with both lists set.
        sound.SetActive(false);
        auto& library = sound.AddComponent<Common::AudioClipLibrary>();
        library.clips = {"14 UI_Button"};
        library.clipsSmall = {"15 UI_Button_Active"};
        sound.SetActive(true);
    }
    // The clock dies with the fixture; without this reset SaveState would keep a dangling pointer
    // into the next test.
    ~PanelFixture() override { SaveState::SetClock(nullptr); }

    SaveState& save() { return SaveState::Instance(); }

    // Makes a 200 × 120 button centred `at` units from the parent's centre, with its labels and
    // indicators as children. BuildPanel spaces buttons 300 apart across and 200 apart up, which
    // leaves gaps of 100 and 80 units, so a click at one centre cannot land on a neighbour.
    BuiltButton MakeButton(const std::string& name, engine::SceneObject& parent, glm::vec2 at,
                           bool gold = true) {
        BuiltButton b;
        b.button = &AddButton(name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {200, 120}}, &parent);
        engine::SceneObject& o = b.button->sceneObject();
        b.price = &Add("Price", {}, &o).AddComponent<engine::ui::Text>();
        b.level = &Add("Level", {}, &o).AddComponent<engine::ui::Text>();
        b.notMax = &Add("NotMax", {}, &o);
        b.max = &Add("Max", {}, &o);
        b.upgrade = &o.AddComponent<UpgradeButton>();
        // The component finds none of its parts by name here: a reference left out at this point
        // stays unset.
        b.upgrade->button.Reset(b.button);
        b.upgrade->levelText.Reset(b.level);
        b.upgrade->priceTexts.emplace_back(b.price);
        b.upgrade->notMaxIndicators.emplace_back(b.notMax);
        b.upgrade->maxIndicators.emplace_back(b.max);
        b.upgrade->isGold = gold;
        // As the content authors them: closed until the button has checked its wallet.
        b.button->SetInteractable(false);
        return b;
    }

    // The panel with its buttons, overlays and tutorial; active once this returns.
    void BuildPanel() {
        // Anchors from 0 to 1 with no extra size stretch the root over its whole parent. It stays
        // inactive until the last line, so no component becomes active half wired.
        engine::SceneObject& root = Add("Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        root.SetActive(false);
        crew = MakeButton("Crew", root, {-300, 0});
        speed = MakeButton("Speed", root, {0, 0});
        package = MakeButton("Package", root, {300, 0});
        income = MakeButton("Income", root, {-300, 200});
        tier = MakeButton("Tier", root, {0, 200}, false);
        dog = MakeButton("Dog", root, {300, 200}, false);
        dogCount = &Add("DogCount", {}, &root).AddComponent<engine::ui::Text>();
        // The two lock overlays are children of the buttons they cover, while the count labels
        // hang directly under the root.
        lockedSpeed = &Add("LockedSpeed", {}, &speed.button->sceneObject());
        lockedSpeedTxt = &Add("Text", {}, lockedSpeed).AddComponent<engine::ui::Text>();
        lockedPackage = &Add("LockedPackage", {}, &package.button->sceneObject());
        lockedPackageTxt = &Add("Text", {}, lockedPackage).AddComponent<engine::ui::Text>();
        crewLabel = &Add("CrewLabel", {}, &root).AddComponent<engine::ui::Text>();

        engine::SceneObject& highlight = Add("Highlight", {}, &root);
        finger = &Add("Finger", {}, &highlight);
        outline = &Add("Outline", {}, &highlight);
        glow = &Add("Glow", {}, &highlight);
        // Sits on the highlight object itself, whose children are the finger, the outline and the
        // glow.
        tutorial = &highlight.AddComponent<ButtonTutorial>();
        tutorial->finger.Reset(finger);
        tutorial->outline.Reset(outline);
        tutorial->outlineGlow.Reset(glow);

        panel = &root.AddComponent<InGameUpgradeUi>();
        panel->workerCount.Reset(crewLabel);
        // The last field of an entry is its count label; only the dog has one, the others pass
        // null.
        panel->buttons = {{InGameUpgradeKind::WorkerCount, "WorkerCount", crew.upgrade, nullptr},
                          {InGameUpgradeKind::WorkerSpeed, "WorkerSpeed", speed.upgrade, nullptr},
                          {InGameUpgradeKind::Package, "Package", package.upgrade, nullptr}};
        panel->outGameButtons = {{UpgradeKind::UnitIncome, "UnitIncome", income.upgrade, nullptr},
                                 {UpgradeKind::WorkerTier, "WorkerTier", tier.upgrade, nullptr}};
        panel->supporterButtons = {{SupporterKind::WorkerDog, "WorkerDog", dog.upgrade, dogCount}};
        panel->lockedSpeed.Reset(lockedSpeed);
        panel->lockedPackage.Reset(lockedPackage);
        panel->lockedSpeedTxt.Reset(lockedSpeedTxt);
        panel->lockedPackageTxt.Reset(lockedPackageTxt);
        panel->countFormat = "{0}/{1}";
        panel->countMaxFormat = "{0} MAX";
        panel->tutorial.Reset(tutorial);
        // Panel and tutorial refer to each other, so this link can be set only once both exist,
        // and it has to be in place before the root is activated.
        tutorial->upgrades.Reset(panel);
        root.SetActive(true);
    }

    // Frames until the panel has started and every button has checked its wallet.
    void Settle() {
        // MakeButton leaves the buttons closed, so a test that clicks one has to settle first.
        world.Frame(1.0 / 60);
        world.Frame(1.0 / 60);
    }

    size_t ActiveSoundCount() const {
        size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise; the name has to equal the
        // constructor's entry in clipsSmall.
        for (const auto& e : sounds->plays()) n += e.clip == "15 UI_Button_Active";
        return n;
    }

    // The design events reported, in order ("Tutorial level:1").
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> out;
        // The journal also holds other service calls; only the names of design events are copied
        // out.
        for (const auto& c : services.journal)
            if (c.call == "design.AddDesignEvent") out.push_back(c.name);
        return out;
    }

    testing_support::RecordingServices services;
    engine::ManualWallClock clock{Tollerby::testing::kNewYear2026 * 1000};
    // Shared with the world's services, so a test can look into the same store the game code uses.
    std::shared_ptr<engine::IPreferenceStore> prefs;
    engine::audio::RecordingAudioBackend* sounds = nullptr;

    // The pointers from here down are null, and the buttons empty, until BuildPanel has run.
    InGameUpgradeUi* panel = nullptr;
    ButtonTutorial* tutorial = nullptr;
    BuiltButton crew, speed, package, income, tier, dog;
    engine::ui::Text* dogCount = nullptr;
    engine::ui::Text* crewLabel = nullptr;
    engine::SceneObject *lockedSpeed = nullptr, *lockedPackage = nullptr;
    engine::ui::Text *lockedSpeedTxt = nullptr, *lockedPackageTxt = nullptr;
    engine::SceneObject *finger = nullptr, *outline = nullptr, *glow = nullptr;
};

}  // namespace Tollerby::Ui::testing
