/*
 * Builds one scrolling form and runs it in one of two modes, chosen by hasComment_ while the view
 * loads. Without an earlier comment the form has a rate picker and a submit button, and
 * submitComment validates the input before commitComment packs it into a parameter object for
 * AppraisalScreenSupport. With one, a plain rate row takes the picker's place, and getComment
 * fills it and the text box through upateUIAfterGetComment. placeParts sets the frames for
 * building, layout passes and keyboard changes alike, working from the view's bounds and
 * keyboardHeight_.
 */
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPad.h"

#include <algorithm>
#include <any>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "PublicUIClass/Lists/PublicMethodHelp.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVCourse/Appraisal/AppraisalRateLook.h"
#include "TAVCourse/Appraisal/AppraisalScreenSupport.h"
#include "TAVCourse/Appraisal/CommentRateTypeSelectedView.h"
#include "TAVCourse/Appraisal/CourseIntroductionHeaderViewForPad.h"
#include "TAVCourse/Chat/ZNTextView.h"
#include "TAVDatas/Model/EvaluateParam.h"
#include "TAVDatas/Model/StudentEvaluateModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {
// With these values the header spans y 20 to 130, the rate row 150 to 220, and the comment box
// starts at 240.
constexpr ui::Float kPadGap = 20, kPadHeaderHeight = 110, kPadRateHeight = 70;

// Falls back to the default duration both when the key is absent and when its value is not stored
// as a double: the pointer form of any_cast gives null on a type mismatch instead of throwing.
double padKeyboardDuration(const pf::Notification& notification) {
    if (auto it = notification.userInfo.find(ui::KeyboardAnimationDurationUserInfoKey);
        it != notification.userInfo.end())
        if (const auto* d = std::any_cast<double>(&it->second)) return *d;
    return ui::Keyboard::kAnimationDuration;
}
}  // namespace

// Removal works on a raw this because no shared_ptr to the object can be obtained once its
// destructor runs. dealloc makes the same call, so the observers go whichever of the two runs
// first.
AppraiseTeacherViewControllerForPad::~AppraiseTeacherViewControllerForPad() { removeKeyboardNoti(); }

void AppraiseTeacherViewControllerForPad::dealloc() {
    removeKeyboardNoti();
    BaseViewController::dealloc();
}

void AppraiseTeacherViewControllerForPad::viewDidLoad() {
    BaseViewController::viewDidLoad();
    AppraisalScreenSupport::hideKeyboardOnTap(sharedAs<AppraiseTeacherViewControllerForPad>());
    setTitle("评价");
    if (!hasComment_)
        AppraisalScreenSupport::addSubmitItem(sharedAs<AppraiseTeacherViewControllerForPad>(),
                                              &AppraiseTeacherViewControllerForPad::rightItemBtn_,
                                              &AppraiseTeacherViewControllerForPad::submitComment);
    // Has to come before the steps below: the else branch dereferences the picker made here, and
    // the reply to getComment is written into these views.
    buildViews();
    registerKeyboardNoti();
    // A new appraisal starts on rate 1, which is inside the 1 to 3 range that submitComment
    // accepts, so the user can send without touching the picker.
    if (hasComment_)
        getComment();
    else
        rateTypeSelectedView_->setSelectedIndex(1);
}

// Creates the parts without final frames and leaves those to placeParts at the end. Just one of
// rateTypeView_ and rateTypeSelectedView_ is created; the other stays null, and later code tests
// these pointers to tell the modes apart.
void AppraiseTeacherViewControllerForPad::buildViews() {
    scrollView_ = ui::ScrollView::create(view()->bounds());
    scrollView_->setBackgroundColor(ui::Color::clear());
    view()->addSubview(scrollView_);

    headerView_ = CourseIntroductionHeaderViewForPad::create();
    const auto& m = courseModel_;
    // A null model or a missing title gives an empty label, so the header can be built without
    // lesson data.
    headerView_->courseNameLbl()->setText(m && m->title() ? *m->title() : std::string());
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(
        headerView_->teacherAvatarImageView(), m && m->teaHeadImg() ? *m->teaHeadImg() : std::string(),
        BaseHelper::themeImageWithImageName("person_head"));
    headerView_->teacherNameLbl()->setText(m && m->teaName() ? *m->teaName() : std::string());
    headerView_->timeLbl()->setText(PublicMethodHelp::assembleTimeWithStartTimeEndDateFirstFormatSecondFormat(
        m ? m->startTime() : OptDate(), m ? m->endTime() : OptDate(), 6, 10));
    scrollView_->addSubview(headerView_);

    if (hasComment_) {
        rateTypeView_ = ui::View::create();
        rateTypeView_->setBackgroundColor(ui::Color::whiteColor());
        auto result = ui::Button::buttonWithType(ui::ButtonType::Custom);
        // No member holds this button or the label below. placeParts and upateUIAfterGetComment
        // find them by tags 201 and 202, so a tag has to change in all three places together.
        result->setTag(201);
        result->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        result->setImageEdgeInsets({0, -15, 0, 0});
        rateTypeView_->addSubview(result);
        auto age = ui::Label::create();
        age->setTag(202);
        age->setTextAlignment(ui::TextAlignment::Right);
        age->setFont(ui::Font::systemFontOfSize(14));
        age->setTextColor(ui::Color::rgb255(187, 187, 187));
        rateTypeView_->addSubview(age);
        scrollView_->addSubview(rateTypeView_);
    } else {
        rateTypeSelectedView_ = CommentRateTypeSelectedView::create();
        scrollView_->addSubview(rateTypeSelectedView_);
    }

    commentView_ = EditCommentViewForPad::create();
    commentView_->setDelegate(sharedAs<AppraiseTeacherViewControllerForPad>());
    // The box is given the same limit that submitComment tests again before sending.
    commentView_->setCommentTextContentLength(kTextLimit);
    commentView_->setPlaceholder("填写评论");
    scrollView_->addSubview(commentView_);
    placeParts();
}

