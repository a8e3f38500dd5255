#pragma once
// One trial or formal course package on the course home: the other party's avatar and
// name, the title, a bar of lessons held and the status line ("查看详情" unless the
// package carries a status text). On a tablet a selected row shows a grey card.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class RLProgressView;
class SketchTAVModel;

class CourseTitleIntroductionCell : public ui::TableViewCell {
public:
    static std::shared_ptr<CourseTitleIntroductionCell> create(ui::TableViewCellStyle style,
                                                               const std::string& reuseIdentifier) {
        return ui::make<CourseTitleIntroductionCell>(style, reuseIdentifier);
    }

    // Lessons held over lessons in the package, kept to [0, 1]; 0 for an empty package.
    static double progressOf(std::int64_t pastCourseCount, std::int64_t courseCount);

    const std::shared_ptr<SketchTAVModel>& model() const { return model_; }
    void setModel(const std::shared_ptr<SketchTAVModel>& model);

    const std::shared_ptr<ui::View>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ui::ImageView>& teacherAvatarImageView() const { return teacherAvatarImageView_; }
    const std::shared_ptr<ui::Label>& teacherNameLbl() const { return teacherNameLbl_; }
    const std::shared_ptr<ui::Label>& courseTitleLbl() const { return courseTitleLbl_; }
    const std::shared_ptr<RLProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& progressLbl() const { return progressLbl_; }
    const std::shared_ptr<ui::Label>& detailsLbl() const { return detailsLbl_; }

    void setSelectedAnimated(bool on, bool animated) override;
    void layoutSubviews() override;

protected:
    CourseTitleIntroductionCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void initViews();
    void addConstraints();

    std::shared_ptr<SketchTAVModel> model_;
    std::shared_ptr<ui::View> backgroundImageView_;
    std::shared_ptr<ui::ImageView> teacherAvatarImageView_;
    std::shared_ptr<ui::Label> teacherNameLbl_;
    std::shared_ptr<ui::Label> courseTitleLbl_;
    std::shared_ptr<RLProgressView> progressView_;
    std::shared_ptr<ui::Label> progressLbl_;
    std::shared_ptr<ui::Label> detailsLbl_;
};

}  // namespace kvr
