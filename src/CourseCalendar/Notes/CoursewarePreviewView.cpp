/*
 * Shows lecture notes over the key window as a strip of pages swiped sideways, with a translucent
 * top bar and a page counter. Either show method stores the pages and adds the view to the window,
 * then showPages reloads, scrolls to the current page and starts the delay that hides the bars.
 * Taps toggle the bars, a finished swipe updates the counter, and on a tablet an assistant can
 * switch between two lists through a menu. These paths share the page list, the current index and
 * the bar flag, so the index has to stay inside whichever list is loaded. Closing restores the
 * status bar and, where needed, the orientation.
 */
#include "CourseCalendar/Notes/CoursewarePreviewView.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "Base/Layout/UIViewCategory.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/CourseImageModel.h"
#include "BaseDatas/Model/CoursewareItemModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "CourseCalendar/Notes/MenuView.h"
#include "CourseCalendar/Notes/PreviewViewCollectionViewCell.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Window.h"
#include "RVUtils/NSCategory/NSObjectRVPerformBlockAfterDelay.h"

namespace kvr {

namespace {

constexpr const char* kNotesBundle = "PreviewCourseware";
constexpr const char* kTeacherNotesText = "老师讲义";
constexpr const char* kAssistantNotesText = "辅导员讲义";
constexpr const char* kNoTeacherNotes = "老师暂未上传讲义";
constexpr const char* kNoAssistantNotes = "辅导员暂未上传讲义";

bool notesOnPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }
bool notesPhoneEdition() { return pf::Device::bundleName() == "KVRTAVPhone"; }
// Only a phone turned to landscape for the notes, so only a phone turns back: the one
// edition also runs on tablets, which keep their landscape.
bool notesTurnBackOnClose() { return notesPhoneEdition() && !notesOnPad(); }
// Tablet value, phone value.
ui::Float notesBy(ui::Float pad, ui::Float phone) { return notesOnPad() ? pad : phone; }

}  // namespace

// The observer is registered under the raw address of this object, so the entry has to go before
// that address can belong to something else.
CoursewarePreviewView::~CoursewarePreviewView() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

void CoursewarePreviewView::init() {
    ui::View::init();
    setupUIWithFrame(frame());
}

void CoursewarePreviewView::setupUIWithFrame(const ui::Rect& frame) {
    registerNotifications();
    rolesImageDataSpurces_.clear();
    // True means that the bars are visible and the next tap hides them; hideTopView keeps the flag
    // in step.
    isHideBar_ = true;
    const ui::Float W = frame.size.width, H = frame.size.height;
    const ui::Float B = notesBy(48, 44);

    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    layout->setItemSize(ui::Screen::mainScreen().bounds().size);
    // Zero spacing and insets make each page exactly one view width, which paging and the division
    // in scrollViewDidEndDecelerating both rely on.
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    layout->setSectionInset({0, 0, 0, 0});
    previewViewCollection_ = ui::CollectionView::create(ui::Rect(0, 0, W, H), layout);
    previewViewCollection_->setBackgroundColor(ui::Color::whiteColor());
    previewViewCollection_->setPagingEnabled(true);
    previewViewCollection_->setShowsHorizontalScrollIndicator(false);
    previewViewCollection_->setShowsVerticalScrollIndicator(false);
    previewViewCollection_->registerClassForCellWithReuseIdentifier<PreviewViewCollectionViewCell>(kCellId);
    auto self = sharedAs<CoursewarePreviewView>();
    previewViewCollection_->setDataSource(self);
    previewViewCollection_->setDelegate(self);
    addSubview(previewViewCollection_);

    noNoteLabel_ = ui::Label::create(ui::Rect(0, 0, W, 30));
    UIViewCategory::setUIViewMiddle(*noNoteLabel_);
    // This frame decides the final place: with a height of 400 the label starts at y 185.
    noNoteLabel_->setFrame(ui::Rect(0, (H - 30) / 2, W, 30));
    noNoteLabel_->setTextColor(ui::Color::black());
    noNoteLabel_->setFont(ui::Font::systemFontOfSize(20));
    noNoteLabel_->setTextAlignment(ui::TextAlignment::Center);
    noNoteLabel_->setText(kNoAssistantNotes);
    // Shown only when a list turns out empty, and the code that shows it sets the matching text
    // first.
    noNoteLabel_->setHidden(true);
    addSubview(noNoteLabel_);

    // Added after the collection view so that the bar, like the counter below, is drawn above the
    // pages.
    buildTopNavigationView(W, B);

    pageLabel_ = ui::Label::create(ui::Rect(0, 0, 60, 30));
    pageLabel_->setBackgroundColor(ui::Color::black().withAlpha(0.5));
    // Half of the height of 30, which gives the label round ends.
    pageLabel_->layer()->setCornerRadius(15);
    pageLabel_->setClipsToBounds(true);
    pageLabel_->setTextColor(ui::Color::whiteColor());
    pageLabel_->setFont(ui::Font::systemFontOfSize(notesBy(16, 13)));
    pageLabel_->setTextAlignment(ui::TextAlignment::Center);
    pageLabel_->setText("0/0");
    addSubview(pageLabel_);
    pageLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Kept in a field so that setPageCounter can change it later. The right edge is pinned, so a
    // wider counter grows to the left.
    pageLabelWidth_ = pageLabel_->widthAnchor().constraintEqualToConstant(60);
    ui::LayoutConstraint::activateConstraints({
        pageLabelWidth_,
        pageLabel_->heightAnchor().constraintEqualToConstant(30),
        pageLabel_->bottomAnchor().constraintEqualToAnchorConstant(bottomAnchor(), -notesBy(30, 15)),
        pageLabel_->rightAnchor().constraintEqualToAnchorConstant(rightAnchor(), -notesBy(30, 15)),
    });
}

