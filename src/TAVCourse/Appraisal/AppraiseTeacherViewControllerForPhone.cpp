/*
 * Builds the form once at load from computed frames and leaves later width changes to autoresizing
 * masks. initUI measures the lesson title first, because the header height and the total content
 * height follow from it, then stacks scroll view, header, rate row and comment box. Taps on the
 * rate buttons reach rateType_ through chooseRate and typing reaches length_ through
 * textViewDidChange; confirm tests both before commitComment sends the input. With hasComment_
 * set, the row shows a stored rate instead, which getComment loads and upateUIAfterGetComment
 * displays. The keyboard handlers use contentHeight_ to decide whether the form must scroll.
 */
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPhone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Overlays/RVUIViewHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "PublicUIClass/Lists/PublicMethodHelp.h"
#include "PublicUIClass/Emoji/Glyphet.h"
#include "PublicUIClass/TextInput/PlaceholderTextView.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVCourse/Appraisal/AppraisalRateLook.h"
#include "TAVCourse/Appraisal/AppraisalScreenSupport.h"
#include "TAVDatas/Model/EvaluateParam.h"
#include "TAVDatas/Model/StudentEvaluateModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {

// Background of the chosen rate button; the buttons not chosen are white.
const ui::Color kPhoneRateFill = ui::Color::rgb255(228, 126, 17);
const ui::Color kPhoneLine = ui::Color::rgb255(221, 221, 221);
const ui::Color kPhoneDark = ui::Color::rgb255(34, 34, 34);
// The counter's grey while typing, not the 187 grey of its first text.
const ui::Color kPhoneCounterGrey = ui::Color::rgba(0.761, 0.761, 0.757, 1);

// Asked for at each call and not cached, since the main screen's bounds change with its
// orientation.
ui::Size phoneScreenSize() { return ui::Screen::mainScreen().bounds().size; }

// Flexible width keeps both side margins and stretches the view; flexible left margin keeps the
// width and the distance to the right edge. If the form grows from 320 to 375 points, a line gets
// 55 points longer while a rate button moves 55 points right.
constexpr unsigned kPhoneFlexWidth = ui::ViewAutoresizingFlexibleWidth;
constexpr unsigned kPhoneFlexLeft = ui::ViewAutoresizingFlexibleLeftMargin;

// The mask lets a separator follow its parent's width, as frames are not computed again after
// building.
std::shared_ptr<ui::View> phoneLine(const ui::Rect& frame) {
    auto line = ui::View::create(frame);
    line->setBackgroundColor(kPhoneLine);
    line->setAutoresizingMask(kPhoneFlexWidth);
    return line;
}

// The 200 is written out here and in confirm's message, not taken from kTextLimit, so a new limit
// has to be changed in all of these places.
std::string phoneCounterText(std::int64_t n) { return std::to_string(n) + "/" + std::to_string(200); }

}  // namespace

// Repeats dealloc's removal, so the observers are taken off whichever teardown path runs. It
// passes a raw this, as a destructor can no longer obtain a shared_ptr to its object.
AppraiseTeacherViewControllerForPhone::~AppraiseTeacherViewControllerForPhone() { removeKeyboardNoti(); }

void AppraiseTeacherViewControllerForPhone::dealloc() {
    removeKeyboardNoti();
    BaseViewController::dealloc();
}

void AppraiseTeacherViewControllerForPhone::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("评价");
    // Must run first: the reply to getComment writes into the views made here, and goodBtn_ is
    // null until they exist.
    initUI();
    if (hasComment_) getComment();
    registerKeyboardNoti();
    // A new appraisal starts as rate 1, and the simulated click paints the matching button. When a
    // stored one is shown there are no rate buttons, so the click is skipped.
    rateType_ = 1;
    if (goodBtn_) goodBtnClick(*goodBtn_);
}

ui::Float AppraiseTeacherViewControllerForPhone::formWidth() const {
    // The screen's own width: pushed over a landscape classroom, the main screen is still
    // landscape while this view is laid out for portrait.
    const auto view = viewIfLoaded();
    // viewIfLoaded avoids loading the view merely to measure it. With no view yet, or one of zero
    // width, the main screen's width is used instead.
    const ui::Float width = view ? view->bounds().size.width : 0;
    return width > 0 ? width : phoneScreenSize().width;
}

