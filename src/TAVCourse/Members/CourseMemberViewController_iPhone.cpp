/*
 * Drives the member grid from two lists: dataSource_ holds the full member list and searchSource_
 * the current matches, with isSearching_ choosing which one the grid reads. New lists enter
 * through reloadWithData, which either applies them and rebuilds the search index or parks them in
 * pending_ until searchEnded takes them over. Clearing the field, scrolling with an empty field
 * and reloadTitle can each end a search. Muting goes out through lesson_, while the marks on the
 * members come back by notification. The course id and lesson are read while the view loads, so
 * they belong in place before that.
 */
#include "TAVCourse/Members/CourseMemberViewController_iPhone.h"

#include <any>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "BaseDatas/Model/BlockUserNotificationModel.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/Members/CourseMemberCell.h"

namespace kvr {

namespace {
// Registration in initUI and dequeuing in the cell callback must use the same id, so both take it
// from here.
constexpr const char* kCourseMemberPhoneCellId = "peopleCell";
}

CourseMemberViewController_iPhone::~CourseMemberViewController_iPhone() {
    // The observer was registered under this pointer, so it has to be removed under the same
    // pointer before the object goes away.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

void CourseMemberViewController_iPhone::viewDidLoad() {
    BaseViewController::viewDidLoad();
    initUI();
    std::weak_ptr<CourseMemberViewController_iPhone> weak = sharedAs<CourseMemberViewController_iPhone>();
    // The callback holds a weak pointer, so the notification center does not keep a closed screen
    // alive.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, MessageModuleData::kBlockUserNotification, [weak](const pf::Notification& n) {
            auto self = weak.lock();
            // The pointer form of any_cast gives null for a payload of another type instead of
            // throwing, so a foreign notification is ignored.
            const auto* model = std::any_cast<std::shared_ptr<BlockUserNotificationModel>>(&n.object);
            if (self && model && *model) self->blockUserByNotification(**model);
        });
}

void CourseMemberViewController_iPhone::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false);
    // More than a title refresh: reloadTitle also empties the search field and leaves search mode,
    // so coming back to the screen shows the full list, including an update that was waiting.
    reloadTitle();
}

void CourseMemberViewController_iPhone::initUI() {
    auto root = view();
    root->setBackgroundColor(ui::Color::whiteColor());
    const ui::Rect b = root->bounds();
    titleLabel_ = ui::Label::create({0, 0, 150, 40});
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(18));
    titleLabel_->setTextColor(ui::Color::black());
    navigationItem()->setTitleView(titleLabel_);

    searchBar_ = ui::SearchBar::create({0, 0, b.size.width, 44});
    searchBar_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
    searchBar_->setDelegate(sharedAs<CourseMemberViewController_iPhone>());
    searchBar_->setPlaceholder("查找成员");
    searchBar_->setBackgroundColor(ThemeColorHelper::theNavigationBarColor());
    root->addSubview(searchBar_);

    collectionViewFlowLayout_ = ui::CollectionViewFlowLayout::create();
    // The grid starts below the 44-point search bar. The max keeps its height from going negative
    // when the root view is still shorter than the bar.
    mainCollectionView_ =
        ui::CollectionView::create({0, 44, b.size.width, std::max<ui::Float>(0, b.size.height - 44)}, collectionViewFlowLayout_);
    mainCollectionView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    mainCollectionView_->setBackgroundColor(ui::Color::whiteColor());
    auto self = sharedAs<CourseMemberViewController_iPhone>();
    mainCollectionView_->setDataSource(self);
    mainCollectionView_->setDelegate(self);
    mainCollectionView_->registerClassForCellWithReuseIdentifier<CourseMemberCell_iPhone>(kCourseMemberPhoneCellId);
    root->addSubview(mainCollectionView_);

    // Users who may not mute get no bar button, so blockBtn_ stays null for them and its later
    // uses have to check it.
    if (CourseMemberLesson::mayMute()) {
        std::weak_ptr<CourseMemberViewController_iPhone> weak = self;
        // Both closes over the button are weak, as the controller itself keeps the button in
        // blockBtn_.
        navItemTypeAndIsLeftAndViewBlockAndAction(
            0, false,
            [weak](ui::Button& button) {
                auto me = weak.lock();
                if (!me) return;
                me->blockBtn_ = button.sharedAs<ui::Button>();
                button.setImageForState(BaseHelper::themeImageWithImageName("blockFlagForAll_normal"),
                                        ui::ControlStateNormal);
                button.setImageForState(BaseHelper::themeImageWithImageName("blockFlagForAll_selected"),
                                        ui::ControlStateSelected);
                // The first state comes from the lesson. reloadWithData reads it again with each
                // applied list.
                button.setSelected(me->lesson_.blockAll(me->courseId_));
            },
            [weak] {
                if (auto me = weak.lock()) me->showAlertViewForBlockUserAll();
            });
    }
}

