/*
 * Declares the lesson row, the codes it reports and the interface that receives them. An owner
 * creates the row through the static factory, sets a delegate and then assigns a lesson, which
 * redraws the card. Taps travel back through the delegate together with the lesson currently
 * stored.
 */
#pragma once
// One lesson of the chosen day as a card: title, time span, the other participant's
// avatar and name, and the "讲义" and classroom buttons. The row decides whether a tap
// may go ahead (else a toast) and reports an allowed one as an action code.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
// Forward declarations are enough because this header holds these types only through shared
// pointers and references to them.
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class CourseTAVModel;

// Action codes of a lesson row.
enum CourseCalendarRowAction : long {
    // Passed to the delegate as a plain long, so a receiver compares against these values.
    CourseCalendarRowActionNotes = 1,
    CourseCalendarRowActionClassroom = 2,
    CourseCalendarRowActionReplay = 3,
};

class CourseCalendarListInfoCellDelegate {
public:
    virtual ~CourseCalendarListInfoCellDelegate() = default;
    // Called synchronously from the button action. The lesson is the one the row holds at that
    // moment and is not null when it comes from a tap, as both actions return early without one.
    virtual void courseCalendarCellButtonActionCourseTAVCalendarModel(long action,
                                                                      const std::shared_ptr<CourseTAVModel>& lesson) = 0;
};

class CourseCalendarListInfoCell : public ui::TableViewCell {
public:
    static std::shared_ptr<CourseCalendarListInfoCell> initWithStyleReuseIdentifier(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return ui::make<CourseCalendarListInfoCell>(style, reuseIdentifier);
    }

    // Yields null once the delegate has been destroyed, so the result needs a check before use.
    std::shared_ptr<CourseCalendarListInfoCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CourseCalendarListInfoCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<CourseTAVModel>& courseTAVCalendarModel() const { return courseTAVCalendarModel_; }
    void setCourseTAVCalendarModel(const std::shared_ptr<CourseTAVModel>& lesson);

    // The getters from here to enterTheClassroomButton create their view on first use and return
    // the same one later.
    const std::shared_ptr<ui::Label>& courseTitleLabel();
    const std::shared_ptr<ui::Label>& openClassTimeLabel();
    const std::shared_ptr<ui::View>& cenetLineView();
    const std::shared_ptr<ui::View>& bottomCententView();
    const std::shared_ptr<ui::ImageView>& teacherHeadPortraitImageView();
    const std::shared_ptr<ui::Label>& teacherNameLabel();
    const std::shared_ptr<ui::Button>& teachingMaterialsButton();
    const std::shared_ptr<ui::Button>& enterTheClassroomButton();

    // Public, so the action can be triggered without a tap; it applies the same checks either way.
    void teachingMaterialsButtonAction();
    void enterTheClassroomButtonAction();

protected:
    CourseCalendarListInfoCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void setupCourseCalendarListInfoCellUI();
    void setUpTeachingMaterialsButtonState(std::int64_t coursewareStatus);
    void setUPEnterTheClassroomButtonState(bool lit);
    void report(long action);

    // Weak, so the row does not keep its listener alive and no ownership cycle arises when the
    // listener in turn owns the row.
    std::weak_ptr<CourseCalendarListInfoCellDelegate> delegate_;
    // Null until a lesson is assigned.
    std::shared_ptr<CourseTAVModel> courseTAVCalendarModel_;
    // This and the view pointers below are empty until their getters have run during init.
    // setCourseTAVCalendarModel dereferences them without a check.
    std::shared_ptr<ui::Label> courseTitleLabel_;
    std::shared_ptr<ui::Label> openClassTimeLabel_;
    std::shared_ptr<ui::View> cenetLineView_;
    std::shared_ptr<ui::View> bottomCententView_;
    std::shared_ptr<ui::ImageView> teacherHeadPortraitImageView_;
    std::shared_ptr<ui::Label> teacherNameLabel_;
    std::shared_ptr<ui::Button> teachingMaterialsButton_;
    std::shared_ptr<ui::Button> enterTheClassroomButton_;
};

}  // namespace kvr