// The width less 20, the line spacing of 5 and the empty insets match the title label made in
// initHeadView. Change them together, or the height reserved for the title no longer fits the text
// drawn.
ui::Float AppraiseTeacherViewControllerForPhone::getTitleHeight(const std::string& title) const {
    // Measured at 17 points while the label draws at 16, as the design has it.
    return Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(
               formWidth() - 20, title, ui::Font::systemFontOfSize(17), 5, ui::EdgeInsets{})
        .height;
}

void AppraiseTeacherViewControllerForPhone::initUI() {
    titleHeight_ = getTitleHeight(model_ && model_->title() ? *model_->title() : std::string());
    // The 115 is what initHeadView places around the title: 15 above it, then 15 + 30 + 10 for the
    // avatar down to the middle line, leaving 45 for the time. A title 22 points high gives a
    // header of 137.
    headViewHeight_ = titleHeight_ + 115;
    // Adds the gap above the header, the header, the rate row of 50 with its gap of 15, and the
    // comment box of 210. A header of 137 gives 427, which is also where the comment box ends. The
    // keyboard handlers rely on this sum, so it has to follow any change to those frames.
    contentHeight_ = headViewHeight_ + 15 + 50 + 15 + 210;
    // A stored appraisal gets no submit button, which leaves confirm without a button to trigger
    // it.
    if (!hasComment_)
        AppraisalScreenSupport::addSubmitItem(sharedAs<AppraiseTeacherViewControllerForPhone>(),
                                              &AppraiseTeacherViewControllerForPhone::rightItemBtn_,
                                              &AppraiseTeacherViewControllerForPhone::confirm);
    // The order matters: the later parts are added to the scroll view made first, the rate row is
    // placed from the header's frame, and the comment box from the rate row's.
    initBackgroundView();
    initHeadView();
    initRateTypeSelectedView();
    initCommentContentView();
}

void AppraiseTeacherViewControllerForPhone::initBackgroundView() {
    const ui::Size screen = phoneScreenSize();
    backgroundScrollView_ = ui::ScrollView::create(view()->bounds());
    backgroundScrollView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    backgroundScrollView_->setBackgroundColor(ui::Color::rgb255(241, 241, 241));
    // The same height that keyboardWillHide restores after the content has been enlarged for the
    // keyboard.
    backgroundScrollView_->setContentSize({formWidth(), screen.height - kNaviBarHeight});
    view()->addSubview(backgroundScrollView_);
}

void AppraiseTeacherViewControllerForPhone::initHeadView() {
    const ui::Float w = formWidth();
    headView_ = ui::View::create({0, 15, w, headViewHeight_});
    headView_->setAutoresizingMask(kPhoneFlexWidth);
    headView_->setBackgroundColor(ui::Color::whiteColor());
    backgroundScrollView_->addSubview(headView_);
    headView_->addSubview(phoneLine({0, 0, w, 0.5}));

    // Takes the height measured by getTitleHeight. Zero lines means no line limit, so a long title
    // wraps within that height.
    auto title = Glyphet::create({10, 15, w - 20, titleHeight_});
    title->setFont(ui::Font::systemFontOfSize(16));
    title->setTextAlignment(ui::TextAlignment::Left);
    title->setLineSpacing(5);
    title->setTextInsets({});
    title->setNumberOfLines(0);
    title->setTextColor(kPhoneDark);
    title->setAutoresizingMask(kPhoneFlexWidth);
    title->setText(model_ && model_->title() ? *model_->title() : std::string());
    headView_->addSubview(title);

    // The bottom of the title, from which the rest of the header is offset, so a longer title
    // pushes everything down. For a title of 22 this is 37, putting the avatar at y 52 to 82 and
    // the middle line at 92.
    const ui::Float below = 15 + titleHeight_;
    auto avatar = ui::ImageView::create({10, below + 15, 30, 30});
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(
        avatar, model_ && model_->teaHeadImg() ? *model_->teaHeadImg() : std::string(),
        BaseHelper::themeImageWithImageName("person_head"));
    headView_->addSubview(avatar);

    // Starts at x 50, 10 points right of the avatar, and lies about level with its middle. The
    // clamp keeps the width from going negative when the form is narrower than 60 points.
    auto teacher = ui::Label::create({50, below + 24, std::max<ui::Float>(0, w - 10 - 50), 15});
    teacher->setFont(ui::Font::systemFontOfSize(14));
    teacher->setTextColor(ui::Color::rgb255(136, 136, 136));
    teacher->setAutoresizingMask(kPhoneFlexWidth);
    // Without a teacher name the label shows just the fixed suffix.
    teacher->setText((model_ && model_->teaName() ? *model_->teaName() : std::string()) + "  一对一");
    headView_->addSubview(teacher);

    const ui::Float middle = below + 15 + 30 + 10;
    headView_->addSubview(phoneLine({8, middle, w - 8, 0.5}));

    // A 12-point box clips the 15-point glyphs: the label takes the font's line, centred
    // where the 12-point box was.
    const auto timeFont = ui::Font::systemFontOfSize(15);
    // For a line height of 17.9 this gives 18, and the offset (12 - 18) / 2 = -3 starts the label
    // 3 points above the old box and ends it 3 points below.
    const ui::Float timeHeight = std::max<ui::Float>(12, std::ceil(timeFont->lineHeight()));
    auto time = ui::Label::create(
        {11, middle + 0.5 + 15 + (12 - timeHeight) / 2, std::max<ui::Float>(0, w - 10 - 11), timeHeight});
    time->setFont(timeFont);
    time->setTextColor(kPhoneDark);
    time->setAutoresizingMask(kPhoneFlexWidth);
    time->setText(PublicMethodHelp::assembleTimeWithStartTimeEndDateFirstFormatSecondFormat(
        model_ ? model_->startTime() : OptDate(), model_ ? model_->endTime() : OptDate(), 12, 10));
    headView_->addSubview(time);
    // Drawn in the header's last half point, so it stays inside the view's bounds.
    headView_->addSubview(phoneLine({0, headViewHeight_ - 0.5, w, 0.5}));
}

