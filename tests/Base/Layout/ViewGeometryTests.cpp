#include <gtest/gtest.h>

#include "Base/Layout/RVUILabelHelper.h"
#include "Base/Layout/UIButtonCategory.h"
#include "Base/Layout/UIViewCategory.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

namespace {

using kvr::UIViewCategory;
using ui::Rect;
using ui::View;

TEST(ViewGeometry, FrameFieldsAndEnds) {
    auto view = View::create(Rect(20, 5, 100, 40));
    struct Case {
        std::function<void(View&)> change;
        Rect expected;
    };
    for (const Case& c : {Case{[](View& v) { UIViewCategory::setFrameWidth(v, 7); }, Rect(20, 5, 7, 40)},
                          Case{[](View& v) { UIViewCategory::setFrameHeight(v, 7); }, Rect(20, 5, 100, 7)},
                          Case{[](View& v) { UIViewCategory::setFrameX(v, 7); }, Rect(7, 5, 100, 40)},
                          Case{[](View& v) { UIViewCategory::setFrameY(v, 7); }, Rect(20, 7, 100, 40)},
                          Case{[](View& v) { UIViewCategory::setFrameSize(v, {3, 4}); }, Rect(20, 5, 3, 4)}}) {
        view->setFrame(Rect(20, 5, 100, 40));
        c.change(*view);
        EXPECT_EQ(view->frame(), c.expected);
    }
    view->setFrame(Rect(20, 5, 100, 40));
    EXPECT_EQ(UIViewCategory::getEndXwith(*view, 10), 130);
    EXPECT_EQ(UIViewCategory::getEndYwith(*view, 10), 55);
    EXPECT_EQ(UIViewCategory::getXWithTargetViewWidthExtraX(*view, 50, 10), -40);
}

TEST(ViewGeometry, OffsetFromAncestorStopsAfterTwentySuperviews) {
    auto top = View::create(Rect(0, 1000, 10, 10));
    auto parent = top;
    std::shared_ptr<View> ancestor;
    for (int i = 0; i < 25; ++i) {
        auto child = View::create(Rect(0, 1, 10, 10));
        parent->addSubview(child);
        if (i == 2) ancestor = child;
        parent = child;
    }
    // The leaf itself plus 20 superviews of 1 point each; the top's 1000 is beyond them.
    EXPECT_EQ(UIViewCategory::offsetyFromSuperView(*parent, nullptr), 21);
    // Stops before the ancestor (22 views below it, of which 20 are summed).
    EXPECT_EQ(UIViewCategory::offsetyFromSuperView(*parent, ancestor.get()), 21);
    auto mid = ancestor->subviews().front()->subviews().front();
    EXPECT_EQ(UIViewCategory::offsetyFromSuperView(*mid, ancestor.get()), 2);
}

TEST(ViewGeometry, Centring) {
    auto host = View::create(Rect(0, 0, 300, 200));
    auto view = View::create(Rect(0, 0, 100, 50));
    host->addSubview(view);
    UIViewCategory::setUIViewCenter(*view);
    UIViewCategory::setUIViewMiddle(*view);
    EXPECT_EQ(view->frame(), Rect(100, 75, 100, 50));
    auto other = View::create(Rect(100, 40, 300, 10));
    view->setFrame(Rect(0, 0, 100, 50));
    UIViewCategory::setUIViewCenterOf(*view, other.get());
    EXPECT_EQ(view->frame().origin.x, 100) << "the other view's origin is not added";
    UIViewCategory::setUIViewCenterOf(*view, nullptr);
    EXPECT_EQ(view->frame().origin.x, 100);
    auto a = View::create(Rect(0, 0, 10, 20)), b = View::create(Rect(5, 0, 10, 100));
    host->addSubview(a);
    host->addSubview(b);
    UIViewCategory::setSubViewsMiddle(*host);
    EXPECT_EQ(a->frame().origin.y, 90);
    EXPECT_EQ(b->frame().origin.y, 50);
}

TEST(ViewGeometry, AnimationsShowHideAndSlide) {
    pf::testing::VirtualClockScope clock;
    auto host = View::create(Rect(0, 0, 300, 300));
    auto view = View::create(Rect(0, 100, 50, 50));
    host->addSubview(view);

    view->setAlpha(0);
    view->setHidden(true);
    UIViewCategory::show(view);
    pf::testing::runFor(0.5);
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(view->alpha(), 0) << "only the hidden flag changes";
    view->setAlpha(1);

    UIViewCategory::SlideUpDuration(view, 30, 0.2);
    EXPECT_EQ(view->frame().origin.y, 70);
    bool moved = false;
    UIViewCategory::scrollToXDurationCompletion(view, 40, 0.3, [&](bool finished) { moved = finished; });
    pf::testing::runFor(0.4);
    EXPECT_TRUE(moved);
    EXPECT_EQ(view->frame().origin, (ui::Point{40, 70}));

    UIViewCategory::transformDuration(view, 90, 0.1);
    UIViewCategory::transformDuration(view, 90, 0.1);
    pf::testing::runFor(0.2);
    EXPECT_NEAR(view->transform().b, 1, 1e-9) << "absolute, not added";

    bool superviewSeen = false, finishedFlag = false;
    UIViewCategory::hideWithTimeCompletion(view, 0.3, [&](bool finished) {
        finishedFlag = finished;
        superviewSeen = view->superview() != nullptr;
    });
    pf::testing::runFor(0.4);
    EXPECT_TRUE(finishedFlag);
    EXPECT_TRUE(superviewSeen) << "the callback runs before the removal";
    EXPECT_FALSE(view->superview());
    EXPECT_NEAR(view->alpha(), 0.1, 1e-9);
}

TEST(ViewGeometry, SideBorders) {
    auto view = View::create(Rect(0, 0, 100, 40));
    view->layer()->setBorderColor(ui::Color::red());
    struct Case {
        double top, right, bottom, left;
        std::vector<std::pair<Rect, double>> layers;  // frame, border width
    };
    for (const Case& c : {Case{1, 1, 1, 1, {{Rect(0, 0, 100, 40), 1}}},
                          Case{1, 0, 1, 0, {{Rect(0, 0, 100, 1), 1}, {Rect(0, 39, 100, 1), 1}}},
                          Case{0, 2, 0, 3, {{Rect(98, 0, 2, 40), 2}, {Rect(0, 0, 3, 40), 3}}},
                          Case{0, 0, 0, 0, {}}}) {
        for (auto layer : std::vector(view->layer()->sublayers())) layer->removeFromSuperlayer();
        UIViewCategory::setBorderWithTopRightBottomLeft(*view, c.top, c.right, c.bottom, c.left);
        std::vector<std::pair<Rect, double>> layers;
        for (const auto& layer : view->layer()->sublayers()) {
            layers.emplace_back(layer->frame(), layer->borderWidth());
            EXPECT_EQ(layer->borderColor(), ui::Color::red());
        }
        EXPECT_EQ(layers, c.layers) << c.top << c.right << c.bottom << c.left;
    }
    UIViewCategory::setBorderWithTopRightBottomLeft(*view, 0, 2, 0, 3);
    UIViewCategory::setBorderWithTopRightBottomLeft(*view, 0, 2, 0, 3);
    EXPECT_EQ(view->layer()->sublayers().size(), 4u) << "a second call adds a second set";

    UIViewCategory::setCornerRadiusbyRoundingCornersRadius(*view, ui::RectCornerTopLeft, 10);
    ASSERT_TRUE(view->layer()->mask());
    EXPECT_EQ(view->layer()->mask()->frame(), Rect(0, 0, 100, 40));
}

TEST(ViewGeometry, OnScreenCodesAndSnapshots) {
    auto& screen = ui::Screen::mainScreen();
    screen.configureAsPhone();
    auto host = View::create(screen.bounds());
    auto inside = View::create(Rect(10, 10, 50, 50));
    auto off = View::create(Rect(1000, 10, 50, 50));
    auto hidden = View::create(Rect(10, 10, 50, 50));
    auto empty = View::create(Rect(10, 10, 0, 50));
    for (auto& v : {inside, off, hidden, empty}) host->addSubview(v);
    hidden->setHidden(true);
    auto alone = View::create(Rect(10, 10, 50, 50));
    EXPECT_EQ(UIViewCategory::isDisplayedInScreen(nullptr), -1);
    EXPECT_EQ(UIViewCategory::isDisplayedInScreen(empty.get()), -2);
    EXPECT_EQ(UIViewCategory::isDisplayedInScreen(hidden.get()), -3);
    EXPECT_EQ(UIViewCategory::isDisplayedInScreen(alone.get()), -4);
    EXPECT_EQ(UIViewCategory::isDisplayedInScreen(off.get()), -6);
    EXPECT_EQ(UIViewCategory::isDisplayedInScreen(inside.get()), 1);

    inside->setBackgroundColor(ui::Color::red());
    auto shot = UIViewCategory::GetImageFromViewIsNeedOpaqueIsMainScreenScale(inside, false, true);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth(), 100);
    EXPECT_EQ(UIViewCategory::GetImageFromViewIsNeedOpaque(inside, false)->pixelWidth(), 50);
    auto background = UIViewCategory::GetImageFromViewCanBackgroundIsNeedOpaque(inside, true);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->rgbaAtPixel(10, 10), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_FALSE(UIViewCategory::GetImageFromViewCanBackgroundIsNeedOpaque(View::create(Rect(0, 0, 0.5, 10)), false));
    EXPECT_FALSE(UIViewCategory::GetImageFromViewCanBackgroundIsNeedOpaque(nullptr, false));
    EXPECT_FALSE(UIViewCategory::firstAvailableUIViewController(*inside));
}

