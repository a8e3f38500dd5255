/*
 * Builds the tool bar and turns taps into reports to the owner or into calls on the drawing view.
 * init creates the buttons of both roles, and row_ then decides which are placed, how wide the bar
 * is and how it is laid out. The click handlers pause the row, update selection flags where the
 * tool has them, and send a tool type through report. The pen and shape buttons first open a
 * picker in an overlay over the window; the picked tag comes back to applyPenChoice or
 * applyShapeChoice, which closes the picker again.
 */
#include "TAVCourse/Board/CourseTool.h"

#include <algorithm>

#include <string>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Board/PaintingBrushView.h"

namespace kvr {

namespace {
constexpr ui::Float kCourseToolButtonWidth = 88;
constexpr ui::Float kCourseToolPageWidth = 150;
constexpr ui::Float kCourseToolHideWidth = 30;
constexpr ui::Float kCourseToolGap = 1;
const ui::EdgeInsets kCourseToolToolInsets{5, 10, 5, 10};
const ui::EdgeInsets kCourseToolSmallInsets{5, 5, 5, 5};

std::shared_ptr<ui::Image> courseToolImage(const std::string& name) { return BaseHelper::themeImageWithImageName(name); }

// Normal, highlighted and selected pictures; an empty name leaves that state alone.
std::shared_ptr<ui::Button> courseToolButton(const std::string& normal, const std::string& highlighted,
                                             const std::string& selected, const ui::EdgeInsets& insets) {
    auto button = ui::Button::create();
    button->setImageForState(courseToolImage(normal), ui::ControlStateNormal);
    if (!highlighted.empty()) button->setImageForState(courseToolImage(highlighted), ui::ControlStateHighlighted);
    if (!selected.empty()) button->setImageForState(courseToolImage(selected), ui::ControlStateSelected);
    button->setImageEdgeInsets(insets);
    return button;
}

// Gives the button one picture whether it is idle, pressed or selected, so the pen button shows
// the chosen colour in all three states.
void courseToolSetAllStates(const std::shared_ptr<ui::Button>& button, const std::shared_ptr<ui::Image>& image) {
    button->setImageForState(image, ui::ControlStateNormal);
    button->setImageForState(image, ui::ControlStateHighlighted);
    button->setImageForState(image, ui::ControlStateSelected);
}
}  // namespace

CourseTool::CourseTool(const ui::Rect& frame, std::shared_ptr<DoodleMainManager> board)
    : ui::View(frame), board_(std::move(board)) {}

std::shared_ptr<CourseTool> CourseTool::create(std::shared_ptr<DoodleMainManager> board) {
    // The pickers read their shape strings straight from board_, so they rely on this fallback
    // when no board is given.
    if (!board) board = DoodleMainManager::shareDoodleMainManager();
    return ui::make<CourseTool>(ui::Rect{}, std::move(board));
}

void CourseTool::init() {
    View::init();
    initUI();
    // Has to follow initUI, since the style is written to buttons and a page view that must
    // already exist.
    setStyleWithFullScreen(false);
}

// Everyone who is neither teacher nor assistant counts as non-staff and gets the short row.
bool CourseTool::isStaff() const {
    auto global = VNTGlobal::sharedVNTGlobal();
    return global->getIsTeacher() || global->getIsAssiant();
}

// Buttons are created for both roles, so styling and page updates can touch them without asking
// which role is present. Those left out of row_ simply have no superview.
void CourseTool::initUI() {
    container_ = ui::View::create();
    container_->setBackgroundColor(ui::Color::clear());
    container_->layer()->setCornerRadius(10);
    container_->setClipsToBounds(true);
    addSubview(container_);

    drawButton_ = courseToolButton("pencil_gray", "", "pencil_orange", {});
    penButton_ = courseToolButton("penBtn_black", "", "", {});
    graphButton_ = courseToolButton("graphBtn_arrow_normal", "", "", {});
    eraserButton_ = courseToolButton("eraser_normal", "eraser_selected", "eraser_selected", kCourseToolToolInsets);
    clearButton_ = courseToolButton("clear_normal", "clear_selected", "clear_selected", kCourseToolToolInsets);
    paperButton_ = courseToolButton("ppt_normal", "ppt_selected", "ppt_selected", kCourseToolToolInsets);
    cameraButton_ = courseToolButton("camera_normal", "camera_orange", "camera_orange", kCourseToolToolInsets);
    pickerButton_ = courseToolButton("paper_normal", "paper_selected", "paper_selected", kCourseToolToolInsets);
    shortButton_ = courseToolButton("screen_short", "screen_short", "", kCourseToolToolInsets);
    closeButton_ = courseToolButton("tool_box_hide", "tool_box_hide", "", kCourseToolSmallInsets);
    pickUpHeadButton_ =
        courseToolButton("student_pickUpHeadNormal", "", "student_pickUpHeadSelected", kCourseToolSmallInsets);
    pickUpHeadButton_->setBackgroundColor(ui::Color::whiteColor());
    // A plain page display for the short row: no action is hooked to it. Staff get pageView_ with
    // its previous and next controls instead.
    pageButton_ = ui::Button::create();
    pageButton_->setBackgroundColor(ui::Color::whiteColor());
    pageButton_->setTitleForState(std::string("0 / 0"), ui::ControlStateNormal);
    pageButton_->setTitleColorForState(ui::Color::rgb255(187, 187, 187), ui::ControlStateNormal);
    pageButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(22));
    pageView_ = CourseToolPage::create();
    pageView_->setDelegate(std::weak_ptr<CourseToolPageDelegate>(sharedAs<CourseTool>()));

