/*
 * Runs the album picker as a navigation controller in a window of its own, which show slides in
 * and dismiss slides out. viewDidLoad builds the bottom bar, prepares the shared DataManager and
 * starts the load, whose finish block hands an album to the grid. Changes to the choice come back
 * as "updateFlagView", after the store has trimmed its list, and updateSubViews redraws the bar
 * from that list. OK passes the photos to the delegate before dismiss, because dismiss empties the
 * store.
 */
#include "KVRImagePicker/Main/KVRImagePickerViewController.h"

#include <cmath>
#include <cstdio>

#include "KVRImagePicker/Category/UIImageAsset.h"
#include "KVRImagePicker/Controllers/BrowseViewController.h"
#include "KVRImagePicker/Controllers/RootImageViewController.h"
#include "KVRImagePicker/Controllers/SelectImagesViewController.h"
#include "KVRImagePicker/Main/DataManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

const ui::Color kPickerOkOn = ui::Color::rgba(0.169, 0.376, 0.694);
const ui::Color kPickerOkOff = ui::Color::rgba(0.537, 0.671, 0.843);
const ui::Color kPickerOkTitleOff = ui::Color::rgba(0.753, 0.827, 0.922);
const ui::Color kPickerOkTitleOn = ui::Color::rgba(0.98, 0.984, 0.996);
const ui::Color kPickerPreviewBorderOff = ui::Color::rgba(0.91, 0.914, 0.91);

ui::Rect pickerScreen() { return ui::Screen::mainScreen().bounds(); }

std::shared_ptr<ui::BarButtonItem> pickerBackItem() {
    return ui::BarButtonItem::initWithTitleStyleTargetAction("返回", ui::BarButtonItemStyle::Bordered, nullptr, nullptr);
}

}  // namespace

KVRImagePickerViewController::~KVRImagePickerViewController() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

// The picker holds the window and the window holds the picker as its root, so both stay alive
// until dismiss breaks the link.
void KVRImagePickerViewController::show() {
    window_ = ui::Window::create(pickerScreen());
    window_->setBackgroundColor(ui::Color::clear());
    // One level above normal puts the picker over the app's own window, which stays visible
    // through the clear background during the slide.
    window_->setWindowLevel(ui::WindowLevelNormal + 1);
    window_->setHidden(false);
    window_->setRootViewController(sharedAs<KVRImagePickerViewController>());
    auto v = view();
    ui::Rect frame = v->frame();
    // Starts just below the lower edge, so the animation moves the view up by one full window
    // height.
    frame.origin.y = window_->frame().size.height;
    v->setFrame(frame);
    ui::View::animateWithDurationAnimations(0.2, [v] {
        ui::Rect f = v->frame();
        f.origin.y = 0;
        v->setFrame(f);
    });
}

void KVRImagePickerViewController::dismiss() {
    // The slide takes 0.2 seconds, in which a second tap could arrive; the flag makes later calls
    // do nothing.
    if (dismissing_) return;
    dismissing_ = true;
    // The browse screen hides the status bar and OK can close the picker from there, so it is
    // shown again here.
    ui::Application::shared().setStatusBarHidden(false);
    // Besides emptying the lists this invalidates a load still running, so it adds nothing to the
    // store after the picker closes.
    DataManager::sharedDataManager()->cleanData();
    auto v = view();
    // Falls back to the screen's height when dismiss is called without a window, that is, without
    // show.
    const ui::Float height = window_ ? window_->frame().size.height : pickerScreen().size.height;
    auto self = sharedAs<KVRImagePickerViewController>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.2,
        [v, height] {
            ui::Rect f = v->frame();
            f.origin.y = height;
            v->setFrame(f);
        },
        [self](bool) {
            if (!self->window_) return;
            // The window held the picker; keep both until this block is done.
            auto window = self->window_;
            window->setRootViewController(nullptr);
            window->setHidden(true);
            self->window_.reset();
        });
}

