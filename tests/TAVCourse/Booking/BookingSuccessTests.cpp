// The success page: saving the QR picture (not before the real one has arrived, a failed
// album write reported, a good one landing a file), the sheet and the pad menu, the
// highlighted handle in the notice, and "完成" back to the first screen.

#include <filesystem>
#include <fstream>

#include "BookingFixture.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/MenuController.h"
#include "Platform/Testing/ScrollTestingSupport.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/TableView.h"
#include "TAVCourse/Booking/ReserveCourseSuccessViewController.h"
#include "TAVCourse/Booking/ReserveCourseViewController.h"
#include "TAVDatas/Model/AppointmentSucModel.h"

namespace {

using booking::BookingTest;
using kvr::ReserveCourseSuccessViewController;

// An 8 by 8 opaque black picture, encoded as PNG. The string is built from the byte range, not
// from a C string, so zero bytes inside the PNG are kept. The width of 8 is how a later test
// recognises this picture in the album.
std::string bookingQrPng() {
    ui::Bitmap bitmap;
    bitmap.width = bitmap.height = 8;
    bitmap.pixels.assign(64, 0xFF000000u);
    auto data = ui::Image::imageWithBitmap(bitmap, 1)->pngData();
    return std::string(data.begin(), data.end());
}

class BookingSuccess : public BookingTest {
protected:
    void SetUp() override {
        BookingTest::SetUp();
        pf::Permissions::reset();
        // A fresh directory named after the running test keeps the file counts of different tests
        // apart. The album itself is the Pictures folder below it, which leaves room beside it for
        // the file that blocks a write.
        album = pf::testing::freshDirectory("BookingAlbum/" + std::string(::testing::UnitTest::GetInstance()
                                                                             ->current_test_info()
                                                                             ->name()));
        ui::PhotoAlbum::setFolder(album + "/Pictures");
        qrServer = pf::HttpServer::create();
        qrServer->get("/qr.png", [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
            res.setBody(bookingQrPng(), "image/png");
        });
        // Port 0 lets the system choose a free port, so qrAddress is meaningful only after this
        // start has succeeded.
        ASSERT_TRUE(qrServer->start(0));
    }
    void TearDown() override {
        // The menu controller, the album folder and the permissions are shared by the process, so
        // they are put back here; otherwise a menu left open or a refused permission would carry
        // over into the next test. The base fixture goes last, mirroring SetUp.
        ui::MenuController::sharedMenuController().reset();
        qrServer->stop();
        ui::PhotoAlbum::setFolder("");
        pf::Permissions::reset();
        BookingTest::TearDown();
    }
    std::string qrAddress() const { return "http://127.0.0.1:" + std::to_string(qrServer->port()) + "/qr.png"; }
    // Builds the reply by hand and pushes the page, so no booking is sent. The qr text goes in as
    // assistantWX, the value the page takes its picture address from.
    std::shared_ptr<ReserveCourseSuccessViewController> openPage(const std::string& qr, const std::string& notice = "") {
        auto reply = kvr::AppointmentSucModel::create();
        reply->setTips("预约成功");
        reply->setNotice(notice);
        reply->setAssistantWX(qr);
        auto page = ReserveCourseSuccessViewController::create();
        page->setSucModel(reply);
        push(page);
        return page;
    }
    // A folder that doesn't exist yet counts as empty. The error_code form keeps that case from
    // throwing, and the default-made iterator in distance marks the end of the listing.
    std::size_t albumFiles() const {
        std::error_code ec;
        if (!std::filesystem::is_directory(album + "/Pictures", ec)) return 0;
        return std::distance(std::filesystem::directory_iterator(album + "/Pictures"), {});
    }
    // A phone long press, then the sheet's row (1 "保存图片") or its cancel (0).
    void pressAndChoose(const std::shared_ptr<ReserveCourseSuccessViewController>& page, std::int64_t index) {
        // Half a second is long enough to count as a long press. The assertions in this helper
        // leave only the helper, so after a failure here the calling test still runs on.
        pf::testing::longPress(page->qrImageView(), 0.5);
        ASSERT_TRUE(page->actionSheet());
        pf::testing::runFor(1);  // the sheet slides up
        ASSERT_EQ(page->actionSheet()->dataSource(), std::vector<std::string>{"保存图片"});
        // The cancel is the table's footer and not a row, so index 0 is tapped there, while index
        // 1 becomes row 0.
        if (index == 0)
            pf::testing::tap(page->actionSheet()->tableFooterView());
        else
            ASSERT_TRUE(pf::testing::tapCell(*page->actionSheet()->tableView(),
                                             ui::IndexPath::indexPathForRowInSection(long(index - 1), 0)));
    }