    const bool staff = isStaff();
    // Staff start with the drawing tool shown as selected. Only the flag is set; no report goes to
    // the owner.
    drawButton_->setSelected(staff);

    // The bar owns the buttons and the buttons own these handlers, so the bar is captured weakly
    // to avoid a cycle that would keep both alive.
    std::weak_ptr<CourseTool> weakSelf = sharedAs<CourseTool>();
    auto hook = [weakSelf](const std::shared_ptr<ui::Button>& button, void (CourseTool::*action)()) {
        button->addTargetActionForControlEvents(
            [weakSelf, action](ui::Control&) {
                if (auto self = weakSelf.lock()) ((*self).*action)();
            },
            ui::ControlEventTouchUpInside);
    };
    hook(drawButton_, &CourseTool::drawButtonClick);
    hook(penButton_, &CourseTool::penButtonClick);
    hook(graphButton_, &CourseTool::graphButtonClick);
    hook(eraserButton_, &CourseTool::eraserButtonClick);
    hook(clearButton_, &CourseTool::clearButtonClick);
    hook(paperButton_, &CourseTool::paperButtonClick);
    hook(cameraButton_, &CourseTool::cameraButtonClick);
    hook(pickerButton_, &CourseTool::pickerButtonClick);
    hook(shortButton_, &CourseTool::shortButtonClick);
    hook(closeButton_, &CourseTool::closeButtonClick);
    hook(pickUpHeadButton_, &CourseTool::pickUpHeadButtonClick);

    if (staff) {
        row_ = {{drawButton_, kCourseToolButtonWidth},  {penButton_, kCourseToolButtonWidth},
                {graphButton_, kCourseToolButtonWidth}, {eraserButton_, kCourseToolButtonWidth},
                {clearButton_, kCourseToolButtonWidth}, {paperButton_, kCourseToolButtonWidth},
                {cameraButton_, kCourseToolButtonWidth}, {pageView_, kCourseToolPageWidth},
                {pickerButton_, kCourseToolButtonWidth}, {closeButton_, kCourseToolHideWidth}};
    } else {
        row_ = {{drawButton_, kCourseToolButtonWidth},
                {cameraButton_, kCourseToolButtonWidth},
                {pickUpHeadButton_, kCourseToolButtonWidth},
                {pageButton_, kCourseToolButtonWidth}};
    }
    // Gaps are counted between items only. The staff row is 8 x 88 + 150 + 30 plus 9 gaps = 893
    // wide, the short row 4 x 88 plus 3 gaps = 355.
    rowWidth_ = 0;
    for (std::size_t i = 0; i < row_.size(); ++i) {
        container_->addSubview(row_[i].first);
        rowWidth_ += row_[i].second + (i > 0 ? kCourseToolGap : 0);
    }
    setFrame({0, 0, rowWidth_, kCourseToolHeight});
}

