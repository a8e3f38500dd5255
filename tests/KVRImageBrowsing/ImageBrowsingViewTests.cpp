// The remote image browsing view: the counter for one, five and no pictures, the page
// after a swipe comes to rest, the counter widening for long texts, the loading and
// failure pictures, and a tap opening the homework picture browser at that page.

#include <gtest/gtest.h>

#include "Base/BaseHelper/BaseHelper.h"
#include "HomeWork/Browser/HWPhotoBrowser.h"
#include "HomeWork/HomeWorkPictureFixture.h"
#include "KVRImageBrowsing/ImageBrowsingView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Render.h"

namespace kvr {
namespace {

// Drives ImageBrowsingView inside a laid-out host view, with picture addresses taken from the
// homework picture fixtures. The helpers form a template over the base fixture, so the phone tests
// and the pad test share them. A test first calls placed() to get a view with real frames and
// cells, then settle() to move it to a page, and then reads the counter, the cells or the
// presented browser. That order matters, because paging works from widths that exist only after
// layout.
template <class Base>
class BrowsingFixture : public Base {
protected:
    std::shared_ptr<ImageBrowsingView> placed(const std::vector<std::string>& urls, ui::Float height = 262.5) {
        auto view = ImageBrowsingView::initWithData(urls);
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        auto host = this->root->view();
        host->addSubview(view);
        ui::LayoutConstraint::activateConstraints({
            view->topAnchor().constraintEqualToAnchorConstant(host->topAnchor(), 20),
            view->leftAnchor().constraintEqualToAnchor(host->leftAnchor()),
            view->rightAnchor().constraintEqualToAnchor(host->rightAnchor()),
            view->heightAnchor().constraintEqualToConstant(height),
        });
        // The host's pass turns the constraints into frames. The collection view then gets a pass
        // of its own, so that its cells exist before a test asks for one.
        host->layoutIfNeeded();
        view->collectionView()->layoutIfNeeded();
        return view;
    }
    // The colours repeat after three, so five pictures come out red, green, blue, red, green, and
    // 0 gives an empty list. The this-> is required, as pictureUrl belongs to a base class that
    // depends on the template parameter.
    std::vector<std::string> urls(int n) {
        const char* colours[] = {"red", "green", "blue"};
        std::vector<std::string> list;
        for (int i = 0; i < n; ++i) list.push_back(this->pictureUrl(colours[i % 3], 400, 300));
        return list;
    }
    // Setting the offset does not stand for a swipe that has ended, so the end-of-swipe callback
    // is called by hand. On a 375-point page an x of 750 comes to rest at index 2. The last layout
    // pass brings the counter's frame up to date.
    void settle(const std::shared_ptr<ImageBrowsingView>& view, ui::Float x) {
        auto cv = view->collectionView();
        cv->setContentOffset({x, 0});
        view->scrollViewDidEndDecelerating(*cv);
        view->layoutIfNeeded();
    }
    // Null both when nothing is presented and when another kind of controller is, so a test can
    // use it to check opening as well as closing.
    std::shared_ptr<HWPhotoBrowser> presentedBrowser() {
        return std::dynamic_pointer_cast<HWPhotoBrowser>(this->root->presentedViewController());
    }
};

using ImageBrowsingViewTest = BrowsingFixture<hwtest::PictureScreenFixture>;
using ImageBrowsingViewPadTest = BrowsingFixture<hwtest::PadPictureScreenFixture>;

TEST_F(ImageBrowsingViewTest, CountersForOneFiveAndNoPictures) {
    auto one = placed(urls(1));
    EXPECT_EQ(one->pageSizeLabel()->text(), "1/1");
    EXPECT_FALSE(one->pageSizeLabel()->isHidden());
    // The label is 45 x 16 and sits 10 points from the right and bottom edges, which puts its
    // origin at (320, 236.5).
    EXPECT_EQ(one->pageSizeLabel()->frame(), (ui::Rect{375 - 10 - 45, 262.5 - 10 - 16, 45, 16}));
    EXPECT_EQ(one->collectionView()->frame(), (ui::Rect{0, 0, 375, 262.5}));
    one->removeFromSuperview();

    auto five = placed(urls(5));
    EXPECT_EQ(five->pageSizeLabel()->text(), "1/5");
    // 750 / 375 is index 2, and the counter shows the index plus one. 1500 / 375 is index 4, the
    // last of five.
    settle(five, 750);
    EXPECT_EQ(five->currentPageIndex(), 2);
    EXPECT_EQ(five->pageSizeLabel()->text(), "3/5");
    settle(five, 1500);
    EXPECT_EQ(five->pageSizeLabel()->text(), "5/5");
    // A swipe from another scroll view changes nothing.
    auto other = ui::ScrollView::create();
    other->setContentOffset({375, 0});
    // The other view's offset of 375 would mean index 1 if the callback read it, so an index still
    // at 4 shows that the sender is checked.
    five->scrollViewDidEndDecelerating(*other);
    EXPECT_EQ(five->currentPageIndex(), 4);
    five->removeFromSuperview();

    auto none = placed({});
    EXPECT_TRUE(none->pageSizeLabel()->isHidden());
    EXPECT_EQ(none->collectionView()->numberOfItemsInSection(0), 0);
    // A swipe callback with no pictures must not bring the hidden counter back.
    settle(none, 0);
    EXPECT_TRUE(none->pageSizeLabel()->isHidden());
}

TEST_F(ImageBrowsingViewTest, TheCounterWidensToTheRightForLongTexts) {
    auto view = placed(urls(120));
    // Offset 375 * 110 is index 110, which gives three digits on both sides of the slash.
    settle(view, 375 * 110);
    const std::string text = "111/120";
    EXPECT_EQ(view->pageSizeLabel()->text(), text);
    const ui::Float measured = BaseHelper::sizeOfStringWithFont(text, view->pageSizeLabel()->font()).width;
    const ui::Rect f = view->pageSizeLabel()->frame();
    // The text's width depends on the font in use, so either outcome is accepted: 45 is the least
    // width, and a wider text sets its own.
    if (measured > 45) {
        EXPECT_NEAR(f.size.width, measured, 0.01);
    } else {
        EXPECT_EQ(f.size.width, 45);
    }
    // The left edge stays at 320 whatever the width, so extra width goes into the 10-point margin
    // on the right.
    EXPECT_EQ(f.origin.x, 375 - 10 - 45);
    EXPECT_EQ(f.size.height, 16);
    // Back on "2/120" the label must return to 45, so a width kept from the longer text would fail
    // here.
    settle(view, 375);
    EXPECT_EQ(view->pageSizeLabel()->frame().size.width, 45);
}

TEST_F(ImageBrowsingViewTest, PagesShowLoadingThenThePictureOrTheFailure) {
    std::vector<std::string> list = {pictureUrl("green", 400, 300), brokenUrl()};
    auto view = placed(list);
    auto first = std::dynamic_pointer_cast<ImageBrowsingCell>(
        view->collectionView()->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->downloadImageURL(), list[0]);
    EXPECT_EQ(first->browsingImageView()->frame(), (ui::Rect{0, 0, 375, 262.5}));
    EXPECT_EQ(first->browsingImageView()->contentMode(), ui::ContentMode::ScaleAspectFit);
    // The picture was requested 400 wide, and that width is how the wait recognises the downloaded
    // picture.
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return first->browsingImageView()->image() && first->browsingImageView()->image()->size().width == 400; },
        20));
    settle(view, 375);
    // Page 1 has only just come into view, and its cell must be laid out before it can be looked
    // up.
    view->collectionView()->layoutIfNeeded();
    auto second = std::dynamic_pointer_cast<ImageBrowsingCell>(
        view->collectionView()->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(1, 0)));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->downloadImageURL(), list[1]);
    // The loading picture first, the failure picture when the load fails.
    auto loading = second->browsingImageView()->image();
    ASSERT_TRUE(loading);
    // The failure picture has the same size as the loading one, so the wait compares the pointers
    // and not the sizes.
    ASSERT_TRUE(pf::testing::runUntil([&] { return second->browsingImageView()->image() != loading; }, 20));
    ASSERT_TRUE(second->browsingImageView()->image());
    EXPECT_EQ(second->browsingImageView()->image()->size(), loading->size());
    ASSERT_TRUE(ui::render(window, galleryPath("ImageBrowsingFailed")));
}