void CoursewarePreviewView::buildTopNavigationView(ui::Float W, ui::Float B) {
    topNavigationView_ = ui::View::create(ui::Rect(0, 0, W, B));
    topNavigationView_->setBackgroundColor(ui::Color::black().withAlpha(0.5));

    auto closeIcon = ui::ImageView::create(ui::Rect(notesBy(30, 20), (B - 20) / 2, 16, 20));
    closeIcon->setImage(BaseHelper::themeImageWithBundleNameImageName(kNotesBundle, "close_btn"));
    topNavigationView_->addSubview(closeIcon);

    // The icon only draws; this clear button over it takes the touches with a larger area. On a
    // phone the icon spans x 20 to 36 and the button 10 to 70.
    closeButton_ = ui::Button::create(ui::Rect(notesBy(30, 10), 2, 60, 40));
    closeButton_->setBackgroundColor(ui::Color::clear());
    // The view owns the button and the button owns the closure, so a strong pointer here would
    // keep the view alive for good.
    std::weak_ptr<CoursewarePreviewView> weak = sharedAs<CoursewarePreviewView>();
    closeButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->backBtnAction();
        },
        ui::ControlEventTouchUpInside);
    topNavigationView_->addSubview(closeButton_);

    titleLabel_ = ui::Label::create(ui::Rect((W - 240) / 2, (B - 24) / 2, 240, 24));
    titleLabel_->setTextColor(ui::Color::whiteColor());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFont(ui::Font::systemFontOfSize(notesBy(16, 13)));
    titleLabel_->setText("讲义测试");
    topNavigationView_->addSubview(titleLabel_);

    // Without the switch, assiantLabel_ and pullButton_ are not created here, which is why their
    // users test them for null.
    if (notesOnPad() && VNTGlobal::sharedVNTGlobal()->getIsAssiant()) buildNotesSwitch(W, B);

    // The bar has to be in the view before its constraints are activated, because anchors can only
    // be tied between views with a common ancestor.
    addSubview(topNavigationView_);
    topNavigationView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activateConstraints({
        topNavigationView_->leftAnchor().constraintEqualToAnchor(leftAnchor()),
        topNavigationView_->rightAnchor().constraintEqualToAnchor(rightAnchor()),
        topNavigationView_->topAnchor().constraintEqualToAnchor(topAnchor()),
        topNavigationView_->widthAnchor().constraintEqualToConstant(W),
        topNavigationView_->heightAnchor().constraintEqualToConstant(B),
    });
}