void CourseTool::layoutSubviews() {
    View::layoutSubviews();
    const ui::Size size = bounds().size;
    // The container is 10 higher than the bar, so with a bar of 50 its lower rounded corners fall
    // between 50 and 60, below the bar's own edge, and only the upper corners show within it. The
    // items start at -5 with the same height of 60 and so reach down to 55, past the bar's lower
    // edge.
    container_->setFrame({0, 0, size.width, size.height + 10});
    const ui::Float height = container_->bounds().size.height;
    // A bar wider than its row holds the row in its middle.
    ui::Float x = std::max<ui::Float>(0, (size.width - rowWidth_) / 2);
    for (auto& [view, width] : row_) {
        view->setFrame({x, -5, width, height});
        x += width + kCourseToolGap;
    }
}

// May be called repeatedly: each call writes backgrounds and idle pictures for the given style
// without reading the previous one. The page button and pickUpHeadButton_ are left as initUI made
// them.
void CourseTool::setStyleWithFullScreen(bool fullScreen) {
    const ui::Color back = fullScreen ? ui::Color::black().withAlpha(0.7) : ui::Color::whiteColor();
    container_->setBackgroundColor(fullScreen ? ui::Color::rgb255(91, 91, 91, 0.7) : ui::Color::rgb255(241, 241, 241));
    for (auto& button : {drawButton_, eraserButton_, clearButton_, paperButton_, cameraButton_, pickerButton_,
                         shortButton_, closeButton_}) {
        button->setBackgroundColor(back);
    }
    pageView_->setBackgroundColor(back);
    // The pen and shape buttons keep their light background in both styles.
    penButton_->setBackgroundColor(ui::Color::whiteColor());
    graphButton_->setBackgroundColor(ui::Color::whiteColor());
    // Only the normal state changes with the style; the highlighted and selected pictures from
    // initUI serve both.
    eraserButton_->setImageForState(courseToolImage(fullScreen ? "eraser_white" : "eraser_normal"), ui::ControlStateNormal);
    clearButton_->setImageForState(courseToolImage(fullScreen ? "clear_white" : "clear_normal"), ui::ControlStateNormal);
    paperButton_->setImageForState(courseToolImage(fullScreen ? "ppt_white" : "ppt_normal"), ui::ControlStateNormal);
    cameraButton_->setImageForState(courseToolImage(fullScreen ? "camera_white" : "camera_normal"), ui::ControlStateNormal);
    pickerButton_->setImageForState(courseToolImage(fullScreen ? "paper_white" : "paper_normal"), ui::ControlStateNormal);
    shortButton_->setImageForState(courseToolImage(fullScreen ? "screen_short_white" : "screen_short"),
                                   ui::ControlStateNormal);
    pageView_->setStyleWithFullScreen(fullScreen);
}

// nowPage counts from 0 and allPage is a total, so 2 and 10 read "3 / 10" on the page button. Both
// displays are updated, although only one of them is in the row.
void CourseTool::setPageWithNowPageAndAllPage(int nowPage, int allPage) {
    pageView_->setPageWithNowPageAndAllPage(nowPage, allPage);
    // Widened before the addition, so the largest int does not overflow.
    pageButton_->setTitleForState(std::to_string(static_cast<long long>(nowPage) + 1) + " / " + std::to_string(allPage),
                                  ui::ControlStateNormal);
}

// Blocks a quick second tap on the row. Only buttons that are direct children of the container are
// disabled; controls nested inside another item are not reached.
void CourseTool::pause() {
    std::vector<std::weak_ptr<ui::Button>> placed;
    for (auto& view : container_->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            button->setEnabled(false);
            placed.push_back(button);
        }
    }
    std::weak_ptr<CourseTool> weakSelf = sharedAs<CourseTool>();
    // The timer holds the bar and the buttons weakly, so it does nothing if the bar has gone. It
    // enables every button on its list without regard to the state each had before the pause.
    pf::runOnMainAfter(kCourseToolPauseSeconds, [weakSelf, placed] {
        if (!weakSelf.lock()) return;
        for (auto& weakButton : placed) {
            if (auto button = weakButton.lock()) button->setEnabled(true);
        }
    });
}

