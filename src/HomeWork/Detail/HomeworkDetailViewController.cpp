/*
 * Loads one homework and builds its screen anew from each accepted reply. viewDidLoad subscribes
 * to the upload notice and sends the first request; the notice leads to getHomeworkDetail again,
 * whose success path stores the model and runs initUI. That method clears the old views, filters
 * the picture addresses and picks one of three layouts by role and homeworkType: pictures with an
 * upload button, pictures and answers with a checking button, or pictures and answers alone. The
 * view pointers double as state, since later steps test them for null to learn which layout is
 * being built.
 */
#include "HomeWork/Detail/HomeworkDetailViewController.h"


#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Routing/RouteHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Module/ModuleReply.h"
#include "HomeWork/Detail/HomeworkAnswerListView.h"
#include "HomeWork/Detail/HomeworkPictureAddress.h"
#include "KVRImageBrowsing/ImageBrowsingView.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/ScrollView.h"
#include "TAVDatas/Model/HomeWorkDetailModel.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"

namespace kvr {

namespace {

// Has to match the posted name exactly, or the screen is not refreshed after an upload.
constexpr const char* kDetailUploadSuc = "cn.brelo.kvr.HomeworkAnswerUploadSuc";
// A reply may list any number of pictures: the strip shows this many. Every answer (up to
// kMaxAnswers) is listed and handed to the checking, which may finish only when each one
// is marked.
constexpr std::size_t kMaxDetailPictures = 60;

bool detailIsPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }

// Filled by position in detailMetrics, so the order of the fields matters. `padding` insets the
// pictures of the upload layout, `picListPadding` those above the answers; `bottom` is the gap
// between pictures and answers, not a margin at the screen's end.
struct DetailMetrics {
    ui::Float padding, picListPadding, answerPadding, top, bottom, buttonHeight, buttonMargin, buttonFont;
};

DetailMetrics detailMetrics() {
    if (detailIsPad()) return {30, 30, 30, 30, 30, 48, 12, 16};
    return {0, 0, 10, 0, 15, 40, 10, 14};
}

// Drops null entries. The list on screen and the checking screen both get their answers from here,
// so they cover the same ones; without a model the result is empty.
HomeworkAnswerListView::AnswerList shownAnswers(const std::shared_ptr<HomeWorkDetailModel>& detail) {
    HomeworkAnswerListView::AnswerList answers;
    if (!detail) return answers;
    for (const auto& answer : detail->answers())
        if (answer) answers.push_back(answer);
    return answers;
}

}  // namespace

// False until a reply has been stored. A student with homeworkType 1 gets the upload layout.
bool HomeworkDetailViewController::studenUnCommitHomework() const {
    return detailModel_ && VNTGlobal::sharedVNTGlobal()->getIsStudent() && detailModel_->homeworkType() == 1;
}

// Excludes the upload case, so at most one of the two tests is true. A teacher gets the checking
// layout for any type but 3; with type 3 both tests fail and the screen has no button.
bool HomeworkDetailViewController::checkHomework() const {
    return detailModel_ && !studenUnCommitHomework() && VNTGlobal::sharedVNTGlobal()->getIsTeacher() &&
           detailModel_->homeworkType() != 3;
}

// The request goes out from here, so setHomeworkId has to be called before the view loads.
void HomeworkDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    picListData_.clear();
    addNotification();
    getHomeworkDetail();
}

void HomeworkDetailViewController::addNotification() {
    // The notification center keeps the closure, so a strong pointer in it would keep the screen
    // alive for as long as the observer is registered.
    std::weak_ptr<HomeworkDetailViewController> weak = sharedAs<HomeworkDetailViewController>();
    // Whatever homework the notice names: the base screen removes the observer when it goes.
    pf::NotificationCenter::defaultCenter().addObserver(this, kDetailUploadSuc, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->refreshHomeworkDetail();
    });
}

void HomeworkDetailViewController::refreshHomeworkDetail() { getHomeworkDetail(); }

