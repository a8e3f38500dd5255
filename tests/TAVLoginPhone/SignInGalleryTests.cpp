// Pictures of the sign-in screen (each panel), the role chooser and the grade chooser at
// phone and pad sizes, under the test output folder, with the pixels that matter checked.

#include <gtest/gtest.h>

#include <array>

#include "Base/Screens/BaseNavigationController.h"
#include "BaseDatas/Adapter/GradeDataAdapter.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Model/GradeModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Panels/Choosers/SelectGradeView.h"
#include "PublicUIClass/Panels/Choosers/SelectRolesView.h"
#include "TAVLoginPhone/LoginViewControllerFor_iPhone.h"
#include "TAVLoginPhone/LoginViewFor_iPhone.h"

namespace kvr {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Compares the three colour channels and leaves alpha out. Each may differ by up to 3 of 255,
// which absorbs rounding in the renderer: for "f0af60" the red target is 240, so 237 to 243 pass
// and 236 fails.
bool closeTo(const Pixel& p, const char* hex) {
    const ui::Color c = ui::Color::fromHex(hex);
    auto near = [](std::uint8_t v, double f) { return std::abs(int(v) - int(f * 255 + 0.5)) <= 3; };
    return near(p[0], c.r) && near(p[1], c.g) && near(p[2], c.b);
}

// The parameter is the device name, "phone" or "pad". It selects the screen set-up, the home
// directory and the ending of each picture's file name, so the two runs do not overwrite each
// other's pictures.
class SignInGallery : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string device = GetParam();
        // The home directory is set before the database is opened, and each device name gets its
        // own fresh one, so neither run starts with the other's files.
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory("TAVLoginPhone/gallery-" + device)));
        ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb());
        // Size and idiom are settled before the window and the controller exist, so both are built
        // for the device under test.
        if (device == "pad") {
            ui::Screen::mainScreen().configureAsPad();
            ui::Screen::mainScreen().setBounds({0, 0, 768, 1024});
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
        }
        window_ = ui::Window::create();
        window_->setBackgroundColor(ui::Color::whiteColor());
        window_->makeKeyAndVisible();
        hub_ = LoginViewControllerFor_iPhone::create();
        nav_ = BaseNavigationController::initWithRootViewController(hub_);
        window_->setRootViewController(nav_);
        pf::testing::runFor(1);
    }
    // Screen, idiom and documents directory are shared by the whole process. Without this reset a
    // test after the "pad" run would still see a tablet.
    void TearDown() override {
        pf::testing::runFor(2);
        window_->setHidden(true);
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
        GlobalDbHelper::setDocumentsDirectory("");
    }
    // Runs the clock for a second so that panel changes and animations settle, then renders twice:
    // once to the file and once to the image handed back for pixel checks. Both use scale 1, which
    // lets at() treat points as pixels.
    std::shared_ptr<ui::Image> shoot(const std::string& name) {
        pf::testing::runFor(1);
        const std::string path = pf::testing::outputDirectory() + "/signin-" + name + "-" + GetParam() + ".png";
        EXPECT_TRUE(ui::render(window_, path, 1)) << path;
        return ui::renderToImage(*window_, 1, true);
    }
    // Turns a point in the view's own coordinates into a window pixel. For a view whose origin
    // lies at (20, 300) in the window, {4, 4} reads pixel (24, 304). The fraction is cut off, and
    // an image of another scale would give the wrong pixel.
    Pixel at(const std::shared_ptr<ui::Image>& image, const ui::View& view, ui::Point inside) {
        const ui::Point p = view.convertPointToView(inside, window_.get());
        return image->rgbaAtPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // Declared first, so it is destroyed last: the window and controllers go while virtual time is
    // still in force.
    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<LoginViewControllerFor_iPhone> hub_;
    std::shared_ptr<BaseNavigationController> nav_;
};

TEST_P(SignInGallery, EachPanelAndBothChoosers) {
    auto& login = *hub_->loginViewForiPhone();
    auto image = shoot("password");
    // The disabled sign-in button, and the screen background beside the form.
    EXPECT_TRUE(closeTo(at(image, *login.loginBtn(), {4, 4}), "f0af60"));
    EXPECT_TRUE(closeTo(at(image, login, {5, 30}), "f7f7f7"));
    login.fillAccountPassword("13800000004", "secret");
    image = shoot("password-filled");
    EXPECT_TRUE(closeTo(at(image, *login.loginBtn(), {4, 4}), "e47f11"));

    hub_->sideNavigationPushVCWithPushVCType(2);
    shoot("sms");
    hub_->sideNavigationPushVCWithPushVCType(4);
    shoot("parent");
    hub_->sideNavigationPushVCWithPushVCType(3);

    auto roleUser = [](const char* uid, const char* name) {
        auto u = UserModel::create();
        u->setUid(std::string(uid));
        u->setRole(4);
        u->setName(std::string(name));
        u->setSchoolName(std::string("启明实验中学"));
        return u;
    };
    auto roles = hub_->selectedRolesView();
    roles->showSelectRolesView({roleUser("40001", "张小明"), roleUser("40077", "张小红")});
    image = shoot("roles");
    // Two pixels from the left and three from the bottom, a spot where the plain f7f7f7 background
    // would show if the chooser covered only its own panel.
    EXPECT_FALSE(closeTo(image->rgbaAtPixel(2, static_cast<int>(window_->bounds().size.height) - 3), "f7f7f7"))
        << "the screen behind is dimmed";
    EXPECT_TRUE(closeTo(at(image, *roles, {roles->bounds().size.width - 6, 70}), "ffffff"));
    // The role chooser is dismissed and given a second to leave, so it does not appear in the
    // grade picture.
    roles->dismiss();
    pf::testing::runFor(1);

    auto grade = [](std::int64_t id, std::int64_t section, const char* name) {
        auto g = GradeModel::create();
        g->setGradeId(id);
        g->setSectionId(section);
        g->setName(std::string(name));
        return g;
    };
    // This fixture starts no server, so the grades are stored locally before the chooser opens.
    // Six records, three in section 2 and three in section 3, account for the six buttons
    // expected.
    GradeDataAdapter::batchInserMessageList({grade(7, 2, "初一"), grade(8, 2, "初二"), grade(9, 2, "初三"),
                                             grade(10, 3, "高一"), grade(11, 3, "高二"), grade(12, 3, "高三")});
    auto grades = hub_->gradeView();
    grades->showGradeView();
    ASSERT_EQ(grades->buttonsArray().size(), 6u);
    pf::testing::tap(grades->buttonsArray()[4]);
    image = shoot("grades");
    // The chosen grade in its colour, an unchosen one in the idle grey.
    const auto& chosen = *grades->buttonsArray()[4];
    // Sampled halfway across but just 6 points below the top edge, to read the button's fill and
    // not its title.
    EXPECT_TRUE(closeTo(at(image, chosen, {chosen.bounds().size.width / 2, 6}), "6dc778"));
    const auto& other = *grades->buttonsArray()[3];
    EXPECT_TRUE(closeTo(at(image, other, {other.bounds().size.width / 2, 6}), "ccdae0"));
}

INSTANTIATE_TEST_SUITE_P(Devices, SignInGallery, ::testing::Values("phone", "pad"));

}  // namespace
}  // namespace kvr