// False means there was no owner to tell. The locked pointer keeps the owner alive for the length
// of the call.
bool CourseTool::report(long toolType, bool isSelected) {
    auto owner = delegate();
    if (!owner) return false;
    owner->clickWithToolTypeAndIsSelected(toolType, isSelected);
    return true;
}

// Null when there is no board or its view is not a DoodleMainView; callers then skip the drawing
// calls or use default values.
std::shared_ptr<DoodleMainView> CourseTool::drawingView() const {
    return board_ ? std::dynamic_pointer_cast<DoodleMainView>(board_->doodleMainView()) : nullptr;
}

void CourseTool::drawButtonClick() {
    // The shape button's look before the pause disables it.
    const ui::ControlStates state = graphButton_->state();
    pause();
    // Only the staff row has the shape and eraser buttons. The grey copy replaces the picture of
    // the state just read; the next shape choice installs fresh pictures over it.
    if (isStaff()) {
        auto grey = UIImageCategory::changeImageColor(graphButton_->imageForState(state), ui::Color::gray());
        graphButton_->setImageForState(grey, state);
        eraserButton_->setSelected(false);
    }
    // Flipped before the report, so the owner receives the new state: tapping a selected pencil
    // reports false.
    drawButton_->setSelected(!drawButton_->isSelected());
    report(CourseToolTypeDraw, drawButton_->isSelected());
}

// Returns null, with anchorRect untouched, when neither the bar nor the application offers a
// window; the callers then open nothing.
std::shared_ptr<ui::Window> CourseTool::openOverlayFor(const std::shared_ptr<ui::Button>& anchor, ui::Rect& anchorRect) {
    auto window = this->window();
    if (!window) window = ui::Application::shared().topVisibleWindow(true);
    if (!window) return nullptr;
    // Drops an overlay that is still open. The loop stops right after the removal, because the
    // removal changes the list being walked.
    for (auto& view : window->subviews()) {
        if (std::dynamic_pointer_cast<BackgroundView>(view)) {
            view->removeFromSuperview();
            break;
        }
    }
    // Converted to window coordinates. The overlay takes the window's bounds, so the pickers can
    // use the same rectangle for their frames inside it.
    anchorRect = anchor->convertRectToView(anchor->bounds(), window.get());
    bgView_ = BackgroundView::initWithFrameWithButtonRect(window->bounds(), anchorRect);
    bgView_->setDelegate(std::weak_ptr<BackgroundViewDelegate>(sharedAs<CourseTool>()));
    window->addSubview(bgView_);
    return window;
}

// Both are detached but the members keep them, so paintintView() and bgView() still return the
// last picker and overlay until the next opening replaces them.
void CourseTool::closePicker() {
    if (paintintView_) paintintView_->removeFromSuperview();
    if (bgView_) bgView_->removeFromSuperview();
}

// The picker sits above the button, shifted left. For a button at x 200, y 600 and 88 wide, its
// frame starts at 200 - 88 + 10 = 122 and 600 - 125 = 475; being 128 high it ends at 603,
// overlapping the button's top by 3.
void CourseTool::penButtonClick() {
    pause();
    ui::Rect at;
    if (!openOverlayFor(penButton_, at)) return;
    auto view = drawingView();
    // No drawing view: red marked (type 0) and no width.
    paintintView_ = PaintingBrushView::initWithFrameWithShapeStringsWithOutShapeStringWithSelectedForTypeWithLineWidthWithStyle(
        {at.origin.x - at.size.width + 10, at.origin.y - 125, 240, 128}, board_->shapeStrings(),
        board_->outShapeString(), view ? view->colorNumber() : 0,
        view ? static_cast<std::int64_t>(view->brushWidth()) : 0, PaintingBrushView::kStylePen);
    std::weak_ptr<CourseTool> weakSelf = sharedAs<CourseTool>();
    // The picker reports the tapped button, and only its tag is used. The bar is held weakly
    // because it owns the picker that owns this block.
    paintintView_->setSelectionBlock([weakSelf](const std::shared_ptr<ShapeButton>& button) {
        if (auto self = weakSelf.lock()) self->applyPenChoice(button->tag());
    });
    // As a child of the overlay the picker also disappears when btnClick removes just the overlay.
    bgView_->addSubview(paintintView_);
}