TEST(ButtonCategory, OneBlockForEveryRegisteredEvent) {
    auto button = ui::Button::create(Rect(0, 0, 40, 20));
    int first = 0, second = 0;
    kvr::UIButtonCategory::handleControlEventWithBlock(*button, ui::ControlEventTouchUpInside, [&] { ++first; });
    kvr::UIButtonCategory::handleControlEventWithBlock(*button, ui::ControlEventTouchDown, [&] { ++second; });
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    button->sendActionsForControlEvents(ui::ControlEventTouchDown);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2) << "both events run the second block, once each";
    kvr::UIButtonCategory::handleControlEventWithBlock(*button, ui::ControlEventTouchUpInside, [&] { ++first; });
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(first, 1) << "registering an event again runs the block once";

    auto plain = ui::Button::create();
    kvr::UIButtonCategory::callActionBlock(*plain);  // no block: nothing

    auto sized = ui::Button::create(Rect(0, 0, 44, 30));
    kvr::UIButtonCategory::setButtonImgNameImgSize(*sized, "no-such-picture", {20, 10});
    EXPECT_EQ(sized->imageEdgeInsets(), (ui::EdgeInsets{10, 12, 10, 12}));
}

TEST(LabelHelper, FittedAtThePoint) {
    auto font = ui::Font::systemFontOfSize(14);
    auto label = kvr::RVUILabelHelper::createLabelWithCGPointTextColorFont({5, 6}, "作业", ui::Color::red(), font);
    EXPECT_EQ(label->frame().origin, (ui::Point{5, 6}));
    EXPECT_GT(label->frame().size.width, 20);
    EXPECT_GT(label->frame().size.height, 10);
    EXPECT_EQ(label->textColor(), ui::Color::red());
    auto empty = kvr::RVUILabelHelper::createLabelWithCGPointTextColorFont({5, 6}, "", ui::Color::red(), font);
    EXPECT_EQ(empty->frame(), Rect(5, 6, 0, 0));
}

}  // namespace