// Recomputes each frame from the current bounds and keeps no state of its own, so it can be called
// any number of times.
void AppraiseTeacherViewControllerForPad::placeParts() {
    // A layout pass may arrive before buildViews has run, when there is nothing to place yet.
    if (!scrollView_) return;
    const ui::Rect bounds = view()->bounds();
    scrollView_->setFrame(bounds);
    const ui::Float w = bounds.size.width;
    headerView_->setFrame({0, kPadGap, w, kPadHeaderHeight});
    const ui::Rect rate{0, headerView_->frame().maxY() + kPadGap, w, kPadRateHeight};
    if (rateTypeView_) {
        rateTypeView_->setFrame(rate);
        // Positions are relative to the row: the button sits at y (70 - 30) / 2 = 20, and the
        // label at y 27.5 with its right edge 20 points from the row's.
        if (auto result = rateTypeView_->viewWithTag(201)) result->setFrame({20, (kPadRateHeight - 30) / 2, 60, 30});
        if (auto age = rateTypeView_->viewWithTag(202)) age->setFrame({w - 20 - 200, (kPadRateHeight - 15) / 2, 200, 15});
    } else {
        rateTypeSelectedView_->setFrame(rate);
    }
    // With bounds 600 high and no keyboard, the box gets 600 - 240 = 360 and ends at 600. With a
    // keyboard of 200 it gets 400 and ends at 640, so the content height grows to 640. The clamp
    // to 0 covers bounds shorter than the box's top.
    const ui::Float top = rate.maxY() + kPadGap;
    // While the keyboard is up the box is the view's height less the keyboard's.
    const ui::Float height = keyboardHeight_ > 0 ? bounds.size.height - keyboardHeight_ : bounds.size.height - top;
    commentView_->setFrame({0, top, w, std::max<ui::Float>(0, height)});
    scrollView_->setContentSize({w, std::max(bounds.size.height, commentView_->frame().maxY())});
}

void AppraiseTeacherViewControllerForPad::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    // The bounds seen in viewDidLoad need not be the final ones, so the frames are worked out
    // again on each layout pass.
    placeParts();
}

bool AppraiseTeacherViewControllerForPad::checkSensitiveWordWith(std::string* word) const {
    return NSStringCategory::isHaveSensitiveWordWithContentOutWord(commentView_->content(), word);
}

// The checks run in order, and the first that fails shows its message and ends the attempt: rate,
// empty text, sensitive word, length.
void AppraiseTeacherViewControllerForPad::submitComment() {
    // Without a picker the rate becomes 0, which the range test below rejects.
    const std::int64_t rate = rateTypeSelectedView_ ? rateTypeSelectedView_->selectedIndex() : 0;
    if (rate < 1 || rate > 3) {
        BaseHelper::showProgressHudWithText("请选择评价类型");
        return;
    }
    const std::string text = commentView_->content();
    // The trimmed copy serves the empty and length tests; commitComment reads the box again and
    // sends its content as it stands.
    const std::string trimmed = NSStringCategory::trimWithSpace(text);
    if (trimmed.empty()) {
        BaseHelper::showProgressHudWithText("评价不可以为空哟~");
        return;
    }
    std::string word;
    if (checkSensitiveWordWith(&word)) {
        BaseHelper::showProgressHudWithText(word + "为敏感词，请修改后提交");
        return;
    }
    // Exactly 200 passes and 201 is refused. Text::length is used because std::string's size
    // counts bytes, and a Chinese character takes several in UTF-8.
    if (static_cast<std::int64_t>(pf::Text::length(trimmed)) > kTextLimit) {
        BaseHelper::showProgressHudWithText("输入内容在200字以内");
        return;
    }
    commitComment();
}

