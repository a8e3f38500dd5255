// Each sign-up, recovery and school screen at phone and pad sizes, written to PNG under
// the test output folder for a person to look at; the pixels that matter are checked.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Model/CityModel.h"
#include "BaseDatas/Model/ProvinceModel.h"
#include "LoginFormsFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Forms/RVImageValueView.h"
#include "TAVLoginPhone/ChooseCurrentSchoolViewController.h"
#include "TAVLoginPhone/ChooseSchoolViewControllerFor_iPhone.h"
#include "TAVLoginPhone/CitySelectionViewController.h"
#include "TAVLoginPhone/ForgotPasswordViewControllerFor_iPhone.h"
#include "TAVLoginPhone/RegisterViewControllerFor_iPhone.h"
#include "TAVLoginPhone/SearchSchoolViewControllerFor_iPhone.h"
#include "TAVLoginPhone/SelectedGradeOrAreaViewControllerFor_iPhone.h"
#include "TAVLoginPhone/SelectedSchoolViewController.h"
#include "TAVLoginPhone/SetupPasswordViewControllerFor_iPhone.h"

namespace {

using namespace kvr;
using Rgba = std::array<std::uint8_t, 4>;

// Compares red, green and blue one by one and ignores alpha. A channel may differ by up to
// `tolerance` inclusive: against f0af60 (240, 175, 96) a red of 246 passes and 247 fails.
bool galleryNear(Rgba p, const ui::Color& c, int tolerance = 6) {
    // Adding 0.5 rounds to the nearest step; plain truncation could turn a channel stored as
    // slightly under 175/255 into 174.
    const int want[3] = {int(c.r * 255 + 0.5), int(c.g * 255 + 0.5), int(c.b * 255 + 0.5)};
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(p[i]) - want[i]) > tolerance) return false;
    return true;
}