void KVRImagePickerViewController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    addBottomToolView();
    navigationBar()->setTintColor(ui::Color::black());
    // The picker's window is clear: a see-through bar would show the caller's bar items
    // under its own.
    navigationBar()->setTranslucent(false);
    // The notification center outlives the picker, so its block holds the picker weakly and skips
    // the update once it is gone.
    std::weak_ptr<KVRImagePickerViewController> weak = sharedAs<KVRImagePickerViewController>();
    pf::NotificationCenter::defaultCenter().addObserver(this, kUpdateFlagView, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->updateSubViews(&n);
    });
    setDelegate(sharedAs<KVRImagePickerViewController>());
    auto root = RootImageViewController::create();
    // A back item belongs to the screen beneath: set on the album list, it is what the grid shows
    // as its back button.
    root->navigationItem()->setBackBarButtonItem(pickerBackItem());
    grid_ = SelectImagesViewController::create();
    auto data = DataManager::sharedDataManager();
    // cleanData resets the maximum to 0, which means no limit, so every picker has to set its own
    // before photos can be chosen.
    data->setMaxCountOfSelected(maxCountOfSelected_);
    auto grid = grid_;
    // Set before loadAllData, so the end of the load finds it. The store outlives the picker,
    // hence the weak check before the grid is touched.
    data->setFinishBlock([grid, weak] {
        if (!weak.lock()) return;
        auto albums = DataManager::sharedDataManager()->assetGroupArrayByAlbum();
        ImagePickerGroupModelPtr chosen;
        for (const auto& album : albums)
            if (!chosen && album->isCameraRoll()) chosen = album;
        // Without a saved-photos album the first listed one is opened. With no albums at all,
        // chosen stays nullptr and the grid is told so.
        if (!chosen && !albums.empty()) chosen = albums.front();
        grid->setGroupModel(chosen);
    });
    // The store observes the selection before any grid does, so grids redraw after its trim.
    data->loadAllData();
    // The grid goes on top of the album list, so the picker opens on photos and the back button
    // leads to the albums. The grid appears at once, while the load may still be running.
    setViewControllers({root, grid_});
}

void KVRImagePickerViewController::addBottomToolView() {
    const ui::Rect s = pickerScreen();
    // A strip 44 points high along the bottom: on a screen 667 high it starts at y = 623.
    bottomContainerView_ = ui::View::create({0, s.size.height - 44, s.size.width, 44});
    bottomContainerView_->setBackgroundColor(ui::Color::white(0.965));
    bottomContainerView_->addSubview(isGroupBtn());
    bottomContainerView_->addSubview(preViewBtn());
    bottomContainerView_->addSubview(originalBtn());
    bottomContainerView_->addSubview(okBtn());
    // Added after the OK button because later subviews are drawn on top and the dot overlaps that
    // button's corner.
    bottomContainerView_->addSubview(redDotBtn());
    view()->addSubview(bottomContainerView_);
}

// Builds the button on the first call and returns the same one afterwards, as the other button
// getters do, so callers need no set order.
const std::shared_ptr<ui::Button>& KVRImagePickerViewController::isGroupBtn() {
    if (isGroupBtn_) return isGroupBtn_;
    isGroupBtn_ = ui::Button::create({15, 7, 30, 30});
    isGroupBtn_->setImageForState(UIImageAsset::loadImageFromZNImagePickerBundleWithName("icon_photo_list"),
                                  ui::ControlStateNormal);
    isGroupBtn_->setImageForState(UIImageAsset::loadImageFromZNImagePickerBundleWithName("icon_photo_list_click"),
                                  ui::ControlStateHighlighted);
    isGroupBtn_->setImageForState(UIImageAsset::loadImageFromZNImagePickerBundleWithName("icon_photo_bigpicture"),
                                  ui::ControlStateSelected);
    // A selected button that is being pressed is in both states at once, so that pair needs an
    // image of its own.
    isGroupBtn_->setImageForState(UIImageAsset::loadImageFromZNImagePickerBundleWithName("icon_photo_bigpicture_click"),
                                  ui::ControlStateSelected | ui::ControlStateHighlighted);
    std::weak_ptr<KVRImagePickerViewController> weak = sharedAs<KVRImagePickerViewController>();
    isGroupBtn_->addTargetActionForControlEvents(
        [weak](ui::Control& c) {
            if (auto self = weak.lock()) self->isGroupBtnClicked(static_cast<ui::Button&>(c));
        },
        ui::ControlEventTouchUpInside);
    return isGroupBtn_;
}

