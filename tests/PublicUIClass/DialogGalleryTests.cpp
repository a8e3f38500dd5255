// Every dialog and widget of the shared set, shown at phone and pad sizes and written to
// PNG for a person to look at; the pixels that matter are checked here.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TextView.h"
#include "PublicUIClass/Dialogs/CustomActionSheetView.h"
#include "PublicUIClass/Panels/Choosers/InscriberSelectView.h"
#include "PublicUIClass/Dialogs/MultipleBoxView.h"
#include "PublicUIClass/Dialogs/ContentAlertView.h"
#include "PublicUIClass/Dialogs/CustomAlertView.h"
#include "PublicUIClass/Dialogs/KVRActionSheetViewForPad.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "PublicUIClass/Dialogs/KVRNetworkTestView.h"
#include "PublicUIClass/Progress/LoadingIndicatorView.h"
#include "PublicUIClass/Dialogs/RVPopView.h"
#include "PublicUIClass/Dialogs/RVAlertView.h"
#include "PublicUIClass/Dialogs/RVScrollviewAlertView.h"
#include "PublicUIClass/Panels/Guides/VUMBubbleView.h"
#include "PublicUIClass/Panels/Choosers/VUMTopicSelector.h"

namespace {

using namespace kvr;

// One gallery entry. The name becomes part of the PNG file name and is also matched in the test
// body to attach extra pixel checks, so a rename here without one there silently drops the check.
struct Shot {
    std::string name;
    // Shows the widget; returns the view whose inside should be card white (or nullptr).
    std::function<std::shared_ptr<ui::View>(const std::shared_ptr<ui::Window>&)> show;
    // True expects pixel (2, 2) to be darker than near white. Entries that lay no dark cover over
    // the white window pass false, since the bare window would fail that check.
    bool dimmed = true;
};

// Red, green and blue must each be above 245, so 246 passes and 245 does not; alpha is ignored.
bool nearlyWhite(const std::array<std::uint8_t, 4>& p) { return p[0] > 245 && p[1] > 245 && p[2] > 245; }

class DialogGalleryTest : public DialogTest {
protected:
    // Shows one widget, lets it settle, writes the PNG, checks pixels, then clears the window for
    // the next shot. A failed ASSERT returns from this function only, so the caller's loop still
    // goes on to the remaining shots.
    void shoot(const Shot& shot, const std::string& device) {
        SCOPED_TRACE(shot.name + " " + device);
        auto card = shot.show(window);
        // Lets the entry animation run out on the virtual clock; an earlier picture could catch a
        // half-faded cover or a card still on the move.
        pf::testing::runFor(0.6);
        auto target = window;
        // The scroll alert lives in a window of its own. While that window exists it is the one to
        // render and to measure against, because the fixture's window does not hold the card.
        if (auto alertWindow = RVScrollviewAlertView::scrollviewAlertView()) target = alertWindow;
        const std::string path = pf::testing::outputDirectory() + "/dialog-" + shot.name + "-" + device + ".png";
        ASSERT_TRUE(ui::render(target, path, 1));
        // Drawn a second time into memory for the checks. The scale of 1 makes one point one
        // pixel, so view coordinates serve directly as pixel indexes below.
        auto image = ui::renderToImage(*target, 1, true);
        ASSERT_TRUE(image);
        // The corner of the screen is dimmed, the card's inner margin is white.
        if (shot.dimmed) {
            EXPECT_FALSE(nearlyWhite(image->rgbaAtPixel(2, 2)));
        }
        if (card) {
            // The card may sit inside other views, as the slide-up sheet's cancel strip does, so
            // its bounds are converted to the coordinates of the rendered window.
            const ui::Rect f = card->convertRectToView(card->bounds(), target.get());
            // Probes 4 points in from the left edge at half height, which keeps clear of rounded
            // corners and centred text. A card whose left edge is at x = 20 is read at x = 24.
            EXPECT_TRUE(nearlyWhite(image->rgbaAtPixel(static_cast<int>(f.minX() + 4),
                                                       static_cast<int>(f.midY()))))
                << f.minX() << "," << f.midY();
        }
        // Runs while the card is still on screen, because a check may ask the card for its window.
        checks(*image, card);
        // The show function of this entry returns the container view, so the alert itself has to
        // be found among the window's subviews. They are copied first, so a dismissal that changes
        // the list cannot upset the loop.
        if (auto alertWindow = RVScrollviewAlertView::scrollviewAlertView()) {
            // Its own window goes only with a completed dismissal.
            for (auto& v : std::vector<std::shared_ptr<ui::View>>(alertWindow->subviews()))
                if (auto alert = std::dynamic_pointer_cast<RVScrollviewAlertView>(v)) alert->dismiss();
            pf::testing::runFor(0.5);
            EXPECT_FALSE(RVScrollviewAlertView::scrollviewAlertView());
        }
        // Removing a view changes the very list being walked, hence the copy here too.
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(window->subviews())) v->removeFromSuperview();
        // Back to doing nothing, or the next shot without a check of its own would be tested
        // against this one's pixels.
        checks = [](const ui::Image&, const std::shared_ptr<ui::View>&) {};
    }
    // Extra pixel check for the next shot, set by the test body just before it calls shoot. It
    // starts as an empty function rather than a null one, so shoot can call it without asking.
    std::function<void(const ui::Image&, const std::shared_ptr<ui::View>&)> checks =
        [](const ui::Image&, const std::shared_ptr<ui::View>&) {};
};