void CoursewarePreviewView::buildNotesSwitch(ui::Float W, ui::Float B) {
    // True means that the menu is closed and the next tap opens it.
    menuFlag_ = true;
    std::weak_ptr<CoursewarePreviewView> weak = sharedAs<CoursewarePreviewView>();
    rightAssiantView_ = ui::View::create(ui::Rect(W - 120, (B - 20) / 2, 100, 20));
    rightAssiantView_->setBackgroundColor(ui::Color::clear());
    rightAssiantView_->setUserInteractionEnabled(true);
    auto switchTap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& tap) {
        auto self = weak.lock();
        if (!self) return;
        // A tap on the arrow is the arrow's own: the menu must not toggle twice.
        if (self->pullButton_ && self->pullButton_->frame().containsPoint(tap.locationInView(self->rightAssiantView_)))
            return;
        self->didSelectAissantNotes();
    });
    // Touches still reach the arrow button although the recognizer on its container sees them too;
    // the location test above then leaves such a tap to the button.
    switchTap->setCancelsTouchesInView(false);
    rightAssiantView_->addGestureRecognizer(switchTap);
    topNavigationView_->addSubview(rightAssiantView_);

    assiantLabel_ = ui::Label::create(ui::Rect(0, 0, 85, 20));
    assiantLabel_->setBackgroundColor(ui::Color::clear());
    assiantLabel_->setTextColor(ui::Color::whiteColor());
    assiantLabel_->setTextAlignment(ui::TextAlignment::Right);
    assiantLabel_->setFont(ui::Font::systemFontOfSize(16));
    assiantLabel_->setText(kTeacherNotesText);
    rightAssiantView_->addSubview(assiantLabel_);

    pullButton_ = ui::Button::create(ui::Rect(assiantLabel_->frame().maxX() + 5, 2, 15, 16));
    setPullImage("down_pad");
    pullButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->didSelectAissantNotes();
        },
        ui::ControlEventTouchUpInside);
    rightAssiantView_->addSubview(pullButton_);

    const std::vector<nlohmann::json> entries = {{{"imageName", ""}, {"itemName", kTeacherNotesText}},
                                                 {{"imageName", ""}, {"itemName", kAssistantNotesText}}};
    // The menu hangs directly below the bar with its right edge 16 points from the side: x is W -
    // 134 and the width 118. Two entries of 40 make it 80 high, and a further entry would lengthen
    // it.
    const ui::Rect menuFrame(W - 118 - 16, B, 118, static_cast<ui::Float>(entries.size()) * 40);
    MenuView::createMenuWithFrameBackViewYViewTargetDataArrayItemsClickBlockBackViewTap(
        menuFrame, B, sharedAs<CoursewarePreviewView>(), entries,
        [weak](const std::string& name, long index) {
            if (auto self = weak.lock()) self->changeNotesWithNameNoteTag(name, index);
        },
        [weak] {
            // A tap beside the menu closes it without going through didSelectAissantNotes, so flag
            // and arrow are reset here; otherwise the next tap would try to close a menu that is
            // already gone.
            if (auto self = weak.lock()) {
                self->menuFlag_ = true;
                self->setPullImage("down_pad");
            }
        });
}

void CoursewarePreviewView::setPullImage(const char* name) {
    // Without the switch there is no arrow, and the call does nothing.
    if (pullButton_)
        pullButton_->setImageForState(BaseHelper::themeImageWithBundleNameImageName(kNotesBundle, name),
                                      ui::ControlStateNormal);
}

void CoursewarePreviewView::registerNotifications() {
    std::weak_ptr<CoursewarePreviewView> weak = sharedAs<CoursewarePreviewView>();
    // The key is this object, the same one the destructor passes to remove the entry. The weak
    // pointer turns a late notification into a no-op.
    pf::NotificationCenter::defaultCenter().addObserver(
        this, UserModuleData::kLogoutJusTalkSuccessNotification, [weak](const pf::Notification&) {
            if (auto self = weak.lock()) self->logoutJusTalkSuccess();
        });
}

void CoursewarePreviewView::setDisPlayTitle(const std::string& title) { titleLabel_->setText(title); }

void CoursewarePreviewView::showCoursewarePreviewViewDisPlayImageType(const PageList& pages, std::int64_t type) {
    // Set before the reload because the cells read it to choose their model class: 0 takes
    // CourseImageModel, any other value CoursewareItemModel.
    displayImageType_ = type;
    // The turn is requested before showInView, which centres the view on the bounds the window has
    // at that moment.
    if (!notesOnPad()) setFullScreen();
    auto window = ui::Application::shared().keyWindow();
    rolesImageDataSpurces_ = pages;
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
    ui::Application::shared().setStatusBarHidden(true);
    showInView(window);
    showPages();
}