// Does no validation of its own and relies on submitComment having passed the input.
void AppraiseTeacherViewControllerForPad::commitComment() {
    auto param = EvaluateParam::create();
    param->setCourseId(courseModel_ ? courseModel_->courseId() : OptText());
    param->setTargetUid(courseModel_ ? courseModel_->teaId() : OptText());
    param->setEvaluate(commentView_->content());
    param->setExp(rateTypeSelectedView_ ? rateTypeSelectedView_->selectedIndex() : 0);
    auto self = sharedAs<AppraiseTeacherViewControllerForPad>();
    // The block holds the controller strongly, keeping it alive until the block is released.
    // popCompletionBlock_ is copied before the call, so an opener's block that replaces the member
    // does not destroy the function being run; an unset one is skipped.
    AppraisalScreenSupport::commitEvaluate(self, param, rightItemBtn_, [self] {
        self->dismissViewControllerAnimatedCompletion(true);
        if (auto block = self->popCompletionBlock_) block();
    });
}

// The reply callbacks hold the controller weakly, so an answer that arrives after the sheet is
// gone changes nothing. The start callback holds it strongly for as long as the request keeps that
// callback.
void AppraiseTeacherViewControllerForPad::getComment() {
    auto self = sharedAs<AppraiseTeacherViewControllerForPad>();
    std::weak_ptr<AppraiseTeacherViewControllerForPad> weak = self;
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestStudentEvaluateWithCourseIdStartSuccessFailure(
        courseModel_ ? courseModel_->courseId() : OptText(),
        [self] { BaseHelper::showProgressLoadingInView(self->view()); },
        [weak](const std::shared_ptr<StudentEvaluateModel>& model) {
            auto me = weak.lock();
            if (!me) return;
            BaseHelper::hideProgressHudInView(me->view());
            me->upateUIAfterGetComment(model);
        },
        [weak](const std::string& text) { AppraisalScreenSupport::showRequestFailure(weak, text); });
}

void AppraiseTeacherViewControllerForPad::upateUIAfterGetComment(const std::shared_ptr<StudentEvaluateModel>& model) {
    // Nothing is touched for an empty reply, or when the form was built with the picker and has no
    // row to fill.
    if (!model || !rateTypeView_) return;
    if (auto result = std::dynamic_pointer_cast<ui::Button>(rateTypeView_->viewWithTag(201))) {
        // A rate without a look clears the title, colour and image instead of leaving earlier ones
        // in place.
        const auto look = appraisalRateLook(model->exp());
        result->setTitleForState(look ? std::optional<std::string>(look->title) : std::nullopt,
                                 ui::ControlStateNormal);
        result->setTitleColorForState(look ? std::optional<ui::Color>(look->color) : std::nullopt,
                                      ui::ControlStateNormal);
        result->setImageForState(look ? BaseHelper::themeImageWithImageName(look->image) : nullptr,
                                 ui::ControlStateNormal);
    }
    if (auto age = std::dynamic_pointer_cast<ui::Label>(rateTypeView_->viewWithTag(202)))
        age->setText(NSDateCategory::transformDateForSection(model->ts()));
    // A missing text is shown as an empty box with the counter at "0/200"; a text of 12 characters
    // gives "12/200".
    const std::string text = model->evaluate().value_or("");
    commentView_->setContent(text);
    commentView_->limitLbl()->setText(std::to_string(pf::Text::length(text)) + "/" + std::to_string(kTextLimit));
    commentView_->setEditable(false);
}

// endEditing acts on the whole view tree, so this need not know which field has the focus.
void AppraiseTeacherViewControllerForPad::keyboardHide() { view()->endEditing(true); }

void AppraiseTeacherViewControllerForPad::registerKeyboardNoti() {
    AppraisalScreenSupport::observeKeyboard(sharedAs<AppraiseTeacherViewControllerForPad>(), keyboardObserved_);
}

void AppraiseTeacherViewControllerForPad::removeKeyboardNoti() { AppraisalScreenSupport::stopObservingKeyboard(this, keyboardObserved_); }

void AppraiseTeacherViewControllerForPad::keyboardWillShow(const pf::Notification& notification) {
    // Stored before the animation starts, because placeParts reads it inside the block.
    keyboardHeight_ = keyboardEndFrame(notification).size.height;
    // The lift of 220 equals the bottom of the rate row, so header and row scroll off the top and
    // the box, at y 240, appears 20 points below the edge.
    scrollView_->setContentOffsetAnimated({0, kKeyboardLift}, true);
    std::weak_ptr<AppraiseTeacherViewControllerForPad> weak = sharedAs<AppraiseTeacherViewControllerForPad>();
    ui::View::animateWithDurationAnimations(padKeyboardDuration(notification), [weak] {
        if (auto self = weak.lock()) self->placeParts();
    });
}

void AppraiseTeacherViewControllerForPad::keyboardWillHide(const pf::Notification& notification) {
    // Zero is what placeParts takes as no keyboard, so the box returns to filling the space below
    // the rate row.
    keyboardHeight_ = 0;
    scrollView_->setContentOffsetAnimated({0, 0}, true);
    std::weak_ptr<AppraiseTeacherViewControllerForPad> weak = sharedAs<AppraiseTeacherViewControllerForPad>();
    ui::View::animateWithDurationAnimations(padKeyboardDuration(notification), [weak] {
        if (auto self = weak.lock()) self->placeParts();
    });
}

}  // namespace kvr