// Builds the entries in the order they are shown. The lambdas capture nothing and create their
// widgets only when shoot calls them, so each pass gets fresh widgets laid out for the screen set
// at that moment.
std::vector<Shot> shots(DialogGalleryTest*) {
    std::vector<Shot> out;
    out.push_back({"loading", [](const auto& w) {
                       auto cover = LoadingIndicatorView::create();
                       cover->setFrame(w->bounds());
                       w->addSubview(cover);
                       // No card to probe: a null return leaves only the check of the dimmed
                       // corner.
                       return std::shared_ptr<ui::View>();
                   }});
    out.push_back({"full-alert", [](const auto&) {
                       auto yes = KVRFullAlertViewCheckItem::initWithTextAndIconNormalAndIconSelected(
                           "是", "choose_no_icon", "choose_icon");
                       auto no = KVRFullAlertViewCheckItem::initWithTextAndIconNormalAndIconSelected(
                           "否", "choose_no_icon", "choose_icon");
                       // The actions are null because nothing is tapped here; only the look
                       // counts.
                       auto alert = KVRFullAlertView::initWithTextAndCheckItemsAndCancelItemAndOtherItems(
                           "是否隐身进入教室？", std::vector{yes, no},
                           KVRFullAlertViewItem::initWithTextAndAction("取消", nullptr),
                           {KVRFullAlertViewItem::initWithTextAndColorAndAction("进入", ui::Color::fromHex("e47f11"),
                                                                                nullptr)});
                       alert->show();
                       return std::shared_ptr<ui::View>(alert);
                   }});
    // Three buttons and no check items, against two buttons and two check items in the entry
    // before.
    out.push_back({"full-alert-stack", [](const auto&) {
                       auto alert = KVRFullAlertView::initWithTextAndCancelItemAndOtherItems(
                           "课程已结束，请为老师评分", KVRFullAlertViewItem::initWithTextAndAction("取消", nullptr),
                           {KVRFullAlertViewItem::initWithTextAndAction("去评分", nullptr),
                            KVRFullAlertViewItem::initWithTextAndAction("稍后", nullptr)});
                       alert->show();
                       return std::shared_ptr<ui::View>(alert);
                   }});
    out.push_back({"coloured-alert", [](const auto&) {
                       auto alert = RVAlertView::initWithTitleMessageButtonSavebackSaveNosaveCancel(
                           "提示", "是否保存本次修改的内容？", nullptr, nullptr, nullptr, nullptr);
                       alert->show();
                       return std::shared_ptr<ui::View>(alert);
                   }});
    out.push_back({"network-test", [](const auto&) {
                       auto card = KVRNetworkTestView::initWithImageTitleDetailTitleDelegateCancelButtonTitleOtherButtonTitle(
                           BaseHelper::themeImageWithImageName("network_fail"), "暂时连不上网络",
                           "请查看WIFI是否正常后再次测试", {}, "取消", "再次测试");
                       card->show();
                       return std::shared_ptr<ui::View>(card);
                   }});
    // An empty frame will do, since the alert works out its own size: in ContentAlertViewTests a
    // 10 by 10 frame comes out 335 wide on a 375-point screen.
    out.push_back({"content-alert", [](const auto&) {
                       auto alert = ContentAlertView::initWithFrameTitleDetailMessageBottomTipsDelegateButtonTitlesColors(
                           ui::Rect(), "作业说明", "截止时间：周五 18:00",
                           "请完成课本第 12 页到第 15 页的练习，并拍照上传。\n注意书写工整。", "提交后不可修改", {},
                           {});
                       alert->show();
                       return std::shared_ptr<ui::View>(alert);
                   }});
    // Bottom style 1 places the two buttons as halves side by side. The three absent texts leave
    // the title as the only row above them.
    out.push_back({"content-alert-text-buttons", [](const auto&) {
                       auto alert =
                           ContentAlertView::initWithFrameTitleDetailMessageBottomTipsDelegateBottomBtnStyleButtonTitlesColors(
                               ui::Rect(), "确认退出？", std::nullopt, std::nullopt, std::nullopt, {}, 1,
                               std::vector<ButtonTitleColor>{{"退出", std::nullopt}, {"留下", std::nullopt}});
                       alert->show();
                       return std::shared_ptr<ui::View>(alert);
                   }});
    out.push_back({"custom-alert", [](const auto&) {
                       auto alert = CustomAlertView::
                           initCustomAlertViewWithTitleTitleAttibutedStringMessageCancelButtonTitleOtherButtonTitles(
                               "温馨提示", ui::AttributedString("温馨提示"), "您的课时即将用完，是否现在续费？", "取消",
                               {"去续费"});
                       alert->showAlert();
                       return std::shared_ptr<ui::View>(alert);
                   }});
    out.push_back({"slide-up-sheet", [](const auto&) {
                       auto sheet = CustomActionSheetView::initWithButtons(
                           {SheetInfoModel::create("拍照", "使用相机拍摄"), SheetInfoModel::create("从相册选择", "最多 9 张")});
                       sheet->show();
                       // Hands back the cancel strip, so the white probe lands halfway down that
                       // strip and not on one of the choice rows.
                       return std::shared_ptr<ui::View>(sheet->cancelView());
                   }});
    out.push_back({"pad-sheet", [](const auto&) {
                       auto sheet = KVRActionSheetViewForPad::initWithTitleDelegateButtonTitles(
                           "添加图片", {}, {"拍照", "从相册选择", std::nullopt});
                       sheet->setListTextColor(ui::Color::fromHex("e47f11"));
                       sheet->showInViewForPad(nullptr);
                       // No card is returned, so for this sheet only the dimmed corner and the PNG
                       // remain.
                       return std::shared_ptr<ui::View>();
                   }});
    // The height of 0 is left for the box to work out, while the width keeps 20 points free on
    // both sides: 375 gives 335, 1024 gives 984.
    out.push_back({"reason-box", [](const auto& w) {
                       auto box = MultipleBoxView::initWithFrameCheckList(
                           ui::Rect(20, 80, w->bounds().size.width - 40, 0),
                           {{{"title", "题目太难"}, {"normalImage", "choose_no_icon"}, {"selectImage", "choose_icon"}},
                            {{"title", "时间不够"}, {"normalImage", "choose_no_icon"}, {"selectImage", "choose_icon"}}});
                       box->show();
                       return std::shared_ptr<ui::View>(box);
                   }});
    out.push_back({"pop-view", [](const auto&) {
                       auto pop = RVPopView::initWithTitleContentIsShowCancelButton(
                           "用户协议", "欢迎使用本服务。请您仔细阅读以下条款，了解您的权利与义务。", true);
                       pop->show();
                       return std::shared_ptr<ui::View>(pop);
                   }});
    // Placed straight into the window with nothing dark behind it, hence the false at the end. It
    // covers y from 100 to 144, the band that the blue search in the test body looks through.
    out.push_back({"signature-strip", [](const auto& w) {
                       auto strip = InscriberSelectView::initWithFrameData(ui::Rect(0, 100, w->bounds().size.width, 44),
                                                                           std::vector<std::string>{"王老师", "李老师"});
                       w->addSubview(strip);
                       return std::shared_ptr<ui::View>();
                   },
                   false});
    out.push_back({"scroll-alert", [](const auto&) {
                       auto body = ui::TextView::create(ui::Rect(10, 0, 295, 160));
                       body->setText("第一条：按时上课。\n第二条：认真完成作业。\n第三条：有问题及时提问。");
                       body->setEditable(false);
                       auto alert = RVScrollviewAlertView::initWithTitleContentViewCancelButtonItemOtherButtonItems(
                           "课堂须知", body, KVRAlertButtonItem::itemWithLabel("取消"),
                           {KVRAlertButtonItem::itemWithLabel("同意")});
                       alert->show();
                       // The container is the white card, so it is returned in place of the alert
                       // around it.
                       return std::shared_ptr<ui::View>(alert->containerView());
                   }});
    out.push_back({"bubble", [](const auto& w) {
                       auto host = ui::View::create(w->bounds());
                       w->addSubview(host);
                       // The target is a rectangle without size, in effect a point 60 left of the
                       // right edge: x = 315 on the phone and 964 on the pad. The check in the
                       // test body repeats the 60 and the 120, so change them together.
                       auto bubble = VUMBubbleView::initWithDataArray(
                           {{ui::Rect(w->bounds().size.width - 60, 120, 0, 0), "点这里可以查看课程回放"}});
                       bubble->showInViewAndShowBg(host, false);
                       return std::shared_ptr<ui::View>();
                   },
                   false});
    out.push_back({"tag-picker", [](const auto&) {
                       auto panel = VUMTopicSelector::initWithItemsArrayWithSelectBlock(
                           {"数学", "语文", "英语", "物理", "化学", "生物"}, nullptr);
                       panel->show();
                       return std::shared_ptr<ui::View>(panel);
                   }});
    return out;
}