// The title counts dataSource_, not the matches, so a search does not change it. With 12 members
// the text is "在线 (12)", and "(12)" is passed separately so that it gets its own font and colour.
void CourseMemberViewController_iPhone::reloadTitle() {
    if (titleLabel_) {
        const std::string count = "(" + std::to_string(dataSource_.size()) + ")";
        titleLabel_->setAttributedText(BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor(
            "在线 " + count, count, ui::Font::boldSystemFontOfSize(18), ui::Color::rgb255(136, 136, 136),
            ui::Font::boldSystemFontOfSize(18), ui::Color::black()));
    }
    if (searchBar_) {
        searchBar_->setText("");
        searchBar_->endEditing(true);
    }
    // The flag is cleared before the reload so that the grid reads dataSource_ again. Its old
    // value is kept because searchEnded is wanted only if a search was really running. searchEnded
    // may lead back here through reloadWithData, but by then the flag is false, so the recursion
    // stops.
    const bool wasSearching = isSearching_;
    isSearching_ = false;
    if (mainCollectionView_) mainCollectionView_->reloadData();
    if (wasSearching) searchEnded();
}

void CourseMemberViewController_iPhone::searchEnded() {
    if (isSearching_ || !pending_) return;
    // The list is moved out first because reloadWithData takes a reference and resets pending_
    // itself; handing it *pending_ directly would leave it reading a destroyed list.
    Members members = std::move(*pending_);
    pending_.reset();
    reloadWithData(members);
}

void CourseMemberViewController_iPhone::reloadWithData(const Members& members) {
    if (isSearching_) {
        // Kept, not dropped: the grid shows it once the search ends.
        pending_ = members;
        return;
    }
    // A list applied now replaces one that was still waiting, so an older update cannot come back
    // later.
    pending_.reset();
    dataSource_ = members;
    // The index must be rebuilt together with dataSource_, because search matches are turned back
    // into members of that list. Old matches are dropped for the same reason.
    personDataSource_ = CourseMemberLesson::indexOf(dataSource_);
    searchSource_.clear();
    if (blockBtn_) blockBtn_->setSelected(lesson_.blockAll(courseId_));
    reloadAll();
}

void CourseMemberViewController_iPhone::reloadAll() {
    if (mainCollectionView_) mainCollectionView_->reloadData();
    reloadTitle();
}

// Gives null for a row outside the current list. The choice of list must stay the same as in the
// item count below, or rows and members would no longer correspond.
std::shared_ptr<ParticipantModel> CourseMemberViewController_iPhone::memberAt(long item) const {
    const Members& items = isSearching_ ? searchSource_ : dataSource_;
    return item >= 0 && static_cast<std::size_t>(item) < items.size() ? items[static_cast<std::size_t>(item)] : nullptr;
}

long CourseMemberViewController_iPhone::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(isSearching_ ? searchSource_.size() : dataSource_.size());
}

ui::CollectionViewCellPtr CourseMemberViewController_iPhone::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& path) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(kCourseMemberPhoneCellId, path);
    if (auto tile = std::dynamic_pointer_cast<CourseMemberCell_iPhone>(cell)) tile->bindData(memberAt(path.row));
    return cell;
}

std::optional<ui::Size> CourseMemberViewController_iPhone::collectionViewLayoutSizeForItemAtIndexPath(
    ui::CollectionView&, ui::CollectionViewLayout&, const ui::IndexPath&) {
    // A quarter of the screen width less 8 points: on a width of 375 a side is 85.75, so four
    // tiles take 343 and leave 32 for the insets and gaps.
    const ui::Float side = ui::Screen::mainScreen().bounds().size.width / 4 - 8;
    return ui::Size{side, side};
}

std::optional<ui::EdgeInsets> CourseMemberViewController_iPhone::collectionViewLayoutInsetForSectionAtIndex(
    ui::CollectionView&, ui::CollectionViewLayout&, long) {
    return ui::EdgeInsets{2, 1, 2, 1};
}

void CourseMemberViewController_iPhone::searchBarTextDidBeginEditing(ui::SearchBar&) {
    std::weak_ptr<CourseMemberViewController_iPhone> weak = sharedAs<CourseMemberViewController_iPhone>();
    // Lets a tap on the grid close the keyboard while the field is being edited. The recognizer is
    // kept in tap_ so that the end of editing can remove exactly this one.
    tap_ = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->view()->endEditing(true);
    });
    mainCollectionView_->addGestureRecognizer(tap_);
}