void HomeworkDetailViewController::getHomeworkDetail() {
    BaseHelper::showProgressLoadingInView(view());
    // The screen stays until its reply has been handled.
    auto self = sharedAs<HomeworkDetailViewController>();
    TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->requestHomeWorkDetailWithIdStartSuccessFailure(
        homeworkId_, nullptr,
        [self](const std::shared_ptr<HomeWorkDetailModel>& detail) {
            // Both outcomes take the loading indicator down before anything else, so no early
            // return can leave it on the screen.
            BaseHelper::hideProgressHudInView(self->view());
            if (!detail) return;
            // Counts the raw list, null entries included: 100 answers pass, 101 are refused. The
            // model is stored after this test, so a refused or null reply leaves the earlier model
            // and layout in place.
            if (detail->answers().size() > kMaxAnswers) {
                BaseHelper::showProgressHudWithText(ModuleReply::kParseFailed);
                return;
            }
            self->detailModel_ = detail;
            self->initUI();
        },
        [self](const std::string& message) {
            BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudWithText(message);
        });
}

void HomeworkDetailViewController::removeAllUI() {
    for (auto* v : {static_cast<ui::View*>(confirmButton_.get()), static_cast<ui::View*>(uploadAnswerButtonView_.get()),
                    static_cast<ui::View*>(answerListView_.get()), static_cast<ui::View*>(picListView_.get()),
                    containerView_.get(), static_cast<ui::View*>(mainScrollView_.get())})
        if (v) v->removeFromSuperview();
    // The pointers must be cleared as well as the views removed. If a bar from an earlier layout
    // were still set, initAnswerUI would pin the scroll view to a view that is no longer on the
    // screen.
    confirmButton_.reset();
    uploadAnswerButtonView_.reset();
    answerListView_.reset();
    picListView_.reset();
    containerView_.reset();
    mainScrollView_.reset();
    // Sweeps up whatever else was added to the view. The loop runs over a copy, since each removal
    // changes the view's own list.
    const auto rest = view()->subviews();
    for (const auto& v : rest) v->removeFromSuperview();
}

void HomeworkDetailViewController::getPicListViewData() {
    picListData_.clear();
    if (!detailModel_) return;
    for (const auto& item : detailModel_->homeworks()) {
        // No empty or foreign address reaches the picture strip.
        auto address = item ? HomeworkPictureAddress::showable(item->picUrl()) : std::nullopt;
        // Refused addresses are skipped before the limit is tested, so the 60 counts pictures that
        // will be shown and not entries of the reply.
        if (!address) continue;
        if (picListData_.size() == kMaxDetailPictures) break;
        picListData_.push_back(*address);
    }
}

// Reads picListData_, so getPicListViewData must run first. The pictures are pinned to the top and
// sides of `host`; the caller places what comes below.
std::shared_ptr<ImageBrowsingView> HomeworkDetailViewController::makePicListView(ui::Float sideInset,
                                                                                 ui::Float topInset, ui::View& host) {
    auto pictures = ImageBrowsingView::initWithData(picListData_);
    pictures->setTranslatesAutoresizingMaskIntoConstraints(false);
    host.addSubview(pictures);
    // On a phone the height comes from the view's width at this moment: 375 wide gives 0.7 * 375 =
    // 262.5.
    const ui::Float height = detailIsPad() ? 340 : 0.7 * view()->bounds().size.width;
    ui::LayoutConstraint::activateConstraints({
        pictures->topAnchor().constraintEqualToAnchorConstant(host.topAnchor(), topInset),
        pictures->leftAnchor().constraintEqualToAnchorConstant(host.leftAnchor(), sideInset),
        pictures->rightAnchor().constraintEqualToAnchorConstant(host.rightAnchor(), -sideInset),
        pictures->heightAnchor().constraintEqualToConstant(height),
    });
    return pictures;
}

