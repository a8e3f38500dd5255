#pragma once
// The top block of the tablet appraisal of the teacher: the course name and the lesson
// time on the left, the teacher's avatar and name on the right. It fills nothing itself;
// the owner sets the texts and the picture.

#include <memory>

#include "Base/Screens/BaseView.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class CourseIntroductionHeaderViewForPad : public BaseView {
public:
    static std::shared_ptr<CourseIntroductionHeaderViewForPad> create(const ui::Rect& frame = {}) {
        return ui::make<CourseIntroductionHeaderViewForPad>(frame);
    }

    const std::shared_ptr<ui::Label>& courseNameLbl() const { return courseNameLbl_; }
    const std::shared_ptr<ui::ImageView>& teacherAvatarImageView() const { return teacherAvatarImageView_; }
    const std::shared_ptr<ui::Label>& teacherNameLbl() const { return teacherNameLbl_; }
    const std::shared_ptr<ui::Label>& timeLbl() const { return timeLbl_; }

    void createViews() override;
    void layoutSubviews() override;

protected:
    explicit CourseIntroductionHeaderViewForPad(const ui::Rect& frame) : BaseView(frame) {}

private:
    std::shared_ptr<ui::Label> courseNameLbl_;
    std::shared_ptr<ui::ImageView> teacherAvatarImageView_;
    std::shared_ptr<ui::Label> teacherNameLbl_;
    std::shared_ptr<ui::Label> timeLbl_;
};

}  // namespace kvr
