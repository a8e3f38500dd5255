/*
 * The opener sets the lesson, the comment flag and the completion block before the view loads,
 * since viewDidLoad builds the form from them. Writing then runs from submitComment to
 * commitComment, and reading from getComment to upateUIAfterGetComment. The view accessors return
 * null until the form is built, and one of the two rate views stays null after that.
 */
#pragma once
// The tablet's "评价" of a lesson's teacher, in a form sheet: the lesson header, the overall
// rate and a text of at most 200 characters, sent with "提交". For a lesson appraised
// before it loads that appraisal and shows it read-only. A stored appraisal posts
// "cn.brelo.commentOver", dismisses the sheet and runs the opener's block.

#include <functional>
#include <memory>

#include "Base/Screens/BaseViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TextView.h"
#include "TAVCourse/Appraisal/AppraisalScreenSupport.h"
#include "TAVCourse/Appraisal/EditCommentViewForPad.h"

namespace ui {
class Button;
class ScrollView;
class View;
}  // namespace ui

namespace kvr {

class CommentRateTypeSelectedView;
class CourseIntroductionHeaderViewForPad;
class MyCourseModel;
class StudentEvaluateModel;

class AppraiseTeacherViewControllerForPad : public BaseViewController,
                                            public EditCommentViewForPadDelegate,
                                            public ui::TextViewDelegate {
public:
    // An alias of the support class's constant, so the notification name is defined in one place.
    static constexpr const char* kCommentOverNotification = AppraisalScreenSupport::kCommentOverNotification;
    static constexpr std::int64_t kTextLimit = 200;
    static constexpr ui::Float kKeyboardLift = 220;

    // The constructor is protected, so outside code gets an instance through shared ownership,
    // which the implementation's sharedAs calls depend on.
    static std::shared_ptr<AppraiseTeacherViewControllerForPad> create() {
        return ui::make<AppraiseTeacherViewControllerForPad>();
    }
    ~AppraiseTeacherViewControllerForPad() override;

    KVR_CLASS_NAME(AppraiseTeacherViewControllerForPad)

    const std::shared_ptr<MyCourseModel>& courseModel() const { return courseModel_; }
    void setCourseModel(std::shared_ptr<MyCourseModel> model) { courseModel_ = std::move(model); }
    bool hasComment() const { return hasComment_; }
    // Read while the view loads to choose which views exist; changing it later does not rebuild
    // the form.
    void setHasComment(bool on) { hasComment_ = on; }
    void setPopCompletionBlock(std::function<void()> block) { popCompletionBlock_ = std::move(block); }

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::Button>& rightItemBtn() const { return rightItemBtn_; }
    const std::shared_ptr<CourseIntroductionHeaderViewForPad>& headerView() const { return headerView_; }
    const std::shared_ptr<CommentRateTypeSelectedView>& rateTypeSelectedView() const { return rateTypeSelectedView_; }
    const std::shared_ptr<ui::View>& rateTypeView() const { return rateTypeView_; }
    const std::shared_ptr<EditCommentViewForPad>& commentView() const { return commentView_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void dealloc() override;

    // Left empty because the text is read from commentView_ when it is submitted, not tracked as
    // it changes.
    void editCommentViewForPadTextViewDidChange(EditCommentViewForPad&, ui::TextView&) override {}
    void submitComment();
    void commitComment();
    void getComment();
    void upateUIAfterGetComment(const std::shared_ptr<StudentEvaluateModel>& model);
    // The found word is written through the pointer, and submitComment puts it in its message.
    bool checkSensitiveWordWith(std::string* word) const;
    void registerKeyboardNoti();
    void keyboardWillShow(const pf::Notification& notification);
    void keyboardWillHide(const pf::Notification& notification);
    void keyboardHide();

protected:
    AppraiseTeacherViewControllerForPad() = default;

private:
    void buildViews();
    void placeParts();
    void removeKeyboardNoti();

    std::shared_ptr<MyCourseModel> courseModel_;
    bool hasComment_ = false;
    // May be empty; it is tested before it is called.
    std::function<void()> popCompletionBlock_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Button> rightItemBtn_;
    std::shared_ptr<CourseIntroductionHeaderViewForPad> headerView_;
    // Set when a new appraisal is written; rateTypeView_ is set instead when a stored one is
    // shown.
    std::shared_ptr<CommentRateTypeSelectedView> rateTypeSelectedView_;
    std::shared_ptr<ui::View> rateTypeView_;
    std::shared_ptr<EditCommentViewForPad> commentView_;
    // Zero means the keyboard is down. placeParts picks the comment box's height from it.
    ui::Float keyboardHeight_ = 0;
    // Handed to both the observe and the stop helper; the stop call is made from dealloc and again
    // from the destructor.
    bool keyboardObserved_ = false;
};

}  // namespace kvr
