// The course home's banner area after a lesson: the carousel, left to its timer while the
// classroom covered the home in landscape, still shows a banner when the home comes back.

#include <gtest/gtest.h>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "HomeFixture.h"
#include "KVRAdvBanner/View/AdBannersView.h"
#include "Platform/Testing/PictureServer.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVCourse/Home/CourseHomePageMainViewControllerForPhone.h"

namespace kvr::testing {
namespace {

// What the classroom does to the device while it is shown: landscape only.
class HomeBannerLessonStandIn : public BaseViewController {
public:
    static std::shared_ptr<HomeBannerLessonStandIn> create() { return ui::make<HomeBannerLessonStandIn>(); }
    void turn(bool landscape) {
        auto& masks = SupportedInterfaceOrientations::sharedInstance();
        auto& device = ui::Device::currentDevice();
        if (landscape) {
            savedMask_ = masks.orientationMask();
            masks.setOrientationMask(ui::InterfaceOrientationMaskLandscape);
            device.setOrientation(ui::DeviceOrientation::LandscapeLeft);
        } else {
            masks.setOrientationMask(savedMask_);
            device.setOrientation(ui::DeviceOrientation::Portrait);
        }
    }

protected:
    HomeBannerLessonStandIn() = default;

private:
    std::uint64_t savedMask_ = 0;
};

bool homeBannerBlue(const std::array<std::uint8_t, 4>& p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; }

class HomeBannerTest : public HomeTest {};

TEST_F(HomeBannerTest, BannerShowsAfterALessonOfSomeMinutes) {
    pf::testing::PictureServer pictures;
    ASSERT_TRUE(pictures.start());
    signInAs(4);
    auto page = CourseHomePageMainViewControllerForPhone::create();
    auto nav = BaseNavigationController::initWithRootViewController(page);
    window->setRootViewController(nav);
    window->layoutIfNeeded();
    // The page's own requests have no server: let them fail first (their failures come
    // back in real time and may empty the banner area).
    pf::testing::runFor(1);
    pf::testing::runUntil([] { return false; }, 1.0);
    AdBannersView::DataList banners;
    for (int i = 0; i < 3; ++i) {
        auto banner = AdBannersDataModel::create();
        banner->setImageURL(pictures.baseUrl() + "/banner-" + std::to_string(i) + ".png");
        banners.push_back(banner);
    }
    page->mainTableView()->setTableHeaderView(page->tableHeaderView());
    page->bannerView()->reloadCollectionViewWithDataList(banners);
    window->layoutIfNeeded();
    pictures.hitsAfter(1);

    auto lesson = HomeBannerLessonStandIn::create();
    nav->pushViewControllerAnimated(lesson, false);
    lesson->turn(true);
    pf::testing::runFor(1);
    ASSERT_TRUE(ui::isLandscape(ui::Application::shared().statusBarOrientation()));
    // Four minutes of lesson: some fifty turns of the 5 s carousel.
    pf::testing::runFor(240);
    lesson->turn(false);
    nav->popViewControllerAnimated(false);
    pf::testing::runFor(1);
    window->layoutIfNeeded();
    // The pictures of the pages now in view arrive.
    pictures.hitsAfter(0);
    pf::testing::runFor(1);

    auto strip = page->bannerView()->collectionView();
    ASSERT_TRUE(strip);
    EXPECT_LE(strip->contentOffset().x, strip->maximumContentOffset().x);
    const std::string path = pf::testing::outputDirectory() + "/course-home-banner-after-lesson.png";
    ASSERT_TRUE(ui::render(window, path, 1));
    auto image = ui::Image::imageWithContentsOfFile(path);
    ASSERT_TRUE(image);
    const auto banner = page->bannerView();
    const ui::Rect area = banner->convertRectToView(banner->bounds(), window.get());
    EXPECT_TRUE(homeBannerBlue(image->rgbaAtPixel(static_cast<int>(area.midX()), static_cast<int>(area.midY()))))
        << "the banner's picture, not an empty area";
}

}  // namespace
}  // namespace kvr::testing