// The rate must be 1, 2 or 3: it indexes the two tables as rate - 1 with no range check, so 1
// gives "好评" and "goodComment", and 3 gives "差评" and "badComment".
std::shared_ptr<ui::Button> AppraiseTeacherViewControllerForPhone::makeRateButton(std::int64_t rate) {
    static const char* const titles[] = {"好评", "中评", "差评"};
    static const char* const images[] = {"goodComment", "notBadComment", "badComment"};
    const auto i = static_cast<std::size_t>(rate - 1);
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(12));
    button->setTitleForState(titles[i], ui::ControlStateNormal);
    button->setTitleForState(titles[i], ui::ControlStateSelected);
    button->setImageForState(BaseHelper::themeImageWithImageName(images[i]), ui::ControlStateNormal);
    // The selected picture is found by name, by adding a suffix: "goodComment" becomes
    // "goodComment_selected". A renamed theme image needs its partner renamed too.
    button->setImageForState(BaseHelper::themeImageWithImageName(std::string(images[i]) + "_selected"),
                             ui::ControlStateSelected);
    button->setImageEdgeInsets({0, -5, 0, 0});
    // The starting look of a button that is not chosen; chooseRate sets the width to 0 on the
    // chosen one and back to 1 on the others.
    button->layer()->setBorderWidth(1);
    button->layer()->setCornerRadius(5);
    button->setClipsToBounds(true);
    button->layer()->setBorderColor(ui::Color::rgb255(196, 196, 196, 0.5));
    button->setTitleColorForState(ui::Color::rgb255(136, 136, 136), ui::ControlStateNormal);
    button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateSelected);
    // The controller holds the button and the button holds this handler, so a strong capture would
    // form a cycle that keeps both alive.
    std::weak_ptr<AppraiseTeacherViewControllerForPhone> weak = sharedAs<AppraiseTeacherViewControllerForPhone>();
    button->addTargetActionForControlEvents(
        [weak, rate](ui::Control& control) {
            auto self = weak.lock();
            if (!self) return;
            // The cast is unchecked and holds because the handler is attached to a Button here.
            // The rate captured at creation, not the control, decides which method runs.
            auto& b = static_cast<ui::Button&>(control);
            if (rate == 1) self->goodBtnClick(b);
            if (rate == 2) self->normalBtnClick(b);
            if (rate == 3) self->badBtnClick(b);
        },
        ui::ControlEventTouchUpInside);
    return button;
}