    std::string album;
    std::shared_ptr<pf::HttpServer> qrServer;
};

TEST_F(BookingSuccess, SavingBeforeTheRealQrPictureArrivedFails) {
    // Not an address (what the sandbox sends), and an address nobody answers.
    for (const std::string& qr : {std::string("kivora_fudao"), std::string("http://127.0.0.1:1/qr.png")}) {
        SCOPED_TRACE(qr);
        auto page = openPage(qr);
        // The condition is never true, so this simply runs for half a second and gives a load the
        // chance to fail.
        pf::testing::runUntil([] { return false; }, 0.5);
        EXPECT_FALSE(page->qrImageLoaded());
        pressAndChoose(page, 1);
        EXPECT_TRUE(toastAppears(ReserveCourseSuccessViewController::kSaveFailedText));
        EXPECT_EQ(albumFiles(), 0u);
        // Back to the first screen without animation, then three seconds for the toast to go, so
        // that the next pass doesn't find the old message with the same text.
        nav->popToRootViewControllerAnimated(false);
        pf::testing::runFor(3);
    }
}

TEST_F(BookingSuccess, SavedQrLandsInTheAlbumAndFailedWritesAreReported) {
    auto page = openPage(qrAddress());
    ASSERT_TRUE(pf::testing::runUntil([&] { return page->qrImageLoaded(); }, 20));

    // Cancelling comes first and must write nothing. The single file counted after the next press
    // therefore comes from the save.
    pressAndChoose(page, 0);
    pf::testing::runFor(1);
    EXPECT_EQ(albumFiles(), 0u);

    pressAndChoose(page, 1);
    EXPECT_TRUE(toastAppears(ReserveCourseSuccessViewController::kSavedText));
    ASSERT_EQ(albumFiles(), 1u);
    auto saved = ui::Image::imageWithContentsOfFile(
        std::filesystem::directory_iterator(album + "/Pictures")->path().string());
    ASSERT_TRUE(saved);
    // Eight pixels is the width of the served picture, so what was saved is the downloaded one and
    // not the placeholder.
    EXPECT_EQ(saved->pixelWidth(), 8);
    pf::testing::runFor(3);

    // The album's folder is taken by a file: the write fails and says so.
    std::ofstream(album + "/blocked") << "x";
    ui::PhotoAlbum::setFolder(album + "/blocked");
    pressAndChoose(page, 1);
    EXPECT_TRUE(toastAppears(ReserveCourseSuccessViewController::kSaveFailedText));
    pf::testing::runFor(3);

    // Album access refused.
    ui::PhotoAlbum::setFolder(album + "/Pictures");
    // The folder is writable again, so the refused permission is the one cause left for the
    // failure. The count of 1 is the file from the first save.
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Denied);
    pressAndChoose(page, 1);
    EXPECT_TRUE(toastAppears(ReserveCourseSuccessViewController::kSaveFailedText));
    EXPECT_EQ(albumFiles(), 1u);
}

TEST_F(BookingSuccess, PadPressOffersOnlySaveInTheEditMenu) {
    // The device is switched before the page is created, so the page is built and pressed as on a
    // pad.
    useDevice(true);
    auto page = openPage(qrAddress());
    ASSERT_TRUE(pf::testing::runUntil([&] { return page->qrImageLoaded(); }, 20));
    // A press of 0.2 seconds is too short and must not open the menu; 0.5 seconds does.
    pf::testing::longPress(page->qrImageView(), 0.2);
    EXPECT_FALSE(ui::MenuController::sharedMenuController().isMenuVisible());
    pf::testing::longPress(page->qrImageView(), 0.5);
    auto& menu = ui::MenuController::sharedMenuController();
    ASSERT_TRUE(menu.isMenuVisible());
    ASSERT_EQ(menu.visibleItems().size(), 1u);
    EXPECT_EQ(menu.visibleItems()[0].title, "保存图片");
    // On the pad the menu replaces the sheet; the two must not both appear.
    EXPECT_FALSE(page->actionSheet());
    EXPECT_TRUE(menu.performItemWithTitle("保存图片"));
    EXPECT_TRUE(toastAppears(ReserveCourseSuccessViewController::kSavedText));
    EXPECT_EQ(albumFiles(), 1u);
}

TEST_F(BookingSuccess, NoticeHighlightsTheFirstHandleOnly) {
    // The handle to highlight comes from this setting, so it is set before the pages are opened.
    pf::Config::shared().setString(ReserveCourseSuccessViewController::kOperatorHandleSetting, "kivora_kf");
    const ui::Color blue = ui::Color::fromHex("006699");
    const ui::Color grey = ui::Color::fromHex("777777");
    struct Case {
        std::string notice;
        // In the second notice the two leading characters take indexes 0 and 1, the first handle 2
        // to 10, the joining character 11, and the second handle starts at 12. So 2 is blue, while
        // 12 and 0 stay grey. The first notice has no handle and is checked for its text alone.
        std::vector<std::pair<std::size_t, bool>> expect;  // UTF-16 index, highlighted
    };
    const Case cases[] = {
        {"请添加客服微信", {}},
        {"添加kivora_kf或kivora_kf", {{2, true}, {12, false}, {0, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        auto page = openPage("", c.notice);
        ASSERT_TRUE(page->noticeLabel());
        EXPECT_EQ(page->noticeLabel()->text(), c.notice);
        for (auto [index, highlighted] : c.expect) {
            auto attributes = page->noticeLabel()->attributedText()->attributesAtIndexEffectiveRange(index);
            ASSERT_TRUE(attributes.foregroundColor) << index;
            EXPECT_EQ(*attributes.foregroundColor, highlighted ? blue : grey) << index;
        }
        nav->popToRootViewControllerAnimated(false);
    }
}

TEST_F(BookingSuccess, DoneReturnsToTheFirstScreenPastTheForm) {
    push(kvr::ReserveCourseViewController::create());
    auto page = openPage("");
    // First screen, form and success page. With the form in between, going back a single step
    // would end on the form, which the checks below would catch.
    ASSERT_EQ(nav->viewControllers().size(), 3u);
    page->popViewController();
    // Lets the transition finish before the stack is read.
    pf::testing::runFor(1);
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