const std::shared_ptr<ui::Button>& KVRImagePickerViewController::preViewBtn() {
    if (preViewBtn_) return preViewBtn_;
    const ui::Rect sw = isGroupBtn()->frame();
    // Placed from its left neighbour's frame, which ends at x = 45, so this one starts at 65 and
    // ends at 125.
    preViewBtn_ = ui::Button::create({sw.maxX() + 20, 8.5, 60, 27});
    preViewBtn_->setBackgroundColor(ui::Color::whiteColor());
    preViewBtn_->setTitleForState(std::string("预览"), ui::ControlStateNormal);
    preViewBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    preViewBtn_->layer()->setCornerRadius(4);
    preViewBtn_->setClipsToBounds(true);
    preViewBtn_->layer()->setBorderWidth(1);
    preViewBtn_->layer()->setBorderColor(kPickerPreviewBorderOff);
    preViewBtn_->setTitleColorForState(ui::Color::white(0.733), ui::ControlStateNormal);
    // Starts disabled because nothing is chosen yet; updateSubViews enables it with the first
    // photo.
    preViewBtn_->setEnabled(false);
    std::weak_ptr<KVRImagePickerViewController> weak = sharedAs<KVRImagePickerViewController>();
    preViewBtn_->addTargetActionForControlEvents(
        [weak](ui::Control& c) {
            if (auto self = weak.lock()) self->preViewBtnClicked(static_cast<ui::Button&>(c));
        },
        ui::ControlEventTouchUpInside);
    return preViewBtn_;
}

// This overload builds and returns the button, while the one that takes a ui::Button& handles its
// tap.
const std::shared_ptr<ui::Button>& KVRImagePickerViewController::originalBtn() {
    if (originalBtn_) return originalBtn_;
    originalBtn_ = ui::Button::create({preViewBtn()->frame().maxX() + 10, 0, 120, 44});
    originalBtn_->setBackgroundColor(ui::Color::white(0.965));
    originalBtn_->setTitleColorForState(ui::Color::black(), ui::ControlStateNormal);
    originalBtn_->setTitleColorForState(ui::Color::black(), ui::ControlStateSelected);
    originalBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    originalBtn_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    originalBtn_->setTitleEdgeInsets({0, 15, 0, 0});
    originalBtn_->setImageEdgeInsets({0, 10, 0, 0});
    originalBtn_->setTitleForState(std::string("原图"), ui::ControlStateNormal);
    originalBtn_->setImageForState(UIImageAsset::loadImageFromZNImagePickerBundleWithName("ImageSelectedOff"),
                                   ui::ControlStateNormal);
    originalBtn_->setImageForState(UIImageAsset::loadImageFromZNImagePickerBundleWithName("ImageSelectedOn"),
                                   ui::ControlStateSelected);
    originalBtn_->setEnabled(false);
    std::weak_ptr<KVRImagePickerViewController> weak = sharedAs<KVRImagePickerViewController>();
    originalBtn_->addTargetActionForControlEvents(
        [weak](ui::Control& c) {
            if (auto self = weak.lock()) self->originalBtn(static_cast<ui::Button&>(c));
        },
        ui::ControlEventTouchUpInside);
    return originalBtn_;
}

const std::shared_ptr<ui::Button>& KVRImagePickerViewController::okBtn() {
    if (okBtn_) return okBtn_;
    okBtn_ = ui::Button::create({pickerScreen().size.width - 60 - 15, 8.5, 60, 27});
    okBtn_->setBackgroundColor(kPickerOkOff);
    okBtn_->setEnabled(false);
    okBtn_->setTitleForState(std::string("确定"), ui::ControlStateNormal);
    okBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    okBtn_->layer()->setCornerRadius(4);
    okBtn_->setClipsToBounds(true);
    okBtn_->setTitleColorForState(kPickerOkTitleOff, ui::ControlStateNormal);
    std::weak_ptr<KVRImagePickerViewController> weak = sharedAs<KVRImagePickerViewController>();
    okBtn_->addTargetActionForControlEvents(
        [weak](ui::Control& c) {
            if (auto self = weak.lock()) self->okBtnClicked(static_cast<ui::Button&>(c));
        },
        ui::ControlEventTouchUpInside);
    return okBtn_;
}

const std::shared_ptr<ui::Button>& KVRImagePickerViewController::redDotBtn() {
    if (redDotBtn_) return redDotBtn_;
    const ui::Rect ok = okBtn()->frame();
    // Centres the dot horizontally on the OK button's right edge. On a screen 375 wide that edge
    // is at 360, so the dot covers x from 350 to 370, and its top is at 8.5 + 5 - 10 = 3.5.
    redDotBtn_ = ui::Button::create({ok.maxX() - 10, ok.minY() + 5 - 10, 20, 20});
    redDotBtn_->setBackgroundImageForState(UIImageAsset::loadImageFromZNImagePickerBundleWithName("imagepicker_redFlag"),
                                           ui::ControlStateNormal);
    redDotBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(12));
    redDotBtn_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    redDotBtn_->setHidden(true);
    return redDotBtn_;
}