void AppraiseTeacherViewControllerForPhone::initRateTypeSelectedView() {
    const ui::Float w = formWidth();
    // The gap of 15 and the height of 50 are the figures counted in contentHeight_.
    rateTypeSelectedView_ = ui::View::create({0, headView_->frame().maxY() + 15, w, 50});
    rateTypeSelectedView_->setAutoresizingMask(kPhoneFlexWidth);
    rateTypeSelectedView_->setBackgroundColor(ui::Color::whiteColor());
    backgroundScrollView_->addSubview(rateTypeSelectedView_);
    if (!hasComment_) {
        auto label = ui::Label::create({10, 17.5, 65, 15});
        label->setFont(ui::Font::systemFontOfSize(15));
        label->setTextColor(kPhoneDark);
        label->setText("总体评价");
        rateTypeSelectedView_->addSubview(label);
        goodBtn_ = makeRateButton(1);
        normalBtn_ = makeRateButton(2);
        badBtn_ = makeRateButton(3);
        // Laid out from the right edge with gaps of 10. On a form 320 wide the buttons start at x
        // 250, 180 and 110, which clears the label ending at 75.
        badBtn_->setFrame({w - 10 - 60, 10, 60, 30});
        normalBtn_->setFrame({w - 10 - 60 - 10 - 60, 10, 60, 30});
        goodBtn_->setFrame({w - 10 - 3 * 60 - 2 * 10, 10, 60, 30});
        // Held to the section's right edge, as the section follows the screen's width.
        for (auto* b : {&goodBtn_, &normalBtn_, &badBtn_}) {
            (*b)->setAutoresizingMask(kPhoneFlexLeft);
            rateTypeSelectedView_->addSubview(*b);
        }
        rateTypeSelectedView_->addSubview(phoneLine({5, 49.5, w - 10, 0.5}));
    } else {
        auto result = ui::Button::buttonWithType(ui::ButtonType::Custom);
        // Tags 201 and 202 are how upateUIAfterGetComment finds this button and the date label, as
        // no member keeps them.
        result->setTag(201);
        result->setFrame({10, 10, 60, 30});
        result->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        result->setImageEdgeInsets({0, -15, 0, 0});
        rateTypeSelectedView_->addSubview(result);
        auto age = ui::Label::create({w - 10 - 200, 17.5, 200, 15});
        age->setTag(202);
        age->setFont(ui::Font::systemFontOfSize(14));
        age->setTextAlignment(ui::TextAlignment::Right);
        age->setTextColor(ui::Color::rgb255(187, 187, 187));
        age->setAutoresizingMask(kPhoneFlexLeft);
        // On first load evaluateModel_ is not set yet, because getComment runs after initUI, so
        // this formats an empty date until the reply replaces it.
        age->setText(NSDateCategory::transformDateForSection(evaluateModel_ ? evaluateModel_->ts() : OptDate()));
        rateTypeSelectedView_->addSubview(age);
    }
    rateTypeSelectedView_->addSubview(phoneLine({0, 0, w, 0.5}));
    rateTypeSelectedView_->addSubview(phoneLine({0, 49, w, 0.5}));
}

void AppraiseTeacherViewControllerForPhone::initCommentContentView() {
    const ui::Float w = formWidth();
    // Joined directly to the rate row without a gap. The 210 holds the text at 185, the counter at
    // 15 and 10 points of space below.
    commentContentView_ = ui::View::create({0, rateTypeSelectedView_->frame().maxY(), w, 210});
    commentContentView_->setAutoresizingMask(kPhoneFlexWidth);
    commentContentView_->setBackgroundColor(ui::Color::whiteColor());
    backgroundScrollView_->addSubview(commentContentView_);
    contentText_ = PlaceholderTextView::initWithFrame({5, 0, w - 10, 185});
    contentText_->setFont(ui::Font::systemFontOfSize(15));
    contentText_->setTextColor(kPhoneDark);
    contentText_->setAutoresizingMask(kPhoneFlexWidth);
    contentText_->setPlaceholder(std::string("评价内容"));
    // The delegate link brings in both the counting in textViewDidChange and the handling of the
    // return key.
    contentText_->setDelegate(sharedAs<AppraiseTeacherViewControllerForPhone>());
    commentContentView_->addSubview(contentText_);
    textCountLabel_ = ui::Label::create({w - 10 - 70, 185, 70, 15});
    textCountLabel_->setTextAlignment(ui::TextAlignment::Right);
    textCountLabel_->setFont(ui::Font::systemFontOfSize(13));
    textCountLabel_->setTextColor(ui::Color::rgb255(187, 187, 187));
    textCountLabel_->setAutoresizingMask(kPhoneFlexLeft);
    textCountLabel_->setText(phoneCounterText(0));
    commentContentView_->addSubview(textCountLabel_);
}

