#include "PublicUIClass/Lists/StudentCourseListCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Model/CourseStatusModel.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Lists/PublicMethodHelp.h"
#include "PublicUIClass/Shapes/CustomBaseView.h"

namespace kvr {

namespace {

const ui::Color kCourseCellGrey = ui::Color::rgba(0.4, 0.4, 0.4);
const ui::Color kCourseCellDark = ui::Color::rgba(0.2, 0.2, 0.2);
constexpr ui::Float kCourseCellButtonRight = 360;

// Only a web address of the server's data is loaded; anything else shows the placeholder.
std::string courseCellWebAddress(const std::optional<std::string>& text) {
    if (!text) return {};
    auto url = pf::Url::parse(*text);
    return url && url->isWeb() ? *text : std::string();
}

}  // namespace

void StudentCourseListCell::init() {
    TableViewCell::init();
    setupUI();
}

void StudentCourseListCell::setupUI() {
    const auto& content = contentView();
    const ui::Color theme = ThemeColorHelper::currentThemeColor();

    customBGView_ = CustomBaseView::initWithFrame(ui::Rect(0, 10, 340, 100));
    customBGView_->setBackgroundColor(ui::Color::whiteColor());
    customBGView_->setMaskCornerRadius(6);
    content->addSubview(customBGView_);

    courseTypeLabel_ = ui::Label::create(ui::Rect(10, 20, 12, 12));
    courseTypeLabel_->setFont(ui::Font::systemFontOfSize(9));
    courseTypeLabel_->layer()->setBorderWidth(0.5);
    courseTypeLabel_->layer()->setBorderColor(theme);
    courseTypeLabel_->setTextAlignment(ui::TextAlignment::Center);
    courseTypeLabel_->setTextColor(theme);
    content->addSubview(courseTypeLabel_);
    const ui::Rect tag = courseTypeLabel_->frame();

    timeLabel_ = ui::Label::create(ui::Rect(tag.maxX() + 5, 18, 170, 15));
    timeLabel_->setFont(ui::Font::systemFontOfSize(12));
    timeLabel_->setTextColor(kCourseCellGrey);
    content->addSubview(timeLabel_);

    courseStatusButton_ = ui::Button::create(ui::Rect(kCourseCellButtonRight - 130 - 20, 13, 130, 25));
    courseStatusButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(10));
    courseStatusButton_->setTitleEdgeInsets(ui::EdgeInsets{0, 5, 0, 0});
    courseStatusButton_->setTitleColorForState(theme, ui::ControlStateNormal);
    content->addSubview(courseStatusButton_);

    headPortraitImageView_ = ui::ImageView::create(ui::Rect(10, tag.maxY() + 10, 60, 60));
    headPortraitImageView_->setClipsToBounds(true);
    headPortraitImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    content->addSubview(headPortraitImageView_);
    const ui::Float textX = headPortraitImageView_->frame().maxX() + 10;

    teacheNameLabel_ = ui::Label::create(ui::Rect(textX, tag.maxY() + 20, 270, 20));
    teacheNameLabel_->setFont(ui::Font::systemFontOfSize(16));
    teacheNameLabel_->setTextColor(kCourseCellDark);
    content->addSubview(teacheNameLabel_);

    courseContentLabel_ = ui::Label::create(ui::Rect(textX, teacheNameLabel_->frame().maxY() + 5, 245, 16));
    courseContentLabel_->setFont(ui::Font::systemFontOfSize(13));
    content->addSubview(courseContentLabel_);
}

void StudentCourseListCell::setMyCourseModel(const std::shared_ptr<MyCourseModel>& model) {
    if (!model) return;
    myCourseModel_ = model;

    const std::string kind = courseTypeByOTMCourseType(model->type());
    courseTypeLabel_->setText(kind);
    ui::Rect tag = courseTypeLabel_->frame();
    tag.size.width = getCourseTypeWidthWithCourseTypeStr(kind);
    courseTypeLabel_->setFrame(tag);

    ui::Rect time = timeLabel_->frame();
    time.origin.x = tag.maxX() + 5;
    timeLabel_->setFrame(time);
    timeLabel_->setText(
        PublicMethodHelp::assembleTimeWithStartTimeEndDateFirstFormatSecondFormat(model->startTime(),
                                                                                 model->endTime(), 6, 10));

    const std::string head =
        courseCellWebAddress(BaseHelper::getThumImageUrlWithType(model->teaHeadImg(), 0));
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(headPortraitImageView_, head,
                                                                  BaseHelper::themeImageWithImageName("person_head"));

    teacheNameLabel_->setText(model->teaName().value_or(""));
    courseContentLabel_->setText(model->title().value_or(""));
    controlUIDataDisplayWithCourseStatusModel(model->status());
}

void StudentCourseListCell::controlUIDataDisplayWithCourseStatusModel(
    const std::shared_ptr<CourseStatusModel>& status) {
    const auto& button = courseStatusButton_;
    const std::uint64_t step = status ? status->stepStatus() : 0;
    switch (step) {
        case 200:
        case 202:
        case 203:
            button->setTitleForState(status->stepDesc(), ui::ControlStateNormal);
            button->setTitleColorForState(kCourseCellGrey, ui::ControlStateNormal);
            button->setImageForState(nullptr, ui::ControlStateNormal);
            break;
        case 201:
            button->setTitleForState(status->stepDesc(), ui::ControlStateNormal);
            button->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
            button->setImageForState(BaseHelper::themeImageWithImageName("class_open"), ui::ControlStateNormal);
            break;
        default:
            // The look of a new cell, not the previous lesson's status.
            button->setTitleForState(std::nullopt, ui::ControlStateNormal);
            button->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
            button->setImageForState(nullptr, ui::ControlStateNormal);
            break;
    }
}

std::string StudentCourseListCell::courseTypeByOTMCourseType(std::uint64_t type) {
    switch (type) {
        case 2:
            return "系列课";
        case 4:
            return "1对1";
        default:
            return "专题课";
    }
}

ui::Float StudentCourseListCell::getCourseTypeWidthWithCourseTypeStr(const std::string& text) const {
    return BaseHelper::getSizeWithStringFontContentWidthContentHight(text, courseTypeLabel_->font(), 60, 17).width +
           6;
}

void StudentCourseListCell::setSelectedAnimated(bool on, bool animated) {
    TableViewCell::setSelectedAnimated(on, animated);
    customBGView_->setBackgroundColor(on ? ThemeColorHelper::theNavigationBarColor() : ui::Color::whiteColor());
}

}  // namespace kvr
