/*
 * Runs the marking screen: answers are pages of a horizontal collection view, with a bar of marks
 * and previous/next buttons below. page_ is the shared state; buttons set it before scrolling, and
 * when movement ends trackPage reads it back from the offset and needUpdateUI refreshes the bar. A
 * mark reaches the model and the bar only after the server accepts it. Any accepted change sets
 * dataChanged_, which makes the detail screen reload when this one is popped. create() must run
 * before setDataSource, because it loads the view that holds the collection view.
 */
#include "HomeWork/Check/HomeWorkCheckViewController.h"

#include <algorithm>
#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "HomeWork/HomeWorkToolButtons.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "HomeWork/Browser/HWPhoto.h"
#include "HomeWork/Browser/HWPhotoBrowser.h"
#include "HomeWork/Detail/HomeworkDetailViewController.h"
#include "HomeWork/Detail/HomeworkPictureAddress.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVDatas/Model/AnswerItemModel.h"
#include "TAVDatas/Model/CheckAnswerParam.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"

namespace kvr {

namespace {

// Posted with the homework id once the server has accepted the finished checking.
constexpr const char* kCheckUploadSuc = "cn.brelo.kvr.HomeworkAnswerUploadSuc";
constexpr double kCheckBarHeight = 60;
constexpr double kCheckToolWidth = 80;
constexpr double kCheckButtonWidth = 90;
constexpr double kCheckButtonHeight = 44;
constexpr double kCheckNarrowButtonWidth = 70;

std::shared_ptr<ui::Button> hwCheckNavButton(const std::string& title) {
    auto button = ui::Button::create();
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    button->layer()->setCornerRadius(5);
    // Clipping makes the rounded corners apply to the background images as well.
    button->setClipsToBounds(true);
    button->setBackgroundImageForState(UIImageCategory::imageWithColor(ui::Color::rgb255(144, 192, 111)),
                                       ui::ControlStateNormal);
    // The selected look marks the last page, where the next button turns into the finish button.
    button->setBackgroundImageForState(UIImageCategory::imageWithColor(ThemeColorHelper::currentThemeColor()),
                                       ui::ControlStateSelected);
    return button;
}

}  // namespace

std::shared_ptr<HomeWorkCheckViewController> HomeWorkCheckViewController::create() {
    auto screen = ui::make<HomeWorkCheckViewController>();
    // The marks must be in place before the view loads, because initUI makes one bar button for
    // each entry.
    screen->confData();
    // Building loads the view, whose loading builds the screen.
    screen->view();
    return screen;
}

void HomeWorkCheckViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("批改作业");
    // Covers a view that loads without create() having filled the marks.
    if (arrayTool_.empty()) confData();
    initUI();
}

void HomeWorkCheckViewController::confData() {
    // The order here is the order on the bar and differs from the status values, 1, 3, 2, so a
    // status must never be used as an index. arrayToolButton_ follows the same order, and the
    // lookups in both directions depend on that.
    arrayTool_ = {
        {"正确", "/Homework/homework_check_right", "/Homework/homework_check_right_selected", 1},
        {"半对", "/Homework/homework_check_notsure", "/Homework/homework_check_notsure_selected", 3},
        {"错误", "/Homework/homework_check_wrong", "/Homework/homework_check_wrong_selected", 2},
    };
}

