/*
 * Builds the month calendar, a title bar with two arrows, a weekday header and a strip of three
 * pages, and moves it from month to month. The three pages stay where they are: a turn gives the
 * centre page the new month and the side pages its neighbours, and a swiped strip is put back on
 * the centre. Arrows and swipes share the same two turn methods, and these and setCurrentMonthDate
 * all end in setCurrentCalendarAllViewDate, which updates pages and title and then tells the
 * delegate. Taps come only from the centre page and are passed on.
 */
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCommonaCalendarView.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarMethodHelper.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {

// The same 70 is written into calculateCalendarViewOverallHeight; if only one of them changes, the
// strip no longer ends at the view's bottom edge.
constexpr ui::Float kCalendarViewTopHeight = 70;
constexpr ui::Float kCalendarViewPadding = 15;
constexpr ui::Float kCalendarViewButtonSide = 35;

bool calendarViewIsPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }

ui::Color calendarViewHex(const char* hex) { return KVRCalendarMethodHelper::colorWithHexadecimalStr(hex); }

// The month title; the formatter is made once and kept.
std::string calendarViewTitle(const pf::Date& date) {
    static const auto formatter = pf::DateFormatter::create("yyyy.MM");
    return formatter->stringFromDate(date);
}

}  // namespace

KVRCommonaCalendarView::KVRCommonaCalendarView(ui::Float width)
    : View(ui::Rect(0, 0, width, KVRCalendarMethodHelper::calculateCalendarViewOverallHeight())),
      currentViewWidth_(width) {}

// The strip is added last and so lies above the week header where the two overlap. The title
// button made in setupToolBar has to exist before any month is set.
void KVRCommonaCalendarView::init() {
    View::init();
    setBackgroundColor(ui::Color::whiteColor());
    actionType_ = KVRCalendarActionCreated;
    setupToolBar();
    setupWeekHeader();
    setupPages();
    setFrame(ui::Rect(0, 0, currentViewWidth_, KVRCalendarMethodHelper::calculateCalendarViewOverallHeight()));
}

void KVRCommonaCalendarView::setupToolBar() {
    const ui::Float rowHeight = KVRCalendarMethodHelper::calendarRowHeight();
    toolBarBgView_ = ui::View::create(ui::Rect(0, 0, currentViewWidth_, rowHeight));
    addSubview(toolBarBgView_);
    titleCenterBarView_ = ui::View::create();
    titleCenterBarView_->setBackgroundColor(ui::Color::whiteColor());
    toolBarBgView_->addSubview(titleCenterBarView_);

    // The arrows belong to this view and keep their handlers, so a strong reference in a handler
    // would keep the view alive forever.
    std::weak_ptr<KVRCommonaCalendarView> weakSelf = sharedAs<KVRCommonaCalendarView>();
    // The helper captures by reference because it is used only inside this method, whereas the tap
    // handler outlives it and therefore copies the weak pointer and the method to call.
    auto makeArrow = [&](const char* image, void (KVRCommonaCalendarView::*turn)()) {
        auto button = ui::Button::create(ui::Rect(0, 0, kCalendarViewButtonSide, kCalendarViewButtonSide));
        button->setImageForState(BaseHelper::themeImageWithImageName(image), ui::ControlStateNormal);
        button->setImageEdgeInsets(ui::EdgeInsets{10, 10, 10, 10});
        button->addTargetActionForControlEvents(
            [weakSelf, turn](ui::Control&) {
                if (auto self = weakSelf.lock()) ((*self).*turn)();
            },
            ui::ControlEventTouchUpInside);
        titleCenterBarView_->addSubview(button);
        return button;
    };
    leftButton_ = makeArrow("left_page_turn", &KVRCommonaCalendarView::setPreviousMonthDate);
    titleButton_ = ui::Button::create();
    titleButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    titleButton_->setTitleColorForState(calendarViewHex("333333"), ui::ControlStateNormal);
    titleCenterBarView_->addSubview(titleButton_);
    rightButton_ = makeArrow("right_page_turn", &KVRCommonaCalendarView::setNextMonthDate);
    layoutTitleBar();
}

// Centres arrow, title and arrow as one group. With a title 60 wide the group takes 2 * 35 + 2 *
// 15 + 60 = 160; in a view of 375 it starts at 107.5, with the title at 50 and the right arrow at
// 125 inside it. Call it again after each change of title, because the group's width depends on
// the text.
void KVRCommonaCalendarView::layoutTitleBar() {
    const ui::Float barHeight = toolBarBgView_->frame().size.height;
    // Must come before the size is read, otherwise the frame still fits the previous title.
    titleButton_->sizeToFit();
    const ui::Float titleWidth = titleButton_->frame().size.width;
    const ui::Float titleHeight = titleButton_->frame().size.height;
    const ui::Float width = 2 * kCalendarViewButtonSide + 2 * kCalendarViewPadding + titleWidth;
    titleCenterBarView_->setFrame(ui::Rect((currentViewWidth_ - width) / 2, 0, width, barHeight));
    const ui::Float buttonY = (barHeight - kCalendarViewButtonSide) / 2;
    leftButton_->setFrame(ui::Rect(0, buttonY, kCalendarViewButtonSide, kCalendarViewButtonSide));
    titleButton_->setFrame(ui::Rect(kCalendarViewButtonSide + kCalendarViewPadding, (barHeight - titleHeight) / 2,
                                    titleWidth, titleHeight));
    rightButton_->setFrame(ui::Rect(width - kCalendarViewButtonSide, buttonY, kCalendarViewButtonSide,
                                    kCalendarViewButtonSide));
}

