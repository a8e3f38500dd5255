/*
 * Drives the reason box through its two ways of answering, picking a listed reason or typing one,
 * and checks what reaches the delegate or which toast appears. make() builds and shows a box with
 * a fresh receiver, and the tests then tap, type and submit through the box's own controls. The
 * two ways exclude each other: a chosen reason makes the text view read-only, and typed text
 * disables the reasons. Toasts are read from the window's subviews, so time has to run between two
 * of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Overlays/ProgressHUD.h"
#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextView.h"
#include "PublicUIClass/Dialogs/MultipleBoxView.h"

namespace {

using kvr::MultipleBoxView;

class Receiver : public kvr::MultipleBoxViewDelegate {
public:
    std::vector<std::string> got;
    void submitMutipleBoxData(const std::string& text) override { got.push_back(text); }
};

class ReasonBoxTest : public DialogTest {
protected:
    // typeText() names no target, so the input state is not tied to one box; it is reset here
    // before the base teardown runs.
    void TearDown() override {
        pf::testing::resetTextInput();
        DialogTest::TearDown();
    }
    // Titles count from 1 while indexes count from 0, so checkData()[1] carries 原因2. Each call
    // replaces the receiver, so got starts empty for the new box.
    std::shared_ptr<MultipleBoxView> make(std::size_t reasons) {
        std::vector<MultipleBoxView::CheckItem> list;
        for (std::size_t i = 0; i < reasons; ++i)
            list.push_back({{"title", "原因" + std::to_string(i + 1)},
                            {"normalImage", "choose_no_icon"},
                            {"selectImage", "choose_icon"},
                            {"pathName", "Base"}});
        // The height of 10 is only a starting value: the box works out its own, but keeps the
        // origin.
        auto box = MultipleBoxView::initWithFrameCheckList(ui::Rect(20, 80, 335, 10), list);
        receiver = std::make_shared<Receiver>();
        box->setDelegate(receiver);
        box->show();
        pf::testing::runFor(0.3);
        return box;
    }
    // Returns the text of the first progress HUD in the window, or an empty string when there is
    // none. An older toast still in the window could be found instead of the new one, so 3 s are
    // run before the next is provoked.
    std::string toast() const {
        for (auto& v : window->subviews())
            if (auto hud = std::dynamic_pointer_cast<kvr::ProgressHUD>(v)) return hud->detailsLabelText();
        return {};
    }
    // Focus has to come first, because typeText() takes no view.
    void type(const std::shared_ptr<MultipleBoxView>& box, const std::string& text) {
        box->textView()->becomeFirstResponder();
        pf::testing::typeText(text);
    }
    std::shared_ptr<Receiver> receiver;
};

TEST_F(ReasonBoxTest, HeightAndReasonPlaces) {
    for (std::size_t n : {0u, 3u}) {
        auto box = make(n);
        // Three reasons give 255 + 30 * 3 = 345. Each is 24 high in a step of 30, so they sit at
        // 60, 90 and 120 with 6 pt between them.
        EXPECT_EQ(box->frame().size.height, 255 + 30 * n);
        EXPECT_EQ(box->frame().origin, ui::Point(20, 80));
        ASSERT_EQ(box->checkData().size(), n);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(box->checkData()[i]->frame(), ui::Rect(10, 60 + 30 * i, 120, 24));
            EXPECT_EQ(box->checkData()[i]->tag(), static_cast<long>(i));
        }
        box->dismiss();
        pf::testing::runFor(0.3);
    }
}

TEST_F(ReasonBoxTest, ChosenReasonIsSubmittedAfterTheCardCloses) {
    auto box = make(3);
    pf::testing::tap(box->checkData()[1]);
    EXPECT_TRUE(box->checkData()[1]->isSelected());
    EXPECT_FALSE(box->textView()->isEditable());
    pf::testing::tap(box->submitButton());
    // Checked straight after the tap with no time run, so the report does not wait for the box and
    // its overlay to leave the window.
    EXPECT_EQ(receiver->got, std::vector<std::string>{"原因2"});
    pf::testing::runFor(0.3);
    EXPECT_FALSE(inWindow(box));
    EXPECT_FALSE(inWindow(box->overlayView()));
}

TEST_F(ReasonBoxTest, NothingChosenOrTypedShowsTheRightToast) {
    // Empty list, empty box.
    auto empty = make(0);
    pf::testing::tap(empty->submitButton());
    EXPECT_EQ(toast(), "请选择原因或填写原因后再提交");
    EXPECT_TRUE(inWindow(empty));
    empty->dismiss();
    pf::testing::runFor(3);

    // A reason chosen and cleared again.
    auto box = make(3);
    pf::testing::tap(box->checkData()[1]);
    pf::testing::tap(box->checkData()[1]);
    EXPECT_FALSE(box->checkData()[1]->isSelected());
    EXPECT_TRUE(box->textView()->isEditable());
    pf::testing::tap(box->submitButton());
    EXPECT_EQ(toast(), "请选择原因或填写原因后再提交");
    EXPECT_TRUE(receiver->got.empty());
    pf::testing::runFor(3);

    // Typed, then deleted again.
    type(box, "ab");
    for (int i = 0; i < 2; ++i) pf::testing::deleteBackward();
    EXPECT_TRUE(box->textView()->text().empty());
    pf::testing::tap(box->submitButton());
    // Once something has been typed and deleted, the toast asks only for typed text and no longer
    // offers the choice.
    EXPECT_EQ(toast(), "请填写原因后再提交");
    EXPECT_TRUE(inWindow(box));
}

TEST_F(ReasonBoxTest, TypedReasonLocksTheListAndIsSubmitted) {
    auto box = make(2);
    type(box, "太难了");
    EXPECT_EQ(box->frame().origin.y, 0);  // editing lifts the card
    EXPECT_TRUE(box->placeholderLabel()->isHidden());
    // The edit after the first one sees text: the reasons are locked.
    pf::testing::typeText("!");
    EXPECT_FALSE(box->checkData()[0]->isEnabled());
    pf::testing::tap(box->checkData()[0]);
    EXPECT_FALSE(box->checkData()[0]->isSelected());
    pf::testing::tap(box->submitButton());
    EXPECT_EQ(receiver->got, std::vector<std::string>{"太难了!"});
}

TEST_F(ReasonBoxTest, NoDelegateOrOverlayTapReportsNothing) {
    auto box = make(1);
    // Without a delegate the submit leaves the box open, even with a reason chosen. The overlay
    // tap later closes it with the delegate back in place, and still reports nothing.
    box->setDelegate({});
    pf::testing::tap(box->checkData()[0]);
    pf::testing::tap(box->submitButton());
    pf::testing::runFor(0.3);
    EXPECT_TRUE(inWindow(box));
    box->setDelegate(receiver);
    pf::testing::tap(box->overlayView(), ui::Point(5, 5));
    pf::testing::runFor(0.3);
    EXPECT_FALSE(inWindow(box));
    EXPECT_TRUE(receiver->got.empty());
}

}  // namespace
