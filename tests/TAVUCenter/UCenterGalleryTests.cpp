// Pictures of the user centre's settings screens on a phone and a pad, under the test
// output folder, with the pixels that matter checked.

#include <gtest/gtest.h>

#include "Platform/UI/Image.h"
#include "TAVUCenter/Settings/AboutOrbiViewController.h"
#include "TAVUCenter/Settings/AccountManagerViewController.h"
#include "TAVUCenter/Settings/ClearCacheViewController.h"
#include "TAVUCenter/Settings/PermissionViewController.h"
#include "TAVUCenter/Settings/StudentSettingViewController.h"
#include "TAVUCenter/UCenterFixture.h"
#include "TAVUCenter/UCenterMainViewControllerForPhone.h"

namespace kvr::testing {
namespace {

// Walks one signed-in account through the tab and its settings screens and writes a picture of
// each, once per device. The suite's parameter names the device; together with the account's role
// it goes into the file name, so the four runs do not overwrite each other. Signing in comes
// before shootAll(), and each show() puts a new navigation stack in the window.
class UCenterGallery : public UCenterFixture, public ::testing::WithParamInterface<const char*> {
protected:
    bool pad() const { return std::string(GetParam()) == "pad"; }
    void shootAll(const std::string& who) {
        // SetUp made a phone window, so the tablet run has to resize it as well as switch the
        // device.
        if (pad()) {
            usePad();
            window_->setFrame(ui::Screen::mainScreen().bounds());
        }
        const std::string suffix = "-" + who + "-" + GetParam();
        show(UCenterMainViewControllerForPhone::create());
        settle(1);
        picture("gallery-tab" + suffix);
        auto settings = show(StudentSettingViewController::create());
        settle(1);
        picture("gallery-settings" + suffix);
        // The sign-out button: white, across the table.
        auto image = ui::renderToImage(*window_, 1, true);
        auto footer = settings->tableView()->viewWithTag(1001);
        ASSERT_TRUE(footer);
        // The image is the window drawn at scale 1, so a point converted to window coordinates is
        // directly a pixel position.
        const ui::Point p = footer->convertPointToView({20, 20}, window_.get());
        const auto px = image->rgbaAtPixel(int(p.x), int(p.y));
        EXPECT_GT(px[0], 240);
        EXPECT_GT(px[2], 240);
        show(AccountManagerViewController::create());
        picture("gallery-account" + suffix);
        show(ClearCacheViewController::create());
        settle(1);
        picture("gallery-clearcache" + suffix);
        // The screen reads the notification state when it appears, so that call is made by hand
        // before the picture.
        show(PermissionViewController::create())->viewDidAppear(false);
        picture("gallery-permission" + suffix);
        show(AboutOrbiViewController::create());
        settle(1);
        picture("gallery-about" + suffix);
    }
};

TEST_P(UCenterGallery, StudentScreens) {
    ASSERT_TRUE(signIn("13800000004"));
    shootAll("student");
}

TEST_P(UCenterGallery, TeacherScreens) {
    ASSERT_TRUE(signIn("13800000001"));
    shootAll("teacher");
}

INSTANTIATE_TEST_SUITE_P(Devices, UCenterGallery, ::testing::Values("phone", "pad"));

}  // namespace
}  // namespace kvr::testing
