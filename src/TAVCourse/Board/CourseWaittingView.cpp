/*
 * Covers the board with either the lesson's details or a tip inside a ring, and sizes both to the
 * space there is. Creation builds all views, then getData shows the given lesson at once or first
 * asks for its detail. Whatever changes a text ends by asking for layout, because layoutSubviews
 * measures the labels and derives every frame from the results. setTips switches from the lesson's
 * block to the ring, and the hidden state of the container also steers the layout.
 */
#include "TAVCourse/Board/CourseWaittingView.h"

#include <algorithm>
#include <string>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {
const ui::Color kCourseWaittingTextColour = ui::Color::rgb255(144, 195, 31);
// Of the ring picture's width: the side of the square inside its inner circle.
constexpr ui::Float kCourseWaittingRingOpening = 0.58;
// The tip's font is not reduced below this, even if the text still does not fit.
constexpr ui::Float kCourseWaittingSmallestTipFont = 9;

std::shared_ptr<ui::Label> courseWaittingLabel(ui::Float size) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(kCourseWaittingTextColour);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

// The bound is far larger than a board, so the result is the text's own size without forced
// wrapping.
ui::Size courseWaittingFit(const std::shared_ptr<ui::Label>& label) {
    return label->sizeThatFits({1e6, 1e6});
}
}  // namespace

// The values are matched to the fields of Metrics by position, so reordering the fields means
// reordering both lists: the avatar is 50 on a pad and 30 elsewhere.
CourseWaittingView::Metrics CourseWaittingView::metrics() {
    if (ui::Screen::mainScreen().isPad()) return {50, 16, 26, 30, 22, 30, 26};
    return {30, 7, 14, 16, 12, 15, 16};
}

std::shared_ptr<CourseWaittingView> CourseWaittingView::initWithCourseModelIsPlayback(
    std::shared_ptr<MyCourseModel> courseModel, bool isPlayback) {
    return ui::make<CourseWaittingView>(std::move(courseModel), isPlayback);
}

// The order matters: initUIForTAV hides the ring that initUI made, and getData may fill the labels
// straight away.
void CourseWaittingView::init() {
    View::init();
    initUI();
    initUIForTAV();
    getData();
}

void CourseWaittingView::initUI() {
    const Metrics m = metrics();
    imageViewClassBg_ = ui::ImageView::create();
    imageViewClassBg_->setImage(BaseHelper::themeImageWithImageName("waitToClassBg"));
    addSubview(imageViewClassBg_);
    imageViewRing_ = ui::ImageView::create();
    imageViewRing_->setImage(BaseHelper::themeImageWithImageName("waitToClassRing"));
    addSubview(imageViewRing_);
    labelTips_ = courseWaittingLabel(m.tipFont);
    labelTips_->setNumberOfLines(0);
    labelTips_->setHidden(true);
    addSubview(labelTips_);
}

void CourseWaittingView::initUIForTAV() {
    const Metrics m = metrics();
    imageViewRing_->setHidden(true);
    container_ = ui::View::create();
    addSubview(container_);
    labelTitle_ = courseWaittingLabel(m.titleFont);
    container_->addSubview(labelTitle_);
    container_->addSubview(viewUserInfo());
    labelTime_ = courseWaittingLabel(m.timeFont);
    container_->addSubview(labelTime_);
}

// Built on the first call and reused afterwards. The avatar view and the name label exist only
// once this has run, which initUIForTAV sees to before any data or layout needs them.
const std::shared_ptr<ui::View>& CourseWaittingView::viewUserInfo() {
    if (!viewUserInfo_) {
        const Metrics m = metrics();
        viewUserInfo_ = ui::View::create();
        imageViewAvatar_ = ui::ImageView::create({0, 0, m.avatar, m.avatar});
        imageViewAvatar_->setClipsToBounds(true);
        // Half the side as radius, together with the clipping, makes the square a circle: 30 gives
        // 15.
        imageViewAvatar_->layer()->setCornerRadius(m.avatar / 2);
        viewUserInfo_->addSubview(imageViewAvatar_);
        labelName_ = courseWaittingLabel(m.nameFont);
        labelName_->setTextAlignment(ui::TextAlignment::Left);
        viewUserInfo_->addSubview(labelName_);
    }
    return viewUserInfo_;
}

