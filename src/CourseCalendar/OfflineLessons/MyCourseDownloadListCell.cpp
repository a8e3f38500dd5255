/*
 * Lays out a download row once, at creation, from fixed offsets and the list width, then fills it
 * from a record. setModel stores the record and loads cover and title, then hands over to
 * setModelInfo, which can also be called alone to refresh progress without reloading the cover.
 * The record's status decides which views are hidden and which action picture shows. Edit mode
 * takes a separate path: the table's edit control is searched for among the subviews and given the
 * row's own button, whose toggles go to the delegate.
 */
#include "CourseCalendar/OfflineLessons/MyCourseDownloadListCell.h"
#include "Base/Screens/BaseSplitViewController.h"

#include <cstdio>

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Progress/RLProgressView.h"
#include "PublicUIClass/Shapes/RealLineView.h"

namespace kvr {

namespace {

std::shared_ptr<ui::Label> downloadRowSmallLabel(const ui::Rect& frame) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFontOfSize(12));
    label->setTextColor(ui::Color::fromHex("888888"));
    return label;
}

}  // namespace

ui::Float MyCourseDownloadListCell::heightForRow() { return isPadDevice() ? 140 : 80; }

ui::Float MyCourseDownloadListCell::layoutWidth() {
    const ui::Float width = ui::Screen::mainScreen().bounds().size.width;
    // The tablet shows the list in the split view's detail column.
    return isPadDevice() ? BaseSplitViewController::detailColumnWidth() : width;
}

// 500 bytes give "0.5k" and 1,234,567 give "1.2M". Zero takes the second branch and reads "0.0M",
// so an unstarted download of 50,000,000 bytes shows "0.0M/50.0M".
std::string MyCourseDownloadListCell::sizeText(std::int64_t bytes) {
    char text[48];
    const double k = static_cast<double>(bytes) / 1000;
    if (bytes > 0 && k < 1000)
        std::snprintf(text, sizeof text, "%.1fk", k);
    else
        std::snprintf(text, sizeof text, "%.1fM", k / 1000);
    return text;
}

// Frames are computed top down, each from the one before, so the order of creation matters. On a
// phone the title spans 10 to 45, the bar 49 to 51 and the labels 51 to 76 of the 80-point row.
void MyCourseDownloadListCell::init() {
    ui::TableViewCell::init();
    width_ = layoutWidth();
    const bool pad = isPadDevice();
    const ui::Float W = width_;
    auto content = contentView();

    separatorLine_ = RealLineView::initWithFrameLineColor(
        ui::Rect(10, heightForRow() - 0.5, W - 10, 0.5), ThemeColorHelper::separatorColorForCell());
    content->addSubview(separatorLine_);

    imgView_ = ui::ImageView::create(pad ? ui::Rect(30, 20, 150, 100) : ui::Rect(10, 10, 90, 60));
    imgView_->layer()->setBorderWidth(1);
    imgView_->layer()->setBorderColor(ui::Color::fromHex("eeeeee"));
    imgView_->setImage(BaseHelper::themeImageWithImageName("courseDesImagePlaceHolder"));
    content->addSubview(imgView_);

    const ui::Float titleX = imgView_->frame().maxX() + 10;
    // The 70 points (100 on a tablet) kept free on the right hold the action button. At a phone
    // width of 375 the title runs from 110 to 305 and the button starts at 321.
    titleLbl_ = ui::Label::create(ui::Rect(titleX, pad ? 25 : 10, W - titleX - 70 - (pad ? 30 : 0), 35));
    titleLbl_->setNumberOfLines(2);
    titleLbl_->setFont(ui::Font::systemFontOfSize(14));
    titleLbl_->setTextColor(ui::Color::fromHex("333333"));
    content->addSubview(titleLbl_);

    const ui::Rect title = titleLbl_->frame();
    progressView_ = RLProgressView::initWithFrameWithRound(
        ui::Rect(title.origin.x, title.maxY() + (pad ? 14 : 4), title.size.width, 2), true);
    progressView_->setBorderWidth(0);
    progressView_->setBackGroundColor(ui::Color::fromHex("e1e1e1"));
    progressView_->setProgressColor(ThemeColorHelper::currentThemeColor());
    progressView_->setProgress(0);
    content->addSubview(progressView_);

    const ui::Rect bar = progressView_->frame();
    const ui::Float sizeY = bar.maxY() + (pad ? 8 : 0);
    progressSizeLabel_ = downloadRowSmallLabel(ui::Rect(bar.origin.x, sizeY, 100, 25));
    content->addSubview(progressSizeLabel_);

    // The right edge lands at W - 70 on a phone and W - 100 on a tablet, level with the end of the
    // title and the bar.
    downloadStateLabel_ = downloadRowSmallLabel(ui::Rect(W - (pad ? 200 : 170), sizeY, 100, 25));
    downloadStateLabel_->setTextAlignment(ui::TextAlignment::Right);
    content->addSubview(downloadStateLabel_);

    // This overlaps the state label's area, so setModelInfo must never show both.
    failFlagBtn_ = downloadRowSmallLabel(ui::Rect(W - (pad ? 147 : 117), sizeY, 50, 25));
    failFlagBtn_->setTextColor(ui::Color::fromHex("fa4848"));
    failFlagBtn_->setText("下载失败");
    // The icon sits just left of the text, outside the label's own bounds.
    failFlagBtn_->setClipsToBounds(false);
    auto failIcon = ui::ImageView::create(ui::Rect(-10, (25 - 10) / 2.0, 10, 10));
    failIcon->setImage(BaseHelper::themeImageWithImageName("downloadFailState"));
    failFlagBtn_->addSubview(failIcon);
    content->addSubview(failFlagBtn_);

    downloadActionBtn_ = ui::Button::create(
        ui::Rect(W - 10 - 44 - (pad ? 20 : 0), (heightForRow() - 44) / 2, 44, 44));
    // The button is just a picture: with interaction off, a touch on it counts as a tap on the
    // row.
    downloadActionBtn_->setUserInteractionEnabled(false);
    setActionImage("courseDownloadBtnState_start");
    content->addSubview(downloadActionBtn_);
}

