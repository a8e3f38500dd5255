#pragma once
// The list row of one lesson of a student: a white card with the lesson kind tag, the
// time range, a status button, the teacher's round head picture, name and the title.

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

class CourseStatusModel;
class CustomBaseView;
class MyCourseModel;

class StudentCourseListCell : public ui::TableViewCell {
public:
    static std::shared_ptr<StudentCourseListCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                              const std::string& reuseIdentifier) {
        return ui::make<StudentCourseListCell>(style, reuseIdentifier);
    }

    const std::shared_ptr<MyCourseModel>& myCourseModel() const { return myCourseModel_; }
    // Every part of the row is set from the lesson, so a reused cell keeps nothing of the
    // lesson it showed before. No lesson leaves the row as it is.
    void setMyCourseModel(const std::shared_ptr<MyCourseModel>& model);

    // Title, colour and icon of the status button; a step the row does not know (or no
    // step) gives an empty button.
    void controlUIDataDisplayWithCourseStatusModel(const std::shared_ptr<CourseStatusModel>& status);
    // "专题课" (1 and any unknown kind), "系列课" (2), "1对1" (4).
    static std::string courseTypeByOTMCourseType(std::uint64_t type);
    // The text's width in the kind tag's font within 60 x 17, plus 6.
    ui::Float getCourseTypeWidthWithCourseTypeStr(const std::string& text) const;

    void setSelectedAnimated(bool on, bool animated) override;

    const std::shared_ptr<CustomBaseView>& customBGView() const { return customBGView_; }
    const std::shared_ptr<ui::Label>& courseTypeLabel() const { return courseTypeLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Button>& courseStatusButton() const { return courseStatusButton_; }
    const std::shared_ptr<ui::ImageView>& headPortraitImageView() const { return headPortraitImageView_; }
    const std::shared_ptr<ui::Label>& teacheNameLabel() const { return teacheNameLabel_; }
    const std::shared_ptr<ui::Label>& courseContentLabel() const { return courseContentLabel_; }

protected:
    StudentCourseListCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void setupUI();

    std::shared_ptr<MyCourseModel> myCourseModel_;
    std::shared_ptr<CustomBaseView> customBGView_;
    std::shared_ptr<ui::Label> courseTypeLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Button> courseStatusButton_;
    std::shared_ptr<ui::ImageView> headPortraitImageView_;
    std::shared_ptr<ui::Label> teacheNameLabel_;
    std::shared_ptr<ui::Label> courseContentLabel_;
};

}  // namespace kvr
