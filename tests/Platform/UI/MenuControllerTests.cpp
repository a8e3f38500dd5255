/*
 * Checks the shared edit menu against a view that can take focus, and the general pasteboard
 * against its replacement rules. The menu test installs items and a target view, then moves
 * visibility through first-responder changes and a simulated choice, whose action ends up in the
 * view's list. Both subjects are reached through shared accessors, so each test resets state
 * before it begins and again at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UI/Image.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/MenuController.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Window.h"

using ui::MenuController;
using ui::Rect;

namespace {

// A cell-like view that offers one action of its own.
class MutingView : public ui::View {
public:
    static std::shared_ptr<MutingView> create() { return ui::make<MutingView>(Rect(0, 0, 100, 40)); }
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformActionWithSender(const std::string& action, ui::Object*) const override {
        // Says no to "copy:", which is why two installed items give a menu of one.
        return action == "blockUser:";
    }
    bool performActionWithSender(const std::string& action, ui::Object*) override {
        performed.push_back(action);
        return true;
    }
    // Actions in the order received; the test reads it to see that the choice arrived exactly
    // once.
    std::vector<std::string> performed;

protected:
    using View::View;
};

TEST(MenuControllerTest, ShowsOnlyWhatTheFirstResponderCanPerform) {
    pf::testing::resetTextInput();
    auto window = ui::Window::create(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto cell = MutingView::create();
    window->addSubview(cell);
    auto& menu = MenuController::sharedMenuController();
    menu.setMenuItems({{"禁言", "blockUser:"}, {"Copy", "copy:"}});
    menu.setTargetRectInView(Rect(10, 20, 50, 15), cell);

    menu.setMenuVisibleAnimated(true, true);
    EXPECT_FALSE(menu.isMenuVisible());  // no first responder: nothing to show

    ASSERT_TRUE(cell->becomeFirstResponder());
    menu.setMenuVisibleAnimated(true, true);
    EXPECT_TRUE(menu.isMenuVisible());
    ASSERT_EQ(menu.visibleItems().size(), 1u);
    EXPECT_EQ(menu.visibleItems()[0].title, "禁言");
    EXPECT_EQ(menu.targetRect(), Rect(10, 20, 50, 15));
    EXPECT_FALSE(pf::testing::chooseMenuItem("Copy"));
    EXPECT_TRUE(pf::testing::chooseMenuItem("禁言"));
    EXPECT_EQ(cell->performed, (std::vector<std::string>{"blockUser:"}));
    EXPECT_FALSE(menu.isMenuVisible());

    // The choice above closed the menu, so it is opened again to show that losing first responder
    // hides it too.
    menu.setMenuVisible(true);
    cell->resignFirstResponder();
    EXPECT_FALSE(menu.isMenuVisible());
    pf::testing::resetTextInput();
}

TEST(PasteboardTest, StringsAndImageReplaceEachOther) {
    auto& board = ui::Pasteboard::generalPasteboard();
    board.reset();
    EXPECT_FALSE(board.string());
    // The baseline is read after reset(), so the three writes below, strings, empty string and
    // image, account for exactly count + 3.
    long count = board.changeCount();
    board.setStrings({"one", "two"});
    EXPECT_EQ(board.string(), "one");
    EXPECT_EQ(board.strings().size(), 2u);
    board.setString("");
    EXPECT_EQ(board.string(), "");  // an empty copy is still a string
    ui::Bitmap bitmap;
    bitmap.width = bitmap.height = 1;
    bitmap.pixels = {0xFFFF0000u};
    board.setImage(ui::Image::imageWithBitmap(bitmap));
    EXPECT_TRUE(board.image());
    EXPECT_FALSE(board.hasStrings());
    EXPECT_EQ(board.changeCount(), count + 3);
    board.reset();
}

}  // namespace