// Paints all three buttons so that one at most is selected, then records the rate. The array's
// order gives the buttons the values 1, 2 and 3; for rate 2 the comparisons are 1, 2 and 3 against
// 2, and the middle button is chosen.
void AppraiseTeacherViewControllerForPhone::chooseRate(std::int64_t rate) {
    std::int64_t value = 1;
    for (auto* b : {&goodBtn_, &normalBtn_, &badBtn_}) {
        // A form showing a stored appraisal has no rate buttons, so this returns before rateType_
        // is changed.
        if (!*b) return;
        const bool chosen = value++ == rate;
        (*b)->setSelected(chosen);
        (*b)->setBackgroundColor(chosen ? kPhoneRateFill : ui::Color::whiteColor());
        (*b)->layer()->setBorderWidth(chosen ? 0 : 1);
    }
    rateType_ = rate;
}

// The argument is not used, because each method stands for a fixed rate. That lets viewDidLoad
// call this one directly to preselect a rate.
void AppraiseTeacherViewControllerForPhone::goodBtnClick(ui::Button&) { chooseRate(1); }
void AppraiseTeacherViewControllerForPhone::normalBtnClick(ui::Button&) { chooseRate(2); }
void AppraiseTeacherViewControllerForPhone::badBtnClick(ui::Button&) { chooseRate(3); }

// Records the length and rewrites the counter on each change, then picks the counter's colour.
// Nothing is cut here: a text over the limit stays in the box, and confirm refuses it.
void AppraiseTeacherViewControllerForPhone::textViewDidChange(ui::TextView& textView) {
    const std::string text = textView.text();
    const auto n = static_cast<std::int64_t>(pf::Text::length(text));
    // confirm tests this stored value instead of measuring the text again.
    length_ = n;
    const std::string counter = phoneCounterText(n);
    textCountLabel_->setText(counter);
    std::fprintf(stderr, "%s[行号:%d] %s %lld\n", __func__, __LINE__, text.c_str(), static_cast<long long>(n));
    textCountLabel_->setNeedsDisplay();
    // Replaces the plain counter with an attributed one in which the typed count is the target
    // string, so in "205/200" the "205" is set apart from the rest. It captures by reference,
    // which holds because it is called only within this method.
    auto overLimit = [&] {
        textCountLabel_->setAttributedText(BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor(
            counter, std::to_string(n), ui::Font::systemFontOfSize(15), ui::Color::red(),
            ui::Font::systemFontOfSize(15), kPhoneCounterGrey));
    };
    const auto modes = ui::TextInputMode::activeInputModes();
    // With no active input mode the language is empty, and the general branch at the end is taken.
    const std::string language = modes.empty() ? std::string() : modes.front().primaryLanguage();
    if (language == "zh-Hans") {
        // While a Chinese word is being composed, its provisional letters are part of the text and
        // counted in n. The over-limit look therefore waits until the composition is finished.
        if (textView.markedTextRange())
            textCountLabel_->setTextColor(kPhoneCounterGrey);
        else if (n > kTextLimit)
            overLimit();
        // Within the limit the counter keeps the colour it had.
        return;
    }
    if (n <= kTextLimit)
        textCountLabel_->setTextColor(kPhoneCounterGrey);
    else
        overLimit();
}

