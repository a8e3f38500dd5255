/*
 * Shows how much of a package is taken: a bar between a start and an end image, a bubble above it
 * with the counts, and two labels below. setProgressViewValue turns the counts into texts, images
 * and a share kept in progress_, then requests a layout. layoutSubviews reads progress_ to place
 * the bubble, so the share has to be stored before the layout runs. The two static functions do
 * the arithmetic without a view, and the progress cell's hint uses one of them as well.
 */
#include "TAVCourse/PackageDetail/StudyProgressView.h"

#include <algorithm>

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Progress/RLProgressView.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

namespace {

const ui::Color kStudyProgressGrey = ui::Color::fromHex("777777");

}  // namespace

// 12 of 30 gives about 0.4, while 35 of 30 is held at 1 and a negative past at 0. A package
// without lessons returns 0 before the division.
double StudyProgressView::progressOf(std::int64_t count, std::int64_t past) {
    if (count == 0) return 0;
    const float share = static_cast<float>(past) / static_cast<float>(count);
    // NaN cannot occur (count is not 0); the clamp keeps the fill and the bubble on the bar.
    return std::clamp(static_cast<double>(share), 0.0, 1.0);
}

std::int64_t StudyProgressView::remainingOf(std::int64_t count, std::int64_t past) {
    if (past >= count) return 0;
    // Checked: counts come from the server.
    std::int64_t left = 0;
    // 20 lessons with 17 taken leave 3, and 25 taken leave 0 through the test above. Past is below
    // count here, so the difference can overflow only when past is negative; that case also reads
    // as 0.
    if (__builtin_sub_overflow(count, past, &left)) return 0;
    return left;
}

void StudyProgressView::init() {
    View::init();
    initUI();
}

void StudyProgressView::initUI() {
    progressTopImageView_ = ui::ImageView::create(ui::Rect(paddingLeft_, paddingTop_, 40, 24));
    progressTopImageView_->setImage(BaseHelper::themeImageWithImageName("Course_progress_title_bg"));
    addSubview(progressTopImageView_);

    progressTopLb_ = ui::Label::create(ui::Rect(0, 0, 40, 20));
    progressTopLb_->setFont(ui::Font::systemFontOfSize(12));
    progressTopLb_->setTextColor(kStudyProgressGrey);
    progressTopLb_->setTextAlignment(ui::TextAlignment::Center);
    // The label is a child of the bubble image, so its frame is relative to the bubble and it
    // moves along when the layout moves the bubble.
    progressTopImageView_->addSubview(progressTopLb_);

    // The frame is empty because the bar's position and width are known only in layoutSubviews.
    progressView_ = RLProgressView::initWithFrameWithRound(ui::Rect{}, true);
    progressView_->setProgressColor(ThemeColorHelper::currentThemeColor());
    progressView_->setBackGroundColor(ui::Color::fromHex("eaeaea"));
    progressView_->setBorderColor(ui::Color::clear());
    progressView_->setCornerRadius(3);
    addSubview(progressView_);

    pointView_ = ui::ImageView::create(ui::Rect(0, 0, 10, 10));
    addSubview(pointView_);
    finishImgView_ = ui::ImageView::create(ui::Rect(0, 0, 20, 20));
    addSubview(finishImgView_);

    const ui::Float labelFont = isPadDevice() ? 13 : 11;
    progressLeftLb_ = ui::Label::create(ui::Rect(0, 0, 150, 20));
    progressLeftLb_->setFont(ui::Font::systemFontOfSize(labelFont));
    progressLeftLb_->setTextColor(kStudyProgressGrey);
    progressLeftLb_->setTextAlignment(ui::TextAlignment::Left);
    addSubview(progressLeftLb_);

    progressRightLb_ = ui::Label::create(ui::Rect(0, 0, 150, 20));
    progressRightLb_->setFont(ui::Font::systemFontOfSize(labelFont));
    progressRightLb_->setTextColor(kStudyProgressGrey);
    progressRightLb_->setTextAlignment(ui::TextAlignment::Right);
    addSubview(progressRightLb_);
}