void CoursewarePreviewView::showCoursewarePreviewViewWithData(const NotesDict& dict) {
    // The whole dictionary is kept so that changeNotesWithNameNoteTag can switch lists later. This
    // path asks for no turn and leaves displayImageType_ as it is.
    lectureNotesDict_ = dict;
    auto window = ui::Application::shared().keyWindow();
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
    ui::Application::shared().setStatusBarHidden(true);
    auto teacher = dict.find(kTeacherNotesKey);
    // A missing key counts as an empty list and ends in the label for missing notes.
    rolesImageDataSpurces_ = teacher == dict.end() ? PageList{} : teacher->second;
    showInView(window);
    showPages();
}

void CoursewarePreviewView::showPages() {
    // Reloading comes before the empty test so that pages of an earlier list disappear as well.
    previewViewCollection_->reloadData();
    // Leaving here also skips the delayed hiding below, so the top bar with its close button stays
    // in view when there is nothing to page through.
    if (rolesImageDataSpurces_.empty()) {
        noNoteLabel_->setText(kNoTeacherNotes);
        noNoteLabel_->setHidden(false);
        return;
    }
    noNoteLabel_->setHidden(true);
    // The empty case has already returned, so count - 1 is at least 0 and the range for clamp is
    // valid. With 5 pages, index 7 becomes 4.
    const auto count = static_cast<std::int64_t>(rolesImageDataSpurces_.size());
    // An index past the list would scroll nowhere: the last page is the nearest.
    currentPageIndex_ = std::clamp<std::int64_t>(currentPageIndex_, 0, count - 1);
    // The reloaded items get their positions only in a layout pass; forcing it now gives the
    // scroll below a place to go to.
    previewViewCollection_->layoutIfNeeded();
    previewViewCollection_->scrollToItemAtIndexPathAtScrollPositionAnimated(
        ui::IndexPath{0, static_cast<long>(currentPageIndex_)}, ui::CollectionViewScrollPositionNone, false);
    setPageCounter();
    std::weak_ptr<CoursewarePreviewView> weak = sharedAs<CoursewarePreviewView>();
    // The bars stay for one second and then hide. The view may be closed within that time, hence
    // the weak pointer.
    NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(
        nullptr,
        [weak] {
            if (auto self = weak.lock()) self->hideTopView(true);
        },
        1);
}

void CoursewarePreviewView::setPageCounter() {
    // The index counts from 0 and the text from 1: index 2 of 12 pages reads "3/12".
    const std::string text =
        std::to_string(currentPageIndex_ + 1) + "/" + std::to_string(rolesImageDataSpurces_.size());
    // Measured with the font size the label was given at setup; the two have to change together or
    // the text may be cut.
    const ui::Float width = std::max<ui::Float>(
        60, BaseHelper::sizeOfStringWithFont(text, ui::Font::systemFontOfSize(notesBy(16, 13))).width);
    // A counter wider than 60 points widens the label rather than being cut.
    pageLabelWidth_->setConstant(width);
    // The constraint works only with the next layout pass, so the frame is set too and the label
    // has its new width at once.
    UIViewCategory::setFrameWidth(*pageLabel_, width);
    pageLabel_->setText(text);
}

void CoursewarePreviewView::showInView(const std::shared_ptr<ui::View>& view) {
    // Without a key window there is nothing to attach to, and the view is not shown.
    if (!view) return;
    view->addSubview(sharedAs<CoursewarePreviewView>());
    const ui::Rect b = view->bounds();
    // Only the position is adapted to the window; the size stays the one the view was created
    // with.
    setCenter({b.midX(), b.midY()});
    fadeIn();
}

void CoursewarePreviewView::fadeIn() {
    // The start state is set outside the animation: 20 percent too large and transparent. The
    // block then animates from there to normal size and full opacity.
    setTransform(ui::AffineTransform::makeScale(1.2, 1.2));
    setAlpha(0);
    std::weak_ptr<CoursewarePreviewView> weak = sharedAs<CoursewarePreviewView>();
    ui::View::animateWithDurationAnimations(0.35, [weak] {
        if (auto self = weak.lock()) {
            self->setAlpha(1);
            self->setTransform(ui::AffineTransform::identity());
        }
    });
}

