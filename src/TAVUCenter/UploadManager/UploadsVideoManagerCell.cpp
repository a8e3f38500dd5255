/*
 * Draws one upload record as a table row. The subviews are built once, with frames computed from
 * the pane's width, and are then refilled for each record. Setting a record first draws what is
 * common to all states, the thumbnail and title, and then picks one state method by the status
 * number. The state methods share two opposite displays, sent bytes with a bar or the total size
 * alone, plus one helper for the button. As a row may have shown another record before, each
 * display also undoes what the other one left visible.
 */
#include "TAVUCenter/UploadManager/UploadsVideoManagerCell.h"
#include "Base/Screens/BaseSplitViewController.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "Platform/Foundation/AppFolders.h"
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

// The limit itself still counts as small: 1048576 bytes are written as "1024.00k", and one byte
// more switches to "1.00M".
constexpr std::int64_t kOneMegabyte = 1048576;

ui::Color grey888() { return ui::Color::fromHex("888888"); }

std::shared_ptr<ui::Label> smallLabel(const ui::Rect& frame, ui::Float size) {
    auto label = ui::Label::create(frame);
    label->setTextColor(grey888());
    label->setFont(ui::Font::systemFontOfSize(size));
    return label;
}

}  // namespace

// Measured at each call, not stored. The button's frame and the title's width therefore follow the
// current screen, while frames set once in init keep the width of that moment. A screen exactly
// 900 wide still gets its full width.
ui::Float UploadsVideoManagerCell::paneWidth() {
    const ui::Float width = ui::Screen::mainScreen().bounds().size.width;
    // The tablet user centre's detail column beside its side menu in landscape; full width
    // elsewhere.
    return width > 900 ? BaseSplitViewController::detailColumnWidth() : width;
}

// The total alone picks the unit, so both numbers share it: 524288 of 2097152 bytes gives
// "0.50/2.00M", and 512 of 1024 gives "0.50/1.00k". The conversion to double comes before the
// division, which would otherwise drop the fraction.
std::string UploadsVideoManagerCell::transferText(std::int64_t uploadSize, std::int64_t fileSize) {
    char text[64];
    if (fileSize > kOneMegabyte)
        std::snprintf(text, sizeof text, "%.2f/%.2fM", double(uploadSize) / kOneMegabyte, double(fileSize) / kOneMegabyte);
    else
        std::snprintf(text, sizeof text, "%.2f/%.2fk", double(uploadSize) / 1024, double(fileSize) / 1024);
    return text;
}

// Uses the same limit as transferText, so a file keeps its unit when its row changes from sent
// bytes to the total: 1572864 bytes gives "1.50M".
std::string UploadsVideoManagerCell::totalText(std::int64_t fileSize) {
    char text[32];
    if (fileSize > kOneMegabyte)
        std::snprintf(text, sizeof text, "%.2fM", double(fileSize) / kOneMegabyte);
    else
        std::snprintf(text, sizeof text, "%.2fk", double(fileSize) / 1024);
    return text;
}

// The precision .2 pads each number to at least two digits: 3725 seconds gives 1 hour, 2 minutes
// and 5 seconds, "01:02:05". Hours are not wrapped into days, so 360000 seconds gives "100:00:00".
std::string UploadsVideoManagerCell::durationText(std::int64_t seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2ld:%.2ld:%.2ld", long(seconds / 3600), long(seconds % 3600 / 60),
                  long(seconds % 3600 % 60));
    return text;
}

namespace {

// Where the parts go: the tablet pane's layout, or a compact one for a phone's width,
// where the type label and the state text take lines of their own.
struct UploadRowLayout {
    // The layout in use. titleRoom is the most the title may take, not its final width, which
    // depends on the text. button and wideButton share their right edge, so the wide one grows to
    // the left.
    bool compact = false;
    ui::Float pane = 0;
    ui::Rect image, title, type, bar, size, state, button, wideButton;
    ui::Float titleRoom = 0;

