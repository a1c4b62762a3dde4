// The package counter over the train: its two formats, and a broken format shown as written.

#include "ui/package_status.hpp"

#include <gtest/gtest.h>

#include "platform/ui/text.hpp"
#include "platform/ui/ui_fixture.hpp"

namespace Tollerby::Ui {
namespace {

// The two formats differ in more than the numbers, so the text shows which one was used.
class PackageStatusTest : public engine::ui::testing::UiFixture {
protected:
    PackageStatusTest() {
        engine::SceneObject& o = Add("Packages", {});
        text = &o.AddComponent<engine::ui::Text>();
        status = &o.AddComponent<PackageStatus>();
        status->text.Reset(text);
        status->format = "{0}/{1}";
        status->emptyFormat = "<color=#ff5050>{0}</color>/{1}";
    }
    engine::ui::Text* text = nullptr;
    PackageStatus* status = nullptr;
};

TEST_F(PackageStatusTest, UsesTheEmptyFormatOnlyWithNoPackages) {
    status->Set(0, 20);
    EXPECT_EQ(text->text, "<color=#ff5050>0</color>/20");
    status->Set(3, 20);
    EXPECT_EQ(text->text, "3/20");
    // Back to zero after 3, to show that the choice is made anew on every Set.
    status->Set(0, 20);
    EXPECT_EQ(text->text, "<color=#ff5050>0</color>/20");
}

// The format asks for an argument 7 that does not exist and ends in an open brace. The text must
// then be the format unchanged, not one with the 4 filled in. A count of 4 makes sure format is
// used and not emptyFormat.
TEST_F(PackageStatusTest, ABrokenFormatIsShownAsWrittenRatherThanFailing) {
    status->format = "{0}/{7} {";
    status->Set(4, 9);
    EXPECT_EQ(text->text, "{0}/{7} {");
}

}  // namespace
}  // namespace Tollerby::Ui
