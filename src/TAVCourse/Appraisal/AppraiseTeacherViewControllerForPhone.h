#pragma once
// The phone's "评价" of a lesson's teacher: an overall rate (好评 / 中评 / 差评) and a text of
// at most 200 characters, sent with "提交". For a lesson appraised before, the screen loads
// that appraisal and shows it read-only, without "提交". Pushed by its openers; a stored
// appraisal posts "cn.brelo.commentOver" and pops the screen.

#include <cstdint>
#include <memory>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TextView.h"
#include "TAVCourse/Appraisal/AppraisalScreenSupport.h"

namespace ui {
class Button;
class Label;
class ScrollView;
class View;
}  // namespace ui

namespace kvr {

class MyCourseModel;
class PlaceholderTextView;
class StudentEvaluateModel;

class AppraiseTeacherViewControllerForPhone : public BaseViewController, public ui::TextViewDelegate {
public:
    static constexpr const char* kCommentOverNotification = AppraisalScreenSupport::kCommentOverNotification;
    static constexpr std::int64_t kTextLimit = 200;
    static constexpr ui::Float kNaviBarHeight = 64;

    static std::shared_ptr<AppraiseTeacherViewControllerForPhone> create() {
        return ui::make<AppraiseTeacherViewControllerForPhone>();
    }
    ~AppraiseTeacherViewControllerForPhone() override;

    KVR_CLASS_NAME(AppraiseTeacherViewControllerForPhone)

    // Inputs, set before the view loads.
    const std::shared_ptr<MyCourseModel>& model() const { return model_; }
    void setModel(std::shared_ptr<MyCourseModel> model) { model_ = std::move(model); }
    bool hasComment() const { return hasComment_; }
    void setHasComment(bool on) { hasComment_ = on; }

    std::int64_t rateType() const { return rateType_; }
    std::int64_t length() const { return length_; }
    const std::shared_ptr<StudentEvaluateModel>& evaluateModel() const { return evaluateModel_; }
    const std::shared_ptr<ui::ScrollView>& backgroundScrollView() const { return backgroundScrollView_; }
    const std::shared_ptr<ui::View>& headView() const { return headView_; }
    const std::shared_ptr<ui::View>& rateTypeSelectedView() const { return rateTypeSelectedView_; }
    const std::shared_ptr<ui::View>& commentContentView() const { return commentContentView_; }
    const std::shared_ptr<ui::Button>& goodBtn() const { return goodBtn_; }
    const std::shared_ptr<ui::Button>& normalBtn() const { return normalBtn_; }
    const std::shared_ptr<ui::Button>& badBtn() const { return badBtn_; }
    const std::shared_ptr<PlaceholderTextView>& contentText() const { return contentText_; }
    const std::shared_ptr<ui::Label>& textCountLabel() const { return textCountLabel_; }
    const std::shared_ptr<ui::Button>& rightItemBtn() const { return rightItemBtn_; }
    ui::Float headViewHeight() const { return headViewHeight_; }
    ui::Float contentHeight() const { return contentHeight_; }

    void viewDidLoad() override;
    void dealloc() override;

    void initUI();
    ui::Float getTitleHeight(const std::string& title) const;
    // The width the form is laid out at: its view's, or the screen's before it loads.
    ui::Float formWidth() const;
    void goodBtnClick(ui::Button& button);
    void normalBtnClick(ui::Button& button);
    void badBtnClick(ui::Button& button);
    void confirm();
    bool checkSensitiveWordWith(std::string* word) const;
    void commitComment();
    void getComment();
    void upateUIAfterGetComment();
    void showNetworkIsAvailableView();
    void registerKeyboardNoti();
    void removeKeyboardNoti();
    void keyboardWillShow(const pf::Notification& notification);
    void keyboardWillHide(const pf::Notification& notification);

    void textViewDidChange(ui::TextView& textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                        const std::string& text) override;

protected:
    AppraiseTeacherViewControllerForPhone() = default;

private:
    void initBackgroundView();
    void initHeadView();
    void initRateTypeSelectedView();
    void initCommentContentView();
    std::shared_ptr<ui::Button> makeRateButton(std::int64_t rate);
    void chooseRate(std::int64_t rate);

    std::shared_ptr<MyCourseModel> model_;
    bool hasComment_ = false;
    std::int64_t rateType_ = 0;
    std::int64_t length_ = 0;
    std::shared_ptr<StudentEvaluateModel> evaluateModel_;
    std::shared_ptr<ui::ScrollView> backgroundScrollView_;
    std::shared_ptr<ui::View> headView_, rateTypeSelectedView_, commentContentView_;
    std::shared_ptr<ui::Button> goodBtn_, normalBtn_, badBtn_;
    std::shared_ptr<PlaceholderTextView> contentText_;
    std::shared_ptr<ui::Label> textCountLabel_;
    std::shared_ptr<ui::Button> rightItemBtn_;
    ui::Float titleHeight_ = 0, headViewHeight_ = 0, contentHeight_ = 0, systemKeyboardHeight_ = 0;
    bool keyboardObserved_ = false;
};

}  // namespace kvr
