/*
 * Checks the emoji keyboard: first the pure layout functions, then the one shared instance. A page
 * has 7 columns and 3 rows, with 20 faces and a delete key in the cell after its last face. Taps
 * on faces and on the delete key reach the delegate as text or as a delete call, and the scroll
 * offset sets the page dot. The shared keyboard outlives the test, so the test detaches it at the
 * end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/ChatInput/ChatFaceView.h"

using kvr::ChatFaceView;

namespace {

struct ChatFaceViewRecorder : kvr::ChatFaceViewDelegate {
    std::vector<std::string> calls;
    void addFaceWithText(const std::string& text) override { calls.push_back(text); }
    void delFace() override { calls.push_back("del"); }
};

}  // namespace

TEST(ChatFaceViewTest, CellsOfAPhoneKeyboard) {
    const ui::Size size{320, 160};
    struct Case {
        int index;
        ui::Rect frame;
    } cases[] = {
        {0, {0, 0, 45, 160.0 / 3}},      {1, {45, 0, 45, 160.0 / 3}},    {6, {270, 0, 45, 160.0 / 3}},
        {7, {0, 53, 45, 160.0 / 3}},     {14, {0, 106, 45, 160.0 / 3}},  {19, {225, 106, 45, 160.0 / 3}},
        {20, {320, 0, 45, 160.0 / 3}},   {82, {1370, 0, 45, 160.0 / 3}},
    };
    // Cell origins are whole points: 320 / 7 gives 45, and the rows start at 0, 53 and 106, while
    // the height stays the exact third. Face 82 is the third on page 5, so x = 4 * 320 + 2 * 45 =
    // 1370.
    for (const auto& c : cases) EXPECT_EQ(ChatFaceView::faceButtonFrame(c.index, size), c.frame) << c.index;
    // The delete key fills the cell after the page's 20th face, w high.
    EXPECT_EQ(ChatFaceView::deleteKeyFrame(19, size), (ui::Rect{270, 106, 45, 45}));
    // Page 5 holds 3 faces and the delete key in the fourth cell of its first row.
    EXPECT_EQ(ChatFaceView::deleteKeyFrame(82, size), (ui::Rect{1280 + 135, 0, 45, 45}));
    // A partly filled page counts as a page, but 80 faces fill four exactly and must not add an
    // empty fifth.
    EXPECT_EQ(ChatFaceView::pageCount(83), 5);
    EXPECT_EQ(ChatFaceView::pageCount(80), 4);
}

TEST(ChatFaceViewTest, OneKeyboardThatHandsOutFacesAndPages) {
    pf::testing::VirtualClockScope clock;
    ui::Screen::mainScreen().configureAsPhone();
    auto keyboard = ChatFaceView::sharedChatFaceView();
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(ChatFaceView::sharedChatFaceView(), keyboard);
    // The ordinary factories return null, so the shared accessor is the one way to get a keyboard
    // here.
    EXPECT_FALSE(ChatFaceView::create());
    EXPECT_FALSE(ChatFaceView::initWithFrame({0, 0, 320, 160}));
    EXPECT_EQ(keyboard->defaultHeight(), 160);
    EXPECT_EQ(keyboard->emojiArray().size(), 83u);

    const ui::Float w = keyboard->frame().size.width;
    // 83 faces and 5 delete keys.
    EXPECT_EQ(keyboard->scrollView()->subviews().size(), 88u);
    EXPECT_EQ(keyboard->scrollView()->contentSize(), (ui::Size{w * 5, 150}));
    EXPECT_EQ(keyboard->pageControl()->numberOfPages(), 5);

    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    window->addSubview(keyboard);
    auto recorder = std::make_shared<ChatFaceViewRecorder>();
    keyboard->setDelegate(recorder);
    // The first face of page 2 is the 21st face.
    keyboard->addFace(20);
    keyboard->addFace(0);
    keyboard->delFace();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"[晕啊]", "[笑]", "del"}));

    struct Page {
        ui::Float offset;
        long page;
    } pages[] = {{0, 0}, {w * 2, 2}, {w * 2.5, 2}, {w * 3 - 1, 2}, {w * 4, 4}};
    // The page is the offset divided by the width, rounded down: half way past page 2, and even
    // one point short of page 3, still show 2.
    for (const auto& p : pages) {
        keyboard->scrollView()->setContentOffset({p.offset, 0});
        EXPECT_EQ(keyboard->pageControl()->currentPage(), p.page) << p.offset;
    }
    keyboard->setLocation({0, 300});
    EXPECT_EQ(keyboard->frame().origin, (ui::Point{0, 300}));
    // Later tests in the process get this same instance, so it must not stay in this window or
    // keep this recorder.
    keyboard->removeFromSuperview();
    keyboard->setDelegate(nullptr);
}
