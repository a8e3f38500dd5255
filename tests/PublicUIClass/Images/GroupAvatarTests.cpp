// The group avatar: where each member's circle goes and which way its bite faces, for one
// to nine members, and the circle outlines themselves.

#include <gtest/gtest.h>

#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Images/ArcRoundView.h"
#include "PublicUIClass/Images/BaseGroupImageView.h"

namespace {

using kvr::ArcRoundView;
using kvr::BaseGroupImageView;

// One expected circle. Direction -1 is a whole circle; 0, 2, 4 and 6 put the bite right, bottom,
// left and top; the odd values are turned versions.
struct CirclePlace {
    int slot;  // 0 left top, 1 right top, 2 right bottom, 3 left bottom
    long direction;
    ui::Point centre;
};

class GroupAvatarTest : public DialogTest {};

TEST_F(GroupAvatarTest, LayoutsForOneToNineMembers) {
    // Indexed by member count, with an empty entry for 0. Three members use slots 0, 2 and 3 and
    // leave 1 out.
    const std::vector<std::vector<CirclePlace>> layouts = {
        {},
        {{0, -1, {20, 20}}},
        {{0, 1, {12.5, 12.5}}, {2, -1, {27.5, 27.5}}},
        {{0, 3, {20, 15}}, {2, 0, {10, 30}}, {3, 5, {30, 30}}},
        {{0, 2, {10, 10}}, {1, 4, {30, 10}}, {2, 6, {30, 30}}, {3, 0, {10, 30}}},
    };
    for (int n = 1; n <= 9; ++n) {
        std::vector<std::string> members;
        // Every other member, the first included, names a picture that does not exist. Its circle
        // must still end up with an image.
        for (int i = 0; i < n; ++i) members.push_back(i % 2 ? "person_head" : "no-such-picture");
        auto avatar = BaseGroupImageView::initWithFrameGroupString({0, 0, 40, 40}, members);
        // From five members on, the layout is that of four, so 5 to 9 all read the last entry.
        const auto& places = layouts[static_cast<std::size_t>(std::min(n, 4))];
        const auto circles = avatar->circleViews();
        // A slot may be null or hold a circle that is not in the avatar, so only circles attached
        // to it are counted.
        int shown = 0;
        for (const auto& c : circles)
            if (c && c->superview() == avatar) ++shown;
        EXPECT_EQ(shown, static_cast<int>(places.size())) << n;
        for (const auto& p : places) {
            const auto& circle = circles[static_cast<std::size_t>(p.slot)];
            ASSERT_TRUE(circle) << n;
            EXPECT_EQ(circle->direction(), p.direction) << n << " slot " << p.slot;
            EXPECT_EQ(circle->center(), p.centre) << n << " slot " << p.slot;
            EXPECT_TRUE(circle->image()) << n;
            // Odd directions are made by turning the circle: 1, 3 and 5 carry a transform, while
            // the even ones and -1 keep the identity.
            const bool turned = p.direction > 0 && p.direction % 2 == 1;
            EXPECT_EQ(circle->transform() != ui::AffineTransform::identity(), turned) << n << " slot " << p.slot;
        }
        // Five or more: the placeholder pattern shows behind the first four.
        EXPECT_EQ(avatar->backgroundPatternImage() != nullptr, n >= 5) << n;
    }
    // With no members given, slot 0 is a whole circle filling the frame.
    auto empty = BaseGroupImageView::initWithFrame({0, 0, 40, 40});
    EXPECT_EQ(empty->circleViews()[0]->direction(), -1);
    EXPECT_EQ(empty->circleViews()[0]->frame(), ui::Rect(0, 0, 40, 40));
}

TEST_F(GroupAvatarTest, BitesLeaveTheFacingSideOpen) {
    // The bite of direction 0 faces right: the right edge's midpoint is outside, the left's inside.
    struct Case {
        long direction;
        ui::Point outside, inside;
    } cases[] = {{0, {19, 10}, {1, 10}}, {2, {10, 19}, {10, 1}}, {4, {1, 10}, {19, 10}}, {6, {10, 1}, {10, 19}}};
    for (const auto& c : cases) {
        auto path = ArcRoundView::outlineForDirection(c.direction, 20, 20);
        ASSERT_TRUE(path);
        // In a 20 by 20 circle this point lies 9 from the centre, inside the radius of 10. It can
        // be outside the outline only because of the bite.
        EXPECT_FALSE(path->containsPoint(c.outside)) << c.direction;
        EXPECT_TRUE(path->containsPoint(c.inside)) << c.direction;
        EXPECT_TRUE(path->containsPoint({10, 10})) << c.direction;
    }
    // The point that direction 0 bites away is inside here, as -1 has no bite.
    EXPECT_TRUE(ArcRoundView::outlineForDirection(-1, 20, 20)->containsPoint({19, 10}));
    // A direction past the last one gives no path at all, so callers must be ready for null.
    EXPECT_FALSE(ArcRoundView::outlineForDirection(8, 20, 20));
}

TEST_F(GroupAvatarTest, GalleryOnPhoneAndPad) {
    for (bool pad : {false, true}) {
        if (pad) usePad();
        auto board = ui::View::create({0, 0, 260, 50});
        board->setBackgroundColor(ui::Color::whiteColor());
        for (int n = 1; n <= 5; ++n) {
            std::vector<std::string> members(static_cast<std::size_t>(n), "person_head");
            // The avatars start at 5, 55, 105, 155 and 205; the fifth ends at 245, within the 260
            // point board.
            auto avatar = BaseGroupImageView::initWithFrameGroupString({5 + 50.0 * (n - 1), 5, 40, 40}, members);
            board->addSubview(avatar);
        }
        const std::string path = pf::testing::outputDirectory() + "/BaseGroupImageView_" + (pad ? "pad" : "phone") + ".png";
        ASSERT_TRUE(ui::render(board, path, 4));
    }
}

}  // namespace

