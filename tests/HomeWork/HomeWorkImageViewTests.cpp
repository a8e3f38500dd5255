// The answer picture view: the fit of a picture in its area (wide, tall, before the first
// layout, pictures without size), loads by address with placeholders, progress, the
// failure picture and a late load dropped, and the result picture over the picture.

#include <gtest/gtest.h>

#include "HomeWork/Picture/HomeWorkImageView.h"
#include "HomeWorkPictureFixture.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Render.h"

namespace kvr {
namespace {

using hwtest::plainPicture;

struct ImageViewRecorder : HomeWorkImageViewDelegate {
    int completed = 0;
    std::int64_t lastReceived = -1, lastExpected = -1;
    int progressReports = 0;
    void homeWorkImageLoadingAndExpectedSize(std::int64_t r, std::int64_t e) override {
        lastReceived = r, lastExpected = e, ++progressReports;
    }
    void homeWorkImageLoadCompleted() override { ++completed; }
};

class HomeWorkImageViewTest : public hwtest::PictureScreenFixture {
protected:
    std::shared_ptr<HomeWorkImageView> placed(ui::Rect frame) {
        auto view = HomeWorkImageView::create();
        view->setFrame(frame);
        root->view()->addSubview(view);
        return view;
    }
};

TEST_F(HomeWorkImageViewTest, PicturesFitAtTheirOwnAspectRatioCentred) {
    struct Case {
        ui::Size area, picture, shown;
    } cases[] = {
        {{300, 400}, {600, 300}, {300, 150}},   // wide picture in a tall area: full width
        {{400, 300}, {300, 600}, {150, 300}},   // tall picture in a wide area: full height
        {{200, 200}, {50, 50}, {200, 200}},     // small pictures grow to fit
        {{375, 500}, {750, 1000}, {375, 500}},  // same ratio
    };
    for (const auto& c : cases) {
        auto view = placed({0, 0, c.area.width, c.area.height});
        view->setImage(plainPicture(c.picture.width, c.picture.height, ui::Color::red()));
        pf::testing::runFor(0.5);
        view->layoutIfNeeded();
        EXPECT_EQ(view->imageSize(), c.shown) << c.picture.width << "x" << c.picture.height;
        const ui::Rect f = view->imageView()->frame();
        EXPECT_NEAR(f.size.width, c.shown.width, 0.01);
        EXPECT_NEAR(f.origin.x, (c.area.width - c.shown.width) / 2, 0.01);
        EXPECT_NEAR(f.origin.y, (c.area.height - c.shown.height) / 2, 0.01);
        view->removeFromSuperview();
    }
}

TEST_F(HomeWorkImageViewTest, NoFitBeforeTheFirstLayoutAndNoneForPicturesWithoutSize) {
    auto view = HomeWorkImageView::initWithImage(plainPicture(400, 200, ui::Color::blue()));
    EXPECT_EQ(view->imageSize(), (ui::Size{0, 0}));
    view->setFrame({0, 0, 200, 200});
    root->view()->addSubview(view);
    view->layoutIfNeeded();
    pf::testing::runFor(0.5);
    EXPECT_EQ(view->imageSize(), (ui::Size{200, 100}));
    // No picture, or a picture of no size, keeps the fit.
    view->setImage(nullptr);
    EXPECT_EQ(view->imageSize(), (ui::Size{200, 100}));
    view->resetImageSize({0, 50});
    EXPECT_EQ(view->imageSize(), (ui::Size{200, 100}));
    // A new size of the area refits.
    view->setImage(plainPicture(400, 200, ui::Color::blue()));
    view->setFrame({0, 0, 100, 300});
    view->layoutIfNeeded();
    EXPECT_EQ(view->imageSize(), (ui::Size{100, 50}));
}

TEST_F(HomeWorkImageViewTest, LoadsShowPlaceholderProgressThenThePicture) {
    auto recorder = std::make_shared<ImageViewRecorder>();
    auto view = placed({0, 0, 300, 300});
    view->setDelegate(recorder);
    const std::string address = pictureUrl("green", 200, 100);
    view->setUrl(address);
    // The loading placeholder has the view's shape, on its black background.
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size().width, view->image()->size().height);
    EXPECT_TRUE(hwtest::nearColour(hwtest::pixelOf(*view->image(), 2, 2), ui::Color::black()));
    ASSERT_TRUE(pf::testing::runUntil([&] { return recorder->completed > 0; }, 20));
    EXPECT_EQ(view->url(), address);
    EXPECT_EQ(view->image()->size(), (ui::Size{200, 100}));
    EXPECT_GE(recorder->progressReports, 1);
    EXPECT_EQ(recorder->lastReceived, recorder->lastExpected);
    pf::testing::runFor(0.5);
    EXPECT_EQ(view->imageSize(), (ui::Size{300, 150}));

