// The booking form, its success page and the bookable row at phone and pad sizes, written
// to PNG under the test output folder for a person to look at; the pixels that matter are
// checked.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "BookingFixture.h"
#include "KVRAdvBanner/DataModel/AdBannersDataModel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/TableView.h"
#include "TAVCourse/Home/PreviewCourseCell.h"
#include "TAVCourse/Booking/ReserveCourseSuccessViewController.h"
#include "TAVCourse/Booking/ReserveCourseViewController.h"
#include "TAVDatas/Model/AppointmentSucModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace {

using BookingRgba = std::array<std::uint8_t, 4>;

// Compares red, green and blue and leaves alpha out. The tolerance is inclusive: with the default
// 8, an expected 0xf0 (240) accepts 232 to 248. The byte channels are promoted to int before the
// subtraction, so a darker pixel gives a negative difference that abs turns round instead of
// wrapping.
bool bookingNear(BookingRgba p, int r, int g, int b, int tolerance = 8) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

// Adds to the booking fixture what a picture test needs: a shot written to disk and also handed
// back for sampling, and a way to rebuild the whole screen for the other device size within one
// test.
class BookingGallery : public booking::BookingTest {
protected:
    // Runs the clock for a second so that pushes and layout come to rest before the picture is
    // taken. The name and the size make up the file name, for example booking-form-pad.png, so the
    // two passes don't overwrite each other.
    std::shared_ptr<ui::Image> shoot(const std::string& name, bool pad) {
        pf::testing::runFor(1);
        const std::string folder = pf::testing::outputDirectory() + "/gallery-booking";
        std::filesystem::create_directories(folder);
        const std::string file = folder + "/" + name + (pad ? "-pad" : "-phone") + ".png";
        EXPECT_TRUE(ui::render(window, file, 1));
        // This is a second rendering, apart from the file. Scale 1 makes one point one pixel, and
        // the callers rely on that when they use window coordinates as pixel indexes. A failed
        // file write is recorded above, yet the image is still returned.
        return ui::renderToImage(*window, 1, true);
    }
    // Converts the view's bounds to window coordinates and truncates the centre to whole pixels.
    // The image must be a scale 1 shot of the same window, taken while the view stood where it
    // stands now.
    BookingRgba middleOf(const ui::Image& image, ui::View& view) {
        const ui::Rect f = view.convertRectToView(view.bounds(), window.get());
        return image.rgbaAtPixel(int(f.midX()), int(f.midY()));
    }
    // Order matters here: the old window lets go of its controllers, the device is switched, and
    // only then are the new window and controllers created, so that they are built under the new
    // size. The fixture's window, home and nav are replaced, so pointers taken from them before
    // the call refer to the old screen.
    void restart(bool pad) {
        window->setRootViewController(nullptr);
        useDevice(pad);
        window = ui::Window::create();
        window->makeKeyAndVisible();
        // The app delegate keeps its own window pointer, which has to follow the replacement or it
        // would go on naming the old window.
        delegate->window_ = window;
        home = kvr::BaseViewController::create();
        nav = kvr::BaseNavigationController::initWithRootViewController(home);
        window->setRootViewController(nav);
        pf::testing::runFor(1);
    }
};