void KVRImagePickerViewController::updateSubViews(const pf::Notification* notification) {
    // A notification that carries an object is ignored here. A null pointer is a direct call, as
    // when the browse screen closes, and goes on to redraw.
    if (notification && notification->object.has_value()) return;
    const auto count = DataManager::sharedDataManager()->selectedAssetArray().size();
    if (count > 0) {
        okBtn()->setBackgroundColor(kPickerOkOn);
        preViewBtn()->layer()->setBorderColor(ui::Color::white(0.787));
        preViewBtn()->setTitleColorForState(ui::Color::white(0.18), ui::ControlStateNormal);
        // The caption shows the total size only while the original option is on, so it is worked
        // out again whenever the choice changes.
        if (originalBtn()->isSelected())
            originalBtn()->setTitleForState("原图(" + getAllOriginalSizeStr() + ")", ui::ControlStateNormal);
        preViewBtn()->setEnabled(true);
        originalBtn()->setEnabled(true);
        okBtn()->setEnabled(true);
        auto dot = redDotBtn();
        dot->setHidden(false);
        dot->setTitleForState(std::to_string(count), ui::ControlStateNormal);
        // The dot grows to 1.3 times its size and shrinks back in the completion block, a pulse of
        // half a second for each update.
        ui::View::animateWithDurationAnimationsCompletion(
            0.25, [dot] { dot->setTransform(ui::AffineTransform::makeScale(1.3, 1.3)); },
            [dot](bool) {
                ui::View::animateWithDurationAnimations(0.25, [dot] { dot->setTransform(ui::AffineTransform::identity()); });
            });
        return;
    }
    preViewBtn()->setEnabled(false);
    originalBtn()->setEnabled(false);
    preViewBtn()->layer()->setBorderColor(kPickerPreviewBorderOff);
    preViewBtn()->setTitleColorForState(ui::Color::white(0.733), ui::ControlStateNormal);
    originalBtn()->setTitleForState(std::string("原图"), ui::ControlStateNormal);
    // With nothing chosen the original option is switched off too, so it has to be turned on again
    // for the next choice.
    originalBtn()->setSelected(false);
    // On the browse screen OK stays usable with nothing chosen, because okBtnClicked then returns
    // the photo being viewed. Elsewhere there would be nothing to return.
    if (std::dynamic_pointer_cast<BrowseViewController>(topViewController())) {
        okBtn()->setEnabled(true);
        okBtn()->setBackgroundColor(kPickerOkOn);
        okBtn()->setTitleColorForState(kPickerOkTitleOn, ui::ControlStateNormal);
    } else {
        okBtn()->setEnabled(false);
        okBtn()->setBackgroundColor(kPickerOkOff);
        okBtn()->setTitleColorForState(kPickerOkTitleOff, ui::ControlStateNormal);
    }
    redDotBtn()->setHidden(true);
}

void KVRImagePickerViewController::originalBtn(ui::Button& button) {
    // The state flips first, because the caption on the next line depends on the new value.
    button.setSelected(!button.isSelected());
    button.setTitleForState(button.isSelected() ? "原图(" + getAllOriginalSizeStr() + ")" : std::string("原图"),
                            ui::ControlStateNormal);
}

std::string KVRImagePickerViewController::sizeCaptionForKilobytes(double total) {
    char text[32];
    // Below 1024 the value stays in K, below 10 M it has one decimal, and from there on whole M
    // rounded down: 512 gives "512K", 1536 gives "1.5M" and 11000 gives "10M".
    if (total < 1024)
        std::snprintf(text, sizeof text, "%ldK", static_cast<long>(total));
    else if (total / 1024 < 10)
        std::snprintf(text, sizeof text, "%.1fM", total / 1024);
    else
        std::snprintf(text, sizeof text, "%ldM", static_cast<long>(total) / 1024);
    return text;
}

