/*
 * Exercises the short-lived overlays that BaseHelper puts over a window or a view: text toasts,
 * spinners, masks, picture toasts, the dot indicator and plain alerts. Calls without a host choose
 * the window themselves, so the fixture makes one key and visible first. Timers and fades run on a
 * virtual clock, and each runFor moves it on by the given seconds, so the order of calls and waits
 * decides what is still on screen. Checks look at the host's subviews, at what a touch would hit
 * and, in one test, at drawn pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Overlays/DotIndicatorView.h"
#include "Base/Overlays/ProgressHUD.h"
#include "Base/Overlays/SystemAlertView.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace {

using kvr::BaseHelper;
using kvr::ProgressHUD;

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }
    // Lets pending hide timers and fades run out while the clock and window still exist, so that
    // none reaches into the next test.
    void TearDown() override { pf::testing::runFor(5); }

    // Lists the direct subviews that are HUDs, in subview order, including one that is still
    // fading out.
    std::vector<std::shared_ptr<ProgressHUD>> huds(const std::shared_ptr<ui::View>& host) {
        std::vector<std::shared_ptr<ProgressHUD>> out;
        for (auto& v : host->subviews())
            if (auto h = std::dynamic_pointer_cast<ProgressHUD>(v)) out.push_back(h);
        return out;
    }
    // Whether a touch in the middle of the host lands on an overlay.
    bool takesTouches(const std::shared_ptr<ui::View>& host) {
        // Probes 150 points below the centre, at (187.5, 483.5) in a 375 by 667 window, to ask
        // about the overlay around the box. The hit view must itself be a HUD; a view inside one
        // does not count.
        auto hit = host->hitTestWithEvent(ui::Point{host->bounds().midX(), host->bounds().midY() + 150}, nullptr);
        return hit && std::dynamic_pointer_cast<ProgressHUD>(hit) != nullptr;
    }

    // Declared before the window so that it is built first and destroyed last.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
};

TEST_F(ToastTest, WindowToastReplacesTheLastAndHidesAfterItsTime) {
    BaseHelper::showProgressHudWithText("第一条");
    pf::testing::runFor(2.0);
    // Shown at 2.0 s, so with a lifetime of 2.5 s it is due at 4.5 s.
    BaseHelper::showProgressHudWithText("第二条");
    auto second = ProgressHUD::HUDForView(window);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->detailsLabelText(), "第二条");
    EXPECT_FALSE(takesTouches(window));
    // The first one's timer (due at 2.5 s) leaves the second alone.
    pf::testing::runFor(1.0);
    ASSERT_EQ(huds(window).size(), 1u);
    EXPECT_EQ(huds(window)[0], second);
    // Brings the clock to 4.9 s, which leaves 0.4 s after the due time for the fade.
    pf::testing::runFor(1.9);
    EXPECT_TRUE(huds(window).empty());
}

TEST_F(ToastTest, TextRulesOfTheWindowForms) {
    BaseHelper::showProgressHudWithText("  \n ");
    BaseHelper::showProgressHudWithTextUserInteractionEnabled("", true);
    // Response type -99 suppresses the toast even though there is a text to show.
    BaseHelper::showProgressHudWithFailTextResponseType("失败", -99);
    EXPECT_TRUE(huds(window).empty());

    BaseHelper::showProgressHudWithFailTextResponseType("", 0);
    ASSERT_TRUE(ProgressHUD::HUDForView(window));
    EXPECT_EQ(ProgressHUD::HUDForView(window)->detailsLabelText(), "获取数据失败");
    pf::testing::runFor(3);

    // Passing true makes the overlay itself catch touches, so the views under it get none until it
    // hides. The plain toast in the test above lets them through.
    BaseHelper::showProgressHudWithTextUserInteractionEnabled("请稍候", true);
    EXPECT_TRUE(takesTouches(window));
    pf::testing::runFor(3);
    EXPECT_FALSE(takesTouches(window));

    BaseHelper::showMultiLineProgressHub("很长的一段说明文字");
    auto multi = ProgressHUD::HUDForView(window);
    // The multi-line form differs from the others in its font, and it too lets touches pass.
    EXPECT_EQ(multi->detailsLabelFont()->pointSize(), 16);
    EXPECT_FALSE(multi->detailsLabelFont()->isBold());
    EXPECT_FALSE(takesTouches(window));
}

TEST_F(ToastTest, SpinnerBlocksTouchesUntilHidden) {
    BaseHelper::showProgressLoading();
    auto hud = ProgressHUD::HUDForView(window);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->mode(), kvr::ProgressHUDMode::Indeterminate);
    EXPECT_TRUE(takesTouches(window));
    // Far longer than a toast lives: the spinner has no timer and stays until it is hidden
    // explicitly.
    pf::testing::runFor(10);
    EXPECT_TRUE(takesTouches(window));
    BaseHelper::hideProgressHud();
    // Hiding fades, so the HUD is expected to be gone from the window only after this wait.
    pf::testing::runFor(0.4);
    EXPECT_TRUE(huds(window).empty());
}

TEST_F(ToastTest, OverlayWindowSkipsRaisedWindows) {
    auto raised = ui::Window::create();
    raised->setWindowLevel(ui::WindowLevelAlert);
    raised->setHidden(false);
    // The raised window is visible too, but its alert level rules it out as long as an ordinary
    // window exists.
    EXPECT_EQ(BaseHelper::progressShowToWindow(), window);
    BaseHelper::showProgressHudWithText("提示");
    EXPECT_EQ(huds(window).size(), 1u);
    EXPECT_TRUE(huds(raised).empty());
    window.reset();
    // Gives the toast time to finish after the fixture has let go of its window. With that window
    // gone, the raised one is accepted as a last resort.
    pf::testing::runFor(3);
    EXPECT_EQ(BaseHelper::progressShowToWindow(), raised);
}

TEST_F(ToastTest, ViewToastsAndTheirTouchRules) {
    auto host = ui::View::create(ui::Rect(0, 0, 300, 400));
    window->addSubview(host);
    BaseHelper::showProgressHudInViewText(host, "  ");
    auto box = ProgressHUD::HUDForView(host);
    ASSERT_TRUE(box);  // an empty box all the same
    // This form lets touches through, while the failure form below blocks them.
    EXPECT_FALSE(takesTouches(host));
    BaseHelper::showProgressHudInViewFailTextResponseType(host, "", 3);
    ASSERT_EQ(huds(host).size(), 1u);  // the first went at once
    EXPECT_EQ(ProgressHUD::HUDForView(host)->detailsLabelText(), "获取数据失败");
    EXPECT_TRUE(takesTouches(host));
    // The failure toast is still there after 1.4 s and gone after 1.9 s, shorter than the 2.5 s of
    // the window form.
    pf::testing::runFor(1.4);
    EXPECT_EQ(huds(host).size(), 1u);
    pf::testing::runFor(0.5);
    EXPECT_TRUE(huds(host).empty());
    BaseHelper::showProgressHudInViewFailTextResponseType(host, "x", -99);
    EXPECT_TRUE(huds(host).empty());
    // These three calls find no overlay on the host; they must simply return.
    BaseHelper::hideProgressHudInView(host);  // nothing to hide
    BaseHelper::hiddenProgressHudMaskViewInView(host);
    BaseHelper::hideDoctIndicatorView(host);
}

TEST_F(ToastTest, MaskOverlayReusesItsViewAndCentresOnTheHost) {
    auto host = ui::View::create(ui::Rect(0, 0, 300, 400));
    window->addSubview(host);
    // Its centre is (150, 250), while the host's is (150, 200). Centring on the host therefore
    // needs a box offset of 0 across and -50 down.
    ui::Rect first(0, 100, 300, 300);
    auto mask = BaseHelper::showProgressHudInMaskViewFrameInViewLabelTextDetailsLabelShowLoadingCanHideHudIsCenterView(
        first, host, "", "加载中", true, false, true);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->tag(), -9999);
    auto hud = ProgressHUD::HUDForView(mask);
    // Host centre (150, 200) inside the rectangle: box offset to it.
    EXPECT_EQ(hud->xOffset(), 0);
    EXPECT_EQ(hud->yOffset(), -50);
    // A mask is already on the host, so it is reused: the new rectangle is ignored and the mask
    // still holds a single HUD afterwards.
    auto again = BaseHelper::showProgressHudInMaskViewFrameInViewLabelTextDetailsLabelShowLoadingCanHideHudIsCenterView(
        ui::Rect(10, 10, 50, 50), host, "", "again", false, false, false);
    EXPECT_EQ(again, mask);
    EXPECT_EQ(mask->frame(), first);
    EXPECT_EQ(huds(mask).size(), 1u);
    BaseHelper::hiddenProgressHudMaskViewInView(host);
    // No wait before this check, so the mask leaves its host at once instead of fading.
    EXPECT_EQ(mask->superview(), nullptr);
}

TEST_F(ToastTest, PictureToastWidthAndAction) {
    auto host = ui::View::create(ui::Rect(0, 0, 375, 500));
    window->addSubview(host);
    int calls = 0;
    // The 200 letters are wider than the host, which forces the width to its limit of 375 - 40 =
    // 335. The action runs during this call, before it returns, and not again when the toast
    // hides.
    BaseHelper::showProgressHudInViewDelayEdgeImageNameTextAction(host, 2, 2, "", std::string(200, 'w'),
                                                                 [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    auto hud = ProgressHUD::HUDForView(host);
    ASSERT_TRUE(hud);
    auto button = hud->customView();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame().size.width, 375 - 40);
    EXPECT_EQ(button->frame().origin.x, 20);
    EXPECT_EQ(button->frame().size.height, 20);  // no picture: 0 + 20
    // The button serves as a picture and text layout only, so the action does not depend on a tap.
    EXPECT_FALSE(button->isUserInteractionEnabled());
    pf::testing::runFor(2.5);
    EXPECT_TRUE(huds(host).empty());
    EXPECT_EQ(calls, 1);
}

TEST_F(ToastTest, ToastRendersItsText) {
    BaseHelper::showProgressHudWithText("保存成功");
    // Waits for the fade-in; a half-transparent box over the white window would read too bright.
    pf::testing::runFor(0.5);
    auto hud = ProgressHUD::HUDForView(window);
    // Scale 1 lets window coordinates serve directly as pixel positions in the image drawn next.
    ASSERT_TRUE(ui::render(window, pf::testing::outputDirectory() + "/toast.png", 1));
    auto image = ui::renderToImage(*window, 1, true);
    ui::Rect text = hud->detailsLabel()->convertRectToView(hud->detailsLabel()->bounds(), window.get());
    ui::Rect box = hud->box()->convertRectToView(hud->box()->bounds(), window.get());
    EXPECT_GT(text.size.width, 20);
    // Dark box, white strokes of the text inside it.
    ui::Color corner = image->colorAtPixel(static_cast<int>(box.minX() + 12), static_cast<int>(box.minY() + 12));
    EXPECT_LT(corner.r, 0.3);
    // Scans one pixel row through the middle of the text. The box is dark, so a red value above
    // 0.8 must come from a glyph stroke.
    double brightest = 0;
    for (int x = static_cast<int>(text.minX()); x < static_cast<int>(text.maxX()); ++x)
        brightest = std::max(brightest, image->colorAtPixel(x, static_cast<int>(text.midY())).r);
    EXPECT_GT(brightest, 0.8);
}

TEST_F(ToastTest, DotIndicatorPlacementFadesAndHiding) {
    BaseHelper::showDotIndicatorWithTitle(std::string("加载中"));
    auto dots = BaseHelper::DotForView(window);
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->frame(), ui::Rect((375 - 220) / 2.0, (667 - 140) / 2.0, 220, 140));
    EXPECT_TRUE(dots->isAnimating());
    ASSERT_EQ(dots->dots().size(), 3u);
    // Three dots of 10 with gaps of 12 take 54 points. Centred on 110 in the 220-wide view, they
    // start at 83, 105 and 127.
    auto d0 = dots->dots()[0]->frame(), d1 = dots->dots()[1]->frame(), d2 = dots->dots()[2]->frame();
    EXPECT_EQ(d0.size, (ui::Size{10, 10}));
    EXPECT_EQ(d1.minX() - d0.maxX(), 12);
    EXPECT_DOUBLE_EQ((d0.minX() + d2.maxX()) / 2, 110);
    EXPECT_EQ(d0.minY(), 70 - 5 + 20);
    EXPECT_EQ(dots->dots()[0]->layer()->cornerRadius(), 5);
    // Ends at 45 + 30 = 75, which is 10 above the dots' top at 85.
    EXPECT_EQ(dots->titleLabel()->frame(), ui::Rect(10, 85 - 10 - 30, 200, 30));
    EXPECT_EQ(dots->dots()[1]->backgroundColor(), kvr::ThemeColorHelper::currentThemeColor());

    // The second dot starts 0.4 s after the first: at 0.2 s it still rests.
    pf::testing::runFor(0.2);
    // Reads the value in mid-animation, not the one stored on the layer; 0.3 is the opacity of a
    // resting dot.
    EXPECT_NEAR(std::get<double>(dots->dots()[1]->layer()->presentationValue("opacity")), 0.3, 1e-6);
    double first = std::get<double>(dots->dots()[0]->layer()->presentationValue("opacity"));
    EXPECT_GT(first, 0.3);
    // At 0.9 s in total the first dot has reached full opacity.
    pf::testing::runFor(0.7);
    EXPECT_NEAR(std::get<double>(dots->dots()[0]->layer()->presentationValue("opacity")), 1.0, 0.02);
    ASSERT_TRUE(ui::render(window, pf::testing::outputDirectory() + "/dots.png", 1));

    // A second indicator joins the first instead of replacing it. Each hide call removes one, so
    // two calls are needed to clear the window.
    BaseHelper::showDotIndicatorWithTitle(std::nullopt);
    BaseHelper::hideDoctIndicator();
    EXPECT_FALSE(dots->isAnimating() && dots->superview());
    EXPECT_TRUE(BaseHelper::DotForView(window));  // one of the two is left
    BaseHelper::hideDoctIndicator();
    EXPECT_FALSE(BaseHelper::DotForView(window));
    EXPECT_FALSE(dots->isAnimating());

    // Another view with the same tag (an alert's first extra button) does not hide it.
    auto button = ui::Button::buttonWithType(ui::ButtonType::System);
    button->setTag(1001);
    auto alertBox = ui::View::create(ui::Rect(0, 0, 100, 100));
    alertBox->addSubview(button);
    // Added before the indicator, so a search by tag alone could come upon the button first.
    window->addSubview(alertBox);
    BaseHelper::showDotIndicatorWithTitle(std::nullopt);
    ASSERT_TRUE(BaseHelper::DotForView(window));
    BaseHelper::hideDoctIndicator();
    EXPECT_FALSE(BaseHelper::DotForView(window));
    EXPECT_EQ(button->superview(), alertBox);
}

TEST_F(ToastTest, CameraPromptAndPlainAlert) {
    for (auto* message : {"", "  "}) {
        BaseHelper::cameraAccessPrompt(std::string(message));
        auto shown = kvr::SystemAlertView::visibleAlertViews();
        // Exactly one alert per round also shows that the previous round's alert has left the
        // visible list.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->title(), "提示");
        EXPECT_EQ(shown[0]->message(), "请在设备的\"设置-隐私-相机\"中允许访问相机");
        ASSERT_EQ(shown[0]->numberOfButtons(), 1);
        EXPECT_EQ(shown[0]->buttonTitleAtIndex(0), "好的");
        // The alert must drop out of the visible list at once, even with an animated dismissal.
        shown[0]->dismissWithClickedButtonIndexAnimated(0, true);
        EXPECT_TRUE(kvr::SystemAlertView::visibleAlertViews().empty());
    }
    BaseHelper::cameraAccessPrompt(std::string("打开相机"));
    EXPECT_EQ(kvr::SystemAlertView::visibleAlertViews()[0]->message(), "打开相机");
    kvr::SystemAlertView::visibleAlertViews()[0]->dismissWithClickedButtonIndexAnimated(0, false);

    auto plain = BaseHelper::showAlertViewWithTitleWithMessage("标题", "内容");
    // The alert is built and returned but not shown; that is left to the caller.
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(plain->buttonTitleAtIndex(0), "好的");
    EXPECT_EQ(BaseHelper::getErrorDefault(std::nullopt), "获取数据失败");
    // A lone space counts as text here and is kept, whereas the camera prompt replaces a blank
    // message with its default.
    EXPECT_EQ(BaseHelper::getErrorDefault(std::string(" ")), " ");
    EXPECT_EQ(BaseHelper::getStringDefaultBackupString(std::string(""), "b"), "b");
}

}  // namespace