    static UploadRowLayout forPane(ui::Float pane) {
        UploadRowLayout l;
        l.pane = pane;
        l.compact = pane < 560;
        // With a pane of 768 the title starts at 160 and may take 394, ending at 554. The type
        // label behind it then ends at 654, clear of the wide button, which starts at 668.
        // Changing titleRoom, the type label's width or the wide button's means checking this sum
        // again. The bar and the state text both end at 634, that is pane - 134.
        if (!l.compact) {
            l.image = {20, 25, 120, 90};
            const ui::Float titleX = l.image.maxX() + 20;
            l.title = {titleX, 40, pane - titleX - 194, 20};
            l.type = {l.title.maxX(), 40, 100, 20};
            const ui::Float barX = l.image.maxX() + 28;
            l.bar = {barX, l.title.maxY() + 15, pane - barX - 134, 4};
            l.size = {barX, l.bar.maxY() + 10, 150, 20};
            l.state = {pane - 284, l.size.origin.y, 150, 20};
            l.button = {pane - 80, 55, 60, 30};
            l.wideButton = {pane - 100, 55, 80, 30};
            l.titleRoom = pane - l.image.maxX() - 20 - 214;
        } else {
            // With a pane of 375 the text column starts at 120 and is 171 wide, so title, bar and
            // state text end at 291 and the normal button starts at 303. The wide button starts at
            // 283 and reaches over the bar's end, but the one state that uses it hides the bar.
            l.image = {12, 34, 96, 72};
            const ui::Float x = l.image.maxX() + 12;
            l.titleRoom = pane - x - 84;
            l.title = {x, 22, l.titleRoom, 20};
            l.type = {x, 46, 100, 20};
            l.bar = {x, 74, pane - x - 84, 4};
            l.size = {x, 86, 150, 20};
            l.state = {x, 108, pane - x - 84, 20};
            l.button = {pane - 72, 55, 60, 30};
            l.wideButton = {pane - 92, 55, 80, 30};
        }
        return l;
    }
};

}  // namespace

void UploadsVideoManagerCell::init() {
    ui::TableViewCell::init();
    // Frames come from the pane's width, not from the cell's own bounds; only the separator is
    // later fitted to the bounds.
    const auto layout = UploadRowLayout::forPane(paneWidth());
    imgView_ = ui::ImageView::create(layout.image);
    imgView_->setBackgroundColor(ui::Color::fromHex("e1e1e1"));
    titleView_ = ui::Label::create(layout.title);
    titleView_->setFont(ui::Font::systemFontOfSize(16));
    titleView_->setTextColor(ui::Color::fromHex("333333"));
    videoTypeLabel_ = smallLabel(layout.type, 16);
    videoTypeLabel_->setText("课程回放数据");
    progressView_ = RLProgressView::initWithFrameWithRound(layout.bar, true);
    progressView_->setBorderWidth(0);
    progressView_->setBackGroundColor(ui::Color::fromHex("e1e1e1"));
    progressView_->setProgressColor(ThemeColorHelper::barTitleTextColor());
    progressView_->setProgress(0);
    progressSizeLabel_ = smallLabel(layout.size, 15);
    playprogressTimeLabel_ = smallLabel({layout.size.maxX() + 30, layout.size.origin.y, 80, 20}, 15);
    downloadStateLabel_ = smallLabel(layout.state, 15);
    downloadStateLabel_->setTextAlignment(layout.compact ? ui::TextAlignment::Left : ui::TextAlignment::Right);
    // A button rather than a label, so that it can carry an icon beside its text. It has the same
    // frame as downloadStateLabel_, so at most one of the two may be visible in any state.
    statusSyncFailLabel_ = ui::Button::create(layout.state);
    statusSyncFailLabel_->setTitleForState(" 状态同步失败", ui::ControlStateNormal);
    statusSyncFailLabel_->setTitleColorForState(ui::Color::rgb255(250, 72, 72), ui::ControlStateNormal);
    statusSyncFailLabel_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    statusSyncFailLabel_->setImageForState(BaseHelper::themeImageWithImageName("upload_error"), ui::ControlStateNormal);
    downloadActionBtn_ = ui::Button::create(layout.button);
    downloadActionBtn_->setClipsToBounds(true);
    downloadActionBtn_->layer()->setCornerRadius(5);
    downloadActionBtn_->layer()->setBorderWidth(0.5);
    downloadActionBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    // The position is provisional and assumes a row 140 high; layoutSubviews moves the line to the
    // real bottom edge.
    separatorLine_ = RealLineView::initWithFrameLineColor({20, 139.5, layout.pane - 40, 0.5},
                                                          ThemeColorHelper::separatorColorForCell());
    for (const std::shared_ptr<ui::View>& part :
         std::initializer_list<std::shared_ptr<ui::View>>{imgView_, titleView_, videoTypeLabel_, progressView_,
                                                          progressSizeLabel_, playprogressTimeLabel_, downloadStateLabel_,
                                                          statusSyncFailLabel_, downloadActionBtn_, separatorLine_})
        contentView()->addSubview(part);
}