// Offsets 0 to 3 from the first tag are colours, 4 to 7 are line widths. Offset 2 selects blue and
// gives the pen button the blue picture; offset 5 selects the middle width and leaves the picture
// alone. The owner gets no report of either.
void CourseTool::applyPenChoice(long tag) {
    // The order must match cases 0 to 3 below, or the button would show a different colour from
    // the one drawn.
    static const char* const kColourImages[] = {"penBtn_red", "penBtn_black", "penBtn_blue", "penBtn_green"};
    auto view = drawingView();
    const long index = tag - PaintingBrushView::kFirstTag;
    if (view) {
        switch (index) {
            case 0: view->selectRedColor(); break;
            case 1: view->selectBlackColor(); break;
            case 2: view->selectBlueColor(); break;
            case 3: view->selectGreenColor(); break;
            case 4: view->selectLineWidthSmall(); break;
            case 5: view->selectlineWidthMiddle(); break;
            case 6: view->selectlineWidthLarge(); break;
            case 7: view->selectlineWidthBiggest(); break;
            default: break;
        }
    }
    // Done even without a drawing view; the bounds check keeps widths and unknown tags from
    // indexing past the four names.
    if (index >= 0 && index < 4) courseToolSetAllStates(penButton_, courseToolImage(kColourImages[index]));
    closePicker();
}

// Opens like the pen picker but lower: 68 high and starting 65 above the button, which gives the
// same overlap of 3. The width argument is 0, as this style is passed a shape type to mark
// instead.
void CourseTool::graphButtonClick() {
    pause();
    ui::Rect at;
    if (!openOverlayFor(graphButton_, at)) return;
    auto view = drawingView();
    paintintView_ = PaintingBrushView::initWithFrameWithShapeStringsWithOutShapeStringWithSelectedForTypeWithLineWidthWithStyle(
        {at.origin.x - at.size.width + 10, at.origin.y - 65, 240, 68}, board_->shapeStrings(), board_->outShapeString(),
        view ? view->drawTypeNumber() : 0, 0, PaintingBrushView::kStyleShape);
    std::weak_ptr<CourseTool> weakSelf = sharedAs<CourseTool>();
    paintintView_->setSelectionBlock([weakSelf](const std::shared_ptr<ShapeButton>& button) {
        if (auto self = weakSelf.lock()) self->applyShapeChoice(button->tag());
    });
    bgView_->addSubview(paintintView_);
}

// Makes the shape tool the selected one before looking at the tag. An offset outside 0 to 3
// therefore still updates the flags, reports the shape tool and closes the picker, but changes
// neither the drawing shape nor the pictures.
void CourseTool::applyShapeChoice(long tag) {
    // Same order as the cases below. Offset 1 selects the rectangle and loads
    // "graphBtn_rectangle_normal" and "graphBtn_rectangle_selected".
    static const char* const kShapeNames[] = {"line", "rectangle", "circle", "arrow"};
    const long index = tag - PaintingBrushView::kFirstTag;
    drawButton_->setSelected(false);
    penButton_->setSelected(false);
    eraserButton_->setSelected(false);
    graphButton_->setSelected(true);
    if (index >= 0 && index < 4) {
        if (auto view = drawingView()) {
            switch (index) {
                case 0: view->selectLine(); break;
                case 1: view->selectRect(); break;
                case 2: view->selectEllise(); break;
                default: view->selectArrow(); break;
            }
        }
        const std::string name = std::string("graphBtn_") + kShapeNames[index];
        graphButton_->setImageForState(courseToolImage(name + "_normal"), ui::ControlStateNormal);
        auto selected = courseToolImage(name + "_selected");
        graphButton_->setImageForState(selected, ui::ControlStateHighlighted);
        graphButton_->setImageForState(selected, ui::ControlStateSelected);
    }
    // The drawing view already has the new shape at this point, so the owner can rely on it during
    // the call. The flag is the one set to true above.
    report(CourseToolTypeShape, graphButton_->isSelected());
    closePicker();
}

