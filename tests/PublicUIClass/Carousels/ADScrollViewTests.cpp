#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Carousels/ADScrollView.h"

namespace {

using kvr::ADScrollView;

std::vector<std::string> banners(int n) {
    std::vector<std::string> list;
    for (int i = 0; i < n; ++i) list.push_back("https://127.0.0.1:9/b" + std::to_string(i) + ".png,第" + std::to_string(i) + "张");
    return list;
}

bool dotSelected(const ADScrollView& view, int i) {
    return std::dynamic_pointer_cast<ui::Button>(view.dotView()->subviews()[i])->isSelected();
}

TEST(ADScrollView, StartsInTheMiddleWithDotsAtTheBottomRight) {
    pf::testing::VirtualClockScope clock;
    auto view = ADScrollView::initWithFrameAnimationDurationAdList(ui::Rect(0, 0, 320, 160), 3, banners(3));
    auto cv = view->collectionView();
    EXPECT_EQ(cv->numberOfSections(), 60);
    EXPECT_EQ(cv->contentOffset().x, 9600);
    EXPECT_EQ(view->currentPageIndex(), 0);
    ASSERT_TRUE(view->dotView());
    EXPECT_EQ(view->dotView()->frame(), ui::Rect(277, 144, 33, 6));
    EXPECT_TRUE(dotSelected(*view, 0));

    auto centred = ADScrollView::initWithFrame(ui::Rect(0, 0, 320, 160));
    centred->setDotViewStyle(1);
    centred->reloadCollectionViewWithNewList(banners(4));
    ASSERT_TRUE(centred->dotView());
    EXPECT_EQ(centred->dotView()->frame(), ui::Rect(138, 144, 44, 6));
}

TEST(ADScrollView, RecentresNearEitherEnd) {
    auto view = ADScrollView::initWithFrame(ui::Rect(0, 0, 320, 160));
    view->reloadCollectionViewWithNewList(banners(3));
    auto cv = view->collectionView();
    struct Case {
        ui::Float from, to;
        std::int64_t banner;
    };
    for (const Case& c : {Case{600, 9920, 1}, Case{18880, 10240, 2}, Case{9600, 9600, 0}}) {
        cv->setContentOffset({c.from, 0});
        view->changeOffset();
        EXPECT_EQ(cv->contentOffset().x, c.to) << c.from;
        EXPECT_EQ(view->currentPageIndex(), c.banner) << c.from;
    }
}

TEST(ADScrollView, TicksAdvanceOnTheClockAndPauseAsTold) {
    pf::testing::VirtualClockScope clock;
    auto view = ADScrollView::initWithFrameAnimationDurationAdList(ui::Rect(0, 0, 320, 160), 3, banners(3));
    std::vector<std::int64_t> taps;
    view->setTapActionBlock([&](std::int64_t i) { taps.push_back(i); });
    pf::testing::runFor(2.9);
    EXPECT_EQ(view->currentPageIndex(), 0);
    pf::testing::runFor(0.2 + 1);
    EXPECT_EQ(view->currentPageIndex(), 1);
    EXPECT_EQ(view->collectionView()->contentOffset().x, 9920);
    EXPECT_TRUE(dotSelected(*view, 1));
    // A tap reports the banner, never the section.
    view->collectionViewDidSelectItemAtIndexPath(*view->collectionView(), ui::IndexPath{31, 0});
    EXPECT_EQ(taps, (std::vector<std::int64_t>{1}));

    view->addNotification();
    auto& center = pf::NotificationCenter::defaultCenter();
    center.postNotificationName(kvr::kApplicationWillResignActiveNotification);
    pf::testing::runFor(10);
    EXPECT_EQ(view->currentPageIndex(), 1);
    center.postNotificationName(kvr::kApplicationDidBecomeActiveNotification);
    pf::testing::runFor(1);
    EXPECT_EQ(view->currentPageIndex(), 2);

    view->removeNotification();
    center.postNotificationName(kvr::kApplicationDidBecomeActiveNotification);
    pf::testing::runFor(10);
    EXPECT_EQ(view->currentPageIndex(), 2);

    view->startTimer();
    pf::testing::runFor(1);
    EXPECT_EQ(view->currentPageIndex(), 0);
    view->stopTimer();
    EXPECT_FALSE(view->animationTimer());
    pf::testing::runFor(10);
    EXPECT_EQ(view->currentPageIndex(), 0);
}

TEST(ADScrollView, LeftToItsTimerItKeepsShowingBannersPastTheRecentringJump) {
    pf::testing::VirtualClockScope clock;
    const ui::Float w = 320;
    auto view = ADScrollView::initWithFrameAnimationDurationAdList(ui::Rect(0, 0, w, 160), 3, {});
    view->reloadCollectionViewWithNewList(banners(3));
    auto cv = view->collectionView();
    pf::testing::runFor(1);
    // Tick 30 starts from the last page: the jump to the same banner in the middle copy
    // takes the place of that advance, and the ticks go on from there.
    for (int tick = 1; tick <= 40; ++tick) {
        SCOPED_TRACE(tick);
        pf::testing::runFor(3);
        const ui::Float x = cv->contentOffset().x;
        ASSERT_LE(x, cv->maximumContentOffset().x);
        ASSERT_EQ(std::fmod(x, w), 0);
        const auto page = static_cast<long>(x / w);
        EXPECT_EQ(page, tick < 30 ? 30 + tick : tick + 2);
        EXPECT_EQ(view->currentPageIndex(), page % 3);
    }
    // A banner's cell fills the view, not empty space.
    const ui::Rect shown = cv->bounds();
    auto under = cv->indexPathForItemAtPoint({shown.midX(), shown.midY()});
    ASSERT_TRUE(under);
    auto cell = cv->cellForItemAtIndexPath(*under);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->frame(), shown);
}

