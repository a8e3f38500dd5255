// The first-install guide: artwork and enter area by screen class and edition, the enter
// area on the last page only, and one finish.

#include <string>
#include <vector>

#include "Base/BaseScreenTestSupport.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Panels/Guides/FirstInstallPageView.h"

namespace {

using kvr::FirstInstallPageView;

// Adds screen set-up and access to the guide and its pages on top of the shared screen test, whose
// window the guide takes over as root.
class FirstInstallGuide : public basetest::ScreenTest {
protected:
    void useScreen(double w, double h, bool pad, double scale = 2, double nativeScale = 0) {
        auto& screen = ui::Screen::mainScreen();
        // The preset goes first, so that the size and scales set after it are the ones that count.
        if (pad) screen.configureAsPad();
        else screen.configureAsPhone();
        screen.setBounds(ui::Rect(0, 0, w, h));
        screen.setScale(scale);
        screen.setNativeScale(nativeScale);
        // The window has to follow the new bounds, or the guide would be laid out for the previous
        // case.
        window->setFrame(screen.bounds());
    }
    // Shows the guide the way the app does and fetches it back as the window's root controller;
    // the result is null if another controller is there. The counter is kept by address and must
    // outlive the guide.
    std::shared_ptr<FirstInstallPageView> showGuide(int* finishes) {
        FirstInstallPageView::showFirstPageViewWithFrameShowFinish(ui::Rect(5, 5, 10, 10), [finishes] { ++*finishes; });
        auto guide = std::dynamic_pointer_cast<FirstInstallPageView>(window->rootViewController());
        if (guide) guide->view()->layoutIfNeeded();
        pf::testing::runFor(0.1);
        return guide;
    }
    std::shared_ptr<ui::CollectionViewCell> page(FirstInstallPageView& guide, long index) {
        // Lays the pages out first, since a collection view has no cell for a page it has not laid
        // out yet.
        guide.photoCollectionView()->layoutIfNeeded();
        // Each page is a section with a single item, so the page index goes in as the section and
        // the item stays 0.
        return guide.photoCollectionView()->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(0, index));
    }
};

TEST_F(FirstInstallGuide, ArtworkAndEnterGapByScreenClass) {
    struct Case {
        const char* bundle;
        double w, h;
        bool pad;
        double scale, nativeScale;
        const char* system;
        std::string prefix;
        double gap;
    };
    // The same 320 x 568 screen picks 750_1334 when its native scale (2.3) exceeds its scale (2),
    // and 640_1136 when both are 2. Under system 7.1 the native scale makes no difference. The 375
    // x 812 phone ends up with 640_960 and the smallest gap, and on the tablet edition the scale
    // decides between the two sizes.
    for (const auto& c : std::vector<Case>{
             {"KVRTAVPhone", 414, 736, false, 3, 3, "10.3", "1242_2208", 58},
             {"KVRPhone", 375, 667, false, 3, 2.6, "10.3", "1242_2208", 58},
             {"KVRPhone", 375, 667, false, 2, 2, "10.3", "750_1334", 50},
             {"KVRPhone", 320, 568, false, 2, 2.3, "10.3", "750_1334", 50},
             {"KVRPhone", 320, 568, false, 2, 2, "10.3", "640_1136", 40},
             {"KVRPhone", 320, 568, false, 2, 2.3, "7.1", "640_1136", 40},
             {"KVRPhone", 375, 812, false, 3, 3, "11.0", "640_960", 35},
             // A tablet running the phone edition covers its whole screen: the tablet's artwork.
             {"KVRPhone", 1024, 768, true, 2, 2, "10.3", "2048_1536", 78},
             {"KVRTAVPad", 1024, 768, true, 1, 1, "10.3", "1024_768", 78},
             {"KVRTAVPad", 1024, 768, true, 2, 2, "10.3", "2048_1536", 78},
         }) {
        SCOPED_TRACE(std::string(c.bundle) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) + "@" +
                     std::to_string(c.scale) + "/" + std::to_string(c.nativeScale) + " " + c.system);
        pf::Device::setBundleName(c.bundle);
        pf::Device::setSystemVersion(c.system);
        useScreen(c.w, c.h, c.pad, c.scale, c.nativeScale);
        // Worked out from the bundle, system and screen at the time of the call, so all three are
        // set beforehand.
        auto sc = FirstInstallPageView::screenClass();
        EXPECT_EQ(sc.prefix, c.prefix);
        EXPECT_EQ(sc.spacingForEnterBtn, c.gap);
    }
}

