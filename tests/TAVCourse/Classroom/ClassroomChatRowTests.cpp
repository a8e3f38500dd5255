// The phone classroom's chat row as a finger meets it: a tap on the row's spot in the window
// (the way the desktop shell hands a click over) opens the input bar on the keyboard, typed
// keys go into it and the return key sends the line; while the bars are hidden the first
// tap there only brings them back.

#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/TextView.h"
#include "TAVCourse/Chat/ChatItemView.h"
#include "TAVCourse/Chat/KVRChatView.h"
#include "TAVCourse/PhoneLayout/PhoneLayoutFixture.h"

namespace phonelayouttest {
namespace {

constexpr long kChatRow = 4;
constexpr ui::Float kRowHeight = 44;

class ClassroomChatRow : public PhoneLayoutTest {
protected:
    // The chat row's middle in the window, where a finger finds it.
    static ui::Point chatSpot(classroomtest::ClassroomSide& side) {
        auto table = phone(side).sideToolViewController()->itemsTableView();
        const ui::Point inTable{table->bounds().midX(), kChatRow * kRowHeight + kRowHeight / 2};
        return table->convertPointToView(inTable, side.window.get());
    }
    static double barTop(classroomtest::ClassroomSide& side) {
        side.window->layoutIfNeeded();
        return phone(side).inputToolView()->frame().minY() - phone(side).view()->bounds().height();
    }
};

TEST_F(ClassroomChatRow, ATapOnTheChatRowOpensTheBarAndTypedKeysSendTheLine) {
    struct Case {
        const char* name;
        bool barsHidden;  // a tap on the board hid the bars first
        const char* text;
    };
    for (const Case c : {Case{"bars shown", false, "老师好"}, Case{"bars hidden", true, "第二题"}}) {
        SCOPED_TRACE(c.name);
        auto& side = enterPhone();
        auto& screen = phone(side);
        if (c.barsHidden) {
            tapBoard(side);
            ASSERT_TRUE(column(side)->isHidden());
            pf::testing::runFor(0.6);
            // The finger on the hidden row's spot: the bars come back, no input yet.
            pf::testing::tap(*side.window, chatSpot(side));
            pf::testing::runFor(0.5);
            EXPECT_FALSE(column(side)->isHidden());
            EXPECT_FALSE(screen.contentTextView()->isFirstResponder());
        }
        ASSERT_FALSE(column(side)->isHidden());
        pf::testing::tap(*side.window, chatSpot(side));
        pf::testing::runFor(0.5);
        ASSERT_TRUE(screen.contentTextView()->isFirstResponder());
        EXPECT_NEAR(barTop(side), -(ui::Keyboard::shared().height() + 40), 0.5) << "the bar rides on the keyboard";

        pf::testing::typeText(c.text);
        EXPECT_EQ(screen.contentTextView()->text(), c.text);
        EXPECT_TRUE(screen.sendButton()->isEnabled());
        pf::testing::pressReturn();
        pf::testing::runFor(0.5);
        auto layer = screen.chatView();
        ASSERT_FALSE(layer->currentArr().empty());
        auto row = std::dynamic_pointer_cast<kvr::ChatItemView>(layer->currentArr().back());
        ASSERT_TRUE(row && row->line());
        EXPECT_EQ(row->line()->content(), c.text);
        EXPECT_TRUE(screen.contentTextView()->text().empty());
        EXPECT_FALSE(screen.contentTextView()->isFirstResponder());
        EXPECT_NEAR(barTop(side), 0, 0.5) << "the bar is out of sight again";

        screen.close();
        signOutAllSides();
        pf::testing::resetTextInput();
    }
}

}  // namespace
}  // namespace phonelayouttest