TEST(ADScrollView, AFlickFromTheLastPageTurnsToTheNextBannerAfterTheJump) {
    pf::testing::VirtualClockScope clock;
    auto window = ui::Window::create(ui::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto view = ADScrollView::initWithFrame(ui::Rect(0, 0, 320, 160));
    view->reloadCollectionViewWithNewList(banners(3));
    window->addSubview(view);
    auto cv = view->collectionView();
    cv->setContentOffset({59 * 320, 0});
    ASSERT_EQ(view->currentPageIndex(), 2);
    // The drag's end jumps to page 32 (the same banner); the flick turns one page from there.
    pf::testing::drag(*window, {250, 80}, {100, 80}, 10, 0.15);
    pf::testing::runFor(1);
    EXPECT_EQ(cv->contentOffset().x, 33 * 320);
    EXPECT_EQ(view->currentPageIndex(), 0);
    view->removeFromSuperview();
}

TEST(ADScrollView, TimerDoesNotKeepTheCarouselAlive) {
    pf::testing::VirtualClockScope clock;
    std::weak_ptr<ADScrollView> weak;
    std::shared_ptr<pf::Timer> timer;
    {
        auto view = ADScrollView::initWithFrameAnimationDurationAdList(ui::Rect(0, 0, 320, 160), 1, banners(2));
        weak = view;
        timer = view->animationTimer();
        pf::testing::runFor(1.5);
    }
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(timer->isValid());
    pf::testing::runFor(5);
}

TEST(ADScrollView, OneBannerHasNoDotsAndDoesNotMove) {
    pf::testing::VirtualClockScope clock;
    auto timed = ADScrollView::initWithFrameAnimationDurationAdList(ui::Rect(0, 0, 320, 160), 1, banners(1));
    EXPECT_FALSE(timed->dotView());
    EXPECT_EQ(timed->collectionView()->numberOfSections(), 20);
    EXPECT_TRUE(timed->collectionView()->isScrollEnabled());
    pf::testing::runFor(3);
    EXPECT_EQ(timed->collectionView()->contentOffset().x, 3200);

    auto view = ADScrollView::initWithFrame(ui::Rect(0, 0, 320, 160));
    view->reloadCollectionViewWithNewList(banners(3));
    view->reloadCollectionViewWithNewList(banners(1));
    EXPECT_FALSE(view->dotView());
    EXPECT_FALSE(view->collectionView()->isScrollEnabled());

    auto empty = ADScrollView::initWithFrameAnimationDurationAdList(ui::Rect(0, 0, 320, 160), 1, {});
    EXPECT_EQ(empty->collectionView()->numberOfSections(), 0);
    pf::testing::runFor(3);
    EXPECT_EQ(empty->currentPageIndex(), 0);
}

TEST(ADScrollView, BannerTextsAndTitleBar) {
    struct Case {
        const char* text;
        const char* address;
        std::optional<std::string> title;
    };
    for (const Case& c : {Case{"a.png", "a.png", std::nullopt}, Case{"a.png,标题", "a.png", "标题"},
                          Case{"a.png,x,y", "a.png", "y"}, Case{"a.png,", "a.png", ""}}) {
        auto [address, title] = ADScrollView::splitBanner(c.text);
        EXPECT_EQ(address, c.address);
        EXPECT_EQ(title, c.title) << c.text;
    }

    ui::Screen::mainScreen().setBounds(ui::Rect(0, 0, 320, 568));
    auto view = ADScrollView::initWithFrame(ui::Rect(0, 0, 320, 160));
    view->setIsShowTitle(true);
    view->reloadCollectionViewWithNewList(banners(2));
    view->collectionView()->layoutIfNeeded();
    auto cell = view->collectionView()->cellForItemAtIndexPath(ui::IndexPath{20, 0});
    ASSERT_TRUE(cell);
    auto bar = cell->contentView()->subviews().at(1);
    EXPECT_EQ(bar->frame(), ui::Rect(0, 160 - 35.5, 320, 35.5));
    auto label = std::dynamic_pointer_cast<ui::Label>(bar->subviews().at(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "第0张");
    ui::Screen::mainScreen().configureAsPhone();
}

TEST(ADScrollView, DraggingSwitchesEnclosingTablesUpToTheController) {
    pf::testing::VirtualClockScope clock;
    auto outer = ui::TableView::create(ui::Rect(0, 0, 320, 480));
    auto inner = ui::TableView::create(ui::Rect(0, 0, 320, 300));
    outer->addSubview(inner);
    auto view = ADScrollView::initWithFrameAnimationDurationAdList(ui::Rect(0, 0, 320, 160), 3, banners(3));
    inner->addSubview(view);
    view->scrollViewWillBeginDragging(*view->collectionView());
    EXPECT_FALSE(inner->isScrollEnabled());
    EXPECT_FALSE(outer->isScrollEnabled());
    pf::testing::runFor(10);
    EXPECT_EQ(view->currentPageIndex(), 0);
    view->scrollViewDidEndDraggingWillDecelerate(*view->collectionView(), false);
    EXPECT_TRUE(inner->isScrollEnabled());
    EXPECT_TRUE(outer->isScrollEnabled());
    pf::testing::runFor(3.5);
    EXPECT_EQ(view->currentPageIndex(), 1);
}

}  // namespace
