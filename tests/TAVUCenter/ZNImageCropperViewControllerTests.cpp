// The avatar crop screen: the square and the start frame, the crop without gestures for
// portrait and landscape photos, the zoom limits, the edges, and the two ways out.

#include <gtest/gtest.h>

#include "Base/Screens/BaseNavigationController.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Application.h"
#include "UserInformation/Avatar/ImageCropView.h"
#include "UserInformation/Avatar/ZNImageCropperViewController.h"
#include "UserInformation/Avatar/ZNImageEditViewController.h"

namespace kvr::testing {
namespace {

// Three bands across the long side: red, green, blue (the middle one half of it).
std::shared_ptr<ui::Image> bandedPhoto(int width, int height) {
    ui::Bitmap bitmap{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    const bool portrait = height >= width;
    const int length = portrait ? height : width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int along = portrait ? y : x;
            const std::uint32_t colour = along < length / 4 ? 0xffff0000u : along < length * 3 / 4 ? 0xff00ff00u : 0xff0000ffu;
            bitmap.pixels[static_cast<std::size_t>(y) * width + x] = colour;
        }
    return ui::Image::imageWithBitmap(std::move(bitmap), 1);
}

class CropperScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        makeWindow();
    }
    void TearDown() override {
        pf::testing::runFor(1);
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        nav_.reset(), window_.reset();
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
    }
    void makeWindow() {
        window_ = ui::Window::create();
        window_->setBackgroundColor(ui::Color::whiteColor());
        window_->makeKeyAndVisible();
    }
    void usePad() {
        ui::Screen::mainScreen().configureAsPad();
        ui::Screen::mainScreen().setBounds({0, 0, 1024, 768});
        pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        window_->setHidden(true);
        makeWindow();
    }
    void show(const std::shared_ptr<ui::ViewController>& root) {
        nav_ = BaseNavigationController::initWithRootViewController(root);
        window_->setRootViewController(nav_);
        pf::testing::runFor(1);
    }
    void picture(const std::string& name) {
        pf::testing::runFor(1);
        const std::string path = pf::testing::outputDirectory() + "/ucenter-" + name + ".png";
        EXPECT_TRUE(ui::render(window_, path, 1)) << path;
    }
    // The screen's animations and pauses pass at once; nothing here waits on a server.
    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<BaseNavigationController> nav_;

    std::shared_ptr<ZNImageCropperViewController> open(std::shared_ptr<ui::Image> photo) {
        auto cropper = ZNImageCropperViewController::initWithImageLimitScaleRatio(std::move(photo), 5);
        cropper->setEditBlock([this](const std::shared_ptr<ui::Image>& cut) {
            ++results_;
            cut_ = cut;
        });
        auto host = BaseViewController::create();
        show(host);
        auto nav = BaseNavigationController::initWithRootViewController(cropper);
        host->presentViewControllerAnimatedCompletion(nav, false);
        pf::testing::runFor(1);
        return cropper;
    }
    std::shared_ptr<ui::Image> cut_;
    int results_ = 0;
};

TEST_F(CropperScreen, SquareAndStartFrameFollowTheScreen) {
    auto cropper = open(bandedPhoto(300, 600));
    const ui::Float side = 375 - 64 - 44 - 2;
    EXPECT_EQ(cropper->cropFrame(), (ui::Rect{(375 - side) / 2, 1, side, side}));
    EXPECT_EQ(cropper->oldFrame(), (ui::Rect{(375 - side) / 2, 1 + (side - 2 * side) / 2, side, 2 * side}));
    EXPECT_EQ(cropper->latestFrame(), cropper->oldFrame());
    EXPECT_EQ(cropper->showImgView()->frame(), cropper->oldFrame());
    EXPECT_EQ(cropper->largeFrame().size, (ui::Size{5 * side, 10 * side}));
    EXPECT_EQ(cropper->title(), "移动缩放");
    EXPECT_EQ(cropper->ratioView()->frame(), cropper->cropFrame());
}

