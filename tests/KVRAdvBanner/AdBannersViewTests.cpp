/*
 * Drives a banner strip that seems endless on virtual time, and checks which page it shows and
 * which banner it reports. Several banners are repeated over 20 rounds of pages, and the view
 * starts at page 10n, in the middle, so that it can move either way. The banner is the page modulo
 * n, which ties ticks, drags, dots and taps to the scroll offset. The last test puts the strip
 * inside a table and covers the close button, hiding and showing.
 */
#include <gtest/gtest.h>

#include "KVRAdvBanner/View/AdBannersView.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "KVRAdvBanner/View/UIImageAdvExtension.h"

namespace {

using kvr::AdBannersDataModel;
using kvr::AdBannersView;

// The colours repeat after four, so banner 4 would look like banner 0, but the ids and routes
// carry the index and stay distinct. With n = 0 the list is empty.
AdBannersView::DataList banners(int n) {
    const ui::Color colors[] = {ui::Color::rgb255(228, 127, 17), ui::Color::rgb255(0, 128, 255),
                                ui::Color::rgb255(60, 179, 113), ui::Color::rgb255(200, 60, 60)};
    AdBannersView::DataList list;
    for (int i = 0; i < n; ++i) {
        auto item = AdBannersDataModel::create();
        item->setAdvertId("AD" + std::to_string(i));
        item->setRouteURL("h5/activity/a" + std::to_string(i) + ".html");
        item->setPlaceImage(kvr::UIImageAdv::Adv_imageWithColorFrame(colors[i % 4], {0, 0, 320, 100}));
        list.push_back(item);
    }
    return list;
}

class AdBannersViewTest : public ::testing::Test {
protected:
    // The view is created with no banners and gets them by a reload once it is in the window and
    // laid out, the same call that later swaps the list.
    std::shared_ptr<AdBannersView> make(int n, double interval = 5, std::int64_t style = 0) {
        auto view = AdBannersView::initWithFrameAdListDurationTimeAllowClose({0, 0, 320, 100}, {}, interval, false);
        view->setDotViewStyle(style);
        window->addSubview(view);
        view->layoutIfNeeded();
        view->reloadCollectionViewWithDataList(banners(n));
        view->layoutIfNeeded();
        return view;
    }
    // The value is a fraction while a scroll is under way, so an exact match also shows that the
    // strip has come to rest. 320 is the width given to the views.
    double page(const std::shared_ptr<AdBannersView>& v) const { return v->collectionView()->contentOffset().x / 320; }

    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window = ui::Window::create(ui::Rect(0, 0, 320, 568));
};

TEST_F(AdBannersViewTest, NoneOneAndManyBanners) {
    auto empty = make(0);
    EXPECT_EQ(empty->numberOfSectionsInCollectionView(*empty->collectionView()), 0);
    EXPECT_FALSE(empty->dotView());
    pf::testing::runFor(11);  // its ticks do nothing

    auto one = make(1);
    EXPECT_EQ(one->numberOfSectionsInCollectionView(*one->collectionView()), 1);
    EXPECT_FALSE(one->dotView());
    EXPECT_FALSE(one->collectionView()->isScrollEnabled());
    // Eleven seconds hold two intervals of 5, so a timer that moved a single banner would show
    // here as a page other than 0.
    pf::testing::runFor(11);
    EXPECT_EQ(page(one), 0);

    for (std::int64_t style : {0, 1}) {
        auto three = make(3, 5, style);
        EXPECT_EQ(three->numberOfSectionsInCollectionView(*three->collectionView()), 60);
        // 10 * 3 = 30, and 30 % 3 = 0, so the strip opens on banner 0 with dot 0 selected.
        EXPECT_EQ(page(three), 30);
        EXPECT_EQ(three->currentPageIndex(), 0);
        ASSERT_TRUE(three->dotView());
        EXPECT_EQ(three->dotView()->frame().size.width, 39);
        EXPECT_EQ(three->dotView()->frame().origin.y, 100 - 4 - 6);
        // Style 0 leaves 6 points to the right edge, x = 275; style 1 centres the dots, x = 140.5.
        EXPECT_EQ(three->dotView()->frame().origin.x, style == 0 ? 320 - 39 - 6 : 160 - 19.5);
        auto dot0 = std::dynamic_pointer_cast<ui::Button>(three->dotView()->subviews()[0]);
        EXPECT_TRUE(dot0->isSelected());
        ui::render(*three, pf::testing::outputDirectory() + "/ad_banners_style" + std::to_string(style) + ".png");
        three->invalidateTimer();
    }
}

TEST_F(AdBannersViewTest, AdvancesWrapsAndReportsTheBannerInView) {
    auto view = make(3, 2);
    std::vector<std::int64_t> taps;
    view->setTapActionBlock([&](std::int64_t index) { taps.push_back(index); });
    // The tick at 2 seconds moves page 30 to 31, and the other half second lets the scroll finish.
    // The next run ends at 4.5, just after the tick at 4.
    pf::testing::runFor(2.5);
    EXPECT_EQ(view->currentPageIndex(), 1);
    EXPECT_EQ(page(view), 31);
    pf::testing::runFor(2);
    EXPECT_EQ(view->currentPageIndex(), 2);
    // Section 5 and page 32, the one in view, both stand for banner 2: 5 % 3 = 32 % 3 = 2.
    view->collectionViewDidSelectItemAtIndexPath(*view->collectionView(), {5, 0});
    EXPECT_EQ(taps, std::vector<std::int64_t>{2});
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(view->dotView()->subviews()[2])->isSelected());
    // From the last page the next tick jumps back to page 11n - 1, the same banner.
    view->collectionView()->setContentOffset({320.0 * 59, 0});
    // Page 59 is the last of 60; 11 * 3 - 1 = 32 shows the same banner, since both leave 2 modulo
    // 3. The half second that follows ends before the timer's own next tick, which would move the
    // page on.
    view->animationTimerDidFired();
    pf::testing::runFor(0.5);
    EXPECT_EQ(page(view), 32);
    EXPECT_EQ(view->currentPageIndex(), 2);
    // Near the start a drag's end jumps to page 10n + 1.
    view->collectionView()->setContentOffset({320.0, 0});
    view->scrollViewWillBeginDragging(*view->collectionView());
    // Pages 1 and 31 both show banner 1, so the jump changes nothing on screen. With false no
    // deceleration follows, and the jump has to happen in this call.
    view->scrollViewDidEndDraggingWillDecelerate(*view->collectionView(), false);
    EXPECT_EQ(page(view), 31);
    view->invalidateTimer();
}

