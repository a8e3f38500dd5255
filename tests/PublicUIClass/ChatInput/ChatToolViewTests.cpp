#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Overlays/SystemAlertView.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/ChatInput/ChatToolView.h"

using kvr::ChatToolView;

namespace {

struct Host : kvr::ChatToolsViewDelegate {
    std::vector<std::string> sent;
    std::vector<int> actions;
    bool implementsExpand = true;
    bool sendText(const std::string& text) override {
        sent.push_back(text);
        return true;
    }
    bool toolViewExpandFunctionType(ChatToolView&, int type) override {
        if (implementsExpand) actions.push_back(type);
        return implementsExpand;
    }
    void choosePictureFromAlbum() override { actions.push_back(100); }
    void capturePhotoFromCamera() override { actions.push_back(101); }
};

std::vector<std::string> menuTitles(const std::shared_ptr<ui::View>& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu->subviews())
        for (const auto& sub : item->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(sub); label && !label->text().empty())
                out.push_back(label->text());
    return out;
}

}  // namespace

// The bar is one per process, so its story is told in order in one test, from a new bar
// (another test of the process may have laid the shared one out).
TEST(ChatToolViewTest, TheSharedBarFromLayoutToSending) {
    pf::testing::VirtualClockScope clock;
    ui::Screen::mainScreen().configureAsPhone();
    ChatToolView::resetSharedChatToolView();
    pf::testing::setInputModeLanguages({"en-US"});
    auto window = ui::Window::create();
    window->makeKeyAndVisible();

    auto bar = ChatToolView::sharedChatToolView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(ChatToolView::sharedChatToolView(), bar);
    EXPECT_FALSE(ChatToolView::create());
    EXPECT_FALSE(ChatToolView::initWithFrameWithChatType({0, 0, 320, 44}, 1));
    EXPECT_TRUE(bar->subviews().empty());
    bar->setToolType(0);
    EXPECT_TRUE(bar->subviews().empty());

    const ui::Float w = bar->frame().size.width;
    bar->setFrame({0, 500, w, 44});
    window->addSubview(bar);
    auto host = std::make_shared<Host>();
    bar->setDelegate(host);

    // Tool-row layout.
    bar->setToolType(1);
    ASSERT_TRUE(bar->toolView());
    EXPECT_EQ(menuTitles(bar->menuView()), (std::vector<std::string>{"图片", "拍照", "动态", "投票"}));
    EXPECT_EQ(bar->growingTextView()->frame(), (ui::Rect{88, 5, w - 132, 34}));

    // "+" opens the area with the "more" panel; the face button swaps panels in place.
    bar->addBtnAction();
    pf::testing::runFor(0.5);
    EXPECT_TRUE(bar->getExpendStatus());
    EXPECT_EQ(bar->frame(), (ui::Rect{0, 300, w, 244}));
    EXPECT_FALSE(bar->menuView()->isHidden());
    bar->showEmoji();
    pf::testing::runFor(0.5);
    EXPECT_EQ(bar->frame(), (ui::Rect{0, 300, w, 244}));
    EXPECT_FALSE(bar->faceViewContainer()->isHidden());
    EXPECT_TRUE(bar->menuView()->isHidden());
    bar->addBtnAction();
    EXPECT_TRUE(bar->faceViewContainer()->isHidden());
    bar->addBtnAction();
    pf::testing::runFor(0.5);
    EXPECT_FALSE(bar->getExpendStatus());
    EXPECT_EQ(bar->frame(), (ui::Rect{0, 500, w, 44}));

    // The "more" items: with the expand operation, else the album and camera fallbacks.
    bar->choosePicture();
    bar->capturePhoto();
    bar->voteBtnAction();
    bar->circleBtnAction();
    host->implementsExpand = false;
    bar->choosePicture();
    bar->capturePhoto();
    bar->voteBtnAction();
    EXPECT_EQ(host->actions, (std::vector<int>{0, 1, 2, 3, 100, 101}));

    // Sending: faces typed by name go out as codes; the Send key adds no newline.
    ASSERT_TRUE(bar->growingTextView()->becomeFirstResponder());
    pf::testing::typeText("[足球]踢球 [不是脸]");
    pf::testing::pressReturn();
    EXPECT_EQ(host->sent, (std::vector<std::string>{"<f082>踢球 [不是脸]"}));
    EXPECT_EQ(bar->growingTextView()->text(), "");

    // Blank text: the alert, and the text stays.
    pf::testing::typeText("   ");
    pf::testing::pressReturn();
    auto alerts = kvr::SystemAlertView::visibleAlertViews();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->title(), "警告");
    EXPECT_EQ(alerts.back()->message(), "文本信息不能为空");
    alerts.back()->dismissWithClickedButtonIndexAnimated(0, false);
    EXPECT_EQ(bar->growingTextView()->text(), "   ");
    EXPECT_EQ(host->sent.size(), 1u);

    // Pasted text keeps its newline.
    bar->growingTextView()->insertText("a\nb");
    EXPECT_EQ(bar->growingTextView()->text(), "   a\nb");

    // The limit: 150 units, a face that does not fit is not added, an emoji is not split.
    bar->growingTextView()->setText("");
    pf::testing::typeText(std::string(149, 'x'));
    pf::testing::typeText("😀");
    EXPECT_EQ(bar->growingTextView()->text(), std::string(149, 'x'));
    bar->addFaceWithText("[笑]");
    EXPECT_EQ(bar->growingTextView()->text(), std::string(149, 'x'));
    pf::testing::typeText("yz");
    EXPECT_EQ(bar->growingTextView()->text(), std::string(149, 'x') + "y");
    EXPECT_TRUE(pf::Text::isValidUTF8(bar->growingTextView()->text()));

    // Composition past the limit stays until it is committed.
    bar->growingTextView()->setText(std::string(148, 'x'));
    pf::testing::setMarkedText("zhong");
    EXPECT_EQ(pf::Text::length(bar->growingTextView()->text()), 153u);
    pf::testing::typeText("中文字");
    EXPECT_EQ(bar->growingTextView()->text(), std::string(148, 'x') + "中文");

    // Deleting from the face keyboard: a whole face of any length, else one character.
    struct Del {
        std::string before, after;
    } dels[] = {{"好[足球]", "好"}, {"[OK]", ""}, {"a[笑]", "a"}, {"ab😀", "ab"}, {"[不是脸]", "[不是脸"}, {"", ""}};
    for (const auto& d : dels) {
        bar->growingTextView()->setText(d.before);
        bar->delFace();
        EXPECT_EQ(bar->growingTextView()->text(), d.after) << d.before;
    }

    // The face panel's send sends without the blank check.
    bar->growingTextView()->setText("");
    bar->addFaceWithText("[赞]");
    EXPECT_TRUE(bar->sendButton()->isEnabled());
    bar->sendFaceText();
    EXPECT_EQ(host->sent.back(), "<f043>");

    // Back to the default layout: a send button and the three "more" items.
    bar->growingTextView()->resignFirstResponder();
    bar->setToolType(0);
    ASSERT_TRUE(bar->sendBtn());
    EXPECT_EQ(menuTitles(bar->menuView()), (std::vector<std::string>{"表情", "相机", "相册"}));
    bar->soundBtnAction();
    EXPECT_FALSE(bar->voiceBtn()->isHidden());
    EXPECT_TRUE(bar->soundBtn()->isHidden());
    EXPECT_FALSE(bar->keyboardBtn()->isHidden());
    bar->reset();
    bar->removeFromSuperview();
    pf::testing::setInputModeLanguages({});
    pf::testing::resetTextInput();
    pf::testing::runFor(3);
}