void CoursewarePreviewView::fadeOut() {
    std::weak_ptr<CoursewarePreviewView> weak = sharedAs<CoursewarePreviewView>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.25,
        [weak] {
            if (auto self = weak.lock()) {
                self->setTransform(ui::AffineTransform::makeScale(1.2, 1.2));
                self->setAlpha(0);
            }
        },
        [weak](bool finished) {
            // Removal waits for the end of the fade and is skipped if the animation was cut short.
            // The locked pointer keeps the view alive during the call, even if the superview was
            // its last other owner.
            if (auto self = weak.lock(); self && finished) self->removeFromSuperview();
        });
}

// Undoes what the show methods changed on the application. Status bar and orientation are restored
// before the fade starts, so they do not depend on its completion.
void CoursewarePreviewView::dismiss() {
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
    ui::Application::shared().setStatusBarHidden(false);
    if (notesTurnBackOnClose()) setNormalScreen();
    fadeOut();
}

void CoursewarePreviewView::backBtnAction() { dismiss(); }

void CoursewarePreviewView::logoutJusTalkSuccess() {
    // Holds the view until the method ends, since leaving the superview may release the last other
    // owner.
    auto keep = sharedAs<CoursewarePreviewView>();
    if (notesTurnBackOnClose()) setNormalScreen();
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
    ui::Application::shared().setStatusBarHidden(false);
    // Leaves at once, without the animated fadeOut and its completion step.
    setAlpha(0);
    removeFromSuperview();
}

// Visibility itself cannot be animated, so the alpha moves between 0.8 and 1 and the hidden flag
// changes in the completion. When showing, the bars therefore appear after the 0.25 seconds.
void CoursewarePreviewView::hideTopView(bool hide) {
    std::weak_ptr<CoursewarePreviewView> weak = sharedAs<CoursewarePreviewView>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.25,
        [weak, hide] {
            if (auto self = weak.lock()) {
                self->topNavigationView_->setAlpha(hide ? 0.8 : 1);
                self->pageLabel_->setAlpha(hide ? 0.8 : 1);
            }
        },
        [weak, hide](bool) {
            if (auto self = weak.lock()) {
                self->topNavigationView_->setHidden(hide);
                self->pageLabel_->setHidden(hide);
            }
        });
    // Changed right away rather than in the completion, so a second tap during the animation
    // already asks for the opposite. After hideTopView(true) the flag is false, and the next tap
    // calls hideTopView(false).
    isHideBar_ = !hide;
}

void CoursewarePreviewView::setFullScreen() {
    auto& device = ui::Device::currentDevice();
    // Passing through -1 makes the 3 below count as a change even if the device already reports 3.
    // The mask is set in between, so that the new orientation is allowed before it is requested.
    device.setOrientationValue(-1);
    SupportedInterfaceOrientations::sharedInstance().setOrientationMask(24);
    device.setOrientationValue(3);
}

void CoursewarePreviewView::setNormalScreen() {
    auto& device = ui::Device::currentDevice();
    // Only a device that already reports 1 needs the detour through -1; from any other value,
    // setting 1 is a change in itself.
    if (device.orientationValue() == 1) device.setOrientationValue(-1);
    SupportedInterfaceOrientations::sharedInstance().setOrientationMask(2);
    device.setOrientationValue(1);
}

// Serves both the arrow and the area around it. Arrow image, menu and flag change together here,
// so that the flag always tells what the next tap has to do.
void CoursewarePreviewView::didSelectAissantNotes() {
    if (menuFlag_) {
        setPullImage("up_pad");
        MenuView::showMenuWithAnimation(true);
        menuFlag_ = false;
    } else {
        setPullImage("down_pad");
        MenuView::showMenuWithAnimation(false);
        menuFlag_ = true;
    }
}