TEST_F(AdBannersViewTest, AReloadWithOneBannerReportsThatBanner) {
    auto view = make(4, 2);
    std::vector<std::int64_t> taps;
    view->setTapActionBlock([&](std::int64_t index) { taps.push_back(index); });
    // Page 43 of four banners shows banner 3, an index the one-banner list does not have. The
    // reload must bring the offset back to 0, or the tap would report a banner past the end.
    view->collectionView()->setContentOffset({320.0 * 43, 0});
    ASSERT_EQ(view->currentPageIndex(), 3);
    view->reloadCollectionViewWithDataList(banners(1));
    view->layoutIfNeeded();
    EXPECT_EQ(page(view), 0);
    view->collectionViewDidSelectItemAtIndexPath(*view->collectionView(), {0, 0});
    EXPECT_EQ(taps, std::vector<std::int64_t>{0});
    view->invalidateTimer();
}

TEST_F(AdBannersViewTest, DraggingHoldsTheTableAndCloseAndVisibility) {
    auto table = ui::TableView::create(ui::Rect(0, 0, 320, 568));
    window->addSubview(table);
    // A duration of 0 is replaced by 3 seconds.
    auto view = AdBannersView::initWithFrameAdListDurationTimeAllowClose({0, 0, 320, 100}, {}, 0, false);
    EXPECT_EQ(view->animationDuration(), 3);
    table->addSubview(view);
    view->reloadCollectionViewWithDataList(banners(2));
    view->scrollViewWillBeginDragging(*view->collectionView());
    EXPECT_FALSE(table->isScrollEnabled());
    // The table scrolls again as soon as the drag ends, even with true, when the strip itself is
    // still to slow down.
    view->scrollViewDidEndDraggingWillDecelerate(*view->collectionView(), true);
    EXPECT_TRUE(table->isScrollEnabled());

    EXPECT_TRUE(view->closeButton()->isHidden());
    view->closeButtonAction();  // no callback: nothing
    int closed = 0;
    view->setCloseActionBlock([&] { ++closed; });
    view->updateCloseButtonStatus(true);
    EXPECT_FALSE(view->closeButton()->isHidden());
    view->closeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(closed, 1);
    view->dismissAdBannerView();
    pf::testing::runFor(1.1);
    EXPECT_TRUE(view->isHidden());
    view->showAdBannerView();
    pf::testing::runFor(1.1);
    EXPECT_FALSE(view->isHidden());
    // Not being hidden is not enough to be seen: the alpha must be back at 1 as well.
    EXPECT_EQ(view->alpha(), 1);
    view->invalidateTimer();
}

}  // namespace