// Places the half-point line against the bottom of the row as it is now: at y 139.5 in a row 140
// high, inset by 20 on both sides.
void UploadsVideoManagerCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = this->bounds();
    separatorLine_->setFrame({20, bounds.size.height - 0.5, bounds.size.width - 40, 0.5});
}

// Call setFailureText before this, because the paused state reads that text while drawing and the
// setter does not redraw. A null model is stored, but the row keeps its earlier look. The common
// part runs first, whatever the status is.
void UploadsVideoManagerCell::setModel(const std::shared_ptr<VideoUploadModel>& model) {
    model_ = model;
    if (!model_) return;
    setUIStateForAllWithModel(*model_);
    switch (model_->status()) {
        case 0:
        case 2: setUIStateForPauseWithModel(*model_); break;
        case 1: setUIStateForUploadWithModel(*model_); break;
        case 3: setUIStateForSucWithModel(*model_); break;
        case 4: setUIStateForNeedRestoreWithModel(*model_); break;
        case 5: setUIStateForNeedSyncStatusWithModel(*model_); break;
        case 6: setUIStateForNeedEndStatusWithModel(*model_); break;
        default: break;  // an unknown state keeps what an earlier record left
    }
}

void UploadsVideoManagerCell::setUIStateForAllWithModel(const VideoUploadModel& model) {
    const std::string& path = model.thumImagePath();
    if (UIImageViewCategory::isRemoteAddress(path)) {
        // A web address goes through the image download and cache service, no placeholder.
        ui::ImageDownloader::setImageWithURLPlaceholderImageOptionsCompleted(imgView_, path, nullptr);
    } else {
        // A reused row may still be loading the picture of an earlier record, which would replace
        // this one when it arrived.
        ui::ImageDownloader::cancelCurrentImageLoad(*imgView_);
        // Stays null for an empty or rejected path, and setting null below clears the earlier
        // record's picture. One leading slash is optional: "a/b.jpg" and "/a/b.jpg" name the same
        // file under the documents folder.
        std::shared_ptr<ui::Image> thumb;
        // The first-frame picture lies below the documents folder.
        if (!path.empty() && VideoUploadModel::isSafeRelativePath(path.front() == '/' ? path.substr(1) : path))
            thumb = ui::Image::imageWithContentsOfFile(pf::AppFolders::documents() + (path.front() == '/' ? "" : "/") +
                                                       path);
        imgView_->setImage(thumb);
    }
    const std::string title = "【" + model.fileTitle() + "】";
    titleView_->setText(title);
    const auto layout = UploadRowLayout::forPane(paneWidth());
    const ui::Float measured = BaseHelper::sizeOfStringWithFont(title, titleView_->font()).width;
    ui::Rect frame = titleView_->frame();
    // The text gets 4 points of slack and is held between 30 and titleRoom. On a pane of 768, a
    // measured 200 gives 204, while 600 is cut to 394. The lower bound is applied last, so it wins
    // if the room is ever under 30.
    frame.size.width = std::max<ui::Float>(30, std::min(measured + 4, layout.titleRoom));
    titleView_->setFrame(frame);
    // The type label follows the title on the pane, and has its own line when compact.
    if (!layout.compact) {
        ui::Rect type = videoTypeLabel_->frame();
        type.origin.x = frame.maxX();
        videoTypeLabel_->setFrame(type);
    }
}