TEST_F(FirstInstallGuide, EnterAreaOnTheLastPageEndsTheGuideOnce) {
    struct Case {
        double w, h;
        bool pad;
        ui::Rect enter;
    };
    pf::Device::setBundleName("KVRTAVPhone");
    // The enter area is centred and its lower edge lies above the screen's by the gap for the
    // screen class. Phone: (414 - 160) / 2 = 127 and 736 - 58 - 45 = 633. Tablet: (1024 - 210) / 2
    // = 407 and 768 - 78 - 70 = 620.
    for (const auto& c : std::vector<Case>{{414, 736, false, ui::Rect(127, 633, 160, 45)},
                                           {1024, 768, true, ui::Rect(407, 620, 210, 70)}}) {
        SCOPED_TRACE(c.w);
        useScreen(c.w, c.h, c.pad, 2, 2);
        int finishes = 0;
        auto guide = showGuide(&finishes);
        ASSERT_TRUE(guide);
        EXPECT_EQ(guide->view()->tag(), FirstInstallPageView::kFirstInstallViewTag);
        // The frame handed in is not used.
        EXPECT_EQ(guide->photoCollectionView()->frame(), ui::Rect(0, 0, c.w, c.h));
        // This edition has one page, so page 0 is also the last page and carries the enter area.
        ASSERT_EQ(guide->dataSource().size(), 1u);
        auto cell = page(*guide, 0);
        ASSERT_TRUE(cell);
        auto image = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(2222));
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->image()) << guide->dataSource()[0];
        // The artwork is drawn for this screen, not stretched onto it, and shows a button
        // where the tap area lies.
        EXPECT_EQ(image->image()->size(), (ui::Size{c.w, c.h}));
        const auto& art = *image->image();
        // Pixels of artwork per point of screen, so that the sampling below can use the same
        // coordinates as the tap area.
        const double scale = art.pixelWidth() / c.w;
        const auto at = [&](double x, double y) {
            return art.colorAtPixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
        };
        // Pixel (4, 4) serves as the plain background. Six points inside the area must differ from
        // it and six points to its left must not, which ties the drawn button to the tap area's
        // left edge.
        EXPECT_NE(at(c.enter.origin.x + 6, c.enter.origin.y + 6), at(4, 4));
        EXPECT_EQ(at(c.enter.origin.x - 6, c.enter.origin.y + 6), at(4, 4));
        ui::render(*guide->view(), pf::testing::outputDirectory() + "/first_install_guide_" +
                                       std::to_string(static_cast<int>(c.w)) + ".png");
        auto enter = std::dynamic_pointer_cast<ui::Button>(cell->contentView()->viewWithTag(3333));
        ASSERT_TRUE(enter);
        EXPECT_FALSE(enter->isHidden());
        EXPECT_EQ(enter->frame(), c.enter);
        EXPECT_EQ(enter->currentTitle(), " ");
        pf::testing::tap(enter);
        EXPECT_EQ(finishes, 1);
        // Calls the handler a second time, past the button, to show that the finish callback runs
        // once however often the area is pressed.
        guide->enterBtnClicked();
        EXPECT_EQ(finishes, 1);
    }
}

TEST_F(FirstInstallGuide, SignOutBringsThePagesToTheFront) {
    int finishes = 0;
    auto guide = showGuide(&finishes);
    ASSERT_TRUE(guide);
    guide->setShowSkipBtn(false);
    // Without this the check after the notification could pass with no reordering at all.
    ASSERT_NE(guide->view()->subviews().back(), guide->photoCollectionView());
    pf::NotificationCenter::defaultCenter().postNotificationName("cn.brelo.kvr.logoutSuccess");
    // Signing out moves the pages above the other subviews but does not end the guide, so the
    // finish count stays 0.
    EXPECT_EQ(guide->view()->subviews().back(), guide->photoCollectionView());
    EXPECT_EQ(finishes, 0);
    // The page indicator is made on first use and never shown.
    guide->scrollViewDidEndDecelerating(*guide->photoCollectionView());
    EXPECT_EQ(guide->pageControl()->numberOfPages(), 1);
    EXPECT_FALSE(guide->pageControl()->superview());
}

}  // namespace