// Goes through the whole list twice, first on a 375 by 667 phone and then on the fixture's pad
// screen. The screen is set before the widgets are made, because several entries take their size
// from the window.
TEST_F(DialogGalleryTest, EveryDialogAtPhoneAndPadSizes) {
    for (bool pad : {false, true}) {
        if (pad) usePad();
        else useScreen(375, 667);
        for (const auto& shot : shots(this)) {
            // Checks are chosen by name and must be set before shoot, which clears them again once
            // the shot is done.
            if (shot.name == "coloured-alert") {
                // The first filled button shows its green.
                checks = [](const ui::Image& image, const std::shared_ptr<ui::View>& card) {
                    // The cast relies on this entry returning the alert itself; returning an inner
                    // view would give a null pointer here.
                    auto button = std::dynamic_pointer_cast<RVAlertView>(card)->buttons()[0];
                    const ui::Rect f = button->convertRectToView(button->bounds(), card->window().get());
                    // Three points in from the button's top left corner the fill shows without any
                    // title text over it.
                    auto p = image.rgbaAtPixel(static_cast<int>(f.minX() + 3), static_cast<int>(f.minY() + 3));
                    // Each channel may be off by 3, so red passes from 21 to 27.
                    EXPECT_NEAR(p[0], 24, 3);
                    EXPECT_NEAR(p[1], 177, 3);
                    EXPECT_NEAR(p[2], 130, 3);
                };
            } else if (shot.name == "bubble") {
                checks = [this](const ui::Image& image, const std::shared_ptr<ui::View>&) {
                    // The bubble opens to the left of its spot near the right edge, in its grey.
                    const ui::Float x = window->bounds().size.width - 60 - 100;
                    // The probe is 100 left of the target point and 14 below it: (215, 134) on the
                    // phone, (864, 134) on the pad.
                    auto p = image.rgbaAtPixel(static_cast<int>(x), 120 + 14);
                    EXPECT_NEAR(p[0], 152, 3);
                    EXPECT_NEAR(p[2], 153, 3);
                };
            } else if (shot.name == "signature-strip") {
                checks = [](const ui::Image& image, const std::shared_ptr<ui::View>&) {
                    // Somewhere on the strip's line the signer's blue shows.
                    bool blue = false;
                    // The exact place of the letters depends on the font, so an area is searched
                    // instead of one pixel. Both loops stop at the first hit.
                    for (int x = 0; x < 300 && !blue; ++x)
                        for (int y = 108; y < 136 && !blue; ++y) {
                            auto p = image.rgbaAtPixel(x, y);
                            // White fails on its red of 255 and black on its blue of 0, so neither
                            // the background nor dark text can pass for the signer's colour.
                            blue = p[2] > 110 && p[0] < 80 && p[1] > 60 && p[1] < 110;
                        }
                    EXPECT_TRUE(blue);
                };
            }
            shoot(shot, pad ? "pad" : "phone");
            // Gives animations and timers left over from the removed widget a second to finish
            // before the next one is shown.
            pf::testing::runFor(1);
        }
    }
}

}  // namespace