    // The same address again completes twice: from the cache and from the loader.
    recorder->completed = 0;
    view->setUrl(address);
    ASSERT_TRUE(pf::testing::runUntil([&] { return recorder->completed == 2; }, 20));
}

TEST_F(HomeWorkImageViewTest, AFailedLoadShowsTheFailurePictureAndALateLoadIsDropped) {
    auto recorder = std::make_shared<ImageViewRecorder>();
    auto view = placed({0, 0, 240, 240});
    view->setDelegate(recorder);
    auto placeholder = [&] { return view->image(); };
    view->setUrl(brokenUrl());
    auto loading = placeholder();
    ASSERT_TRUE(pf::testing::runUntil([&] { return view->image() != loading; }, 20));
    EXPECT_EQ(recorder->completed, 0);
    EXPECT_EQ(view->image()->size().width, view->image()->size().height);

    // A load that ends after the view asked for another address changes nothing.
    const std::string first = pictureUrl("red", 100, 100);
    const std::string second = pictureUrl("blue", 100, 50);
    view->setUrl(first);
    view->setUrl(second);
    ASSERT_TRUE(pf::testing::runUntil([&] { return recorder->completed >= 1; }, 20));
    pf::testing::runFor(1);
    EXPECT_EQ(recorder->completed, 1);
    EXPECT_EQ(view->image()->size(), (ui::Size{100, 50}));

    // An empty address keeps what is shown.
    auto shown = view->image();
    view->setUrl(std::string("  "));
    EXPECT_EQ(view->image(), shown);
}

// Only addresses of the file server's hosts are loaded: another host's picture is the failure
// picture, its result picture none, and nothing is asked of that host.
TEST_F(HomeWorkImageViewTest, AnotherHostIsNeverAsked) {
    auto recorder = std::make_shared<ImageViewRecorder>();
    auto view = placed({0, 0, 240, 240});
    view->setDelegate(recorder);
    view->setUrlAndResultUrl(foreignUrl("red", 100, 100), foreignUrl("blue", 10, 10));
    // The file server's own address, in another view, still loads.
    auto own = std::make_shared<ImageViewRecorder>();
    auto other = placed({0, 240, 240, 240});
    other->setDelegate(own);
    other->setUrl(pictureUrl("green", 100, 50));
    ASSERT_TRUE(pf::testing::runUntil([&] { return own->completed == 1; }, 20));
    pf::testing::runUntil([] { return false; }, 1);
    EXPECT_EQ(served_.load(), 1);
    EXPECT_EQ(other->image()->size(), (ui::Size{100, 50}));
    EXPECT_EQ(recorder->completed, 0);
    EXPECT_EQ(recorder->progressReports, 0);
    EXPECT_TRUE(view->image());
    EXPECT_FALSE(view->imageResult());
}

TEST_F(HomeWorkImageViewTest, TheResultPictureCoversExactlyThePicture) {
    auto recorder = std::make_shared<ImageViewRecorder>();
    auto view = placed({20, 40, 300, 300});
    view->setDelegate(recorder);
    view->setUrlAndResultUrl(pictureUrl("blue", 400, 200), pictureUrl("red", 40, 40));
    ASSERT_TRUE(pf::testing::runUntil([&] { return recorder->completed > 0 && view->imageResult(); }, 20));
    pf::testing::runFor(0.5);
    view->layoutIfNeeded();
    EXPECT_EQ(view->imageViewResult()->frame(), view->imageView()->frame());
    EXPECT_EQ(view->imageView()->frame(), (ui::Rect{0, 75, 300, 150}));
    auto shot = ui::renderToImage(*view, 1);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(hwtest::nearColour(hwtest::pixelOf(*shot, 150, 150), hwtest::pictureColour("red")));
    EXPECT_TRUE(hwtest::nearColour(hwtest::pixelOf(*shot, 150, 20), ui::Color::black()));
    ASSERT_TRUE(ui::render(window, galleryPath("AnswerPicture")));
}

}  // namespace
}  // namespace kvr
