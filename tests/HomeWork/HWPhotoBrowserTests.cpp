// The homework picture browser: opening on a page with its header text, the flight out of
// the thumbnail and back, paging at both ends, deletion in editing mode (only, last and
// first picture), the flight's rectangles, the progress ring, and the header by mode.

#include <gtest/gtest.h>

#include "HomeWork/Browser/HWPhotoBrowser.h"
#include "HomeWorkPictureFixture.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"

namespace kvr {
namespace {

using hwtest::plainPicture;

class HWPhotoBrowserTest : public hwtest::PictureScreenFixture {
protected:
    void SetUp() override {
        PictureScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        const ui::Size sizes[] = {{400, 300}, {300, 600}, {600, 200}};
        const char* colours[] = {"red", "green", "blue"};
        for (int i = 0; i < 3; ++i) {
            auto thumb = ui::ImageView::create({20 + 80.0 * i, 100, 70, 70});
            thumb->setImage(plainPicture(sizes[i].width, sizes[i].height, hwtest::pictureColour(colours[i])));
            root->view()->addSubview(thumb);
            thumbs.push_back(thumb);
        }
    }
    std::shared_ptr<HWPhotoBrowser::PhotoList> photosOfThumbs() {
        auto list = std::make_shared<HWPhotoBrowser::PhotoList>();
        for (const auto& t : thumbs) {
            auto photo = HWPhoto::create();
            photo->setImage(t->image());
            photo->setSrcImageView(t);
            list->push_back(photo);
        }
        return list;
    }
    std::shared_ptr<HWPhotoBrowser> open(bool editing, std::int64_t index,
                                         std::shared_ptr<HWPhotoBrowser::PhotoList> list = nullptr) {
        auto browser = HWPhotoBrowser::initWithEditting(editing);
        browser->setPhotos(list ? list : photosOfThumbs());
        browser->setCurrentIndex(index);
        browser->showWithPresentingVc(root);
        return browser;
    }
    void settleOnPage(const std::shared_ptr<HWPhotoBrowser>& b, ui::Float x) {
        auto cv = b->collectionView();
        cv->setContentOffset({x, 0});
        b->scrollViewDidEndDecelerating(*cv);
    }
    void confirmDeletion(const std::shared_ptr<HWPhotoBrowser>& b) {
        pf::testing::tap(b->homeWorkHeaderView()->deleteBtn());
        auto alert = std::dynamic_pointer_cast<KVRAlertView>(window->subviews().back());
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->lblMsg()->text(), HWPhotoBrowser::kDeleteMessage);
        ASSERT_EQ(alert->otherButtons().size(), 1u);
        pf::testing::tap(alert->otherButtons()[0]);
        pf::testing::runFor(1);
    }
    std::string pageText(const std::shared_ptr<HWPhotoBrowser>& b) { return b->homeWorkHeaderView()->pageLb()->text(); }