std::string KVRImagePickerViewController::getAllOriginalSizeStr() const {
    double total = 0;
    // Adds up kilobytes, the unit sizeCaptionForKilobytes expects. Models without an asset add
    // nothing, and an empty choice gives "0K".
    for (const auto& model : DataManager::sharedDataManager()->selectedAssetArray())
        if (model && model->asset()) total += static_cast<double>(model->asset()->byteSize() / 1024);
    return sizeCaptionForKilobytes(total);
}

void KVRImagePickerViewController::isGroupBtnClicked(ui::Button& button) {
    button.setSelected(!button.isSelected());
    // The new state travels as a bool in the notification's object, so an observer can read it
    // without access to the button.
    pf::NotificationCenter::defaultCenter().postNotificationName(kIsGroupChange, std::any(button.isSelected()));
}

void KVRImagePickerViewController::preViewBtnClicked(ui::Button&) {
    auto browse = BrowseViewController::create();
    // Starts at the first chosen photo. The button is enabled only while something is chosen, and
    // the pages follow the order of choosing.
    browse->setCurrentIndex(0);
    browse->setDataSource(DataManager::sharedDataManager()->selectedAssetArray());
    pushViewControllerAnimated(browse, true);
}

std::vector<ui::PhotoAssetPtr> KVRImagePickerViewController::selectedAsset(const ALAssetModelList& models) {
    std::vector<ui::PhotoAssetPtr> assets;
    for (const auto& m : models)
        if (m) assets.push_back(m->asset());
    return assets;
}

void KVRImagePickerViewController::okBtnClicked(ui::Button&) {
    if (dismissing_) return;
    // Keeps the picker alive to the end of this method even if the delegate lets go of it during
    // the callback.
    auto keep = sharedAs<KVRImagePickerViewController>();
    if (auto d = selectImageDelegate()) {
        auto data = DataManager::sharedDataManager();
        // A photo deleted while the picker was open is not handed back.
        ALAssetModelList chosen;
        for (const auto& m : data->selectedAssetArray())
            if (m && m->asset() && m->asset()->exists()) chosen.push_back(m);
        auto browse = std::dynamic_pointer_cast<BrowseViewController>(topViewController());
        // Also applies when photos were chosen but all of them have since been deleted: the photo
        // on the current page is returned instead.
        if (browse && chosen.empty()) {
            const auto& list = browse->dataSource();
            const auto index = browse->currentIndex();
            // Guards against an empty list or a page number outside it; the delegate is then not
            // called, but the picker still closes.
            if (index >= 0 && index < static_cast<std::int64_t>(list.size()))
                d->imagePickerViewControllerArrayOfAssetIsOriginal(*this, selectedAsset({list[static_cast<std::size_t>(index)]}),
                                                                   originalBtn()->isSelected());
        } else {
            d->imagePickerViewControllerArrayOfAssetIsOriginal(*this, selectedAsset(chosen), originalBtn()->isSelected());
        }
    }
    // Has to follow the delegate call, since it clears the chosen list. Without a delegate the
    // picker just closes.
    dismiss();
}

void KVRImagePickerViewController::navigationControllerWillShowViewControllerAnimated(
    ui::NavigationController&, const std::shared_ptr<ui::ViewController>& vc, bool animated) {
    auto& app = ui::Application::shared();
    // The browse screen gets the full height: both bars go, and the bottom bar keeps only the
    // original option, OK and the dot.
    if (std::dynamic_pointer_cast<BrowseViewController>(vc)) {
        setNavigationBarHiddenAnimated(true, animated);
        app.setStatusBarHidden(true);
        preViewBtn()->setHidden(true);
        isGroupBtn()->setHidden(true);
        okBtn()->setBackgroundColor(kPickerOkOn);
        okBtn()->setEnabled(true);
        // Moves into the space left by the two hidden buttons.
        originalBtn()->setFrame({10, 0, 120, 44});
    } else if (isNavigationBarHidden()) {
        setNavigationBarHidden(false);
        app.setStatusBarHidden(false);
        preViewBtn()->setHidden(false);
        isGroupBtn()->setHidden(false);
        originalBtn()->setHidden(false);
        updateSubViews(nullptr);
        originalBtn()->setFrame({preViewBtn()->frame().maxX() + 10, 0, 120, 44});
    }
    isGroupBtn()->setEnabled(!std::dynamic_pointer_cast<RootImageViewController>(vc));
    if (bottomContainerView_) view()->bringSubviewToFront(bottomContainerView_);
}

}  // namespace kvr