TEST_F(BookingGallery, FormSuccessPageAndRowAtPhoneAndPadSizes) {
    ASSERT_TRUE(signIn("13800000004"));
    // One sign-in serves both passes. A failing ASSERT leaves the whole test, so a missing phone
    // picture means the pad pass doesn't run.
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        restart(pad);

        auto form = kvr::ReserveCourseViewController::create();
        push(form);
        settle();
        pf::testing::runFor(1);
        // The carousel turns on its own clock: with every banner's picture at hand, the page
        // in view at the shot shows its picture whichever it is.
        std::vector<std::string> pictures;
        for (const auto& ad : form->adBannerList()) pictures.push_back(ad->imageURL());
        auto& downloader = ui::ImageDownloader::sharedDownloader();
        downloader.prefetchURLs(pictures);
        // Waits up to 20 seconds for the cache to hold each address. With no banners, all_of is
        // true at once and the wait ends immediately.
        EXPECT_TRUE(pf::testing::runUntil([&] {
            return std::all_of(pictures.begin(), pictures.end(),
                               [&](const std::string& url) { return downloader.cachedImageExistsForURL(url); });
        }, 20));
        auto image = shoot("booking-form", pad);
        ASSERT_TRUE(image);
        // The submit button is orange; the name field is white with its frame below the banner.
        EXPECT_TRUE(bookingNear(image->rgbaAtPixel(int(form->submitBtn()->convertRectToView(
                                                           form->submitBtn()->bounds(), window.get()).minX() + 8),
                                                   int(form->submitBtn()->convertRectToView(
                                                           form->submitBtn()->bounds(), window.get()).midY())),
                                0xf0, 0x83, 0x00));
        const ui::Rect name = form->studentNameTF()->convertRectToView(form->studentNameTF()->bounds(), window.get());
        // Sampled 6 points inside the right edge at mid height, which keeps clear of the frame
        // line and of text that starts at the left.
        EXPECT_TRUE(bookingNear(image->rgbaAtPixel(int(name.maxX() - 6), int(name.midY())), 255, 255, 255));
        EXPECT_DOUBLE_EQ(form->studentNameTF()->frame().size.height, pad ? 48 : 40);

        // The reply is filled in by hand, so the page is shown without sending a booking. Its
        // assistantWX value is not a web address, so no picture replaces the placeholder before
        // the shot.
        auto reply = kvr::AppointmentSucModel::create();
        reply->setTips("预约成功，辅导老师将尽快与你联系。");
        reply->setNotice("辅导老师将在24小时内与您联系，安排试听课时间");
        reply->setAssistantWX("kivora_fudao");
        auto page = kvr::ReserveCourseSuccessViewController::create();
        page->setSucModel(reply);
        push(page);
        image = shoot("booking-success", pad);
        ASSERT_TRUE(image);
        // The QR placeholder is grey 227 until the picture arrives.
        EXPECT_TRUE(bookingNear(middleOf(*image, *page->qrImageView()), 227, 227, 227, 3));
        EXPECT_DOUBLE_EQ(page->qrImageView()->frame().size.width, pad ? 120 : 90);

        // A plain view as large as the window is laid over the success page, and the row is placed
        // on it directly, without a table view. The row therefore gets its frame from this test.
        auto list = ui::View::create(window->bounds());
        list->setBackgroundColor(ui::Color::fromHex("f7f7f7"));
        auto cell = kvr::PreviewCourseCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                         kvr::PreviewCourseCell::kReuseIdentifier);
        // Comes to 140 points on the pad and 100 on the phone.
        const double rowHeight = pad ? 60 + 50 + 10 + 20 : 50 + 30 + 10 + 10;
        cell->setFrame(ui::Rect(0, 80, window->bounds().size.width, rowHeight));
        auto sketch = kvr::SketchTAVModel::create();
        sketch->setTitle("小学数学一对一体验课：分数的认识与计算，名师带你轻松入门，再长一点的标题会在第二行末尾省略");
        sketch->setSubTitle("适合三到五年级，课时45分钟，可选工作日晚上或周末时段上课");
        cell->setModel(sketch);
        list->addSubview(cell);
        window->addSubview(list);
        // Lays the row out now, so that its button and card have their final frames when they are
        // drawn and measured.
        list->layoutIfNeeded();
        image = shoot("booking-row", pad);
        ASSERT_TRUE(image);
        const ui::Rect button = cell->reserveBtn()->convertRectToView(cell->reserveBtn()->bounds(), window.get());
        // Six points in from the left edge hits the button's fill and not its centred title.
        EXPECT_TRUE(bookingNear(image->rgbaAtPixel(int(button.minX() + 6), int(button.midY())), 0xf0, 0x83, 0x00));
        const ui::Rect card = cell->backgroundImageView()->convertRectToView(cell->backgroundImageView()->bounds(),
                                                                            window.get());
        EXPECT_TRUE(bookingNear(image->rgbaAtPixel(int(card.maxX() - 4), int(card.midY())), 255, 255, 255));
        EXPECT_TRUE(bookingNear(image->rgbaAtPixel(int(card.maxX() + 3), int(card.midY())), 0xf7, 0xf7, 0xf7));
        list->removeFromSuperview();
    }
}

}  // namespace