void HomeWorkCheckViewController::initUI() {
    view()->setBackgroundColor(ui::Color::whiteColor());
    collectionViewFlowLayout_ = ui::CollectionViewFlowLayout::create();
    collectionViewFlowLayout_->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    // With no spacing or insets, page i begins exactly at i times the page width, which trackPage
    // and the offset set during layout rely on.
    collectionViewFlowLayout_->setMinimumLineSpacing(0);
    collectionViewFlowLayout_->setMinimumInteritemSpacing(0);
    collectionViewFlowLayout_->setSectionInset({0, 0, 0, 0});
    collectionView_ = ui::CollectionView::create({}, collectionViewFlowLayout_);
    collectionView_->setPagingEnabled(true);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setBackgroundColor(ui::Color::whiteColor());
    collectionView_->registerClassForCellWithReuseIdentifier<HomeWorkCheckCell>(kCellIdentifier);
    collectionView_->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(sharedAs<HomeWorkCheckViewController>()));
    collectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(
        std::static_pointer_cast<ui::CollectionViewDelegateFlowLayout>(sharedAs<HomeWorkCheckViewController>())));
    view()->addSubview(collectionView_);

    containerBottom_ = ui::View::create();
    containerBottom_->setBackgroundColor(ui::Color::rgb255(247, 247, 247));
    view()->addSubview(containerBottom_);
    toolView_ = ui::View::create();
    containerBottom_->addSubview(toolView_);
    // The buttons' handlers hold the screen weakly, because the screen owns the buttons and a
    // strong capture would keep both alive.
    std::weak_ptr<HomeWorkCheckViewController> weak = sharedAs<HomeWorkCheckViewController>();
    arrayToolButton_ = makeHomeWorkToolButtons(toolView_, homeWorkToolPictures(arrayTool_), [weak](ui::Button& button) {
        if (auto self = weak.lock()) self->actionTool(button);
    });
    buttonNext_ = hwCheckNavButton("下一个");
    buttonNext_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->actionNext();
        },
        ui::ControlEventTouchUpInside);
    containerBottom_->addSubview(buttonNext_);
    buttonLast_ = hwCheckNavButton("上一个");
    buttonLast_->setHidden(true);
    buttonLast_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->actionLast();
        },
        ui::ControlEventTouchUpInside);
    containerBottom_->addSubview(buttonLast_);
    needUpdateUI();
}

void HomeWorkCheckViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    const ui::Rect b = view()->bounds();
    const double width = b.size.width, height = b.size.height;
    // The page area is exactly one page wide, so that paging, "上一个" and "下一个" and
    // the page number all move by the same width, the last page included.
    const ui::Rect pages(0, 0, HomeWorkCheckCell::columnWidthForPageWidth(width),
                         std::max(0.0, height - kCheckBarHeight));
    // Only a real change of size gets here. Resetting the offset on every layout pass would
    // disturb a swipe or a running scroll.
    if (collectionView_->frame() != pages) {
        collectionView_->setFrame(pages);
        collectionViewFlowLayout_->invalidateLayout();
        // The page shown stays shown at the new size.
        collectionView_->setContentOffset({static_cast<double>(page_) * pages.size.width, 0});
    }
    containerBottom_->setFrame(ui::Rect(0, height - kCheckBarHeight, width, kCheckBarHeight));
    // The bar of a pad is 490 wide at least: 20 + three marks of 80 + 10 + two buttons of 90
    // with their gaps of 20. A narrower screen narrows the buttons and the gap, then the marks.
    const double marks = static_cast<double>(std::max<std::size_t>(1, arrayToolButton_.size()));
    // With three marks the test is 20 + 240 + 10 + 180 + 60 = 510; narrower views get buttons of
    // 70 and a gap of 10.
    const bool roomy = width >= 20 + kCheckToolWidth * marks + 10 + 2 * kCheckButtonWidth + 3 * 20;
    const double buttonWidth = roomy ? kCheckButtonWidth : kCheckNarrowButtonWidth;
    const double gap = roomy ? 20 : 10;
    const double nextX = width - 20 - buttonWidth;
    const double lastX = nextX - gap - buttonWidth;
    // The marks share what is left of the buttons, less margins, up to 80 each. A width of 375
    // puts the buttons at 285 and 205, leaving 175 / 3, about 58, for each mark. The divisor is at
    // least 1, so an empty bar does not divide by zero.
    const double tool = std::clamp((lastX - 10 - 20) / marks, 0.0, kCheckToolWidth);
    toolView_->setFrame(ui::Rect(20, 0, tool * static_cast<double>(arrayToolButton_.size()), kCheckBarHeight));
    for (std::size_t i = 0; i < arrayToolButton_.size(); ++i)
        arrayToolButton_[i]->setFrame(ui::Rect(tool * static_cast<double>(i), 0, tool, kCheckBarHeight));
    const double y = (kCheckBarHeight - kCheckButtonHeight) / 2;
    buttonNext_->setFrame(ui::Rect(nextX, y, buttonWidth, kCheckButtonHeight));
    buttonLast_->setFrame(ui::Rect(lastX, y, buttonWidth, kCheckButtonHeight));
}