TEST_F(ImageBrowsingViewTest, ATapOpensTheBrowserAtThatPage) {
    auto list = urls(5);
    auto view = placed(list);
    settle(view, 750);
    view->collectionViewDidSelectItemAtIndexPath(*view->collectionView(), ui::IndexPath::indexPathForItemInSection(2, 0));
    auto browser = presentedBrowser();
    ASSERT_TRUE(browser);
    EXPECT_FALSE(browser->isEditting());
    EXPECT_EQ(browser->currentIndex(), 2);
    ASSERT_EQ(browser->photos()->size(), 5u);
    auto source = view->currentCell()->browsingImageView();
    // Each photo gets the same source view, the picture of the cell on screen at the tap,
    // whichever page the photo belongs to.
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ((*browser->photos())[i]->orignalImgUrl(), list[i]);
        EXPECT_EQ((*browser->photos())[i]->srcImageView(), source);
    }
    pf::testing::runFor(0.6);
    EXPECT_EQ(browser->homeWorkHeaderView()->pageLb()->text(), "3/5");
    browser->dismissBrowser();
    // The browser leaves over time, so the clock must run before it counts as gone.
    pf::testing::runFor(1);
    EXPECT_FALSE(presentedBrowser());

    auto single = placed(urls(1));
    single->collectionViewDidSelectItemAtIndexPath(*single->collectionView(),
                                                   ui::IndexPath::indexPathForItemInSection(0, 0));
    ASSERT_TRUE(presentedBrowser());
    EXPECT_EQ(presentedBrowser()->currentIndex(), 0);
    EXPECT_EQ(presentedBrowser()->photos()->size(), 1u);
}

TEST_F(ImageBrowsingViewPadTest, PadGallery) {
    auto view = placed(urls(3), 340);
    ASSERT_TRUE(pf::testing::runUntil(
        [&] {
            // The current cell and its picture may both be null while loading, so each is tested
            // before the width is read.
            auto c = view->currentCell();
            return c && c->browsingImageView()->image() && c->browsingImageView()->image()->size().width == 400;
        },
        20));
    EXPECT_EQ(view->pageSizeLabel()->font()->pointSize(), 13);
    ASSERT_TRUE(ui::render(window, galleryPath("ImageBrowsing")));
}

}  // namespace
}  // namespace kvr