// The overlay's callback: closes the picker without a choice, so tool flags and drawing settings
// stay as they are.
void CourseTool::btnClick() {
    auto window = this->window();
    if (!window) window = ui::Application::shared().topVisibleWindow(true);
    if (!window) return;
    // A copy, since removing views changes the window's own list. Unlike openOverlayFor, this loop
    // goes on and removes every overlay it finds.
    const auto subviews = window->subviews();
    for (auto& view : subviews) {
        if (std::dynamic_pointer_cast<BackgroundView>(view)) view->removeFromSuperview();
    }
}

// Deselects pencil and shape but leaves the eraser's own flag alone and reports it as it stands.
void CourseTool::eraserButtonClick() {
    pause();
    drawButton_->setSelected(false);
    graphButton_->setSelected(false);
    report(CourseToolTypeEraser, eraserButton_->isSelected());
}

void CourseTool::clearButtonClick() {
    pause();
    report(CourseToolTypeClear, clearButton_->isSelected());
}

void CourseTool::paperButtonClick() {
    pause();
    // Checked before the flag flips, so the button does not change its look for a tap that nobody
    // receives.
    if (!delegate()) return;
    paperButton_->setSelected(!paperButton_->isSelected());
    report(CourseToolTypePaper, paperButton_->isSelected());
    // Cleared after the report, so during the call the owner still sees the camera button's
    // earlier state.
    cameraButton_->setSelected(false);
}

void CourseTool::cameraButtonClick() {
    pause();
    // The order is a contract with clickMenuWithIndex, which turns the position into a tool type;
    // a new entry must go at the end and needs a matching type.
    std::vector<std::string> items{"拍照", "从相册选择"};
    // This asks getIsStudent, a separate flag from the two that isStaff uses to choose the row.
    if (!VNTGlobal::sharedVNTGlobal()->getIsStudent()) items.emplace_back("浏览记录");
    auto menu = CourseToolPopMenuView::initWithDataSourceAndFromBtn(items, cameraButton_);
    menu->setDelegate(std::weak_ptr<CourseToolPopMenuViewDelegate>(sharedAs<CourseTool>()));
    menu->show();
}

// Positions 0, 1 and 2 map to the consecutive types 7, 8 and 9, so index 1 reports 7 + 1 = 8, the
// album. The paper button is deselected only if an owner took the report.
void CourseTool::clickMenuWithIndex(int index) {
    if (index < 0 || index > 2) return;
    if (report(CourseToolTypeTakePhoto + index, cameraButton_->isSelected())) paperButton_->setSelected(false);
}

// Toggles like the paper button, and likewise only with an owner, but leaves the other buttons'
// flags alone.
void CourseTool::pickerButtonClick() {
    pause();
    if (!delegate()) return;
    pickerButton_->setSelected(!pickerButton_->isSelected());
    report(CourseToolTypeThumbnails, pickerButton_->isSelected());
}

void CourseTool::shortButtonClick() {
    pause();
    report(CourseToolTypeScreenshot, false);
}

// Only asks the owner to hide the bar; nothing here changes its frame or visibility.
void CourseTool::closeButtonClick() {
    pause();
    report(CourseToolTypeHide, false);
}

void CourseTool::pickUpHeadButtonClick() {
    pause();
    // Flips with or without an owner. The report carries false in both states, so the new state is
    // to be read from the button.
    pickUpHeadButton_->setSelected(!pickUpHeadButton_->isSelected());
    report(CourseToolTypeOwnCamera, false);
}

// Called by the page view. The shown number does not move here; it changes when
// setPageWithNowPageAndAllPage is called with the new page.
void CourseTool::clickWithPrev() {
    pause();
    report(CourseToolTypePrev, false);
}

void CourseTool::clickWithNext() {
    pause();
    report(CourseToolTypeNext, false);
}

}  // namespace kvr