// --- Answers ---

void HomeWorkCheckViewController::setDataSource(AnswerList answers) {
    // Replaces the answers, reloads the pages and then chooses where to start: the first unmarked
    // answer, or the last page if all are marked.
    dataSource_ = std::move(answers);
    std::weak_ptr<HomeWorkCheckViewController> weak = sharedAs<HomeWorkCheckViewController>();
    collectionView_->performBatchUpdatesCompletion(
        [weak] {
            if (auto self = weak.lock()) self->collectionView_->reloadData();
        },
        [weak](bool finished) {
            auto self = weak.lock();
            // An interrupted update leaves page_ as it was and does not scroll.
            if (!self || !finished) return;
            // An empty list also counts as finished; the maximum then keeps page_ at 0 instead of
            // -1.
            if (self->isHomeworkCheckFinish()) {
                self->page_ = std::max<std::int64_t>(0, static_cast<std::int64_t>(self->dataSource_.size()) - 1);
            } else {
                // The search is certain to find an entry, because this branch runs only when some
                // answer is null or unmarked. Marks of 1, 0, 2 start on page 1.
                const auto first = std::find_if(self->dataSource_.begin(), self->dataSource_.end(),
                                                [](const std::shared_ptr<AnswerItemModel>& a) { return !a || a->checked() < 1; });
                self->page_ = static_cast<std::int64_t>(first - self->dataSource_.begin());
            }
            if (self->dataSource_.empty()) return;
            self->scrollToPage(true);
            // No movement follows for the first page: the bar is brought up to date now.
            if (self->page_ == 0) self->needUpdateUI();
        });
}

// Returns null for a page outside the list, and a list entry may itself be null, so callers test
// the result before using it.
std::shared_ptr<AnswerItemModel> HomeWorkCheckViewController::answerAtPage() const {
    if (page_ < 0 || page_ >= static_cast<std::int64_t>(dataSource_.size())) return nullptr;
    return dataSource_[static_cast<std::size_t>(page_)];
}

bool HomeWorkCheckViewController::isHomeworkCheckFinish() const {
    // Mirrors the search in setDataSource: a null entry counts as unmarked. True for an empty
    // list.
    return std::all_of(dataSource_.begin(), dataSource_.end(),
                       [](const std::shared_ptr<AnswerItemModel>& a) { return a && a->checked() >= 1; });
}

void HomeWorkCheckViewController::scrollToPage(bool animated) {
    // Pending layout is settled first, so that the target item has its position when the scroll is
    // computed.
    collectionView_->layoutIfNeeded();
    collectionView_->scrollToItemAtIndexPathAtScrollPositionAnimated(
        ui::IndexPath::indexPathForItemInSection(static_cast<long>(page_), 0),
        ui::CollectionViewScrollPositionCenteredHorizontally, animated);
}

// Makes page_ agree with where the scrolling came to rest. The division drops the fraction: offset
// 1188 at width 594 is page 2, and a slight negative offset is still page 0. A zero width leaves
// page_ alone.
void HomeWorkCheckViewController::trackPage() {
    const double width = collectionView_->bounds().size.width;
    if (width > 0) page_ = static_cast<std::int64_t>(collectionView_->contentOffset().x / width);
    needUpdateUI();
}

// Swipes end here, while the animated scrolls started by the buttons end in the callback below;
// both need the same update.
void HomeWorkCheckViewController::scrollViewDidEndDecelerating(ui::ScrollView&) { trackPage(); }

void HomeWorkCheckViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { trackPage(); }