// The names are kept beside the images, as an image alone does not tell which state is shown.
void StudyProgressView::showImages(const std::string& point, const std::string& finish) {
    pointImageName_ = point;
    finishImageName_ = finish;
    pointView_->setImage(BaseHelper::themeImageWithImageName(point));
    finishImgView_->setImage(BaseHelper::themeImageWithImageName(finish));
}

void StudyProgressView::setProgressViewValue(const std::shared_ptr<SketchTAVModel>& model) {
    // No package leaves the view exactly as it was, including the last share.
    if (!model) return;
    const std::int64_t count = model->courseCount();
    const std::int64_t past = model->pastCourseCount();
    progress_ = progressOf(count, past);
    if (count != 0) {
        // The start image changes with the first lesson taken, the end image only at a full share.
        // Comparing with exactly 1 works because equal counts divide to 1 and larger ones are
        // clamped to it.
        showImages(past >= 1 ? "Course_progress_start_yes" : "Course_progress_start_no",
                   progress_ == 1 ? "Course_progress_end_yes" : "Course_progress_end_no");
    } else {
        showImages("Course_progress_start_no", "Course_progress_end_no");
    }
    progressView_->setProgress(progress_);
    // The bubble's position depends on progress_ and is computed only in layoutSubviews, so
    // without this request it would stay at the old share.
    setNeedsLayout();

    // The bubble shows the counts unclamped: 35 taken of 30 reads "35/30", while the right label
    // says 0 remain.
    progressTopLb_->setText(std::to_string(past) + "/" + std::to_string(count));
    const char* verb = VNTGlobal::sharedVNTGlobal()->getIsStudent() ? "学习" : "完成";
    progressLeftLb_->setText(std::string("已") + verb + std::to_string(past) + "课时");
    progressRightLb_->setText("剩余" + std::to_string(remainingOf(count, past)) + "课时");
}

void StudyProgressView::layoutSubviews() {
    View::layoutSubviews();
    const ui::Float width = bounds().size.width;
    const ui::Float bubbleBottom = progressTopImageView_->frame().maxY();

    pointView_->setFrame(ui::Rect(2 * paddingLeft_, bubbleBottom + 8, 10, 10));
    finishImgView_->setFrame(ui::Rect(width - 2 * paddingLeft_ - 20, bubbleBottom + 5, 20, 20));
    // The bar runs from the centre of the start image to the centre of the end image, and its
    // width is held at 0 when the view is too narrow for both.
    const ui::Float barLeft = pointView_->center().x;
    const ui::Float barWidth = std::max<ui::Float>(0, finishImgView_->center().x - barLeft);
    progressView_->setFrame(ui::Rect(barLeft, bubbleBottom + 8, barWidth, 6));

    // The end image sets the common middle, 15 below the bubble. The bar and the start image got
    // only provisional heights above and are moved onto that middle here.
    const ui::Float middle = finishImgView_->center().y;
    progressView_->setCenter(ui::Point(progressView_->center().x, middle));
    pointView_->setCenter(ui::Point(pointView_->center().x, middle));
    progressView_->setProgress(progress_);

    // The offset after the product equals barLeft, so share 0 centres the bubble on the start
    // image and share 1 on the end image. With a bar 320 wide, a share of 0.4 puts it 128 to the
    // right of the start.
    const ui::Float bubbleX = progress_ * barWidth + 2 * paddingLeft_ + pointView_->frame().size.width / 2;
    progressTopImageView_->setCenter(ui::Point(bubbleX, progressTopImageView_->center().y));

    // Read after the bar was centred: its bottom is then 18 below the bubble, which puts the
    // labels 30 below it.
    const ui::Float labelsTop = progressView_->frame().maxY() + 12;
    progressLeftLb_->setFrame(ui::Rect(2 * paddingLeft_, labelsTop, 150, 20));
    progressRightLb_->setFrame(ui::Rect(width - 2 * paddingLeft_ - 150, labelsTop, 150, 20));
}

}  // namespace kvr