void KVRCommonaCalendarView::setupWeekHeader() {
    const ui::Float rowHeight = KVRCalendarMethodHelper::calendarRowHeight();
    const ui::Float height = calendarViewIsPad() ? 24 : 22;
    weekHeaderView_ = ui::View::create(ui::Rect(0, rowHeight, currentViewWidth_, height));
    weekHeaderView_->setBackgroundColor(calendarViewHex("f1f1f1"));
    addSubview(weekHeaderView_);
    auto topLine = ui::View::create(ui::Rect(0, 0, currentViewWidth_, 0.5));
    topLine->setBackgroundColor(calendarViewHex("dddddd"));
    weekHeaderView_->addSubview(topLine);
    // Monday comes first to agree with the grid's week start; changing one without the other would
    // put days under the wrong names.
    static const char* const kCalendarViewWeekdays[] = {"一", "二", "三", "四", "五", "六", "日"};
    // Not rounded, unlike the page's columns, so the seven labels fill the width exactly. Both
    // rows share the same centre line, so at a width of 375 the outermost label and column centres
    // are only about 1.3 points apart.
    const ui::Float width = currentViewWidth_ / 7;
    for (int i = 0; i < 7; ++i) {
        auto label = ui::Label::create(ui::Rect(i * width, 0, width, height));
        label->setText(kCalendarViewWeekdays[i]);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(ui::Font::systemFontOfSize(calendarViewIsPad() ? 15 : 14));
        label->setTextColor(calendarViewHex("888888"));
        weekHeaderView_->addSubview(label);
    }
}

// Places a page at its fixed position in the strip; the page has already set its own width and
// height. Asking for the strip through its getter creates it if needed.
std::shared_ptr<KVRCommonaCalendarItemView> KVRCommonaCalendarView::makePage(ui::Float x) {
    auto page = KVRCommonaCalendarItemView::initCommonaCalendarItemViewWithWidth(currentViewWidth_);
    auto frame = page->frame();
    frame.origin.x = x;
    page->setFrame(frame);
    mainScrollView()->addSubview(page);
    return page;
}

const std::shared_ptr<ui::ScrollView>& KVRCommonaCalendarView::mainScrollView() {
    if (!mainScrollView_) {
        const ui::Float pageHeight = KVRCalendarMethodHelper::calculateCalendarCViewHeigh();
        mainScrollView_ = ui::ScrollView::create(ui::Rect(0, kCalendarViewTopHeight, currentViewWidth_, pageHeight));
        mainScrollView_->setPagingEnabled(true);
        mainScrollView_->setShowsHorizontalScrollIndicator(false);
        mainScrollView_->setShowsVerticalScrollIndicator(false);
        // Three page widths, starting on the middle one: for a width of 375 the content is 1125
        // wide and the offset 375. This leaves one page to swipe to on either side.
        mainScrollView_->setContentSize(ui::Size{3 * currentViewWidth_, pageHeight});
        mainScrollView_->setContentOffset(ui::Point{currentViewWidth_, 0});
        mainScrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<KVRCommonaCalendarView>()));
    }
    return mainScrollView_;
}

const std::shared_ptr<KVRCommonaCalendarItemView>& KVRCommonaCalendarView::leftCalendarItemView() {
    if (!leftCalendarItemView_) leftCalendarItemView_ = makePage(0);
    return leftCalendarItemView_;
}

// Only this page gets a delegate, since it is the one at rest in view; the side pages are seen
// only while a swipe is under way.
const std::shared_ptr<KVRCommonaCalendarItemView>& KVRCommonaCalendarView::centerCalendarItemView() {
    if (!centerCalendarItemView_) {
        centerCalendarItemView_ = makePage(currentViewWidth_);
        centerCalendarItemView_->setDelegate(
            std::weak_ptr<KVRCommonaCalendarItemDelegate>(sharedAs<KVRCommonaCalendarView>()));
    }
    return centerCalendarItemView_;
}

const std::shared_ptr<KVRCommonaCalendarItemView>& KVRCommonaCalendarView::rightCalendarItemView() {
    if (!rightCalendarItemView_) rightCalendarItemView_ = makePage(2 * currentViewWidth_);
    return rightCalendarItemView_;
}

void KVRCommonaCalendarView::setupPages() {
    addSubview(mainScrollView());
    // On a tablet the strip covers the week header's last 2 points; on a phone a white
    // band of 4 points separates them.
    leftCalendarItemView();
    // These calls matter for creating the pages: the turn methods later read the three page fields
    // directly and would meet null pointers without them.
    centerCalendarItemView();
    rightCalendarItemView();
}