// Brings the whole bar in line with page_. Call it after every change of page that no scroll
// callback will follow.
void HomeWorkCheckViewController::needUpdateUI() {
    buttonLast_->setHidden(page_ < 1);
    std::fprintf(stderr, "%s[行号:%d] self.dataSource.count == %d\n", __func__, __LINE__,
                 static_cast<int>(dataSource_.size()));
    // False for an empty list at page 0, since 1 is not 0, so the button then keeps the plain
    // "下一个" title.
    const bool last = page_ + 1 == static_cast<std::int64_t>(dataSource_.size());
    // More than a look: actionNext reads this selected state to decide between finishing and
    // moving on.
    buttonNext_->setSelected(last);
    buttonNext_->setTitleForState(last ? "完成批改" : "下一个", ui::ControlStateNormal);
    auto answer = answerAtPage();
    // An unmarked answer matches no button, so null is passed and the previous page's selection is
    // cleared.
    setArrayToolSelectButton(answer ? getToolButton(answer->checked()) : nullptr);
    // The page now shown may have been laid out before its text or picture was final, so its
    // scroll height is computed again.
    if (auto cell = getCurrentCell()) cell->resetScrollerViewContentSize();
}

std::shared_ptr<ui::Button> HomeWorkCheckViewController::getToolButton(std::int64_t status) const {
    // Looks up by status, not position: 3 is the second entry and returns the second button. Both
    // sizes limit the loop, as the two lists are filled at different times.
    for (std::size_t i = 0; i < arrayTool_.size() && i < arrayToolButton_.size(); ++i)
        if (arrayTool_[i].status == status) return arrayToolButton_[i];
    return nullptr;
}

void HomeWorkCheckViewController::setArrayToolSelectButton(const std::shared_ptr<ui::Button>& button) {
    // Exactly one mark at most is selected: the old button is released before the new one is set.
    // Null leaves none selected.
    if (button == arrayToolSelectButton_) return;
    if (arrayToolSelectButton_) arrayToolSelectButton_->setSelected(false);
    arrayToolSelectButton_ = button;
    if (button) button->setSelected(true);
}

std::shared_ptr<HomeWorkCheckCell> HomeWorkCheckViewController::getCurrentCell() {
    auto answer = answerAtPage();
    if (!answer) return nullptr;
    // The cached cell is trusted only while it still holds the current answer, because a reused
    // cell may have been given another one. The result can be null, which callers must check.
    if (!currentCell_ || currentCell_->answerModel() != answer)
        currentCell_ = std::dynamic_pointer_cast<HomeWorkCheckCell>(
            collectionView_->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(static_cast<long>(page_), 0)));
    return currentCell_;
}

long HomeWorkCheckViewController::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(dataSource_.size());
}

ui::CollectionViewCellPtr HomeWorkCheckViewController::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<HomeWorkCheckCell>(
        collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(kCellIdentifier, indexPath));
    if (!cell) cell = HomeWorkCheckCell::create();
    const long item = indexPath.item();
    if (item >= 0 && item < static_cast<long>(dataSource_.size()))
        cell->setAnswerModel(dataSource_[static_cast<std::size_t>(item)]);
    // Set each time, since the cell may be new as well as reused.
    cell->setDelegate(std::static_pointer_cast<HomeWorkCheckCellDelegate>(sharedAs<HomeWorkCheckViewController>()));
    return cell;
}

std::optional<ui::Size> HomeWorkCheckViewController::collectionViewLayoutSizeForItemAtIndexPath(
    ui::CollectionView& collectionView, ui::CollectionViewLayout&, const ui::IndexPath&) {
    // The collection view already has the column's width, and applying the rule again changes
    // nothing: 594 stays 594.
    ui::Size size = collectionView.bounds().size;
    size.width = HomeWorkCheckCell::columnWidthForPageWidth(size.width);
    return size;
}

// --- Marks ---

