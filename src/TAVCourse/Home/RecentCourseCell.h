#pragma once
// One lesson of the coming week on the course home: a white card with the title, the
// subject (or the student's avatar and name for teachers and assistants), the day and
// time, and the handout and classroom buttons. Taps go to the delegate; the cell itself
// only refuses a closed classroom or a missing handout with a toast.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class CourseTAVModel;
class RecentCourseCell;

class RecentCourseCellDelegate {
public:
    virtual ~RecentCourseCellDelegate() = default;
    virtual void recentCourseCellCoursewareEntryBtnClicked(RecentCourseCell& cell, ui::Button& button) = 0;
    virtual void recentCourseCellClassroomEntryBtnClicked(RecentCourseCell& cell, ui::Button& button) = 0;
};

class RecentCourseCell : public ui::TableViewCell {
public:
    static std::shared_ptr<RecentCourseCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return ui::make<RecentCourseCell>(style, reuseIdentifier);
    }
    static std::shared_ptr<RecentCourseCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                         const std::string& reuseIdentifier) {
        return create(style, reuseIdentifier);
    }

    const std::shared_ptr<CourseTAVModel>& model() const { return model_; }
    // Fills every element again, so a reused cell keeps nothing of its last lesson.
    void setModel(const std::shared_ptr<CourseTAVModel>& model);

    std::shared_ptr<RecentCourseCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<RecentCourseCellDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<ui::View>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<ui::View>& splitLineView() const { return splitLineView_; }
    const std::shared_ptr<ui::Label>& courseTitleLbl() const { return courseTitleLbl_; }
    const std::shared_ptr<ui::Label>& subjectOrStudentNameLbl() const { return subjectOrStudentNameLbl_; }
    const std::shared_ptr<ui::ImageView>& studentAvatarImageView() const { return studentAvatarImageView_; }
    const std::shared_ptr<ui::Label>& timeLbl() const { return timeLbl_; }
    const std::shared_ptr<ui::Button>& coursewareEntryBtn() const { return coursewareEntryBtn_; }
    const std::shared_ptr<ui::Button>& classroomEntryBtn() const { return classroomEntryBtn_; }

    void coursewareEntryBtnClicked(ui::Button& button);
    void classroomEntryBtnClicked(ui::Button& button);

    void layoutSubviews() override;

protected:
    RecentCourseCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void initViews();
    // Frames for a row of the given width; the row's own height follows.
    void addConstraints(ui::Float width);

    bool showsStudent_ = false;  // fixed when the cell is made
    std::shared_ptr<CourseTAVModel> model_;
    std::weak_ptr<RecentCourseCellDelegate> delegate_;
    std::shared_ptr<ui::View> backgroundImageView_;
    std::shared_ptr<ui::View> splitLineView_;
    std::shared_ptr<ui::Label> courseTitleLbl_;
    std::shared_ptr<ui::Label> subjectOrStudentNameLbl_;
    std::shared_ptr<ui::ImageView> studentAvatarImageView_;
    std::shared_ptr<ui::Label> timeLbl_;
    std::shared_ptr<ui::Button> coursewareEntryBtn_;
    std::shared_ptr<ui::Button> classroomEntryBtn_;
};

}  // namespace kvr