void CourseMemberViewController_iPhone::searchBarTextDidEndEditing(ui::SearchBar&) {
    if (tap_) mainCollectionView_->removeGestureRecognizer(tap_);
}

// Scrolling closes the keyboard but keeps a search whose text is still in the field. If the field
// is empty, search mode ends and a waiting list is applied.
void CourseMemberViewController_iPhone::reloaUIScrolling() {
    searchBar_->endEditing(true);
    const bool wasSearching = isSearching_;
    isSearching_ = !searchBar_->text().empty();
    if (wasSearching && !isSearching_) searchEnded();
}

void CourseMemberViewController_iPhone::scrollViewDidScroll(ui::ScrollView&) { reloaUIScrolling(); }
void CourseMemberViewController_iPhone::scrollViewWillBeginDragging(ui::ScrollView&) { reloaUIScrolling(); }

void CourseMemberViewController_iPhone::searchBarTextDidChange(ui::SearchBar&, const std::string& searchText) {
    // Set before anything else, since both the grid's choice of list and the guard in searchEnded
    // depend on it.
    isSearching_ = !searchText.empty();
    searchSource_.clear();
    if (searchText.empty()) {
        mainCollectionView_->reloadData();
        searchEnded();
        return;
    }
    auto self = sharedAs<CourseMemberViewController_iPhone>();
    // The callback holds the controller strongly, so it stays alive until the search lets go of
    // the callback.
    CourseMemberLesson::search(personDataSource_, searchText, [self](CourseMemberLesson::Index matches) {
        self->searchSource_ = CourseMemberLesson::membersOfMatches(self->dataSource_, matches);
        auto grid = self->mainCollectionView_;
        // No reload is made while the grid is being dragged or is still gliding.
        if (grid && !grid->isDragging() && !grid->isDecelerating()) grid->reloadData();
    });
}

void CourseMemberViewController_iPhone::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&,
                                                                             const ui::IndexPath& path) {
    auto member = memberAt(path.row);
    if (member && lesson_.tapMayMute(courseId_, *member)) confirmMember(member);
}

std::shared_ptr<KVRAlertView> CourseMemberViewController_iPhone::confirmMember(
    const std::shared_ptr<ParticipantModel>& member) {
    // A member without a display model or name still gets the dialog, just with nothing after the
    // colon.
    const std::string name = member->displayModel() ? member->displayModel()->name().value_or("") : "";
    auto self = sharedAs<CourseMemberViewController_iPhone>();
    // Confirming only asks the lesson to toggle the member. The grid is redrawn when the mute
    // notification reaches blockUserByNotification.
    auto ok = KVRAlertButtonItem::itemWithLabelAction(
        "确定", [self, member] { self->lesson_.toggleMember(self->courseId_, *member); });
    auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        (member->isBlocked() ? "确定解除禁言: " : "确定禁言: ") + name, KVRAlertButtonItem::itemWithLabel("取消"), {ok});
    alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
    alert->show();
    return alert;
}

std::shared_ptr<KVRAlertView> CourseMemberViewController_iPhone::showAlertViewForBlockUserAll() {
    view()->endEditing(true);
    std::weak_ptr<CourseMemberViewController_iPhone> weak = sharedAs<CourseMemberViewController_iPhone>();
    // The callback flips whatever state the button shows at that moment, and does nothing if the
    // screen or the button is gone.
    return lesson_.confirmMuteAll(courseId_, [weak] {
        auto self = weak.lock();
        if (self && self->blockBtn_) self->blockBtn_->setSelected(!self->blockBtn_->isSelected());
    });
}

// A notice for everyone marks each member and ignores the id list; otherwise only members whose
// identity is in uidArray change. A member with an empty identity is skipped even if the list
// holds an empty id.
void CourseMemberViewController_iPhone::blockUserByNotification(const BlockUserNotificationModel& model) {
    for (const auto& member : dataSource_) {
        if (!member) continue;
        if (model.forAll()) {
            member->setIsBlocked(model.block());
            continue;
        }
        const std::string identity = CourseMemberLesson::identityOf(*member);
        for (const auto& id : model.uidArray())
            if (!identity.empty() && id == identity) member->setIsBlocked(model.block());
    }
    // Passing the list back to itself leaves its members as they are. Outside a search it
    // refreshes the index, the mute-all button and the tiles.
    reloadWithData(dataSource_);
}

}  // namespace kvr