void HomeWorkCheckViewController::actionTool(ui::Button& button) {
    // Tapping the mark already selected sends no request.
    if (&button == arrayToolSelectButton_.get()) return;
    const auto found = std::find_if(arrayToolButton_.begin(), arrayToolButton_.end(),
                                    [&](const std::shared_ptr<ui::Button>& b) { return b.get() == &button; });
    if (found == arrayToolButton_.end()) return;
    // The button's place in its list is the index of its mark, so "半对", second on the bar, sends
    // 3.
    const auto& item = arrayTool_[static_cast<std::size_t>(found - arrayToolButton_.begin())];
    requestHomeworkCheckAndSelectedButton(item.status, *found);
}

void HomeWorkCheckViewController::requestHomeworkCheckAndSelectedButton(std::int64_t check,
                                                                        const std::shared_ptr<ui::Button>& button) {
    // The answer is fixed now and captured by the reply, because the user may turn to another page
    // while the request runs.
    auto answer = answerAtPage();
    if (!answer) return;
    auto param = CheckAnswerParam::create();
    param->setHomeworkId(homeworkId_);
    param->setAnswerId(answer->answerId());
    param->setCheck(check);
    std::weak_ptr<HomeWorkCheckViewController> weak = sharedAs<HomeWorkCheckViewController>();
    // Neither the model nor the bar changes until success, so a failed request leaves the earlier
    // mark standing and only shows the error.
    TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->teacherCheckedAnswerStartSuccessFailure(
        param, [] { BaseHelper::showProgressLoading(); },
        [weak, answer, button, check](const std::string&) {
            // Comes before the check on the screen, so the loading indicator goes away even if the
            // screen has closed meanwhile.
            BaseHelper::hideProgressHud();
            auto self = weak.lock();
            if (!self) return;
            answer->setChecked(check);
            self->dataChanged_ = true;
            // Only while that answer is still the one shown.
            if (self->answerAtPage() == answer) self->setArrayToolSelectButton(button);
        },
        [](const std::string& error) { BaseHelper::showProgressHudWithText(error); });
}

// --- Moving and finishing ---

void HomeWorkCheckViewController::actionLast() {
    // page_ moves first and scrollToPage follows it; the bar is refreshed when the animation ends.
    if (page_ <= 0) return;
    --page_;
    scrollToPage(true);
}

void HomeWorkCheckViewController::actionNext() {
    // On the last page this asks for confirmation and, if agreed, finishes; elsewhere it goes one
    // page forward.
    if (buttonNext_->isSelected()) {
        std::weak_ptr<HomeWorkCheckViewController> weak = sharedAs<HomeWorkCheckViewController>();
        auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
            "确定完成批改", "批改提交后不可再次修改，确定完成？", KVRAlertButtonItem::itemWithLabel("取消"),
            {KVRAlertButtonItem::itemWithLabelAction("确定", [weak] {
                if (auto self = weak.lock()) self->requestHomeworkCheckDone();
            })});
        alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
        alert->show();
        return;
    }
    // The size is made signed before subtracting, so an empty list gives -1 and returns instead of
    // wrapping to a huge number.
    if (page_ >= static_cast<std::int64_t>(dataSource_.size()) - 1) return;
    ++page_;
    scrollToPage(true);
}

void HomeWorkCheckViewController::requestHomeworkCheckDone() {
    // Reaching the last page does not mean every answer is marked, since pages can be skipped, so
    // this is checked before anything is sent.
    if (!isHomeworkCheckFinish()) {
        auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
            "未完成提示", "当前还有未批改的答案，请完成后再提交", KVRAlertButtonItem::itemWithLabel("确定"));
        alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
        alert->show();
        return;
    }
    std::weak_ptr<HomeWorkCheckViewController> weak = sharedAs<HomeWorkCheckViewController>();
    // A copy for the reply, which posts the notification with this id even when the screen no
    // longer exists.
    const std::string homeworkId = homeworkId_;
    TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->teacherUpdateHomeworkCheckedStartSuccessFailure(
        homeworkId, [] { BaseHelper::showProgressLoading(); },
        [weak, homeworkId](const std::string& alert) {
            BaseHelper::showProgressHudWithText(alert);
            auto self = weak.lock();
            // Has to be set before popViewController, which reloads the detail screen only when
            // something has changed.
            if (self) self->dataChanged_ = true;
            pf::NotificationCenter::defaultCenter().postNotificationName(kCheckUploadSuc, homeworkId);
            if (self) self->popViewController();
        },
        [](const std::string& error) { BaseHelper::showProgressHudWithText(error); });
}

