/*
 * Checks text fields with a built-in clear button, and the form rows that place an icon or a name
 * label beside a value. The fixture supplies a phone-sized screen, a key window and a virtual
 * clock, and the tests drive fields through simulated typing and taps. Geometry is compared as
 * exact frames, so a changed margin in a row shows up here as a number. The order of the callbacks
 * after a clear is checked through a shared list of strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "PublicUIClass/Forms/RVImageValueView.h"
#include "PublicUIClass/Forms/RVNameLabelView.h"
#include "PublicUIClass/Forms/RVNameValueView.h"

using kvr::ClearButtonTextField;

namespace {

// Each test gets its own window, but the screen is a shared object, so SetUp configures it as a
// phone before creating the window.
class FormFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        pf::testing::resetTextInput();
        // Text input is reset first, then a virtual second passes while the window still exists,
        // giving delayed work a chance to run before the members go.
        pf::testing::runFor(1);
    }

    // The field joins the key window here, so a test can focus it and type into it at once.
    // Several calls stack fields at the same position.
    std::shared_ptr<ClearButtonTextField> field() {
        auto f = ClearButtonTextField::initWithFrame({10, 100, 300, 44});
        window->addSubview(f);
        return f;
    }

    // Declared before the window so that it is destroyed after it: members are torn down in
    // reverse order.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
};

// Appends to a vector owned by the test, which must outlive the last callback. The strings capture
// the field's state at the moment of the call, so a late update of the text or the button would
// show up in the log.
struct Listener : kvr::ClearButtonTextFieldDelegate {
    std::vector<std::string>* calls;
    explicit Listener(std::vector<std::string>* c) : calls(c) {}
    void clearButtonClick() override { calls->push_back("click"); }
    void clearButtonClickTextField(ClearButtonTextField& f) override {
        calls->push_back("field:" + std::string(f.clearButton()->isHidden() ? "hidden" : "shown") + ":" + f.text());
    }
};

}  // namespace

TEST_F(FormFieldTest, ClearButtonFollowsTheTypedText) {
    // Expected parts for a 300 x 44 field: a button 30 wide and a left inset 10 wide, both as high
    // as the field.
    auto f = field();
    EXPECT_TRUE(f->clearButton()->isHidden());
    EXPECT_EQ(f->clearButton()->frame(), (ui::Rect{0, 0, 30, 44}));
    EXPECT_EQ(f->leftView()->frame(), (ui::Rect{0, 0, 10, 44}));
    EXPECT_EQ(f->clearButton()->superview(), f->rightView());

    ASSERT_TRUE(f->becomeFirstResponder());
    pf::testing::typeText("1");
    EXPECT_FALSE(f->clearButton()->isHidden());
    EXPECT_TRUE(f->isRightViewShown());
    pf::testing::typeText("3");
    pf::testing::deleteBackward();
    // Two characters need two deletions; the second one empties the text and hides the button
    // again.
    pf::testing::deleteBackward();
    EXPECT_TRUE(f->clearButton()->isHidden());

    // Text set by code changes nothing until the next edit.
    f->setText("138");
    EXPECT_TRUE(f->clearButton()->isHidden());
    pf::testing::typeText("0");
    // The text is now "1380", and this one keystroke is enough to bring the button up to date.
    EXPECT_FALSE(f->clearButton()->isHidden());
}

TEST_F(FormFieldTest, BeginningToEditAFilledFieldShowsTheButton) {
    auto f = field();
    f->setText("已有内容");
    EXPECT_TRUE(f->clearButton()->isHidden());
    ASSERT_TRUE(f->becomeFirstResponder());
    // Focus alone refreshes the button, with no keystroke: the text set beforehand is noticed when
    // editing begins.
    EXPECT_FALSE(f->clearButton()->isHidden());
}

TEST_F(FormFieldTest, ClearTapEmptiesFirstThenTellsInOrder) {
    auto f = field();
    std::vector<std::string> calls;
    auto listener = std::make_shared<Listener>(&calls);
    f->setClearDelegate(listener);
    f->setClearButtonClickBlock([&](ClearButtonTextField& tf) { calls.push_back("block:" + tf.text()); });
    ASSERT_TRUE(f->becomeFirstResponder());
    pf::testing::typeText("abc");
    // Layout has to be settled before the tap, which lands on the button's position.
    f->layoutIfNeeded();
    pf::testing::tap(f->clearButton());
    EXPECT_EQ(f->text(), "");
    // Both the block and the last delegate call log an empty text, so clearing came before them;
    // "hidden" shows that the button was updated by then too.
    EXPECT_EQ(calls, (std::vector<std::string>{"click", "block:", "field:hidden:"}));

    // Nobody listening: still no failure.
    auto lone = field();
    lone->setText("x");
    lone->clearButtonClicked();
    EXPECT_EQ(lone->text(), "");
    // The base delegate can be created as it is and does nothing, so a listener may override just
    // the calls it wants.
    auto silent = std::make_shared<kvr::ClearButtonTextFieldDelegate>();
    lone->setClearDelegate(silent);
    lone->clearButtonClicked();
}

TEST_F(FormFieldTest, PadFieldHasWiderParts) {
    ui::Screen::mainScreen().configureAsPad();
    auto f = ClearButtonTextField::initWithFrame({0, 0, 300, 50});
    // The screen goes back to phone before the widths are read, so the pad values must have been
    // fixed while the field was created.
    ui::Screen::mainScreen().configureAsPhone();
    EXPECT_EQ(f->clearButton()->frame().size.width, 40);
    EXPECT_EQ(f->leftView()->frame().size.width, 15);
}

TEST_F(FormFieldTest, ImageValueRowVariants) {
    const ui::Rect frame{0, 0, 300, 44};
    // One row per factory method with the frames it must produce. The sized icons are centred
    // vertically: (44 - 20) / 2 = 12 for 20 points and (44 - 24) / 2 = 10 for 24. The separation
    // variant takes no image size and gives the icon the full height.
    struct Case {
        std::shared_ptr<kvr::RVImageValueView> row;
        ui::Rect icon, field;
        bool bordered;
    } cases[] = {
        {kvr::RVImageValueView::initWithFrameImgSize(frame, {20, 20}), {10, 12, 20, 20}, {40, 0, 280, 44}, true},
        {kvr::RVImageValueView::initWithFrameImageSizeStartingPositionX(frame, {20, 20}, 15),
         {10, 12, 20, 20},
         {40, 0, 250, 44},
         true},
        {kvr::RVImageValueView::initWithFrameSeparationDistance(frame, 50), {0, 0, 50, 44}, {60, 0, 300, 44}, true},
        {kvr::RVImageValueView::initWithFrameImageSizeNeedBottomLine(frame, {24, 24}, true),
         {0, 10, 24, 24},
         {24, 0, 276, 44},
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.row->iconImgView()->frame(), c.icon);
        EXPECT_EQ(c.row->valueTextField()->frame(), c.field);
        EXPECT_EQ(c.row->valueTextField()->rightViewMode(), ui::TextFieldViewMode::WhileEditing);
        // Stops the test before the two index accesses below if the row has fewer subviews.
        ASSERT_GE(c.row->subviews().size(), 2u);
        EXPECT_EQ(c.row->subviews()[0], c.row->iconImgView());
        EXPECT_EQ(c.row->subviews()[1], c.row->valueTextField());
        EXPECT_EQ(c.row->layer()->borderWidth(), c.bordered ? 1 : 0);
        // A row has either a border or a bottom line, so bordered rows must have no line view at
        // all.
        if (c.bordered) {
            EXPECT_EQ(c.row->layer()->borderColor(), ui::Color::fromHex("dde4e1"));
            EXPECT_EQ(c.row->backgroundColor(), ui::Color::whiteColor());
            EXPECT_FALSE(c.row->lineView());
        }
    }
    // The field's own button sits in the right view, shown while editing; the system's is limited
    // to the other times, so the two never appear together.
    EXPECT_EQ(cases[0].row->valueTextField()->clearButtonMode(), ui::TextFieldViewMode::UnlessEditing);
    // The bottom-line row's field shows only its own clear button, never the system's beside it.
    EXPECT_EQ(cases[3].row->valueTextField()->clearButtonMode(), ui::TextFieldViewMode::Never);

    // The bottom line lies just below the row and has no colour until given one.
    auto lined = cases[3].row;
    ASSERT_TRUE(lined->lineView());
    // The y of 44 equals the row's height, so the line is drawn outside the row's bounds and would
    // vanish if the row clipped its subviews.
    EXPECT_EQ(lined->lineView()->frame(), (ui::Rect{0, 44, 300, 0.5}));
    EXPECT_EQ(lined->subviews().back(), lined->lineView());
    EXPECT_FALSE(lined->lineView()->backgroundColor());
    lined->setLineColor(ui::Color::red());
    EXPECT_EQ(lined->lineView()->backgroundColor(), ui::Color::red());
    EXPECT_EQ(lined->lineColor(), ui::Color::red());

    // Recolouring must reach the layer that already exists as well as the stored property.
    cases[0].row->setFillBorderColor(ui::Color::blue());
    EXPECT_EQ(cases[0].row->layer()->borderColor(), ui::Color::blue());
    EXPECT_EQ(cases[0].row->fillBorderColor(), ui::Color::blue());
}

TEST_F(FormFieldTest, NameRowsStartNarrowedForTheArrow) {
    const ui::Rect frame{0, 0, 320, 44};
    auto labelRow = kvr::RVNameLabelView::initWithFrameLabelSize(frame, {80, 44});
    EXPECT_EQ(labelRow->textLabel()->frame(), (ui::Rect{0, 0, 80, 44}));
    EXPECT_EQ(labelRow->textLabel()->font()->pointSize(), 16);
    // The label takes 320 - 80 = 240 points, less 35 kept free for an arrow although the arrow
    // starts hidden.
    EXPECT_EQ(labelRow->valueLabel()->frame(), (ui::Rect{80, 0, 240 - 35, 44}));
    EXPECT_EQ(labelRow->valueLabel()->numberOfLines(), 0);
    EXPECT_TRUE(labelRow->arrowImageView()->isHidden());
    // The x of 345 counts from 375 and not from the row's width of 320; the y centres 20 points in
    // 44.
    EXPECT_EQ(labelRow->arrowImageView()->frame(), (ui::Rect{375 - 30, 12, 20, 20}));
    // Here the line lies inside the row, 44 - 1 = 43, unlike the one of the image row.
    EXPECT_EQ(labelRow->lineView()->frame(), (ui::Rect{0, 43, 320, 1}));
    EXPECT_EQ(labelRow->lineView()->backgroundColor(), ui::Color::fromHex("e4e4e5"));

    // A hidden arrow leaves the width; a shown one takes 35 more.
    auto hidden = ui::ImageView::create();
    // Hidden before it is handed over, because the setter looks at the arrow's visibility to
    // decide the width.
    hidden->setHidden(true);
    labelRow->setArrowImageView(hidden);
    EXPECT_EQ(labelRow->valueLabel()->frame().size.width, 205);
    labelRow->setArrowImageView(ui::ImageView::create());
    // 205 - 35 = 170, taken from the width that was already narrowed.
    EXPECT_EQ(labelRow->valueLabel()->frame().size.width, 170);

    auto valueRow = kvr::RVNameValueView::initWithFrameLabelSize(frame, {80, 44});
    // The same arithmetic as for the label row: 320 - 80 - 35 = 205.
    EXPECT_EQ(valueRow->valueTextField()->frame(), (ui::Rect{80, 0, 205, 44}));
    EXPECT_EQ(valueRow->valueTextField()->clearButtonMode(), ui::TextFieldViewMode::WhileEditing);
    EXPECT_TRUE(valueRow->arrowImageView()->isHidden());
}