// A null colour means the theme's colour; text and border take the same one. The frame and
// visibility are set again each time because the row may come from a state that widened or hid the
// button. Whether the button is enabled is left to the caller.
void UploadsVideoManagerCell::styleButton(const std::string& title, const char* colour) {
    const ui::Color color = colour ? ui::Color::fromHex(colour) : ThemeColorHelper::barTitleTextColor();
    downloadActionBtn_->setTitleForState(title, ui::ControlStateNormal);
    downloadActionBtn_->setTitleColorForState(color, ui::ControlStateNormal);
    downloadActionBtn_->layer()->setBorderColor(color);
    downloadActionBtn_->setFrame(UploadRowLayout::forPane(paneWidth()).button);
    downloadActionBtn_->setHidden(false);
}

// Hides the warning, since it lies in the same place as the state text.
void UploadsVideoManagerCell::showTransfer(const VideoUploadModel& model, const std::string& state,
                                           const ui::Color& stateColour) {
    progressView_->setHidden(false);
    progressView_->setProgress(model.progress());
    progressSizeLabel_->setText(transferText(model.uploadSize(), model.fileSize()));
    downloadStateLabel_->setText(state);
    downloadStateLabel_->setTextColor(stateColour);
    statusSyncFailLabel_->setHidden(true);
    playprogressTimeLabel_->setHidden(true);
}

// The counterpart of showTransfer: it hides the bar and the state text. A null warning hides the
// warning button and leaves its old title unseen.
void UploadsVideoManagerCell::showTotal(const VideoUploadModel& model, const char* warning) {
    progressView_->setHidden(true);
    progressSizeLabel_->setText(totalText(model.fileSize()));
    playprogressTimeLabel_->setText(durationText(model.duration()));
    playprogressTimeLabel_->setHidden(true);
    downloadStateLabel_->setHidden(true);
    statusSyncFailLabel_->setHidden(warning == nullptr);
    if (warning) statusSyncFailLabel_->setTitleForState(warning, ui::ControlStateNormal);
}

// Covers statuses 0 and 2. The failure text matters only here; a row that is uploading again
// ignores it. The button is marked selected here and unselected while uploading; the other states
// do not touch that flag, so it tells nothing about them.
void UploadsVideoManagerCell::setUIStateForPauseWithModel(const VideoUploadModel& model) {
    // A failed transfer says why in place of "已暂停".
    if (failureText_.empty())
        showTransfer(model, "已暂停", ThemeColorHelper::barTitleTextColor());
    else
        showTransfer(model, failureText_, ui::Color::rgb255(250, 72, 72));
    downloadStateLabel_->setHidden(false);
    styleButton("继续", nullptr);
    downloadActionBtn_->setEnabled(true);
    downloadActionBtn_->setSelected(true);
}

void UploadsVideoManagerCell::setUIStateForUploadWithModel(const VideoUploadModel& model) {
    showTransfer(model, "上传中...", grey888());
    downloadStateLabel_->setHidden(true);
    styleButton("暂停", "888888");
    downloadActionBtn_->setEnabled(true);
    downloadActionBtn_->setSelected(false);
}

// Nothing is left to do for a finished record, so the button goes; styleButton brings it back when
// the row is reused for another state.
void UploadsVideoManagerCell::setUIStateForSucWithModel(const VideoUploadModel& model) {
    showTotal(model, nullptr);
    downloadActionBtn_->setHidden(true);
}

// The button only repeats the state and takes no taps. The states with a working button enable it
// again, because a reused row may arrive from here.
void UploadsVideoManagerCell::setUIStateForNeedRestoreWithModel(const VideoUploadModel& model) {
    showTransfer(model, "修复中", ThemeColorHelper::barTitleTextColor());
    downloadStateLabel_->setHidden(false);
    styleButton("修复中", "888888");
    downloadActionBtn_->setEnabled(false);
}

void UploadsVideoManagerCell::setUIStateForNeedSyncStatusWithModel(const VideoUploadModel& model) {
    showTotal(model, " 状态同步失败");
    styleButton("重试", "333333");
    downloadActionBtn_->setEnabled(true);
}

void UploadsVideoManagerCell::setUIStateForNeedEndStatusWithModel(const VideoUploadModel& model) {
    showTotal(model, " 未点击下课");
    styleButton("立即处理", "333333");
    // Must follow styleButton, which puts the normal width back. This four-character title gets 80
    // points instead of 60.
    downloadActionBtn_->setFrame(UploadRowLayout::forPane(paneWidth()).wideButton);
    downloadActionBtn_->setEnabled(true);
}

}  // namespace kvr
