/*
 * Shows the current page and the page count between two arrow buttons, and passes arrow taps on to
 * a delegate. A tap runs from the button's closure through pagePrev or pageNext to the delegate
 * and changes no label here; new numbers appear once setPageWithNowPageAndAllPage is called. The
 * labels live inside a fixed-width block that layoutSubviews keeps centred, while the arrows stick
 * to the outer edges. The layout, page and style methods use the child views without a check, so
 * init has to run before them.
 */
#include "TAVCourse/Board/CourseToolPage.h"

#include <string>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {
// Must equal the sum of the label frames set in layoutSubviews: 5 + 40 + 15 + 40 = 100.
constexpr ui::Float kCourseToolPageBlockWidth = 100;
constexpr ui::Float kCourseToolPageArrowWidth = 30;
constexpr ui::Float kCourseToolPageArrowInset = 5;

std::shared_ptr<ui::Label> courseToolPageLabel(const std::string& text, ui::Float size, const ui::Color& colour,
                                               ui::TextAlignment alignment) {
    auto label = ui::Label::create();
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    return label;
}
}  // namespace

void CourseToolPage::init() {
    View::init();
    block_ = ui::View::create();
    addSubview(block_);
    nowPage_ = courseToolPageLabel("0", 24, ui::Color::orange(), ui::TextAlignment::Right);
    middlePage_ = courseToolPageLabel("/", 22, ui::Color::gray(), ui::TextAlignment::Center);
    allPage_ = courseToolPageLabel("0", 24, ui::Color::gray(), ui::TextAlignment::Left);
    block_->addSubview(nowPage_);
    block_->addSubview(middlePage_);
    block_->addSubview(allPage_);

    // The buttons belong to this view and hold these closures, so a strong pointer here would form
    // a cycle and keep the view alive for good.
    std::weak_ptr<CourseToolPage> weakSelf = sharedAs<CourseToolPage>();
    prevButton_ = ui::Button::create();
    prevButton_->setImageForState(BaseHelper::themeImageWithImageName("page_prev_selected"), ui::ControlStateHighlighted);
    prevButton_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            if (auto self = weakSelf.lock()) self->pagePrev();
        },
        ui::ControlEventTouchUpInside);
    nextButton_ = ui::Button::create();
    nextButton_->setImageForState(BaseHelper::themeImageWithImageName("page_next_selected"), ui::ControlStateHighlighted);
    nextButton_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            if (auto self = weakSelf.lock()) self->pageNext();
        },
        ui::ControlEventTouchUpInside);
    addSubview(prevButton_);
    addSubview(nextButton_);
    // Supplies the normal-state images, which are not set above; both buttons must exist by now.
    setStyleWithFullScreen(false);
}

void CourseToolPage::layoutSubviews() {
    View::layoutSubviews();
    const ui::Size size = bounds().size;
    // For a view 320 wide the block starts at (320 - 100) / 2 = 110. The label frames below are
    // relative to the block, not to this view.
    block_->setFrame({(size.width - kCourseToolPageBlockWidth) / 2, 0, kCourseToolPageBlockWidth, size.height});
    nowPage_->setFrame({5, 0, 40, size.height});
    middlePage_->setFrame({45, 0, 15, size.height});
    allPage_->setFrame({60, 0, 40, size.height});
    prevButton_->setFrame({kCourseToolPageArrowInset, 0, kCourseToolPageArrowWidth, size.height});
    // Mirrors the left arrow: at width 320 it starts at 320 - 5 - 30 = 285 and ends 5 short of the
    // edge.
    nextButton_->setFrame(
        {size.width - kCourseToolPageArrowInset - kCourseToolPageArrowWidth, 0, kCourseToolPageArrowWidth, size.height});
}

void CourseToolPage::setPageWithNowPageAndAllPage(int nowPage, int allPage) {
    // The index counts from 0 and the total is a plain count, so (4, 10) reads "5" and "10".
    // Widening before the addition keeps the largest int from overflowing.
    nowPage_->setText(std::to_string(static_cast<long long>(nowPage) + 1));
    allPage_->setText(std::to_string(allPage));
}

void CourseToolPage::setStyleWithFullScreen(bool fullScreen) {
    prevButton_->setImageForState(BaseHelper::themeImageWithImageName(fullScreen ? "page_prev_white" : "page_prev_normal"),
                                  ui::ControlStateNormal);
    nextButton_->setImageForState(BaseHelper::themeImageWithImageName(fullScreen ? "page_next_white" : "page_next_normal"),
                                  ui::ControlStateNormal);
}

void CourseToolPage::pagePrev() {
    // The locked pointer keeps the delegate alive during the call; with no delegate left the tap
    // does nothing.
    if (auto owner = delegate()) owner->clickWithPrev();
}

void CourseToolPage::pageNext() {
    if (auto owner = delegate()) owner->clickWithNext();
}

}  // namespace kvr