void MyCourseDownloadListCell::setActionImage(const std::string& name) {
    actionImageName_ = name;
    downloadActionBtn_->setImageForState(BaseHelper::themeImageWithImageName(name), ui::ControlStateNormal);
}

// Null clears the stored record but leaves the views showing the former one.
void MyCourseDownloadListCell::setModel(const std::shared_ptr<CourseVideoModel>& model) {
    model_ = model;
    if (!model) return;
    ui::ImageDownloader::setImageWithURLPlaceholderImageOptionsCompleted(imgView_, model->coverUrl().value_or(""),
                                                                        nullptr);
    titleLbl_->setText(model->title().value_or(""));
    setModelInfo(model);
}

// Does not store the record, so model() still returns the one given to setModel. Hidden flags are
// set both ways on each accepted call, which lets a reused row recover from any former state.
void MyCourseDownloadListCell::setModelInfo(const std::shared_ptr<CourseVideoModel>& model) {
    if (!model) return;
    const std::int64_t status = model->status();
    // An unknown status leaves the row exactly as it was, sizes included.
    if (status < 0 || status > 5) return;
    const std::string done = sizeText(model->downLoadSize());
    const std::string total = sizeText(model->size());
    // A total of 0 would divide by zero, so progress stays 0 until the size is known. 25,000,000
    // of 100,000,000 bytes give 0.25.
    const double progress =
        model->size() != 0 ? static_cast<double>(model->downLoadSize()) / static_cast<double>(model->size()) : 0;
    const bool finished = status == 3;
    progressSizeLabel_->setText(finished ? total : done + "/" + total);
    progressView_->setHidden(finished);
    if (!finished) progressView_->setProgress(progress);
    // Status 4 shows the failure flag alone, status 3 neither text, and the other four the state
    // label alone.
    failFlagBtn_->setHidden(status != 4);
    downloadStateLabel_->setHidden(finished || status == 4);
    switch (status) {
        case 0:
            downloadStateLabel_->setText("未开始");
            setActionImage("courseDownloadBtnState_start");
            break;
        case 1:
            // While downloading, the state text is the speed, or empty when the record has none.
            downloadStateLabel_->setText(model->speed().value_or(""));
            setActionImage("courseDownloadBtnState_pause");
            break;
        case 2:
            downloadStateLabel_->setText("已暂停");
            setActionImage("courseDownloadBtnState_start");
            break;
        // Here and for status 4 the state label is hidden, so its old text can stay.
        case 3: setActionImage("courseDownloadBtnState_play"); break;
        case 4: setActionImage("courseDownloadBtnState_reDown"); break;
        case 5:
            downloadStateLabel_->setText("等待下载···");
            setActionImage("courseDownloadBtnState_pause");
            break;
        default: break;
    }
}

// The base class goes first so that an edit control it adds can be found among the subviews. The
// setup also runs when editing is switched off.
void MyCourseDownloadListCell::setEditingAnimated(bool on, bool animated) {
    ui::TableViewCell::setEditingAnimated(on, animated);
    setupSelectBtn();
}

// Can be called repeatedly: the tag shows whether a control already has the button, which then
// keeps its selected state. A control without it gets a new button, and selectBtn_ moves to that
// one.
void MyCourseDownloadListCell::setupSelectBtn() {
    for (const auto& sub : subviews()) {
        auto control = std::dynamic_pointer_cast<ui::TableViewCellEditControl>(sub);
        if (!control) continue;
        // The table's own reaction to the control would reveal a delete button.
        control->removeTargetActionForControlEvents(static_cast<ui::TableViewCell*>(this), ui::ControlEventAllEvents);
        for (const auto& inner : control->subviews())
            if (std::dynamic_pointer_cast<ui::ImageView>(inner)) inner->removeFromSuperview();
        if (control->viewWithTag(kSelectBtnTag)) return;
        auto button = ui::Button::create(control->bounds());
        button->setTag(kSelectBtnTag);
        button->setImageForState(BaseHelper::themeImageWithImageName("courseDownloadEditing_Normal"),
                                 ui::ControlStateNormal);
        button->setImageForState(BaseHelper::themeImageWithImageName("courseDownloadEditing_Selected"),
                                 ui::ControlStateSelected);
        selectBtn_ = button;
        control->addSubview(button);
        // The cell holds the button through selectBtn_, so the button's action must not hold the
        // cell strongly.
        std::weak_ptr<MyCourseDownloadListCell> weak = sharedAs<MyCourseDownloadListCell>();
        button->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->selectBtnClicked(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
    }
}

// The toggle comes before the report, so a first tap reports true and the next one false.
void MyCourseDownloadListCell::selectBtnClicked(ui::Button& button) {
    button.setSelected(!button.isSelected());
    if (auto listener = delegate()) listener->downloadListCellSelectBtnClicked(*this, button.isSelected());
}

// Only the separator follows the row's real bounds; the other views keep the frames worked out
// from layoutWidth() at creation.
void MyCourseDownloadListCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect b = bounds();
    separatorLine_->setFrame(ui::Rect(10, b.size.height - 0.5, b.size.width - 10, 0.5));
}

}  // namespace kvr