void CourseWaittingView::layoutSubviews() {
    View::layoutSubviews();
    const Metrics m = metrics();
    const ui::Size size = bounds().size;
    const ui::Size title = courseWaittingFit(labelTitle_), name = courseWaittingFit(labelName_),
                   time = courseWaittingFit(labelTime_);
    // With 15 for the gap, 30 for the avatar, a title 20 high and a time 15 high this is 20 + 15 +
    // 30 + 15 + 15 = 95.
    const ui::Float blockHeight = title.height + m.blockGap + m.avatar + m.blockGap + time.height;
    if (auto bg = imageViewClassBg_->image()) {
        // The band stands on the bottom edge at its own height, less where the board is too
        // short to hold it below the lesson's block: its edge cut through the lesson's time.
        const ui::Float room = std::max<ui::Float>(0, size.height - blockHeight - 2 * m.blockGap);
        // On a board 200 high with that block of 95, room is 200 - 95 - 30 = 75, so a picture 120
        // high is cut to 75. With the block hidden it keeps its full 120.
        const ui::Float h = container_->isHidden() ? bg->size().height : std::min(bg->size().height, room);
        imageViewClassBg_->setFrame({0, size.height - h, size.width, h});
    }
    if (auto ring = imageViewRing_->image()) {
        // The width follows from the height by a fixed ratio: 107 high gives 117 wide.
        const ui::Float h = ring->size().height, w = h * 117 / 107;
        imageViewRing_->setFrame({(size.width - w) / 2, (size.height - h) / 2, w, h});
    }
    const ui::Rect ring = imageViewRing_->frame();
    // The tip stays inside the ring's opening (the square within its inner circle): a text
    // too long for it at the tip's size is drawn smaller.
    const ui::Float tipMax = ring.size.width * kCourseWaittingRingOpening;
    // The font is set only when it changes: setting it asks for this layout again.
    auto useTipFont = [this](ui::Float size) {
        if (!labelTips_->font() || labelTips_->font()->pointSize() != size)
            labelTips_->setFont(ui::Font::systemFontOfSize(size));
    };
    // A ring 100 wide leaves a square of 58. The size drops by one point at a time until both
    // width and height fit or the smallest font is reached.
    ui::Float tipFont = m.tipFont;
    useTipFont(tipFont);
    ui::Size tip = labelTips_->sizeThatFits({tipMax, 1e6});
    while ((tip.width > tipMax || tip.height > tipMax) && tipFont > kCourseWaittingSmallestTipFont) {
        tipFont -= 1;
        useTipFont(tipFont);
        tip = labelTips_->sizeThatFits({tipMax, 1e6});
    }
    // Only the width is capped; at the smallest font a long tip may still be taller than the
    // square.
    tip.width = std::min(tip.width, tipMax);
    labelTips_->setFrame({ring.midX() - tip.width / 2, ring.midY() - tip.height / 2, tip.width, tip.height});

    // Avatar, gap and name are centred as one row, so a longer name moves the avatar to the left.
    const ui::Float rowWidth = m.avatar + m.nameGap + name.width;
    // Centred, or centred above the band where the centre would reach into it.
    ui::Float blockTop = (size.height - blockHeight) / 2;
    if (imageViewClassBg_->image()) {
        const ui::Float bandTop = imageViewClassBg_->frame().minY();
        // In the example above the centred top is 52.5, and 52.5 + 95 + 15 = 162.5 passes the
        // band's top at 125. The block moves to (125 - 95) / 2 = 15 and ends at 110.
        if (blockTop + blockHeight + m.blockGap > bandTop) blockTop = (bandTop - blockHeight) / 2;
    }
    // A block taller than its space starts at the top edge, so the title stays visible and the
    // overflow goes downwards.
    blockTop = std::max<ui::Float>(0, blockTop);
    container_->setFrame({0, blockTop, size.width, blockHeight});
    labelTitle_->setFrame({(size.width - title.width) / 2, 0, title.width, title.height});
    viewUserInfo_->setFrame({(size.width - rowWidth) / 2, title.height + m.blockGap, rowWidth, m.avatar});
    labelName_->setFrame({m.avatar + m.nameGap, (m.avatar - name.height) / 2, name.width, name.height});
    labelTime_->setFrame({(size.width - time.width) / 2, blockHeight - time.height, time.width, time.height});
}

void CourseWaittingView::getData() {
    const bool empty = !courseModel_ || (NSStringCategory::isNullOrEmpty(courseModel_->title()) &&
                                         NSStringCategory::isNullOrEmpty(courseModel_->teaName()));
    // The detail is requested only for a live lesson whose title and teacher name are both empty;
    // one of them is enough to show the model as it is. A null model also ends here, and setData
    // then leaves the labels untouched.
    if (isPlayBack_ || !empty || !courseModel_) {
        setData();
        return;
    }
    // The answer may arrive after the cover is gone; the weak pointer lets it go without keeping
    // the view alive.
    std::weak_ptr<CourseWaittingView> weakSelf = sharedAs<CourseWaittingView>();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestCourseDetailWithCourseIdStartSuccessFailure(
        courseModel_->courseId(), [] {},
        [weakSelf](const std::shared_ptr<CourseTAVModel>& course) {
            auto self = weakSelf.lock();
            if (!self || !course) return;
            // Not null here, as the request starts only with a model. The object is shared, so its
            // other holders see the filled-in values too.
            auto& lesson = self->courseModel_;
            lesson->setTitle(course->title());
            lesson->setTeaName(course->teaName());
            lesson->setTeaHeadImg(course->teaHeadImg());
            lesson->setStartTime(course->startTime());
            lesson->setEndTime(course->endTime());
            self->setData();
        },
        [](const std::string&) {});
}

void CourseWaittingView::setData() {
    if (!courseModel_) return;
    // No placeholder: an avatar not (yet) loaded leaves the disc empty.
    UIImageViewCategory::setImageWithURLStrPlaceholderImage(imageViewAvatar_, courseModel_->teaHeadImg().value_or(""),
                                                            nullptr);
    labelName_->setText(courseModel_->teaName().value_or(""));
    labelTitle_->setText(courseModel_->title().value_or(""));
    labelTime_->setText(NSDateCategory::formatDateTypeIsShowCurYear(courseModel_->startTime(), 1, false) + "-" +
                        NSDateCategory::stringFromDateFormat(courseModel_->endTime(), 10));
    // The new texts have new sizes, and the frames still come from the old ones.
    setNeedsLayout();
}

// One-way: no method of this class brings the lesson's block back. A later call just replaces the
// text.
void CourseWaittingView::setTips(const std::string& tips) {
    labelTips_->setText(tips);
    labelTips_->setHidden(false);
    labelTime_->setHidden(true);
    container_->setHidden(true);
    imageViewRing_->setHidden(false);
    setNeedsLayout();
}

void CourseWaittingView::setTimeLabel(const std::shared_ptr<ui::Label>& label) {
    if (!labelTime_) labelTime_ = label;
}

}  // namespace kvr
