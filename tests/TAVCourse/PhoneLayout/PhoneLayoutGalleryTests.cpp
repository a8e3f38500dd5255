// Pictures of the phone classroom before class, for a student and a parent, with the
// tools shown and hidden, and the student's portrait hand-back.

#include <algorithm>
#include <cstdlib>

#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "TAVCourse/Classroom/KVRVideoCommonHotView.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"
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
            // Every row's glyph is white on the dark column, the camera's as the others: none
            // looks like a disabled control. Rows are 44 high, their 22-point icons 11 in.
            auto brightest = [&](int row) {
                int best = 0;
                const int top = int((375 - 220) / 2.0) + 44 * row + 11;
                for (int y = top; y < top + 22; ++y)
                    for (int x = 667 - 44 + 11; x < 667 - 44 + 33; ++x) {
                        const auto p = shown->rgbaAtPixel(x, y);
                        best = std::max(best, int(std::min({p[0], p[1], p[2]})));
                    }
                return best;
            };
            for (int row : {0, 1, 3, 4}) EXPECT_GE(brightest(row), 0xf0) << "row " << row;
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

// A student with both cameras on, on the common and the larger phone: the side column,
// shown, covers nothing of the own picture in the video window's corner.
TEST_F(PhoneLayoutGallery, TheSideColumnKeepsClearOfTheOwnVideo) {
    struct Case {
        const char* name;
        std::optional<ui::Size> screen;
    };
    for (const Case& c : {Case{"common", std::nullopt}, Case{"larger", ui::Size{414, 736}}}) {
        SCOPED_TRACE(c.name);
        auto& side = enterPhone(0, c.screen);
        auto& screen = phone(side);
        pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Authorized);
        screen.sessionRecieveFirstRemoteVideoFrameByUid(static_cast<std::int64_t>(classroomtest::kClassroomTeacherUid));
        tapTool(side, 3);
        ASSERT_TRUE(screen.isLocalVideoEnble());
        settle(side);
        auto window = screen.videoSessionView();
        ASSERT_FALSE(window->isHidden());
        ASSERT_FALSE(column(side)->isHidden());
        auto own = window->smallScreenVideoHotView();
        ASSERT_FALSE(own->isHidden());
        auto picture = shoot(side, std::string("student-own-video-") + c.name);
        ASSERT_TRUE(picture);
        const ui::Rect ownRect = own->convertRectToView(own->bounds(), side.window.get());
        const ui::Rect columnRect = column(side)->convertRectToView(column(side)->bounds(), side.window.get());
        EXPECT_LE(ownRect.maxX(), columnRect.minX()) << "the column covers the own video";
        // In the picture, the point just left of the column's top row is the own picture's
        // (the test card's dark edge or its colours), not the light backdrop.
        const int x = int(columnRect.minX()) - 2, y = int(std::clamp(ownRect.midY(), columnRect.minY() + 2, ownRect.maxY() - 2));
        if (ownRect.maxY() > columnRect.minY()) EXPECT_FALSE(phoneLayoutGalleryNear(picture->rgbaAtPixel(x, y), 0xf1, 6));
        side.screen->close();
        side.session->logoutSuccessFailed(nullptr, nullptr);
        pf::testing::runUntil([&] { return !side.session->isOnline(); });
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
        pf::Permissions::reset();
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