class LoginFormsGallery : public loginforms::FormsTest {
protected:
    // Shows the screen on the navigation stack, lets `ready` come true, writes the window to
    // PNG and hands its pixels (scale 1) to `check`.
    void shoot(const std::string& name, const std::string& device, const std::shared_ptr<ui::ViewController>& screen,
               const std::function<bool()>& ready,
               const std::function<void(const ui::Image&)>& check) {
        SCOPED_TRACE(name + " " + device);
        // Drops the screen of the previous shot, so each one is pushed directly on the hub.
        nav->setViewControllers({hub});
        pf::testing::runFor(1);
        push(screen);
        // Screens that load nothing pass an empty function and skip the wait. If the data never
        // comes the test fails, but the picture is still written.
        if (ready) {
            EXPECT_TRUE(pf::testing::runUntil(ready, 20));
        }
        // Gives the screen another second on the virtual clock to lay out data that has just
        // arrived.
        pf::testing::runFor(1);
        const std::string folder = pf::testing::outputDirectory() + "/gallery-login-forms";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(ui::render(window, folder + "/" + name + "-" + device + ".png", 1));
        // Drawn a second time, in memory, for the checks. At scale 1 a point is a pixel, so window
        // coordinates serve directly as pixel positions.
        auto image = ui::renderToImage(*window, 1, true);
        // This returns from shoot alone: the check is skipped and the caller goes on to the next
        // screen.
        ASSERT_TRUE(image);
        check(*image);
    }
    // The pixel at the middle of a view, in window coordinates.
    Rgba middleOf(const ui::Image& image, ui::View& view, ui::Float dx = 0) {
        const ui::Rect f = view.convertRectToView(view.bounds(), window.get());
        // `dx` counts from the left edge, and 0 stands for the middle. Callers pass 4 or 8 to
        // sample a button's fill near its edge instead of whatever is drawn at its centre.
        return image.rgbaAtPixel(int(f.minX() + (dx ? dx : f.size.width / 2)), int(f.midY()));
    }
    // The size of the box around the darker-than-background pixels within a view.
    ui::Size inkSize(const ui::Image& image, ui::View& view) {
        const ui::Rect f = view.convertRectToView(view.bounds(), window.get());
        // The limits start inverted, so the first ink pixel sets all four. If `x1` is still -1
        // after the scan, there was no ink.
        int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
        for (int y = int(f.minY()); y < int(f.maxY()); ++y)
            for (int x = int(f.minX()); x < int(f.maxX()); ++x) {
                const Rgba p = image.rgbaAtPixel(x, y);
                // A pixel is skipped only if all three channels are above 216; one darker channel
                // is enough to count as ink, so coloured icons are measured too.
                if (p[0] > 216 && p[1] > 216 && p[2] > 216) continue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        if (x1 < 0) return {0, 0};
        // Both ends belong to the box, hence the 1: ink from column 10 to column 19 is 10 wide.
        return {ui::Float(x1 - x0 + 1), ui::Float(y1 - y0 + 1)};
    }
    // Whether a row's own separator (214, 215, 216) crosses the column x within a few points
    // of `y`.
    static bool separatorNear(const ui::Image& image, int x, int y) {
        // Nine rows are tried, so a line found at 53 may lie anywhere from 49 to 57. The tolerance
        // of 20 still keeps plain backgrounds out: white is 39 to 41 away on each channel, and the
        // table grey 236, 237, 239 is 22 or 23 away.
        for (int dy = -4; dy <= 4; ++dy)
            if (galleryNear(image.rgbaAtPixel(x, y + dy), ui::Color::rgb255(214, 215, 216), 20)) return true;
        return false;
    }
    // Screen size and idiom have to change together, and before a screen is created, so that no
    // controller is built for one device and shown on the other.
    void useDevice(bool pad) {
        if (pad) {
            ui::Screen::mainScreen().configureAsPad();
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
            pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        }
        // The window is resized by hand to the new bounds; both the PNG and the checked pixels are
        // taken from it.
        window->setFrame(ui::Screen::mainScreen().bounds());
        pf::testing::runFor(1);
    }
};

TEST_F(LoginFormsGallery, EveryScreenAtPhoneAndPadSizes) {
    const ui::Color light = ui::Color::fromHex("f0af60");
    const ui::Color theme = ThemeColorHelper::currentThemeColor();
    const ui::Color background = ThemeColorHelper::baseBackgroundColor();
    // Controllers are created anew in each pass, so nothing laid out for the phone is carried over
    // to the pad.
    for (bool pad : {false, true}) {
        useDevice(pad);
        const std::string device = pad ? "pad" : "phone";

        auto forgot = ForgotPasswordViewControllerFor_iPhone::create();
        // The checks can capture locals by reference because shoot runs them before it returns.
        shoot("forgot-password", device, forgot, {}, [&](const ui::Image& image) {
            EXPECT_TRUE(galleryNear(middleOf(image, *forgot->nextButton(), 8), light));
            EXPECT_TRUE(galleryNear(middleOf(image, *forgot->getCodeButton(), 4), theme));
            const ui::Rect next = forgot->nextButton()->convertRectToView(forgot->nextButton()->bounds(), window.get());
            // Sampled 30 points under the button, where the screen's own background should show.
            EXPECT_TRUE(galleryNear(image.rgbaAtPixel(int(next.midX()), int(next.maxY() + 30)), background));
        });

        auto signUp = RegisterViewControllerFor_iPhone::create();
        shoot("register", device, signUp, {}, [&](const ui::Image& image) {
            EXPECT_TRUE(galleryNear(middleOf(image, *signUp->registerUserButton(), 8), light));
            EXPECT_TRUE(galleryNear(middleOf(image, *signUp->getCodeButton(), 4), theme));
            // The name row's icon is a person, not a phone: a phone's ink is a tall narrow
            // box, a head over shoulders is about as wide as it is high.
            const ui::Size ink = inkSize(image, *signUp->nicknameNV()->iconImgView());
            // Rules out an empty or nearly empty icon, for which the ratio below would say little.
            ASSERT_GT(ink.height, 8);
            // Ink 20 high must be more than 16 wide, so a narrow 12 x 20 shape fails.
            EXPECT_GT(ink.width, 0.8 * ink.height) << ink.width << " x " << ink.height;
        });

        auto setup = SetupPasswordViewControllerFor_iPhone::create();
        setup->setPhoneNumber("13800138000");
        shoot("setup-password", device, setup, {}, [&](const ui::Image& image) {
            EXPECT_TRUE(galleryNear(middleOf(image, *setup->finishAccountButton(), 8), light));
        });

        auto search = SearchSchoolViewControllerFor_iPhone::create();
        search->setCurrentGradeId("7");
        // The list is fetched from the sandbox, so the shot waits for the first entries.
        shoot("search-school", device, search, [&] { return !search->dataSources().empty(); },
              [&](const ui::Image& image) {
                  EXPECT_TRUE(galleryNear(middleOf(image, *search->topSearchBarView(), 4),
                                          ThemeColorHelper::theNavigationBarColor()));
              });

        auto province = ProvinceModel::create();
        province->setProvinceCode("330000");
        province->setProvinceName("浙江省");
        auto city = CityModel::create();
        city->setAreaCode(std::string("330100"));
        city->setAreaName(std::string("杭州市"));
        province->setCityList({city});
        auto cities = SelectedGradeOrAreaViewControllerFor_iPhone::create();
        // The same controller serves both lists: type 2 goes with the cities here, type 1 with the
        // grades further down.
        cities->setSelectedInfoType(2);
        cities->setProvinceModel(province);
        // The only row is handed in directly, so this shot has no loading to wait for.
        cities->setDataSources({city});
        shoot("city-list", device, cities, {}, [&](const ui::Image& image) {
            // Below the only row the table shows its own background.
            const ui::Rect t = cities->tableView()->convertRectToView(cities->tableView()->bounds(), window.get());
            EXPECT_TRUE(galleryNear(image.rgbaAtPixel(int(t.midX()), int(t.minY() + 200)), background));
        });

        auto grades = SelectedGradeOrAreaViewControllerFor_iPhone::create();
        grades->setSelectedInfoType(1);
        // Only the count of 12 is checked here; the picture itself is left to the person looking.
        shoot("grade-list", device, grades, [&] { return grades->dataSources().size() == 12; },
              [&](const ui::Image&) {});

        auto schools = ChooseSchoolViewControllerFor_iPhone::create();
        schools->setCityModel(city);
        schools->setCurrentGradeId("7");
        schools->setProvinceCode("330000");
        shoot("city-schools", device, schools, [&] { return schools->dataSources().size() == 20; },
              [&](const ui::Image& image) {
                  // The rows are white over the list's grey.
                  const ui::Rect t =
                      schools->tableView()->convertRectToView(schools->tableView()->bounds(), window.get());
                  // This point lies within the first row, 60 points in from the right edge.
                  EXPECT_TRUE(galleryNear(image.rgbaAtPixel(int(t.maxX() - 60), int(t.minY() + 20)),
                                          ui::Color::whiteColor()));
              });

        auto padCities = CitySelectionViewController::create();
        padCities->setProvinceModel(province);
        shoot("pad-city-list", device, padCities, {}, [&](const ui::Image& image) {
            // The row's own separator, and no table lines under the last row.
            const ui::Rect t =
                padCities->tableView()->convertRectToView(padCities->tableView()->bounds(), window.get());
            EXPECT_TRUE(separatorNear(image, int(t.midX()), int(t.minY() + 53)));
            // 55 + 44 = 99 points down is past the single row, at a spot where a table ruling its
            // empty space could draw a line. The default tolerance of 6 would reject a separator
            // grey.
            EXPECT_TRUE(galleryNear(image.rgbaAtPixel(int(t.midX()), int(t.minY() + 55 + 44)), ui::Color::whiteColor()));
        });

        auto padSchools = ChooseCurrentSchoolViewController::create();
        padSchools->setCityModel(city);
        padSchools->setCurrentGradeId("7");
        shoot("pad-city-schools", device, padSchools, [&] { return padSchools->dataSources().size() == 20; },
              [&](const ui::Image& image) {
                  // Each row draws its own separator, 53 points down, in 214, 215, 216.
                  const ui::Rect t =
                      padSchools->tableView()->convertRectToView(padSchools->tableView()->bounds(), window.get());
                  // The row's separator is searched for in the middle column, so it has to reach
                  // at least that far across.
                  EXPECT_TRUE(separatorNear(image, int(t.midX()), int(t.minY() + 53)));
              });
    }
    useDevice(false);
}

TEST_F(LoginFormsGallery, TabletSchoolSearchAtPadSize) {
    // Comes before the controller is created, since SetUp leaves the device as a phone.
    useDevice(true);
    auto search = SelectedSchoolViewController::create();
    search->setCurrentGradeId("7");
    shoot("pad-search-school", "pad", search, [&] { return !search->dataSources().empty(); },
          [&](const ui::Image& image) {
              EXPECT_TRUE(galleryNear(middleOf(image, *search->topSearchBarView(), 4), ui::Color::rgb255(230, 231, 232)));
              // Below the empty tips header the first province row draws its own separator.
              const ui::Rect t = search->tableView()->convertRectToView(search->tableView()->bounds(), window.get());
              // The header takes 50 points and each row 54. The first separator is thus near 50 +
              // 53 = 103, and the fourth row ends at 50 + 216 = 266, which puts the grey sample
              // below at 306, 40 points clear of it.
              EXPECT_TRUE(separatorNear(image, int(t.midX()), int(t.minY() + 50 + 53)));
              // Under the last of the four rows the table's own grey shows.
              EXPECT_TRUE(galleryNear(image.rgbaAtPixel(int(t.midX()), int(t.minY() + 50 + 4 * 54 + 40)),
                                      ui::Color::rgb255(236, 237, 239)));
          });
    useDevice(false);
}

}  // namespace