    std::vector<std::shared_ptr<ui::ImageView>> thumbs;
};

TEST_F(HWPhotoBrowserTest, OpensOnItsPageOutOfTheThumbnailAndClosesBackIntoIt) {
    auto browser = open(false, 1);
    // While opening, the thumbnail's copy flies over a black cover; the pages come after.
    EXPECT_FALSE(browser->view()->superview());
    ASSERT_TRUE(browser->browserAnimateDelegate()->cover());
    EXPECT_TRUE(browser->browserAnimateDelegate()->isPresented());
    auto flying = std::dynamic_pointer_cast<ui::ImageView>(window->subviews().back());
    ASSERT_TRUE(flying);
    EXPECT_EQ(flying->image(), thumbs[1]->image());
    pf::testing::runFor(0.6);
    ASSERT_EQ(browser->view()->superview(), window);
    EXPECT_EQ(pageText(browser), "2/3");
    EXPECT_EQ(browser->collectionView()->contentOffset().x, 375);
    EXPECT_FALSE(browser->homeWorkHeaderView()->deleteBtn()->superview());
    ASSERT_TRUE(ui::render(window, galleryPath("PictureBrowser")));

    pf::testing::tap(browser->homeWorkHeaderView()->closeBtn());
    EXPECT_FALSE(browser->view()->superview());
    EXPECT_FALSE(browser->browserAnimateDelegate()->cover());
    EXPECT_FALSE(browser->browserAnimateDelegate()->isPresented());
    pf::testing::runFor(0.6);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(browser->endImageView(), thumbs[1]);
}

TEST_F(HWPhotoBrowserTest, PagingToBothEnds) {
    auto browser = open(false, 0);
    pf::testing::runFor(0.6);
    EXPECT_EQ(pageText(browser), "1/3");
    settleOnPage(browser, 750);
    EXPECT_EQ(browser->currentIndex(), 2);
    EXPECT_EQ(pageText(browser), "3/3");
    // Past the end the last page stays.
    settleOnPage(browser, 1200);
    EXPECT_EQ(browser->currentIndex(), 2);
    EXPECT_EQ(pageText(browser), "3/3");
    settleOnPage(browser, 0);
    EXPECT_EQ(browser->currentIndex(), 0);
    EXPECT_EQ(pageText(browser), "1/3");
    // A caller's index outside the list opens the nearest page.
    auto far = HWPhotoBrowser::create();
    far->setPhotos(photosOfThumbs());
    far->setCurrentIndex(7);
    EXPECT_EQ(far->currentIndex(), 2);
}

TEST_F(HWPhotoBrowserTest, DeletionInEditingMode) {
    struct Case {
        int pictures;
        std::int64_t at;
        std::string header;
        std::int64_t pageAfter;
        int firstLeft;  // the thumbnail of the picture now shown, -1 when closed
    } cases[] = {{1, 0, "", -1, -1}, {3, 2, "2/2", 1, 1}, {3, 0, "1/2", 0, 1}};
    for (const auto& c : cases) {
        auto list = photosOfThumbs();
        list->resize(static_cast<std::size_t>(c.pictures));
        std::vector<HWPhotoPtr> handed;
        auto browser = open(true, c.at, list);
        browser->setDeletePicBlock([&](const HWPhotoPtr& p) { handed.push_back(p); });
        pf::testing::runFor(0.6);
        auto deleted = (*list)[static_cast<std::size_t>(c.at)];
        confirmDeletion(browser);
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0], deleted);
        EXPECT_EQ(list->size(), static_cast<std::size_t>(c.pictures - 1)) << "the caller's own list";
        if (c.firstLeft < 0) {
            EXPECT_FALSE(root->presentedViewController());
            EXPECT_EQ(browser->browserAnimateEndRect(), (ui::Rect{}));
            continue;
        }
        EXPECT_EQ(pageText(browser), c.header);
        EXPECT_EQ(browser->currentIndex(), c.pageAfter);
        EXPECT_EQ(browser->collectionView()->contentOffset().x, 375 * c.pageAfter);
        EXPECT_EQ((*list)[static_cast<std::size_t>(c.pageAfter)]->srcImageView(), thumbs[static_cast<std::size_t>(c.firstLeft)]);
        browser->dismissBrowser();
        pf::testing::runFor(1);
    }
}

TEST_F(HWPhotoBrowserTest, CancelledOrNotEditingDeletesNothing) {
    auto list = photosOfThumbs();
    auto browser = open(true, 0, list);
    pf::testing::runFor(0.6);
    pf::testing::tap(browser->homeWorkHeaderView()->deleteBtn());
    auto alert = std::dynamic_pointer_cast<KVRAlertView>(window->subviews().back());
    ASSERT_TRUE(alert);
    pf::testing::tap(alert->btnCancel());
    pf::testing::runFor(1);
    EXPECT_EQ(list->size(), 3u);
    browser->dismissBrowser();
    pf::testing::runFor(1);
    auto plain = open(false, 0, list);
    pf::testing::runFor(0.6);
    ui::Button& button = *plain->homeWorkHeaderView()->closeBtn();
    plain->homeWorkHeaderViewDeleteBtnClicked(button);
    EXPECT_FALSE(std::dynamic_pointer_cast<KVRAlertView>(window->subviews().back()));
}