// Rebuilds everything from detailModel_. The order matters: removeAllUI clears the pointers that
// the builders test, and the bar is made before the answers because the scroll view ends at its
// top.
void HomeworkDetailViewController::initUI() {
    bottomButtonViewHeight_ = 0;
    removeAllUI();
    getPicListViewData();
    const DetailMetrics m = detailMetrics();
    // The pictures go straight onto the screen's view here, with no scroll view and no answer
    // list, so the content size step at the end is skipped.
    if (studenUnCommitHomework()) {
        initBottomButtonUI();
        picListView_ = makePicListView(m.padding, m.padding, *view());
        confirmButton_->setTitleForState(kUploadTitle, ui::ControlStateNormal);
    } else if (checkHomework()) {
        initBottomButtonUI();
        initAnswerUI();
        confirmButton_->setTitleForState(kCheckTitle, ui::ControlStateNormal);
        reloadAnswerData();
    } else {
        initAnswerUI();
        reloadAnswerData();
    }
    // The frames read below are not valid until the layout has run.
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
    if (mainScrollView_ && containerView_) {
        // The content's height is what the picture strip and the answers take.
        mainScrollView_->layoutIfNeeded();
        // The container has no constraint to the scroll view's bottom, so the content size is set
        // by hand. On a phone, with pictures of 262.5, a gap of 15 and answers of 200, the
        // container is 477.5 high and starts at 0; with the padding of 10 the content is 487.5.
        mainScrollView_->setContentSize(
            {mainScrollView_->bounds().size.width, containerView_->frame().origin.y + containerView_->frame().size.height +
                                                       detailMetrics().answerPadding});
    }
}

// Builds the bar and its button for both layouts that have one; initUI sets the title afterwards.
void HomeworkDetailViewController::initBottomButtonUI() {
    const DetailMetrics m = detailMetrics();
    const bool pad = detailIsPad();
    uploadAnswerButtonView_ = ui::View::create();
    uploadAnswerButtonView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    uploadAnswerButtonView_->setBackgroundColor(pad ? ui::Color::whiteColor() : ui::Color::clear());
    view()->addSubview(uploadAnswerButtonView_);

    confirmButton_ = ui::Button::create();
    confirmButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
    confirmButton_->layer()->setCornerRadius(8);
    confirmButton_->setClipsToBounds(true);
    confirmButton_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    confirmButton_->setBackgroundColor(ThemeColorHelper::currentThemeColor());
    // Seen when reloadAnswerData disables the button because there is nothing to check.
    confirmButton_->setBackgroundImageForState(UIImageCategory::imageWithColor(ThemeColorHelper::disabledColor()),
                                               ui::ControlStateDisabled);
    confirmButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(m.buttonFont));
    // The screen owns the button and the button owns this closure, so a strong pointer would close
    // a cycle.
    std::weak_ptr<HomeworkDetailViewController> weak = sharedAs<HomeworkDetailViewController>();
    confirmButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->uploadClick();
        },
        ui::ControlEventTouchUpInside);
    uploadAnswerButtonView_->addSubview(confirmButton_);

    auto bar = uploadAnswerButtonView_;
    auto host = view();
    // The bar has no height of its own: the button's height and the margins above and below it
    // stretch the bar.
    std::vector<std::shared_ptr<ui::LayoutConstraint>> all = {
        bar->leftAnchor().constraintEqualToAnchor(host->leftAnchor()),
        bar->rightAnchor().constraintEqualToAnchor(host->rightAnchor()),
        bar->bottomAnchor().constraintEqualToAnchor(host->bottomAnchor()),
        confirmButton_->topAnchor().constraintEqualToAnchorConstant(bar->topAnchor(), m.buttonMargin),
        confirmButton_->bottomAnchor().constraintEqualToAnchorConstant(bar->bottomAnchor(), -m.buttonMargin),
        confirmButton_->heightAnchor().constraintEqualToConstant(m.buttonHeight),
    };
    // On a pad the button is centred and as wide as its title plus 100 on each side; on a phone it
    // spans the bar less 30 at each end.
    if (pad) {
        confirmButton_->setContentEdgeInsets({0, 100, 0, 100});
        all.push_back(confirmButton_->centerXAnchor().constraintEqualToAnchor(bar->centerXAnchor()));
    } else {
        all.push_back(confirmButton_->leftAnchor().constraintEqualToAnchorConstant(bar->leftAnchor(), 30));
        all.push_back(confirmButton_->rightAnchor().constraintEqualToAnchorConstant(bar->rightAnchor(), -30));
    }
    ui::LayoutConstraint::activateConstraints(all);
    // 40 + 2 * 10 = 60 on a phone and 48 + 2 * 12 = 72 on a pad. In the upload layout it stays 0,
    // but the bar is still shown there because initAnswerUI, which hides a bar of height 0, is not
    // run.
    if (checkHomework()) bottomButtonViewHeight_ = m.buttonHeight + 2 * m.buttonMargin;
}