bool AppraiseTeacherViewControllerForPhone::textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView,
                                                                                         ui::TextRange,
                                                                                         const std::string& text) {
    // The return key closes the keyboard instead of adding a line. Only a change that is exactly
    // one line break matches, so pasted text that contains breaks among other characters is let
    // in.
    if (text == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    return true;
}

bool AppraiseTeacherViewControllerForPhone::checkSensitiveWordWith(std::string* word) const {
    return NSStringCategory::isHaveSensitiveWordWithContentOutWord(contentText_->text(), word);
}

// The checks run in order and the first to fail shows its message and ends the attempt: length,
// rate, empty text, sensitive word, emoji.
void AppraiseTeacherViewControllerForPhone::confirm() {
    // The length test reads the text at its last change and leaves the keyboard up.
    if (length_ > kTextLimit) {
        BaseHelper::showProgressHudWithText("输入字数超过200,请修改!");
        return;
    }
    contentText_->resignFirstResponder();
    // Read after the keyboard is let go, so the remaining checks work on the text as it stands
    // then.
    const std::string text = contentText_->text();
    // Zero stands for no choice. viewDidLoad sets 1, and the buttons set 1 to 3.
    if (rateType_ == 0) {
        BaseHelper::showProgressHudWithText("请选择评价类型");
        return;
    }
    if (text.empty()) {
        BaseHelper::showProgressHudWithText("评价不可以为空哟~");
        return;
    }
    // Filled by the check and shown to the user, so they know which word to change.
    std::string word;
    if (checkSensitiveWordWith(&word)) {
        BaseHelper::showProgressHudWithText(word + "为敏感词，请修改后提交");
        return;
    }
    if (NSStringCategory::stringContainsEmoji(text)) {
        BaseHelper::showProgressHudWithText("内容不能包含表情");
        return;
    }
    commitComment();
}

// Makes no checks itself and expects confirm to have passed the input. It reads the text box
// again, and without a lesson model both ids are sent as empty optionals.
void AppraiseTeacherViewControllerForPhone::commitComment() {
    auto param = EvaluateParam::create();
    param->setCourseId(model_ ? model_->courseId() : OptText());
    param->setTargetUid(model_ ? model_->teaId() : OptText());
    param->setEvaluate(contentText_->text());
    param->setExp(rateType_);
    auto self = sharedAs<AppraiseTeacherViewControllerForPhone>();
    // The block's strong reference keeps the controller alive until the block is released. The pop
    // is skipped if the controller is no longer in a navigation stack.
    AppraisalScreenSupport::commitEvaluate(self, param, rightItemBtn_, [self] {
        if (auto nav = self->navigationController()) nav->popViewControllerAnimated(true);
    });
}

// All three callbacks hold the controller weakly, so leaving the screen during the request turns
// them into no-ops. The method also runs again from the reload prompt, so it has to cope with a
// prompt from an earlier failure.
void AppraiseTeacherViewControllerForPhone::getComment() {
    std::weak_ptr<AppraiseTeacherViewControllerForPhone> weak = sharedAs<AppraiseTeacherViewControllerForPhone>();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestStudentEvaluateWithCourseIdStartSuccessFailure(
        model_ ? model_->courseId() : OptText(),
        [weak] {
            if (auto self = weak.lock()) BaseHelper::showProgressLoadingInView(self->view());
        },
        [weak](const std::shared_ptr<StudentEvaluateModel>& evaluate) {
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            // Stored first, because upateUIAfterGetComment reads the member and takes no argument.
            self->evaluateModel_ = evaluate;
            // Clears the reload prompt left by an earlier failed attempt, which would otherwise
            // cover the loaded appraisal.
            RVUIViewHelper::removePromptViewInView(self->view());
            self->upateUIAfterGetComment();
        },
        [weak](const std::string& text) {
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudWithText(text);
            // Takes away the prompt of the previous failure before a new one is added, so repeated
            // failures do not stack prompts.
            RVUIViewHelper::removePromptViewInView(self->view());
            self->showNetworkIsAvailableView();
        });
}

void AppraiseTeacherViewControllerForPhone::upateUIAfterGetComment() {
    // An empty reply leaves the form as it was.
    if (!evaluateModel_) return;
    auto result = std::dynamic_pointer_cast<ui::Button>(rateTypeSelectedView_->viewWithTag(201));
    if (result) {
        // A rate that has no look clears the title and the image, so nothing from an earlier load
        // stays on show.
        if (auto look = appraisalRateLook(evaluateModel_->exp())) {
            result->setTitleForState(look->title, ui::ControlStateNormal);
            result->setTitleColorForState(look->color, ui::ControlStateNormal);
            result->setImageForState(BaseHelper::themeImageWithImageName(look->image), ui::ControlStateNormal);
        } else {
            result->setTitleForState(std::nullopt, ui::ControlStateNormal);
            result->setImageForState(nullptr, ui::ControlStateNormal);
        }
    }
    if (auto age = std::dynamic_pointer_cast<ui::Label>(rateTypeSelectedView_->viewWithTag(202)))
        age->setText(NSDateCategory::transformDateForSection(evaluateModel_->ts()));
    // A missing text is shown as empty, with the counter at "0/200".
    const std::string text = evaluateModel_->evaluate().value_or("");
    contentText_->setText(text);
    textCountLabel_->setText(phoneCounterText(static_cast<std::int64_t>(pf::Text::length(text))));
    contentText_->setEditable(false);
}

// Lays a prompt over the view, with a button whose tap runs getComment again. The helper hands its
// label, button and area to the three callbacks, which set the colour, the tap action and the
// position.
void AppraiseTeacherViewControllerForPhone::showNetworkIsAvailableView() {
    const ui::Rect bounds = view()->bounds();
    std::weak_ptr<AppraiseTeacherViewControllerForPhone> weak = sharedAs<AppraiseTeacherViewControllerForPhone>();
    const ui::Point centre{bounds.size.width / 2, bounds.size.height / 2};
    RVUIViewHelper::showPromptViewInViewFrameIconTextTextLabelBlockViewButtonBlockAreaViewBlock(
        view(), {0, 0, phoneScreenSize().width, bounds.size.height},
        BaseHelper::themeImageWithImageName("emptyDataIcon.pics/emptyDataIcon_halo"), "点击屏幕，重新加载",
        [](const std::shared_ptr<ui::Label>& label) { label->setTextColor(ui::Color::gray()); },
        [weak](const std::shared_ptr<ui::Button>& button) {
            // The outer callback and the tap handler both hold a weak reference, because the
            // button sits in the controller's own view and a strong one would form a cycle.
            button->addTargetActionForControlEvents(
                [weak](ui::Control&) {
                    if (auto self = weak.lock()) self->getComment();
                },
                ui::ControlEventTouchUpInside);
        },
        [centre](const std::shared_ptr<ui::View>& area) {
            ui::Rect f = area->frame();
            // For a view of 375 by 600 the centre is (187.5, 300), which puts the area's origin at
            // about (14.4, 75). The size is left as the helper set it.
            f.origin = {centre.x / 13, centre.y / 4};
            area->setFrame(f);
        });
}

void AppraiseTeacherViewControllerForPhone::registerKeyboardNoti() {
    AppraisalScreenSupport::observeKeyboard(sharedAs<AppraiseTeacherViewControllerForPhone>(), keyboardObserved_);
}

void AppraiseTeacherViewControllerForPhone::removeKeyboardNoti() { AppraisalScreenSupport::stopObservingKeyboard(this, keyboardObserved_); }

void AppraiseTeacherViewControllerForPhone::keyboardWillShow(const pf::Notification& notification) {
    // Kept in a member because keyboardWillHide repeats the same test with it.
    systemKeyboardHeight_ = keyboardEndFrame(notification).size.height;
    const ui::Size screen = phoneScreenSize();
    const ui::Float visible = screen.height - kNaviBarHeight;
    // Scrolls only if form and keyboard do not fit together. With a form of 427, a keyboard of 216
    // and 603 points visible, the total is 643, so the content grows to 643 and scrolls up by 40.
    // A keyboard of 150 gives 577, which fits, and nothing moves.
    if (contentHeight_ + systemKeyboardHeight_ <= visible) return;
    const ui::Float total = contentHeight_ + systemKeyboardHeight_;
    // Enlarged before the scroll, so that the new offset lies within the content.
    backgroundScrollView_->setContentSize({formWidth(), total});
    // Capturing the scroll view itself, not the controller, is enough to keep it valid for the
    // animation.
    auto scroll = backgroundScrollView_;
    ui::View::animateWithDurationAnimations(0.25, [scroll, total, visible] {
        scroll->setContentOffset({0, total - visible});
    });
}

void AppraiseTeacherViewControllerForPhone::keyboardWillHide(const pf::Notification&) {
    const ui::Size screen = phoneScreenSize();
    const ui::Float visible = screen.height - kNaviBarHeight;
    // Uses the height saved when the keyboard appeared, so the size and offset are reset in the
    // same case in which they were changed, and a form that never moved is left alone.
    if (contentHeight_ + systemKeyboardHeight_ <= visible) return;
    backgroundScrollView_->setContentSize({formWidth(), visible});
    auto scroll = backgroundScrollView_;
    ui::View::animateWithDurationAnimations(0.25, [scroll] { scroll->setContentOffset({0, 0}); });
}

}  // namespace kvr