// The corner-masked image view shares this file: it is the other small picture widget.
#include "PublicUIClass/Images/CustomImageViewLayer.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/ShapeLayer.h"

namespace {

// The overlay path covers what lies outside the rounded outline. Types 3 and 8 keep the top-left
// corner square, so nothing is painted there; the other types tried, -1 and 7 among them, round
// it.
TEST_F(GroupAvatarTest, CornerOverlayPaintsOnlyOutsideTheRoundedOutline) {
    struct Case {
        long type;
        ui::Point corner;  // a point in the top-left corner area
        bool painted;
    } cases[] = {{0, {1, 1}, true}, {1, {1, 1}, true}, {3, {1, 1}, false}, {8, {1, 1}, false}, {9, {1, 1}, true},
                 {-1, {1, 1}, true}, {7, {1, 1}, true}};
    for (const auto& c : cases) {
        auto view = kvr::CustomImageViewLayer::initWithFrame({0, 0, 60, 60});
        view->setCustomLayerType(c.type);
        view->layoutIfNeeded();
        // The direct call runs layout again whether or not one was pending, so the path has to
        // survive repeated layouts.
        view->layoutSubviews();
        auto path = view->selectMaskPath(c.type);
        // Even-odd filling makes an area enclosed twice a hole, which keeps the centre clear. The
        // rule has to be set before the point checks.
        path->setUsesEvenOddFillRule(true);
        EXPECT_EQ(path->containsPoint(c.corner), c.painted) << c.type;
        EXPECT_FALSE(path->containsPoint({30, 30})) << c.type;
    }
    auto capsule = kvr::CustomImageViewLayer::initWithFrame({0, 0, 100, 60});
    EXPECT_EQ(capsule->maskCornerRadius(), 50);
    // Rounding the bottom works through a layer mask. Asking for no corners takes the mask away
    // but leaves the sublayers in place.
    capsule->setCornerOnBottom();
    EXPECT_TRUE(capsule->layer()->mask());
    capsule->setNoneCorner();
    EXPECT_FALSE(capsule->layer()->mask());
    EXPECT_FALSE(capsule->layer()->sublayers().empty());
}

}  // namespace

// The tips image view, the last of the small picture widgets.
#include "Platform/UI/Label.h"
#include "PublicUIClass/Images/TipsImageView.h"

namespace {

TEST_F(GroupAvatarTest, TipsImageViewPutsItsHintNearTheBottom) {
    auto tips = kvr::TipsImageView::initWithFrameLoadImageNameImageBundle({0, 0, 320, 300}, "emptyDataIcon.pics/emptyDataIcon_halo",
                                                                         "Base");
    EXPECT_TRUE(tips->image());
    tips->setTipsText("暂无作业图片，老师还没有批改这份作业的内容");
    // The label exists from the start but joins the view during layout, so it has no superview
    // yet.
    EXPECT_FALSE(tips->tipsLabel()->superview());
    tips->layoutIfNeeded();
    tips->layoutSubviews();
    EXPECT_EQ(tips->tipsLabel()->superview(), tips);
    // The label starts 70 above the bottom edge and is 60 high: 300 - 70 = 230, leaving 10 below
    // it.
    EXPECT_EQ(tips->tipsLabel()->frame(), ui::Rect(0, 230, 320, 60));
    // No layout has run since this resize, and the label keeps its old place.
    tips->setFrame({0, 0, 320, 500});
    EXPECT_EQ(tips->tipsLabel()->frame(), ui::Rect(0, 230, 320, 60));
    auto low = kvr::TipsImageView::initWithFrame({0, 0, 200, 50});
    // The same 70 points from a height of 50 give -20. The position is not held at zero, and it is
    // already set before any layout.
    EXPECT_EQ(low->tipsLabel()->frame().origin.y, -20);
    auto board = ui::View::create({0, 0, 320, 300});
    board->setBackgroundColor(ui::Color::whiteColor());
    board->addSubview(tips);
    tips->setFrame({0, 0, 320, 300});
    ASSERT_TRUE(ui::render(board, pf::testing::outputDirectory() + "/TipsImageView_phone.png"));
}

}  // namespace
