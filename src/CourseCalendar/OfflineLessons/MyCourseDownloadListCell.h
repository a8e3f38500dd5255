#pragma once
// One row of the offline-lessons list: cover, title, a thin progress bar, downloaded and
// total sizes, a state text or the red failure flag, and the picture of what a tap on the
// row does (start, pause, download again, play). In edit mode the row puts its own select
// button in the table's edit control and reports each toggle. It reads its record and
// never changes it.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class CourseVideoModel;
class MyCourseDownloadListCell;
class RLProgressView;
class RealLineView;

class MyCourseDownloadListCellDelegate {
public:
    virtual ~MyCourseDownloadListCellDelegate() = default;
    // `selected`: the select button's state after the tap.
    virtual void downloadListCellSelectBtnClicked(MyCourseDownloadListCell& cell, bool selected) {
        (void)cell, (void)selected;
    }
};

class MyCourseDownloadListCell : public ui::TableViewCell {
public:
    static constexpr long kSelectBtnTag = 44;

    static std::shared_ptr<MyCourseDownloadListCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                                  const std::string& reuseIdentifier) {
        return ui::make<MyCourseDownloadListCell>(style, reuseIdentifier);
    }
    // 140 on a tablet, 80 on a phone.
    static ui::Float heightForRow();
    // The list's width: the screen's, less the user centre's side areas on a tablet.
    static ui::Float layoutWidth();
    // "%.1fk" under a million bytes (and above 0), else "%.1fM"; thousands, not 1024s.
    static std::string sizeText(std::int64_t bytes);

    const std::shared_ptr<CourseVideoModel>& model() const { return model_; }
    void setModel(const std::shared_ptr<CourseVideoModel>& model);
    // Sizes, bar, state and action picture from the record; cover and title untouched.
    void setModelInfo(const std::shared_ptr<CourseVideoModel>& model);
    std::shared_ptr<MyCourseDownloadListCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MyCourseDownloadListCellDelegate> delegate) { delegate_ = std::move(delegate); }
    ui::Float width() const { return width_; }

    void setEditingAnimated(bool on, bool animated) override;
    void selectBtnClicked(ui::Button& button);
    void layoutSubviews() override;

    const std::shared_ptr<RealLineView>& separatorLine() const { return separatorLine_; }
    const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<ui::Label>& titleLbl() const { return titleLbl_; }
    const std::shared_ptr<RLProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& progressSizeLabel() const { return progressSizeLabel_; }
    const std::shared_ptr<ui::Label>& downloadStateLabel() const { return downloadStateLabel_; }
    const std::shared_ptr<ui::Label>& failFlagBtn() const { return failFlagBtn_; }
    const std::shared_ptr<ui::Button>& downloadActionBtn() const { return downloadActionBtn_; }
    // None until edit mode was entered.
    const std::shared_ptr<ui::Button>& selectBtn() const { return selectBtn_; }
    // The picture name the action button shows now.
    const std::string& actionImageName() const { return actionImageName_; }

protected:
    MyCourseDownloadListCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void setupSelectBtn();
    void setActionImage(const std::string& name);

    std::shared_ptr<CourseVideoModel> model_;
    std::weak_ptr<MyCourseDownloadListCellDelegate> delegate_;
    ui::Float width_ = 0;
    std::shared_ptr<RealLineView> separatorLine_;
    std::shared_ptr<ui::ImageView> imgView_;
    std::shared_ptr<ui::Label> titleLbl_;
    std::shared_ptr<RLProgressView> progressView_;
    std::shared_ptr<ui::Label> progressSizeLabel_;
    std::shared_ptr<ui::Label> downloadStateLabel_;
    std::shared_ptr<ui::Label> failFlagBtn_;
    std::shared_ptr<ui::Button> downloadActionBtn_;
    std::shared_ptr<ui::Button> selectBtn_;
    std::string actionImageName_;
};

}  // namespace kvr
