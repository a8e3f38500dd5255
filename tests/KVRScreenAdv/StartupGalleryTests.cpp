// The start-up surfaces at phone and pad sizes, written to PNG for a person to look at:
// the launch ad, the first-install guide, each kind of notice pop-up and a feature guide.
// The pixels that matter are checked here.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "../PublicUIClass/NoticeTestSupport.h"
#include "KVRScreenAdv/Views/LaunchAdvImageCache.h"
#include "LaunchAdTestSupport.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextView.h"
#include "PublicUIClass/Panels/Guides/FirstInstallPageView.h"
#include "PublicUIClass/Panels/Guides/LeaderView.h"

namespace {

using kvr::BannersComboView;
using kvr::LaunchAdViewController;
using Rgba = std::array<std::uint8_t, 4>;

// Compares red, green and blue and leaves alpha out. The bytes are widened to int before the
// subtraction, so a difference cannot wrap: 250 against 255 gives 5, within the default 12.
bool galleryNear(const Rgba& p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

struct GalleryDevice {
    const char* name;
    bool pad;
};
const std::vector<GalleryDevice> kGalleryDevices = {{"phone", false}, {"pad", true}};

// Runs each surface on both screen sizes in one window. A test calls use() first, shoots, reads
// pixels, and ends each round with clearWindow().
class StartupGallery : public launchadtest::LaunchAdTest {
protected:
    // The main screen is shared, so a size set here stays until it is set again. The window takes
    // its frame from the new bounds, so the screen must be configured first, and views that read
    // the bounds must be made after this call.
    void use(const GalleryDevice& device) {
        auto& screen = ui::Screen::mainScreen();
        if (device.pad)
            screen.configureAsPad();
        else
            screen.configureAsPhone();
        window->setFrame(screen.bounds());
        window->setBackgroundColor(ui::Color::whiteColor());
    }
    // Writes the window and returns the picture at 1 pixel a point.
    std::shared_ptr<ui::Image> shoot(const std::string& name, const GalleryDevice& device) {
        // Layout runs before the picture is taken, so frames that the tests read afterwards match
        // the pixels.
        window->layoutIfNeeded();
        const std::string path = pf::testing::outputDirectory() + "/startup-" + name + "-" + device.name + ".png";
        EXPECT_TRUE(ui::render(window, path, 1)) << path;
        // Rendered again in memory at scale 1, so a point's coordinates serve directly as pixel
        // indices. A failed file write above is reported but does not stop these checks.
        return ui::renderToImage(*window, 1, true);
    }
    void clearWindow() {
        window->setRootViewController(nullptr);
        // Walks over a copy, because removeFromSuperview changes the window's own list during the
        // loop.
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(window->subviews())) v->removeFromSuperview();
    }
};

TEST_F(StartupGallery, LaunchAdOverTheLaunchImage) {
    for (const auto& device : kGalleryDevices) {
        SCOPED_TRACE(device.name);
        use(device);
        const std::string url = "https://ads.example.invalid/gallery-" + std::string(device.name) + ".png";
        const auto picture = noticetest::noticePicture(750, 1000, 0)->pngData();
        // Saved under the address before the ad is shown. With option 1 a cached picture is used
        // without a request, so the test needs no network.
        ASSERT_TRUE(kvr::LaunchAdvImageCache::LaunchAdv_saveImageDataImageURL(picture, url));
        const ui::Rect bounds = ui::Screen::mainScreen().bounds();
        // The ad leaves the bottom 120 points free, and there the launch image must stay visible.
        auto ad = LaunchAdViewController::showWithAdFrameSetAdImageShowFinish(
            ui::Rect(0, 0, bounds.size.width, bounds.size.height - 120),
            [&](LaunchAdViewController& screen) {
                screen.setNoDataDuration(1);
                screen.setImageUrlDurationSkipTypeOptionsCompletedClick(
                    url, 3, 4, 1,
                    [&screen](const std::shared_ptr<ui::Image>& image, const std::string&) {
                        // The ad view and its button are set up from the completion, and only when
                        // a picture came.
                        if (image) screen.setupAdImgViewAndSkipButton();
                    },
                    nullptr);
            },
            nullptr);
        firstTick(*ad);
        // Faded in (0.75 s for a 3-second ad), before the first second is over.
        pf::testing::runFor(0.8);
        auto image = shoot("launch-ad", device);
        ASSERT_TRUE(image);
        // The ad's top band, the launch image under the ad, the dark skip button.
        EXPECT_TRUE(galleryNear(image->rgbaAtPixel(10, 10), 0xe4, 0x7f, 0x11));
        // Ten points above the bottom edge lies inside the 120-point strip that the ad does not
        // cover.
        EXPECT_TRUE(galleryNear(image->rgbaAtPixel(10, static_cast<int>(bounds.size.height) - 10), 0xe4, 0x7f, 0x11));
        // The ad keeps its shape: its pale middle band at the centre, and on the wide pad
        // the launch image beside it rather than the band stretched across.
        const int middle = static_cast<int>((bounds.size.height - 120) / 2);
        EXPECT_TRUE(galleryNear(image->rgbaAtPixel(static_cast<int>(bounds.midX()), middle), 0xff, 0xf4, 0xe6));
        // The picture is 3 wide to 4 high, so fitted to an area of height h it is 0.75 h wide and
        // centred. The point at x = 60 lies beside it only while the screen is more than 120
        // points wider than that.
        if (device.pad) EXPECT_TRUE(galleryNear(image->rgbaAtPixel(60, middle), 0xe4, 0x7f, 0x11));
        const ui::Rect skip = ad->skipButton()->frame();
        // Four points in from the button's left edge keeps clear of the title, and half-way down
        // keeps clear of rounded corners. The launch image's red is 0xe4, so a value under 0xa0
        // must come from the dark button.
        const Rgba button = image->rgbaAtPixel(static_cast<int>(skip.minX() + 4), static_cast<int>(skip.midY()));
        EXPECT_LT(button[0], 0xa0);
        // The title still shows the full 3 because the first second has not run out. A longer wait
        // above would break this check.
        EXPECT_EQ(ad->skipButton()->currentTitle(), "跳过  3");
        EXPECT_DOUBLE_EQ(ad->adImgView()->alpha(), 1);
        ad->remove();
        clearWindow();
    }
}

TEST_F(StartupGallery, FirstInstallGuidePage) {
    for (const auto& device : kGalleryDevices) {
        SCOPED_TRACE(device.name);
        use(device);
        pf::Device::setBundleName("KVRTAVPhone");
        // The frame passed in is empty, yet the page must fill the screen: the same blue is looked
        // for near the top left corner and near the bottom edge.
        kvr::FirstInstallPageView::showFirstPageViewWithFrameShowFinish(ui::Rect(), nullptr);
        pf::testing::runFor(0.1);
        auto image = shoot("first-install", device);
        ASSERT_TRUE(image);
        const ui::Rect bounds = ui::Screen::mainScreen().bounds();
        EXPECT_TRUE(galleryNear(image->rgbaAtPixel(10, 10), 0x4a, 0x90, 0xe2));
        EXPECT_TRUE(
            galleryNear(image->rgbaAtPixel(static_cast<int>(bounds.midX()), static_cast<int>(bounds.size.height) - 20),
                        0x4a, 0x90, 0xe2));
        clearWindow();
    }
}

// Shows three kinds of notice on both devices. The first two are given a picture and the third
// only text, which decides the view that is measured below.
TEST_F(StartupGallery, EachNoticeKind) {
    struct Kind {
        const char* name;
        noticetest::NoticeFields notice;
        bool picture;
    };
    auto withBands = noticetest::noticeFields("u", 1, "发现新版本，修复了若干问题，课堂更流畅。", {{1, ""}, {3, "https://x"}});
    withBands.top = 25, withBands.bottom = 25, withBands.canClose = 1;
    auto activity = noticetest::noticeFields("a", 2);
    activity.canClose = 1;
    const std::vector<Kind> kinds = {
        {"notice-activity", activity, true},
        {"notice-upgrade", withBands, true},
        {"notice-text", noticetest::noticeFields("t", 3, "本周六晚八点系统维护一小时，期间无法进入课堂，请提前安排。"), false},
    };
    for (const auto& device : kGalleryDevices) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(device.name) + " " + kind.name);
            use(device);
            auto view = BannersComboView::initWithFrameBannerImageNoticeModel(
                ui::Screen::mainScreen().bounds(), kind.picture ? noticetest::noticePicture() : nullptr,
                noticetest::makeNotice(kind.notice));
            view->showComboView();
            pf::testing::runFor(0.3);
            auto image = shoot(kind.name, device);
            ASSERT_TRUE(image);
            // The screen is dimmed; the notice's own box is light.
            const Rgba corner = image->rgbaAtPixel(2, 2);
            // The window behind is white, 0xff, so a red value under 0xc0 can only come from the
            // dimming layer.
            EXPECT_LT(corner[0], 0xc0);
            // A notice without an image view is measured by its text view. The frame is read after
            // shoot() has laid the window out.
            const ui::Rect box =
                view->comboImageview() ? view->comboImageview()->frame() : view->comboTextView()->frame();
            const Rgba inside = image->rgbaAtPixel(static_cast<int>(box.midX()), static_cast<int>(box.midY()));
            EXPECT_GT(inside[1], 0xd0);
            // Not every notice has a close button, but one that exists must carry an image, or the
            // user would have nothing to see and press.
            if (view->closeButton()) {
                EXPECT_TRUE(view->closeButton()->currentImage());
            }
            // Each notice is taken down before the next, or its dimming and its box would show in
            // the following picture.
            clearWindow();
        }
    }
}

