/*
 * Checks the network-test card from its factory functions through layout, showing, button taps and
 * dismissal. The tests build a card, show it, run the test clock for 0.3 s and then read frames,
 * visibility or the taps gathered by a recording delegate. The recorder keeps indexes in order, so
 * comparing the whole vector catches both a wrong index and a report made twice. The window and
 * the screen helpers belong to the dialog fixture, and where a test picks a screen it does so
 * before building the card.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRNetworkTestView.h"

namespace {

using kvr::KVRNetworkTestView;

class KVRNetworkTestViewRecorder : public kvr::KVRNetworkTestViewDelegate {
public:
    std::vector<long> taps;
    void didSelectNetworkTestViewClickedButtonAtIndex(KVRNetworkTestView&, long index) override { taps.push_back(index); }
};

using NetworkTestViewTest = DialogTest;

TEST_F(NetworkTestViewTest, CardSizesByDeviceAndDetail) {
    struct Case {
        bool pad;
        std::optional<std::string> detail;
        ui::Float height;
    };
    // The detail line counts by presence, not by content: on the phone an empty string gives 196,
    // the same as real text, while nullopt gives 161.
    for (const Case& c : std::vector<Case>{{true, "网络延迟：35ms", 194},
                                           {true, std::nullopt, 157},
                                           {false, "网络延迟：35ms", 196},
                                           {false, std::nullopt, 161},
                                           {false, std::string(), 196}}) {
        SCOPED_TRACE(std::string(c.pad ? "pad" : "phone") + (c.detail ? " detail" : ""));
        // The screen is picked before the card exists, since the expected size depends on it: 300
        // wide on the pad, 375 - 60 = 315 on the phone.
        if (c.pad) usePad();
        else useScreen(375, 667);
        auto card = KVRNetworkTestView::initWithImageTitleDetailTitleDelegateCancelButtonTitleOtherButtonTitle(
            kvr::BaseHelper::themeImageWithImageName("network_good"), "您的网络一般", c.detail, {}, "确定",
            std::nullopt);
        card->show();
        pf::testing::runFor(0.3);
        EXPECT_EQ(card->frame().size, ui::Size(c.pad ? 300 : window->bounds().size.width - 60, c.height));
        EXPECT_NEAR(card->center().y, window->bounds().midY(), 0.01);
        EXPECT_EQ(card->hasDetailTitle(), c.detail.has_value());
        // The button area must end exactly at the card's bottom edge, whichever parts are stacked
        // above it.
        EXPECT_EQ(card->vBtnsArea()->frame().maxY(), c.height);
        // No other button: cancel fills the row and the other colour changes nothing.
        EXPECT_EQ(card->btnCancel()->frame(), card->vBtnsArea()->bounds());
        card->setOtherBtnTextColor(ui::Color::red());
        EXPECT_FALSE(card->otherButton());
        card->dismiss();
        pf::testing::runFor(0.3);
        EXPECT_FALSE(card->isVisible());
        EXPECT_FALSE(inWindow(card->bgView()));
    }
}

TEST_F(NetworkTestViewTest, TwoButtonsReportTheirIndexesOnce) {
    auto recorder = std::make_shared<KVRNetworkTestViewRecorder>();
    auto card = KVRNetworkTestView::initWithImageTitleDetailTitleDelegateCancelButtonTitleOtherButtonTitle(
        nullptr, "暂时连不上网络", "请查看WIFI是否正常后再次测试", recorder, "取消", "再次测试");
    card->show();
    pf::testing::runFor(0.3);
    auto cancel = card->btnCancel()->frame(), other = card->otherButton()->frame();
    // Button tags are the delegate index plus 100: tag 101 is reported as 1 and tag 100 as 0
    // further down.
    EXPECT_EQ(card->btnCancel()->tag(), 100);
    EXPECT_EQ(card->otherButton()->tag(), 101);
    EXPECT_EQ(cancel.origin.x, 0);
    // Cancel starts at 0, both buttons are equally wide and the other one ends at the card's right
    // edge, so they share the row, with the separator placed where cancel stops.
    EXPECT_DOUBLE_EQ(cancel.size.width, other.size.width);
    EXPECT_DOUBLE_EQ(card->btnsSeperator()[0]->frame().origin.x, cancel.maxX());
    EXPECT_DOUBLE_EQ(other.maxX(), card->bounds().size.width);
    // One call recolours both the card's own separator and the one between the buttons.
    card->setSeperatorColor(ui::Color::red());
    EXPECT_EQ(card->seperator()->backgroundColor(), ui::Color::red());
    EXPECT_EQ(card->btnsSeperator()[0]->backgroundColor(), ui::Color::red());

    pf::testing::tap(card->otherButton());
    // Reported at once, while the card closes; a second tap meanwhile is ignored.
    EXPECT_EQ(recorder->taps, std::vector<long>{1});
    EXPECT_TRUE(card->isVisible());
    pf::testing::tap(card->btnCancel());
    pf::testing::runFor(0.3);
    EXPECT_EQ(recorder->taps, std::vector<long>{1});
    EXPECT_FALSE(card->isVisible());

    // A closed card can be shown again and its buttons report again: index 0 is appended to the 1
    // from the first round.
    card->show();
    pf::testing::runFor(0.3);
    tapAndSettle(card->btnCancel(), 0.3);
    EXPECT_EQ(recorder->taps, (std::vector<long>{1, 0}));
}

TEST_F(NetworkTestViewTest, TestingCardLoopsItsPicturesAndIgnoresADisabledButton) {
    std::vector<std::shared_ptr<ui::Image>> frames;
    // A picture that cannot be loaded is left out, so a missing one shows as a wrong count below
    // instead of a null entry handed to the card.
    for (int i = 1; i <= 5; ++i)
        if (auto image = kvr::BaseHelper::themeImageWithImageName("networkGif/net_" + std::to_string(i)))
            frames.push_back(image);
    EXPECT_EQ(frames.size(), 5u);
    auto recorder = std::make_shared<KVRNetworkTestViewRecorder>();
    auto card = KVRNetworkTestView::initWithImageArrTitleDelegateCancelButtonTitleOtherButtonTitle(
        frames, "正在测试您的网络...", recorder, "确定", std::nullopt);
    // With its only button disabled, the card can be closed neither by a tap on the button nor by
    // one on the dim, just by dismiss().
    card->btnCancel()->setEnabled(false);
    card->setCancelBtnTextColor(ui::Color::fromHex("E2E2E2"));
    card->show();
    pf::testing::runFor(0.3);
    EXPECT_TRUE(card->hasAnimation());
    EXPECT_TRUE(card->netImageView()->isAnimating());
    pf::testing::tap(card->btnCancel());
    EXPECT_TRUE(recorder->taps.empty());
    EXPECT_TRUE(card->isVisible());
    // Touches on the dim do nothing.
    pf::testing::tap(card->bgView(), ui::Point(3, 3));
    EXPECT_TRUE(card->isVisible());
    card->dismiss();
    // Read before the clock moves: the picture loop stops within dismiss() itself, while the card
    // is checked as gone after 0.3 s.
    EXPECT_FALSE(card->netImageView()->isAnimating());
    pf::testing::runFor(0.3);
    EXPECT_FALSE(card->isVisible());

    // An empty list still animates (nothing) and keeps the picture's space.
    auto empty = KVRNetworkTestView::initWithImageArrTitleDelegateCancelButtonTitleOtherButtonTitle(
        std::vector<std::shared_ptr<ui::Image>>{}, "标题", {}, "确定", std::nullopt);
    EXPECT_TRUE(empty->hasAnimation());
    empty->show();
    pf::testing::runFor(0.3);
    EXPECT_EQ(empty->netImageView()->frame().size, ui::Size(40, 40));
    EXPECT_EQ(empty->frame().size.height, 161);

    // Upon the keyboard: the last window, whatever its level.
    auto keyboardWindow = ui::Window::create();
    keyboardWindow->setWindowLevel(ui::WindowLevelAlert);
    keyboardWindow->setHidden(false);
    auto upon = KVRNetworkTestView::initWithImageTitleDelegateCancelButtonTitleOtherButtonTitle(
        nullptr, "标题", {}, "确定", std::nullopt);
    upon->setCanShowUponKeyboard(true);
    upon->show();
    EXPECT_EQ(upon->superview(), keyboardWindow);
    auto plain = KVRNetworkTestView::initWithImageTitleDelegateCancelButtonTitleOtherButtonTitle(
        nullptr, "标题", {}, "确定", std::nullopt);
    plain->show();
    EXPECT_EQ(plain->superview(), window);
    upon->dismiss();
    plain->dismiss();
    pf::testing::runFor(0.3);
}

}  // namespace
