/*
 * Checks how a scroll view moves up when the keyboard would cover the field being edited, and how
 * it returns when the keyboard hides. The tests post keyboard notifications by hand with a chosen
 * top edge and then compare the form's frame. Focus is moved separately, while the form is not
 * registered, so each posted notification is the single cause of a move.
 */
#include <gtest/gtest.h>

#include <any>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Forms/RVTextFieldScrollView.h"

using kvr::RVTextFieldScrollView;

namespace {

// The form starts at y = 0, so a lift reads directly as a negative y. Two fields sit low enough to
// be covered; the third sits near the top.
class AvoidTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create();
        window->makeKeyAndVisible();
        form = RVTextFieldScrollView::initWithFrame({0, 0, 375, 667});
        window->addSubview(form);
        // Bottom edges at 440 and 500.
        upper = ui::TextField::create({20, 400, 300, 40});
        lower = ui::TextField::create({20, 460, 300, 40});
        other = ui::TextField::create({20, 100, 300, 40});
        for (auto& f : {upper, lower, other}) form->addSubview(f);
        form->RegisterKeyboardNotify();
    }
    void TearDown() override {
        // The form stops listening before text input is reset, so nothing posted by the reset can
        // move it.
        form->RemoveKeyboardNotify();
        pf::testing::resetTextInput();
        pf::testing::runFor(1);
    }
    // The keyboard says it will come up with its top at `top`.
    void keyboardShows(ui::Float top) {
        // The end frame reaches from the given top down to 667, the form's bottom edge at rest.
        // The half second afterwards lets an animated move finish before the frame is read.
        pf::NotificationCenter::defaultCenter().postNotificationName(
            ui::KeyboardWillShowNotification, {},
            {{ui::KeyboardFrameEndUserInfoKey, std::any(ui::Rect{0, top, 375, 667 - top})}});
        pf::testing::runFor(0.5);
    }
    void keyboardHides() {
        pf::NotificationCenter::defaultCenter().postNotificationName(ui::KeyboardWillHideNotification);
        pf::testing::runFor(0.5);
    }
    // Focus moves while the form is not listening, so only keyboardShows tells it.
    void edit(const std::shared_ptr<ui::TextField>& f) {
        // Time passes before registering again, so delayed keyboard news from the focus change
        // also goes unheard. ASSERT_TRUE returns from this helper only, not from the test that
        // called it.
        form->RemoveKeyboardNotify();
        ASSERT_TRUE(f->becomeFirstResponder());
        pf::testing::runFor(0.5);
        form->RegisterKeyboardNotify();
    }
    ui::Float y() const { return form->frame().origin.y; }

    // Comes first so that the window, form and fields are destroyed before the clock.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<RVTextFieldScrollView> form;
    std::shared_ptr<ui::TextField> upper, lower, other;
};

}  // namespace

TEST_F(AvoidTest, LiftsByTheOverlapMeasuredFromRest) {
    form->handleTextFieldWithKeyboardShowExtraHeightList({upper, lower}, {20});
    // The shorter list of extra heights is filled up with zeros, one entry per field.
    EXPECT_EQ(form->extraHeightList(), (std::vector<double>{20, 0}));
    EXPECT_EQ(form->textFieldListY(), (std::vector<double>{400, 460}));

    // The rows run in order on one form, each starting from the lift the previous one left. The
    // third shows that the overlap counts from the rest position: 460 + 40 - 450 = 50 gives -50,
    // not -51, although the form already stood at -1.
    struct Case {
        std::shared_ptr<ui::TextField> field;
        ui::Float keyboardTop;
        ui::Float y;
    } cases[] = {
        {upper, 460, 0},    // 400 + 40 + 20 - 460 = 0: no lift
        {upper, 459, -1},   // one point lower lifts by one
        {lower, 450, -50},  // a field covered more sets the lift to its overlap
        {upper, 500, -50},  // a field the keyboard does not cover leaves the earlier lift
        {other, 300, -50},  // not registered
    };
    for (const auto& c : cases) {
        edit(c.field);
        keyboardShows(c.keyboardTop);
        EXPECT_EQ(y(), c.y) << c.keyboardTop;
    }
    // Position and size are both disturbed, to show that hiding restores the whole rest frame
    // instead of just undoing the lift.
    form->setFrame({0, 30, 375, 600});
    keyboardHides();
    EXPECT_EQ(form->frame(), (ui::Rect{0, 0, 375, 667}));
}

TEST_F(AvoidTest, WithoutFieldsOnlyHidingMoves) {
    form->handleTextFieldWithKeyboardShow({});
    edit(lower);
    form->setFrame({0, -80, 375, 667});
    // The focused field ends at 500, far below a keyboard top of 300, yet with no registered
    // fields the form stays where it was put.
    keyboardShows(300);
    EXPECT_EQ(y(), -80);
    keyboardHides();
    EXPECT_EQ(y(), 0);
    form->handleTextFieldWithKeyboardShow({upper, lower});
    // With no extra heights given, each field gets zero.
    EXPECT_EQ(form->extraHeightList(), (std::vector<double>{0, 0}));
}