TEST_F(CropperScreen, ConfirmWithoutGestureCutsTheCentredSquare) {
    struct Case {
        int width, height;
        int side;
    };
    for (const Case c : {Case{300, 600, 300}, Case{600, 300, 300}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        cut_.reset();
        auto cropper = open(bandedPhoto(c.width, c.height));
        cropper->submitAction();
        pf::testing::runFor(1);
        ASSERT_TRUE(cut_);
        EXPECT_EQ(cut_->pixelWidth(), c.side);
        EXPECT_EQ(cut_->pixelHeight(), c.side);
        EXPECT_EQ(cut_->scale(), 1);
        // Only the middle band: the centred square of the short side.
        for (auto [x, y] : {std::pair{0, 0}, {c.side - 1, c.side - 1}, {c.side / 2, c.side / 2}})
            EXPECT_EQ(cut_->rgbaAtPixel(x, y), (std::array<std::uint8_t, 4>{0, 255, 0, 255})) << x << "," << y;
        EXPECT_FALSE(nav_->presentedViewController()) << "the screen closed after the result";
    }
    EXPECT_EQ(results_, 2);
}

TEST_F(CropperScreen, ZoomSpringsBackWithinItsLimits) {
    auto cropper = open(bandedPhoto(300, 600));
    const ui::Float side = cropper->cropFrame().size.width;
    const ui::Point centre{cropper->oldFrame().midX(), cropper->oldFrame().midY()};
    pf::testing::pinch(cropper->view(), 12);
    pf::testing::runFor(1);
    EXPECT_NEAR(cropper->latestFrame().size.width, 5 * side, 0.01) << "never wider than five squares";
    EXPECT_NEAR(cropper->showImgView()->frame().size.width, 5 * side, 0.01);
    EXPECT_LE(cropper->latestFrame().minX(), cropper->cropFrame().minX());
    EXPECT_GE(cropper->latestFrame().maxX(), cropper->cropFrame().maxX());

    pf::testing::pinch(cropper->view(), 0.05);
    pf::testing::runFor(1);
    EXPECT_EQ(cropper->latestFrame().size, cropper->oldFrame().size) << "narrower than the square: back to the start";
    EXPECT_NEAR(cropper->latestFrame().midX(), centre.x, 0.01);
    EXPECT_EQ(cropper->showImgView()->transform(), ui::AffineTransform::identity());
}

TEST_F(CropperScreen, EdgesComeBackToTheSquare) {
    auto cropper = open(bandedPhoto(300, 600));
    pf::testing::pinch(cropper->view(), 2);
    pf::testing::runFor(1);
    const ui::Rect zoomed = cropper->latestFrame();
    ASSERT_GT(zoomed.size.width, cropper->cropFrame().size.width * 1.5);
    pf::testing::drag(cropper->view(), {300, 300}, {-400, 300}, 20, 0.4);
    pf::testing::runFor(1);
    EXPECT_NEAR(cropper->latestFrame().maxX(), cropper->cropFrame().maxX(), 0.01) << "the right edges meet";
    EXPECT_EQ(cropper->latestFrame().size, zoomed.size);
    EXPECT_EQ(cropper->showImgView()->frame(), cropper->latestFrame());

    // The handlers' corrections alone, as a table.
    const ui::Rect c = cropper->cropFrame();
    const ui::Size s = cropper->oldFrame().size;
    EXPECT_EQ(cropper->handleBorderOverflow({c.minX() + 20, c.minY() - 10, s.width, s.height}).origin.x, c.minX());
    EXPECT_EQ(cropper->handleBorderOverflow({c.minX() - 10, c.minY() + 5, s.width, s.height}).origin.y, c.minY());
    EXPECT_EQ(cropper->handleScaleOverflow({0, 0, 6 * s.width, 6 * s.height}).size, (ui::Size{5 * s.width, 5 * s.height}));
}

TEST_F(CropperScreen, WidePhotoStaysCentredAndCutsItsWholeHeight) {
    auto cropper = open(bandedPhoto(800, 200));
    const ui::Rect c = cropper->cropFrame();
    ASSERT_LT(cropper->oldFrame().size.height, c.size.height);
    pf::testing::pinch(cropper->view(), 1.5);
    pf::testing::runFor(1);
    ASSERT_LT(cropper->latestFrame().size.height, c.size.height) << "still lower than the square";
    EXPECT_NEAR(cropper->latestFrame().midY(), c.midY(), 0.01);
    pf::testing::drag(cropper->view(), {200, 200}, {200, 400});
    pf::testing::runFor(1);
    EXPECT_NEAR(cropper->latestFrame().midY(), c.midY(), 0.01) << "centred again after a drag";
    cropper->submitAction();
    pf::testing::runFor(1);
    ASSERT_TRUE(cut_);
    EXPECT_EQ(cut_->pixelHeight(), 200);
    EXPECT_EQ(cut_->pixelWidth(), 200);
}

TEST_F(CropperScreen, BackItemClosesWithoutResult) {
    auto cropper = open(bandedPhoto(300, 400));
    picture("cropper-phone");
    cropper->popViewController();
    pf::testing::runFor(1);
    EXPECT_EQ(results_, 0);
    EXPECT_FALSE(nav_->presentedViewController());
}

TEST_F(CropperScreen, PadGallery) {
    usePad();
    auto cropper = open(bandedPhoto(640, 480));
    const ui::Float side = 768 - 64 - 44 - 2;
    EXPECT_EQ(cropper->cropFrame(), (ui::Rect{(1024 - side) / 2, 1, side, side}));
    picture("cropper-pad");
}

// The simpler editor: its square follows the finger over the photo and stays on it.
TEST_F(CropperScreen, EditScreenCutsTheFrameItsUserMoved) {
    auto editor = ZNImageEditViewController::initWithRultBlock([this](const std::shared_ptr<ui::Image>& cut) {
        ++results_;
        cut_ = cut;
    });
    editor->setEditImage(bandedPhoto(600, 300));
    auto host = BaseViewController::create();
    show(host);
    host->presentViewControllerAnimatedCompletion(BaseNavigationController::initWithRootViewController(editor), false);
    pf::testing::runFor(1);
    auto crop = editor->imageCropper();
    ASSERT_TRUE(crop);
    const ui::Rect shown = crop->imageView()->frame();
    EXPECT_EQ(shown.size.width, 375) << "fitted to the view";
    EXPECT_EQ(crop->cropRect().size.width, shown.size.height) << "the largest square";
    EXPECT_NEAR(crop->cropRect().midX(), shown.midX(), 0.01);
    picture("image-edit-phone");
    // Dragged far right, the square stops at the photo's right edge: the blue band.
    pf::testing::drag(crop, {187, 300}, {600, 300}, 20, 0.4);
    pf::testing::runFor(1);
    EXPECT_NEAR(crop->cropRect().maxX(), shown.maxX(), 0.01);
    editor->submitAction();
    pf::testing::runFor(1);
    ASSERT_TRUE(cut_);
    EXPECT_EQ(cut_->pixelWidth(), 300);
    EXPECT_EQ(cut_->rgbaAtPixel(299, 150), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_FALSE(nav_->presentedViewController());

    // The back item: no result.
    auto second = ZNImageEditViewController::initWithRultBlock([this](const auto&) { ++results_; });
    second->setEditImage(bandedPhoto(300, 300));
    nav_->topViewController()->presentViewControllerAnimatedCompletion(
        BaseNavigationController::initWithRootViewController(second), false);
    pf::testing::runFor(1);
    second->popViewController();
    pf::testing::runFor(1);
    EXPECT_EQ(results_, 1);
}

}  // namespace
}  // namespace kvr::testing