void HomeWorkCheckViewController::popViewController() {
    std::weak_ptr<HomeWorkCheckViewController> weak = sharedAs<HomeWorkCheckViewController>();
    // The block receives the screen found by that name. It is reloaded only if it exists and some
    // mark, annotation or finish was recorded here.
    popToViewControllerNameActionBlock("HomeworkDetailViewController", [weak](const std::shared_ptr<ui::ViewController>& found) {
        auto self = weak.lock();
        if (!self || !self->dataChanged_ || !found) return;
        self->detailReloads_ += 1;
        if (auto detail = std::dynamic_pointer_cast<HomeworkDetailViewController>(found)) detail->getHomeworkDetail();
    });
}

// --- The page's picture and its annotation ---

void HomeWorkCheckViewController::homeWorkCheckCellImageClick() {
    auto shown = answerAtPage();
    if (!shown || !HomeworkPictureAddress::isShowable(shown->picUrl())) return;
    auto cell = getCurrentCell();
    std::shared_ptr<ui::View> source = cell && cell->imageView() ? cell->imageView()->imageView() : nullptr;
    auto photos = std::make_shared<HWPhotoBrowser::PhotoList>();
    std::int64_t start = 0;
    // Answers without a loadable picture are left out, so the browser's index can differ from the
    // page. With pictures on pages 1 and 2 only, the third page opens at index 1.
    for (const auto& answer : dataSource_) {
        if (!answer) continue;
        const auto address = HomeWorkCheckCell::shownAddressOf(*answer);
        if (!address) continue;
        // Taken before the photo is appended, when the list's size is the index the photo is about
        // to get.
        if (answer == shown) start = static_cast<std::int64_t>(photos->size());
        auto photo = HWPhoto::create();
        photo->setOrignalImgUrl(*address);
        // Every photo gets the same source view, that of the page on screen, or null if its cell
        // is not available.
        photo->setSrcImageView(source);
        photos->push_back(photo);
    }
    auto browser = HWPhotoBrowser::initWithEditting(false);
    // The browser keeps the index within the photos it has: photos first.
    browser->setPhotos(photos);
    browser->setCurrentIndex(start);
    browser->showWithPresentingVc(sharedAs<HomeWorkCheckViewController>());
}

// Opens the annotation screen for the answer the cell passed; its results come back through the
// two methods below.
void HomeWorkCheckViewController::homeWorkCheckCellComment(const std::shared_ptr<AnswerItemModel>& answerModel) {
    auto comment = HomeWorkCommentViewController::create();
    comment->setHomeworkId(homeworkId_);
    comment->setAnswerModel(answerModel);
    comment->setDelegate(std::static_pointer_cast<HomeWorkCommentViewControllerDelegate>(sharedAs<HomeWorkCheckViewController>()));
    presentViewControllerAnimatedCompletion(comment, true);
}

void HomeWorkCheckViewController::homeWorkCommentViewResultImage(const std::shared_ptr<ui::Image>& image) {
    // Puts the annotated image straight into the visible cell; the model is not touched here.
    if (auto cell = getCurrentCell()) cell->imageView()->setImage(image);
    dataChanged_ = true;
}

void HomeWorkCheckViewController::homeWorkCommentViewResultImageUrl(const std::string& url) {
    if (auto answer = answerAtPage()) {
        // Once the address is in the model, setting the same answer on the cell again makes
        // shownAddressOf prefer the annotated picture, provided that address is showable.
        answer->setRemarkPicUrl(url);
        if (auto cell = getCurrentCell()) cell->setAnswerModel(answer);
    }
    dataChanged_ = true;
}

}  // namespace kvr