// The selected date is set before the months, because the pages mark it when their cells are bound
// and the side pages copy it from the centre. A turn of the month, by contrast, leaves the
// selection as it is.
void KVRCommonaCalendarView::setCurrentMonthDate(const pf::Date& date) {
    currentMonthDate_ = date;
    centerCalendarItemView()->setSelectedDate(date);
    setCurrentCalendarAllViewDate(date);
}

// Lesson days go to the centre page alone, so the side pages show no dots from this list.
void KVRCommonaCalendarView::setCalendarDays(const KVREventInfoList& days) {
    calendarDays_ = days;
    centerCalendarItemView()->setEventModelArrs(days);
    // The block is the same for every list, so it is installed once, on the first call.
    if (!handedDaysBefore_) {
        handedDaysBefore_ = true;
        centerCalendarItemView()->setRefreshBlock([](bool isFinishLoading) {
            std::fprintf(stderr, "%s[行号:%d] isFinishLoading==%d\n", "-[KVRCommonaCalendarView setCalendarDays:]_block",
                         314, isFinishLoading ? 1 : 0);
        });
    }
}

// The one place where the shown month changes. The centre page goes first because the side pages
// take their months from it: with March in the centre, the left page gets February and the right
// one April. The other order would give them the neighbours of the month being left.
void KVRCommonaCalendarView::setCurrentCalendarAllViewDate(const pf::Date& date) {
    auto& centre = centerCalendarItemView();
    centre->setCurrentMonthDate(date);
    auto& left = leftCalendarItemView();
    // The neighbouring grids can contain the selected day too, so each side page gets the same
    // selection before its month is set.
    left->setSelectedDate(centre->selectedDate());
    left->setCurrentMonthDate(centre->previousMonthDate());
    auto& right = rightCalendarItemView();
    right->setSelectedDate(centre->selectedDate());
    right->setCurrentMonthDate(centre->nextMonthDate());
    titleButton_->setTitleForState(calendarViewTitle(date), ui::ControlStateNormal);
    // The new title may be wider or narrower, so the bar is laid out again once the text is in
    // place.
    layoutTitleBar();
    // Told last, when pages and title already show the new month, so a listener can hand in that
    // month's lesson days straight away.
    if (auto listener = delegate_.lock()) listener->sharedCourseCalanderMonthWithTypeAddDate(actionType_, date);
}

// Used by the left arrow and by a swipe to the left page. The action type is set first because the
// delegate is given it during the update.
void KVRCommonaCalendarView::setPreviousMonthDate() {
    for (auto* page : {&leftCalendarItemView_, &centerCalendarItemView_, &rightCalendarItemView_})
        (*page)->setIsFirstLoadItem(false);
    actionType_ = KVRCalendarActionPrevious;
    // The target month is computed from the centre page before that page is changed.
    setCurrentCalendarAllViewDate(centerCalendarItemView()->previousMonthDate());
}

// The counterpart for the right arrow and a swipe to the right page; it counts one month forward
// from the centre page.
void KVRCommonaCalendarView::setNextMonthDate() {
    for (auto* page : {&leftCalendarItemView_, &centerCalendarItemView_, &rightCalendarItemView_})
        (*page)->setIsFirstLoadItem(false);
    actionType_ = KVRCalendarActionNext;
    setCurrentCalendarAllViewDate(centerCalendarItemView()->nextMonthDate());
}

void KVRCommonaCalendarView::turnFromStripOffset(ui::ScrollView& scrollView) {
    const ui::Float x = scrollView.contentOffset().x;
    // At rest on the centre there is nothing to turn. This also covers a drag that springs back,
    // and a second end-of-scroll call after the strip has been recentred, so one swipe does not
    // turn twice.
    if (x == currentViewWidth_) return;
    if (x > currentViewWidth_) {
        setNextMonthDate();
    } else {
        setPreviousMonthDate();
    }
    // The centre page now has the month that was swiped to, so jumping back without animation
    // leaves the same month in view and frees both sides for the next swipe. Without it the strip
    // would end after one page.
    scrollView.setContentOffset(ui::Point{currentViewWidth_, 0});
}

void KVRCommonaCalendarView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    turnFromStripOffset(scrollView);
}

// When the strip is still going to decelerate, the turn is left to scrollViewDidEndDecelerating,
// because the offset is not final yet.
void KVRCommonaCalendarView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) {
    // A drag released on a side page without a fling never decelerates; it turns too.
    if (!decelerate) turnFromStripOffset(scrollView);
}

// Passes the tapped day on with this view as the sender, so the owner does not deal with the
// pages; without a delegate the tap changes only the page's own mark.
void KVRCommonaCalendarView::calendarItemViewDidSelectedDate(KVRCommonaCalendarItemView& itemView,
                                                             const std::shared_ptr<KVRCalendarModel>& model) {
    (void)itemView;
    if (auto listener = delegate_.lock()) listener->commonaCurrentCalendarViewDidSelectedModel(*this, model);
}

}  // namespace kvr
