/*
 * Drives the rating popup from its template with real clicks: a click on the row of stars sets the
 * rating, and Submit then opens either the store page or a mail, depending on that rating. The
 * links go to a recording operating system, so the tests compare strings and nothing really opens.
 * Open has to run first in each test, because it sets the popup pointer the other helpers use.
 */
#include "ui/rate_us_popup.hpp"

#include <gtest/gtest.h>

#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "popup_fixture.hpp"
#include "ui/build_links.hpp"
#include "ui/contact_us.hpp"
#include "ui/open_for_player.hpp"

namespace Tollerby::Ui {
namespace {

class RateUsPopupTest : public testing::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // Opened() then lists only links from this test.
        OperatingSystem(world).recording->opened.clear();
    }
    void Open() {
        engine::SceneObject* root = Load("Ui/RateUsPopup");
        ASSERT_NE(root, nullptr);
        popup = root->GetComponent<RateUsPopup>();
        ASSERT_NE(popup, nullptr);
        popup->Show();
        Frames(30);
    }
    // A click on the row of stars, `dx` screen pixels right of star `j`'s left edge.
    void ClickStars(int j, float dx) {
        // The horizontal position comes from the star's own left corner and the height from the
        // middle of the row, so ClickStars(2, 4) lands 4 pixels inside the third star and gives a
        // rating of 3. A negative dx on star 0 lands left of them all.
        const auto corners = popup->starOn[size_t(j)]
                                 ->sceneObject()
                                 .GetComponent<engine::ui::RectTransform>()
                                 ->GetWorldCorners();
        glm::vec2 row;
        ASSERT_TRUE(ui.CenterOf("Canvas/RateUs/Panel/Stars", row));
        ui.ClickAt({corners[0].x + dx, row.y});
    }
    int Lit() const {
        int n = 0;
        for (const auto& s : popup->starOn) n += s->sceneObject().activeSelf();
        return n;
    }
    const std::vector<std::string>& Opened() { return OperatingSystem(world).recording->opened; }

    RateUsPopup* popup = nullptr;
};

TEST_F(RateUsPopupTest, AllFiveStarsAreLitUntilTheFirstClickAndSendToTheStore) {
    Open();
    EXPECT_EQ(popup->starCount, 5);
    EXPECT_EQ(popup->maxStar, 5);
    EXPECT_EQ(Lit(), 5);
    Snapshot("rate_us");
    ASSERT_TRUE(ui.Click("Canvas/RateUs/Panel/Submit"));
    EXPECT_EQ(Opened(), (std::vector<std::string>{StorePageLink()}));
    // The link is there right after the click, but the popup gets half a second to close.
    Frames(30);
    EXPECT_FALSE(popup->isOpen());
}

// The rating is the star's index plus one, and 0 left of the first star. Ratings of 4 and 5 lead
// to the store, lower ones to the mail.
struct StarCase {
    const char* name;
    int star;  // clicked just right of this star's left edge; -1 left of every star
    int rating;
    bool store;
};
void PrintTo(const StarCase& c, std::ostream* os) {
    *os << c.name;
}

class StarRoutes : public RateUsPopupTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarRoutes, TheClickedStarSetsTheRatingAndTheRatingTheRoute) {
    const StarCase c = GetParam();
    Open();
    if (c.star < 0)
        ClickStars(0, -6);
    else
        ClickStars(c.star, 4);
    EXPECT_EQ(popup->starCount, c.rating);
    EXPECT_EQ(Lit(), c.rating);
    // The unlit pictures are the exact complement: with a rating of 3, those of stars 0 to 2 are
    // hidden and those of 3 and 4 show.
    for (size_t j = 0; j < popup->starOff.size(); ++j)
        EXPECT_EQ(popup->starOff[j]->sceneObject().activeSelf(), static_cast<int>(j) >= c.rating) << j;
    ASSERT_TRUE(ui.Click("Canvas/RateUs/Panel/Submit"));
    ASSERT_EQ(Opened().size(), 1u);
    if (c.store)
        EXPECT_EQ(Opened()[0], StorePageLink());
    else
        EXPECT_EQ(Opened()[0].rfind("mailto:" + Common::ContactUs::mailto + "?subject=Ramblewick&body=", 0),
                  0u)
            << Opened()[0];
}

INSTANTIATE_TEST_SUITE_P(Ratings, StarRoutes,
                         ::testing::Values(StarCase{"LeftOfEveryStar", -1, 0, false},
                                           StarCase{"OneStar", 0, 1, false},
                                           StarCase{"ThreeStars", 2, 3, false},
                                           StarCase{"FourStars", 3, 4, true},
                                           StarCase{"FiveStars", 4, 5, true}),
                         [](const ::testing::TestParamInfo<StarCase>& param) { return param.param.name; });

TEST_F(RateUsPopupTest, NotNowClosesAtOnceAndOpensNothing) {
    Open();
    ASSERT_TRUE(ui.Click("Canvas/RateUs/Panel/NotNow"));
    // No frames are run before this check, unlike after Submit.
    EXPECT_FALSE(popup->sceneObject().activeSelf());
    EXPECT_TRUE(Opened().empty());
}

TEST_F(RateUsPopupTest, TheChoiceStaysForTheNextShowing) {
    Open();
    ClickStars(1, 4);
    ASSERT_TRUE(ui.Click("Canvas/RateUs/Panel/NotNow"));
    EXPECT_FALSE(popup->isOpen());
    // The same popup object is shown again, not a new one loaded, so the second star's rating of 2
    // has to survive the closing.
    popup->Show();
    Frames(30);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_EQ(popup->starCount, 2);
    EXPECT_EQ(Lit(), 2);
    Snapshot("rate_us_two_stars");
}

}  // namespace
}  // namespace Tollerby::Ui