TEST_F(HWPhotoBrowserTest, FlightRectangles) {
    // A wide picture: centred at full width; a tall one taller than the screen: from the top.
    auto list = photosOfThumbs();
    (*list)[0]->srcImageView()->setFrame({10, 20, 30, 40});
    std::static_pointer_cast<ui::ImageView>((*list)[1]->srcImageView())
        ->setImage(plainPicture(100, 400, ui::Color::red()));
    auto browser = HWPhotoBrowser::create();
    browser->setPhotos(list);
    browser->setCurrentIndex(0);
    EXPECT_EQ(browser->browserAnimationFromRect(), (ui::Rect{10, 20, 30, 40}));
    EXPECT_EQ(browser->browserAnimationToRect(), (ui::Rect{0, (667 - 281.25) / 2, 375, 281.25}));
    browser->setCurrentIndex(1);
    EXPECT_EQ(browser->browserAnimationToRect(), (ui::Rect{0, 0, 375, 1500}));
    // A source that is neither an image view nor a button: no picture, a 3:4 rectangle.
    auto plainView = ui::View::create({5, 5, 50, 50});
    root->view()->addSubview(plainView);
    (*list)[2]->setSrcImageView(plainView);
    browser->setCurrentIndex(2);
    auto flying = std::dynamic_pointer_cast<ui::ImageView>(browser->browserAnimateFirstShowImageView());
    ASSERT_TRUE(flying);
    EXPECT_FALSE(flying->image());
    EXPECT_EQ(browser->browserAnimationToRect(), (ui::Rect{0, (667 - 281.25) / 2, 375, 281.25}));
    // A button's background picture flies too; a gone thumbnail gives zero rectangles.
    auto button = ui::Button::create({0, 0, 40, 40});
    button->setBackgroundImageForState(plainPicture(80, 40, ui::Color::blue()), ui::ControlStateNormal);
    root->view()->addSubview(button);
    (*list)[2]->setSrcImageView(button);
    flying = std::dynamic_pointer_cast<ui::ImageView>(browser->browserAnimateEndShowImageView());
    ASSERT_TRUE(flying && flying->image());
    EXPECT_EQ(flying->image()->size(), (ui::Size{80, 40}));
    button.reset();
    (*list)[2]->setSrcImageView(nullptr);
    EXPECT_EQ(browser->browserAnimationFromRect(), (ui::Rect{}));
    EXPECT_EQ(browser->browserAnimateEndRect(), (ui::Rect{}));
}

TEST_F(HWPhotoBrowserTest, TheProgressRingShowsTheFirstLoadOnly) {
    auto list = std::make_shared<HWPhotoBrowser::PhotoList>();
    auto photo = HWPhoto::create();
    photo->setOrignalImgUrl(pictureUrl("green", 300, 300));
    photo->setSrcImageView(thumbs[0]);
    list->push_back(photo);
    auto browser = open(false, 0, list);
    pf::testing::runFor(0.6);
    browser->photoBrowserCellProgressViewWithProgress(0.456);
    EXPECT_FALSE(browser->progressView()->isHidden());
    EXPECT_EQ(browser->progressView()->progressLabel()->text(), "46%");
    EXPECT_EQ(browser->progressView()->frame(), (ui::Rect{157.5, 303.5, 60, 60}));
    ASSERT_TRUE(ui::render(window, galleryPath("PictureBrowserProgress")));
    browser->photoBrowserCellLoadCompleted();
    EXPECT_FALSE(browser->progressView()->superview());
    browser->photoBrowserCellProgressViewWithProgress(0.2);
    EXPECT_FALSE(browser->progressView()->superview());
    // Fractions outside 0...1 (no length from the server) never show as such.
    auto ring = HWProgressCircleView::create({0, 0, 60, 60});
    ring->setProgress(-0.5);
    EXPECT_EQ(ring->progressLabel()->text(), "0%");
    ring->setProgress(std::numeric_limits<double>::infinity());
    EXPECT_EQ(ring->progressLabel()->text(), "0%");
}

class HWPhotoBrowserPadTest : public hwtest::PadPictureScreenFixture {};

TEST_F(HWPhotoBrowserPadTest, EditingHeaderOnThePad) {
    auto list = std::make_shared<HWPhotoBrowser::PhotoList>();
    for (const char* c : {"red", "blue"}) {
        auto photo = HWPhoto::create();
        photo->setImage(plainPicture(800, 600, hwtest::pictureColour(c)));
        list->push_back(photo);
    }
    auto browser = HWPhotoBrowser::initWithEditting(true);
    browser->setPhotos(list);
    browser->setCurrentIndex(1);
    browser->showWithPresentingVc(root);
    pf::testing::runFor(0.6);
    auto header = browser->homeWorkHeaderView();
    header->layoutIfNeeded();
    EXPECT_EQ(header->frame(), (ui::Rect{0, 0, 1024, 64}));
    EXPECT_EQ(header->pageLb()->text(), "2/2");
    ASSERT_TRUE(header->deleteBtn()->superview());
    EXPECT_EQ(header->deleteBtn()->frame(), (ui::Rect{1024 - 10 - 30, 27, 30, 30}));
    EXPECT_EQ(header->closeBtn()->frame(), (ui::Rect{10, 27, 30, 30}));
    EXPECT_EQ(browser->collectionView()->contentOffset().x, 1024);
    ASSERT_TRUE(ui::render(window, galleryPath("PictureBrowserEditing")));
}

}  // namespace
}  // namespace kvr
