// Pictures of the phone classroom before class, for a student and a parent, with the
// tools shown and hidden, and the student's portrait hand-back.

#include <cstdlib>

#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "TAVCourse/PhoneLayout/PhoneLayoutFixture.h"

namespace phonelayouttest {
namespace {

bool phoneLayoutGalleryNear(const std::array<std::uint8_t, 4>& p, int grey, int slack = 12) {
    return std::abs(p[0] - grey) <= slack && std::abs(p[1] - grey) <= slack && std::abs(p[2] - grey) <= slack;
}

class PhoneLayoutGallery : public PhoneLayoutTest {
protected:
    std::shared_ptr<ui::Image> shoot(classroomtest::ClassroomSide& side, const std::string& name) {
        side.window->layoutIfNeeded();
        const std::string path = pf::testing::outputDirectory() + "/phone-layout-" + name + ".png";
        EXPECT_TRUE(ui::render(side.window, path, 1)) << path;
        return ui::renderToImage(*side.window, 1, true);
    }
};

TEST_F(PhoneLayoutGallery, BeforeClassWithTheToolsShownAndHidden) {
    struct Case {
        const char* name;
        std::uint64_t role;
        bool column;
    };
    for (const Case c : {Case{"student", 0, true}, Case{"parent", 2, false}}) {
        SCOPED_TRACE(c.name);
        auto& side = enterPhone(c.role, {}, "CR1005");
        // The board's launch cover fades once the lesson is ready.
        auto cover = phone(side).courseWareView()->launchView();
        ASSERT_TRUE(pf::testing::runUntil(
            [&] { return !cover || !cover->superview() || cover->isHidden() || cover->alpha() == 0; }));
        settle(side);
        // Column rows sit on the backdrop right of the board; its square is half black.
        const int columnX = 667 - 40, columnY = int((375 - 220) / 2.0) + 10;
        auto shown = shoot(side, std::string(c.name) + "-tools-shown");
        ASSERT_TRUE(shown);
        EXPECT_TRUE(phoneLayoutGalleryNear(shown->rgbaAtPixel(40, 200), 0xf1));
        // The close button's grey disc above its cross stands out from the light backdrop.
        EXPECT_LT(shown->rgbaAtPixel(35, 22)[0], 0xc0);
        EXPECT_EQ(phoneLayoutGalleryNear(shown->rgbaAtPixel(columnX, columnY), 0xf1), !c.column);
        if (c.column) {
            EXPECT_LT(shown->rgbaAtPixel(columnX, columnY)[0], 160);
        }

        tapBoard(side);
        auto hidden = shoot(side, std::string(c.name) + "-tools-hidden");
        ASSERT_TRUE(hidden);
        EXPECT_TRUE(phoneLayoutGalleryNear(hidden->rgbaAtPixel(columnX, columnY), 0xf1));

        side.screen->close();
        side.session->logoutSuccessFailed(nullptr, nullptr);
        pf::testing::runUntil([&] { return !side.session->isOnline(); });
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
    }
}

TEST_F(PhoneLayoutGallery, PortraitWhileAPortraitScreenIsOnTop) {
    auto& side = enterPhone();
    phone(side).setFullOrNormal(false);
    settle(side);
    auto picture = shoot(side, "student-portrait");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size().width, 375);
    // Below the board the screen's own background shows; the backdrop is hidden.
    EXPECT_FALSE(phoneLayoutGalleryNear(picture->rgbaAtPixel(187, 500), 0xf1, 4));
}

}  // namespace
}  // namespace phonelayouttest