void HomeworkDetailViewController::initAnswerUI() {
    const DetailMetrics m = detailMetrics();
    auto host = view();
    mainScrollView_ = ui::ScrollView::create();
    mainScrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    host->addSubview(mainScrollView_);
    std::vector<std::shared_ptr<ui::LayoutConstraint>> all = {
        mainScrollView_->topAnchor().constraintEqualToAnchor(host->topAnchor()),
        mainScrollView_->leftAnchor().constraintEqualToAnchor(host->leftAnchor()),
        mainScrollView_->rightAnchor().constraintEqualToAnchor(host->rightAnchor()),
    };
    // With a bar the scroll view stops at its top, so the last answer is not covered by the
    // button; without one it reaches the bottom of the screen.
    if (uploadAnswerButtonView_) {
        all.push_back(mainScrollView_->bottomAnchor().constraintEqualToAnchor(uploadAnswerButtonView_->topAnchor()));
        uploadAnswerButtonView_->setHidden(bottomButtonViewHeight_ == 0);
    } else {
        all.push_back(mainScrollView_->bottomAnchor().constraintEqualToAnchor(host->bottomAnchor()));
    }

    containerView_ = ui::View::create();
    containerView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    mainScrollView_->addSubview(containerView_);
    all.push_back(containerView_->topAnchor().constraintEqualToAnchorConstant(mainScrollView_->topAnchor(), m.top));
    all.push_back(containerView_->leftAnchor().constraintEqualToAnchor(mainScrollView_->leftAnchor()));
    // As wide as the scroll view, so the content scrolls up and down but not sideways.
    all.push_back(containerView_->widthAnchor().constraintEqualToAnchor(mainScrollView_->widthAnchor()));

    picListView_ = makePicListView(m.picListPadding, 0, *containerView_);
    answerListView_ = HomeworkAnswerListView::create();
    answerListView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    containerView_->addSubview(answerListView_);
    all.push_back(answerListView_->topAnchor().constraintEqualToAnchorConstant(picListView_->bottomAnchor(), m.bottom));
    all.push_back(answerListView_->leftAnchor().constraintEqualToAnchorConstant(containerView_->leftAnchor(), m.answerPadding));
    all.push_back(
        answerListView_->rightAnchor().constraintEqualToAnchorConstant(containerView_->rightAnchor(), -m.answerPadding));
    // Closes the chain from the container's top through pictures and answers to its bottom, which
    // gives the container its height.
    all.push_back(answerListView_->bottomAnchor().constraintEqualToAnchor(containerView_->bottomAnchor()));
    ui::LayoutConstraint::activateConstraints(all);
}

// Runs after the views are built. The button is set first because it depends on the answers alone;
// with none, the list still gets the empty set so that its title says so.
void HomeworkDetailViewController::reloadAnswerData() {
    const auto answers = shownAnswers(detailModel_);
    if (confirmButton_) confirmButton_->setEnabled(!answers.empty());
    if (!answerListView_) return;
    answerListView_->setDataSource(answers);
    if (!answers.empty()) {
        // The rows measure at the width they are given.
        view()->layoutIfNeeded();
        answerListView_->reloadData();
    }
}

// Serves both titles of the button: checkHomework is asked again at the tap, and anything else
// leads to the upload screen. The closures hold copies of the id and the answers, so they do not
// depend on this call's locals.
void HomeworkDetailViewController::uploadClick() {
    auto self = sharedAs<HomeworkDetailViewController>();
    const std::string homeworkId = homeworkId_;
    if (checkHomework()) {
        const auto answers = shownAnswers(detailModel_);
        RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
            self, kCheckScreen, [homeworkId, answers](RouteParameters& parameters) {
                parameters["homeworkId"] = homeworkId;
                parameters["dataSource"] = answers;
            });
        return;
    }
    RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
        self, kUploadAnswerScreen,
        [homeworkId](RouteParameters& parameters) { parameters["homeworkId"] = homeworkId; });
}

}  // namespace kvr