// Lays the guide over a page with a dark patch, then compares pixels above the patch with pixels
// above bare page to show that the guide's picture is opaque.
TEST_F(StartupGallery, FeatureGuide) {
    for (const auto& device : kGalleryDevices) {
        SCOPED_TRACE(device.name);
        use(device);
        auto home = ui::ViewController::create();
        home->view()->setBackgroundColor(ui::Color::whiteColor());
        window->setRootViewController(home);
        const kvr::LeaderItem item = device.pad
                                         ? kvr::LeaderItem{"leader/leader_icon_homework_student", 0, 456, 228, 76}
                                         : kvr::LeaderItem{"leader/leader_icon_homework_student", 248, 486, 112, 80};
        // Dark rows under the picture's left half, as the home's list lies under it: the
        // picture must hide them, not let them show through.
        auto rows = ui::View::create(ui::Rect(item.left, item.top, item.width / 2, item.height));
        rows->setBackgroundColor(ui::Color::fromHex("333333"));
        home->view()->addSubview(rows);
        // The device name is part of the key, so the phone and pad rounds do not share one.
        auto guide = kvr::LeaderView::initWithKeyAndDataSource(std::string("kGallery_") + device.name, {{item}});
        guide->show();
        guide->layoutIfNeeded();
        auto image = shoot("feature-guide", device);
        ASSERT_TRUE(image);
        // Half-transparent black over white, the picture light on top of it.
        EXPECT_TRUE(galleryNear(image->rgbaAtPixel(5, 5), 0x80, 0x80, 0x80, 4));
        const Rgba picture =
            image->rgbaAtPixel(static_cast<int>(item.left + 6), static_cast<int>(item.top + item.height / 2));
        // This point lies over the dark rows, so a bright value here must come from the picture
        // itself.
        EXPECT_GT(picture[0], 0xe0);
        const Rgba overRows = image->rgbaAtPixel(static_cast<int>(item.left + 4), static_cast<int>(item.top + 4));
        const Rgba overPage =
            image->rgbaAtPixel(static_cast<int>(item.left + item.width - 4), static_cast<int>(item.top + 4));
        // The two points are at the same height, 4 points in from either side, one over 0x33 rows
        // and one over white. Dimmed, these are about 25 and 128, so a picture that let even a
        // tenth through would differ by about 10, far over the tolerance of 2.
        EXPECT_TRUE(galleryNear(overRows, overPage[0], overPage[1], overPage[2], 2))
            << "what lies under the guide's picture shows through it";
        clearWindow();
    }
}

}  // namespace
