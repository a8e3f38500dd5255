#pragma once
// One row of the recording-upload manager: thumbnail, 【title】 and "课程回放数据", a
// progress bar, the size, and by the record's status a state text, a warning and an
// action button. The row only draws; the manager attaches the button's action.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class RLProgressView;
class RealLineView;
class VideoUploadModel;

class UploadsVideoManagerCell : public ui::TableViewCell {
public:
    static std::shared_ptr<UploadsVideoManagerCell> create(const std::string& reuseIdentifier) {
        return ui::make<UploadsVideoManagerCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    }
    // The width of the pane the rows are laid out for.
    static ui::Float paneWidth();

    void setModel(const std::shared_ptr<VideoUploadModel>& model);
    const std::shared_ptr<VideoUploadModel>& model() const { return model_; }
    // Shown instead of "已暂停" when the lesson's last transfer failed ("" for none).
    void setFailureText(const std::string& text) { failureText_ = text; }

    const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<ui::Label>& titleView() const { return titleView_; }
    const std::shared_ptr<ui::Label>& videoTypeLabel() const { return videoTypeLabel_; }
    const std::shared_ptr<RLProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& progressSizeLabel() const { return progressSizeLabel_; }
    const std::shared_ptr<ui::Label>& playprogressTimeLabel() const { return playprogressTimeLabel_; }
    const std::shared_ptr<ui::Label>& downloadStateLabel() const { return downloadStateLabel_; }
    const std::shared_ptr<ui::Button>& statusSyncFailLabel() const { return statusSyncFailLabel_; }
    const std::shared_ptr<ui::Button>& downloadActionBtn() const { return downloadActionBtn_; }

    // "%.2f/%.2fM" (or k for files of at most 1 MiB) of the sent and total bytes.
    static std::string transferText(std::int64_t uploadSize, std::int64_t fileSize);
    static std::string totalText(std::int64_t fileSize);
    static std::string durationText(std::int64_t seconds);

    void layoutSubviews() override;

protected:
    UploadsVideoManagerCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void setUIStateForAllWithModel(const VideoUploadModel& model);
    void setUIStateForPauseWithModel(const VideoUploadModel& model);
    void setUIStateForUploadWithModel(const VideoUploadModel& model);
    void setUIStateForSucWithModel(const VideoUploadModel& model);
    void setUIStateForNeedRestoreWithModel(const VideoUploadModel& model);
    void setUIStateForNeedSyncStatusWithModel(const VideoUploadModel& model);
    void setUIStateForNeedEndStatusWithModel(const VideoUploadModel& model);
    void styleButton(const std::string& title, const char* colour);
    // The bar and the sent bytes, with the state text (shown or not by the caller).
    void showTransfer(const VideoUploadModel& model, const std::string& state, const ui::Color& stateColour);
    // The total size only, with a warning beside it or none.
    void showTotal(const VideoUploadModel& model, const char* warning);

    std::shared_ptr<ui::ImageView> imgView_;
    std::shared_ptr<ui::Label> titleView_;
    std::shared_ptr<ui::Label> videoTypeLabel_;
    std::shared_ptr<RLProgressView> progressView_;
    std::shared_ptr<ui::Label> progressSizeLabel_;
    std::shared_ptr<ui::Label> playprogressTimeLabel_;
    std::shared_ptr<ui::Label> downloadStateLabel_;
    std::shared_ptr<ui::Button> statusSyncFailLabel_;
    std::shared_ptr<ui::Button> downloadActionBtn_;
    std::shared_ptr<RealLineView> separatorLine_;
    std::shared_ptr<VideoUploadModel> model_;
    std::string failureText_;
};

}  // namespace kvr