// The name is ignored; the tag alone chooses the list.
void CoursewarePreviewView::changeNotesWithNameNoteTag(const std::string&, std::int64_t tag) {
    setPullImage("down_pad");
    MenuView::hidden();
    // The menu has just been hidden, so the flag must say closed for the next tap to open it
    // again.
    menuFlag_ = true;
    auto listOf = [this](const char* key) {
        // Uses find because operator[] would insert an empty entry for a missing key. The result
        // is a copy, so the dictionary keeps its own list.
        auto it = lectureNotesDict_.find(key);
        return it == lectureNotesDict_.end() ? PageList{} : it->second;
    };
    // Any other tag keeps the present list and type but still goes back to the first page.
    if (tag == 1) {
        currentType_ = 1;
        rolesImageDataSpurces_ = listOf(kTeacherNotesKey);
        if (assiantLabel_) assiantLabel_->setText(kTeacherNotesText);
    } else if (tag == 2) {
        currentType_ = 2;
        rolesImageDataSpurces_ = listOf(kAssiantNotesKey);
        if (assiantLabel_) assiantLabel_->setText(kAssistantNotesText);
    }
    // The new list may be shorter than the old one, so the old index cannot be carried over.
    currentPageIndex_ = 0;
    previewViewCollection_->reloadData();
    if (rolesImageDataSpurces_.empty()) {
        noNoteLabel_->setText(currentType_ == 2 ? kNoAssistantNotes : kNoTeacherNotes);
        noNoteLabel_->setHidden(false);
        // Written directly because setPageCounter would produce "1/0" for an empty list.
        pageLabel_->setText("0/0");
        return;
    }
    noNoteLabel_->setHidden(true);
    previewViewCollection_->layoutIfNeeded();
    previewViewCollection_->scrollToItemAtIndexPathAtScrollPositionAnimated(
        ui::IndexPath{0, 0}, ui::CollectionViewScrollPositionNone, false);
    setPageCounter();
}

void CoursewarePreviewView::scrollViewTap() { hideTopView(isHideBar_); }

long CoursewarePreviewView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(rolesImageDataSpurces_.size());
}

ui::CollectionViewCellPtr CoursewarePreviewView::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<PreviewViewCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(kCellId, indexPath));
    if (!cell) return nullptr;
    cell->setDelegate(sharedAs<CoursewarePreviewView>());
    // A row outside the list gets a cell with its delegate but no new page, instead of reading
    // past the end.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(rolesImageDataSpurces_.size())) return cell;
    const auto& page = rolesImageDataSpurces_[static_cast<std::size_t>(indexPath.row)];
    // A page that is not of the class chosen by displayImageType_ reaches the cell as null,
    // because the cast fails.
    if (displayImageType_ == 0)
        cell->setCourseImageModel(std::dynamic_pointer_cast<CourseImageModel>(page));
    else
        cell->setCoursewareItemModel(std::dynamic_pointer_cast<CoursewareItemModel>(page));
    return cell;
}

// The size returned here takes the place of the screen size given to the layout at setup.
std::optional<ui::Size> CoursewarePreviewView::collectionViewLayoutSizeForItemAtIndexPath(
    ui::CollectionView& collectionView, ui::CollectionViewLayout&, const ui::IndexPath&) {
    // The pager fills the screen it was made for; its own size stays right also when the
    // interface could not turn.
    return collectionView.bounds().size;
}

void CoursewarePreviewView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) {
    hideTopView(isHideBar_);
}

void CoursewarePreviewView::collectionViewDidEndDisplayingCellForItemAtIndexPath(ui::CollectionView&,
                                                                                 ui::CollectionViewCell& cell,
                                                                                 const ui::IndexPath&) {
    // Resets a page once it has left the screen, before its cell can serve another one. The
    // pointer form of the cast skips cells of other classes instead of throwing.
    if (auto page = dynamic_cast<PreviewViewCollectionViewCell*>(&cell)) page->resetSize();
}

void CoursewarePreviewView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    // The address test keeps any other scroll view from moving the counter. With no pages there is
    // nothing to count, and "1/0" is avoided.
    if (&scrollView != previewViewCollection_.get() || rolesImageDataSpurces_.empty()) return;
    const ui::Float width = previewViewCollection_->frame().size.width;
    // The width is the divisor below.
    if (width <= 0) return;
    // At a width of 375, an offset of 750 gives index 2 and the counter shows page 3.
    currentPageIndex_ = static_cast<std::int64_t>(std::floor(scrollView.contentOffset().x / width));
    setPageCounter();
    // A swipe brings the counter back even while the bars are hidden, and it stays until
    // hideTopView hides it again. Its alpha is 0.6 while the bars are showing and 1 while they are
    // hidden.
    pageLabel_->setHidden(false);
    pageLabel_->setAlpha(isHideBar_ ? 0.6 : 1);
}

}  // namespace kvr
