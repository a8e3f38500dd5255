/*
 * Composes a homework answer as a list of items, each with a picture, a text or both, and submits
 * them after a confirmation. The items live in one vector, shown as one table section each, and
 * every change to it is made on the main queue and followed by a reload or a direct edit of the
 * visible row. A tap on a picture button records the chosen row; the camera, the album and the
 * browser then work on that item. Two flags, for the open question and for the running upload,
 * keep submission from starting twice. Success announces the homework's id and leaves the screen,
 * while failure keeps everything for another try.
 */
#include "HomeWork/Compose/UploadAnswerViewController.h"

#include <algorithm>
#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/RVImageHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "HomeWork/Browser/HWPhoto.h"
#include "HomeWork/Browser/HWPhotoBrowser.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/TextInput/PWTextView.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "Base/Overlays/SystemAlertView.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVDatas/Model/AnswerImageModel.h"
#include "TAVDatas/Model/UploadAnswerParam.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"

namespace kvr {

namespace {

constexpr const char* kAnswerCellId = "AnswerItemTableCell";
constexpr const char* kAnswerUploadSuc = "cn.brelo.kvr.HomeworkAnswerUploadSuc";
// Each item is a section of its own, so this section footer is the gap between two items: on a
// phone an item takes 100 for its row and 20 for the gap.
constexpr double kAnswerFooterGap = 20;
constexpr double kAnswerAddRowHeight = 44;

bool uploadAnswerIsPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }
double uploadAnswerInset() { return uploadAnswerIsPad() ? 30 : 0; }

// Fits within 1000 x 1000, proportions kept; smaller pictures stay as they are.
std::shared_ptr<ui::Image> uploadAnswerScaled(const std::shared_ptr<ui::Image>& picture) {
    // A null picture stays null, which lets the callers drop a photo that could not be read.
    if (!picture) return nullptr;
    return BaseHelper::imageCompressForSizeTargetSize(
        picture, {UploadAnswerViewController::kMaxPictureSide, UploadAnswerViewController::kMaxPictureSide});
}

// Shows a two-button question and returns at once; the answer arrives later through one of the two
// functions. The first may be empty, as the question on leaving passes nullptr when cancelling
// needs no action.
void uploadAnswerAsk(const std::string& title, const std::string& message, std::function<void()> no,
                     std::function<void()> yes) {
    auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        title, message, KVRAlertButtonItem::itemWithLabelAction("取消", std::move(no)),
        {KVRAlertButtonItem::itemWithLabelAction("确定", std::move(yes))});
    alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
    alert->show();
}

}  // namespace

bool UploadAnswerViewController::itemHasContent(const AnswerImageModel& item) {
    // An item counts once it has a local picture or a non-empty description. A stored address
    // alone does not count. Submitting and leaving both ask here, so they agree on what an empty
    // answer is.
    return item.image() != nullptr || !NSStringCategory::isNullOrEmpty(item.picDesc());
}

std::vector<std::shared_ptr<AnswerImageModel>>& UploadAnswerViewController::dataSource() {
    // The flag, not an empty vector, decides whether the first blank item is made, so it is added
    // once only. The returned reference is to the member itself, and callers change the list
    // through it.
    if (!dataSourceMade_) {
        dataSourceMade_ = true;
        dataSource_.push_back(AnswerImageModel::create());
    }
    return dataSource_;
}

std::shared_ptr<AnswerImageModel> UploadAnswerViewController::selectedItem() const {
    // Works out the item from the row tapped last, at the moment of the call. The result is null
    // before the first tap or when the section lies outside the list, so callers have to check it.
    // It reads the member directly, since a const method cannot make the first item.
    if (!selectedIndexPath_) return nullptr;
    const long index = selectedIndexPath_->section;
    if (index < 0 || index >= static_cast<long>(dataSource_.size())) return nullptr;
    return dataSource_[static_cast<std::size_t>(index)];
}

void UploadAnswerViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("上传答案");
    // Weak in every handler below: the controller owns the buttons that keep these handlers, and a
    // strong pointer would stop it from being released after leaving.
    std::weak_ptr<UploadAnswerViewController> weak = sharedAs<UploadAnswerViewController>();
    auto themed = [](ui::Button& button) {
        button.setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
        button.setFrame(ui::Rect(0, 0, 70, 44));
    };
    navItemIsLeftAndNavTextAndViewBlockAndAction(false, "提交作业", themed, [weak] {
        if (auto self = weak.lock()) self->showConfirmView();
    });
    navItemIsLeftAndNavTextAndViewBlockAndAction(true, "取消", themed, [weak] {
        if (auto self = weak.lock()) self->showCancelConfirmView();
    });
    view()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());

    mainTableView_ = RVRefreshTableView::create();
    mainTableView_->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    mainTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    mainTableView_->setEstimatedRowHeight(90);
    mainTableView_->registerCellFactoryForCellReuseIdentifier(
        [](const std::string& id) -> ui::TableViewCellPtr {
            return AnswerItemTableCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, id);
        },
        kAnswerCellId);
    mainTableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(sharedAs<UploadAnswerViewController>()));
    mainTableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(sharedAs<UploadAnswerViewController>()));
    view()->addSubview(mainTableView_);

    footView_ = ui::Button::create(ui::Rect(0, 0, 100, kAnswerAddRowHeight));
    footView_->setBackgroundColor(ui::Color::whiteColor());
    footView_->layer()->setCornerRadius(8);
    footView_->setImageForState(BaseHelper::themeImageWithImageName("Course_appoint_add_course"), ui::ControlStateNormal);
    footView_->setTitleForState("添加答案", ui::ControlStateNormal);
    footView_->setTitleColorForState(ui::Color::rgb255(51, 51, 51), ui::ControlStateNormal);
    footView_->titleLabel()->setFont(ui::Font::systemFontOfSize(uploadAnswerIsPad() ? 15 : 14));
    footView_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    footView_->setImageEdgeInsets({0, 15, 0, 0});
    footView_->setTitleEdgeInsets({0, 20, 0, 0});
    footView_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->addButtonClicked();
        },
        ui::ControlEventTouchUpInside);
    mainTableView_->setTableFooterView(footView_);
    setupForDismissKeyboard();
    // Makes the first blank item before the table is filled, so the screen opens with one row
    // ready to edit.
    dataSource();
    layoutList();
    mainTableView_->reloadData();
}

void UploadAnswerViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    std::weak_ptr<UploadAnswerViewController> weak = sharedAs<UploadAnswerViewController>();
    auto& center = pf::NotificationCenter::defaultCenter();
    // Observers are registered on appearing and removed on disappearing under the same key, this,
    // so the two name lists must match. A name added here but not removed there would be
    // registered once more at each return to the screen.
    for (const char* name : {ui::KeyboardWillShowNotification, ui::KeyboardWillHideNotification})
        center.addObserver(this, name, [weak](const pf::Notification& n) {
            if (auto self = weak.lock()) self->keyboardEvent(n);
        });
}

void UploadAnswerViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    auto& center = pf::NotificationCenter::defaultCenter();
    center.removeObserver(this, ui::KeyboardWillShowNotification);
    center.removeObserver(this, ui::KeyboardWillHideNotification);
}

void UploadAnswerViewController::keyboardEvent(const pf::Notification& notification) {
    const bool showing = notification.name == ui::KeyboardWillShowNotification;
    textEntryConsoleLine(__func__, __LINE__, showing ? "键盘出现" : "键盘消失");
    // The height is stored instead of applied directly, because layoutList also runs for other
    // layout passes and has to leave the same room while the keyboard is up. Hiding sets it back
    // to 0.
    keyboardHeight_ = showing ? keyboardEndFrame(notification).size.height : 0;
    layoutList();
}

void UploadAnswerViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    layoutList();
}

void UploadAnswerViewController::layoutList() {
    // A layout pass can come before viewDidLoad has built the list. The add button is not checked
    // separately, as it is made in the same method before layoutList is called there.
    if (!mainTableView_) return;
    const ui::Rect b = view()->bounds();
    const double inset = uploadAnswerInset();
    // On a phone, a view 375 x 667 with a keyboard 260 high gives a list 375 x 407. On a pad the
    // inset is 30 at the left, right and top but not at the bottom: 768 x 1024 gives 708 x 994
    // without a keyboard. Both sizes stop at 0.
    mainTableView_->setFrame(ui::Rect(inset, inset, std::max(0.0, b.size.width - 2 * inset),
                                      std::max(0.0, b.size.height - inset - keyboardHeight_)));
    const double width = mainTableView_->bounds().size.width;
    // The add button is given to the table again only when the width really changed, so that the
    // table takes up its new frame. Testing first keeps repeated layout passes from setting the
    // footer each time.
    if (footView_->frame().size.width != width) {
        footView_->setFrame(ui::Rect(0, 0, width, kAnswerAddRowHeight));
        mainTableView_->setTableFooterView(footView_);
    }
}

// --- List ---

long UploadAnswerViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(dataSource().size());
}

long UploadAnswerViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 1; }

ui::TableViewCellPtr UploadAnswerViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
    // A reused cell still carries another row's delegate, position and item, so all three are set
    // here. The index path matters most: the tap and text callbacks find their item through its
    // section.
    auto cell = std::dynamic_pointer_cast<AnswerItemTableCell>(
        tableView.dequeueReusableCellWithIdentifierForIndexPath(kAnswerCellId, indexPath));
    if (!cell) return nullptr;
    cell->setDelegate(std::static_pointer_cast<AnswerItemTableCellDelegate>(sharedAs<UploadAnswerViewController>()));
    cell->setIndexPath(indexPath);
    const long section = indexPath.section;
    if (section >= 0 && section < static_cast<long>(dataSource().size()))
        cell->setModel(dataSource()[static_cast<std::size_t>(section)]);
    return cell;
}

std::optional<ui::Float> UploadAnswerViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath&) {
    return uploadAnswerIsPad() ? 130 : 100;
}

std::optional<ui::Float> UploadAnswerViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    return kAnswerFooterGap;
}

std::shared_ptr<ui::View> UploadAnswerViewController::tableViewViewForFooterInSection(ui::TableView&, long) {
    auto gap = ui::View::create();
    gap->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    return gap;
}

void UploadAnswerViewController::scrollViewWillBeginDragging(ui::ScrollView&) { dismissKeyboard(); }

void UploadAnswerViewController::addButtonClicked() {
    dataSource().push_back(AnswerImageModel::create());
    mainTableView_->reloadData();
    auto table = mainTableView_;
    // Only a list taller than its frame is scrolled. The offset is worked out afresh after the
    // delay, from the sizes at that time: content 900 high in a frame of 600 scrolls to 300, and
    // content that fits by then gives 0.
    if (table->contentSize().height > table->bounds().size.height) {
        std::weak_ptr<ui::TableView> weak = table;
        pf::DispatchQueue::main()->after(0.1, [weak] {
            auto t = weak.lock();
            if (!t) return;
            const double bottom = std::max(0.0, t->contentSize().height - t->bounds().size.height);
            t->setContentOffsetAnimated({0, bottom}, true);
        });
    }
}

// --- Items ---

void UploadAnswerViewController::answerItemTableCellAddImageBtnClicked(AnswerItemTableCell& cell, ui::Button&) {
    dismissKeyboard();
    // Remembered beyond this call, because the sheet and the pickers answer later and find their
    // item through selectedItem(). It has to be set before that method is asked.
    selectedIndexPath_ = cell.indexPath();
    auto item = selectedItem();
    if (!item) return;
    // An item with a local picture opens the browser, where the picture can be looked at or
    // deleted. Without one, the user is asked for a source; the pad and the phone use different
    // sheets, but both end in sourceChosen with the same tag.
    if (item->image()) {
        openBrowserForItem(static_cast<std::size_t>(selectedIndexPath_->section));
        return;
    }
    if (uploadAnswerIsPad()) {
        auto sheet = KVRActionSheetViewForPad::initWithTitleDelegateButtonTitles(
            std::nullopt,
            std::static_pointer_cast<KVRActionSheetViewForPadDelegate>(sharedAs<UploadAnswerViewController>()),
            {std::string("拍照"), std::string("从相册选择")});
        sheet->setTag(kSourceSheetTag);
        sheet->setListTextColor(ThemeColorHelper::currentThemeColor());
        sheet->showInViewForPad(view());
    } else {
        auto sheet = KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
            std::nullopt, std::static_pointer_cast<KVRActionSheetViewDelegate>(sharedAs<UploadAnswerViewController>()),
            "取消", std::nullopt, {"拍照", "从相册选择"});
        sheet->setTag(kSourceSheetTag);
        sheet->show();
    }
}

void UploadAnswerViewController::answerItemTableCellTextViewDidChange(AnswerItemTableCell& cell, LimitTextView&) {
    const long index = cell.indexPath().section;
    // The cell has already written the text into its model; this puts that same model into the
    // list at the cell's section. The bounds check drops an event whose position no longer exists.
    if (cell.model() && index >= 0 && index < static_cast<long>(dataSource().size()))
        dataSource()[static_cast<std::size_t>(index)] = cell.model();
}

void UploadAnswerViewController::answerItemTableCellTextViewDidBeginEditing(AnswerItemTableCell& cell, LimitTextView&) {
    const ui::IndexPath path = cell.indexPath();
    std::weak_ptr<ui::TableView> weak = mainTableView_;
    // The delay gives keyboardEvent time to shrink the list first, so that the row is scrolled to
    // the bottom of what stays visible. The path is copied and checked again later, since the
    // table may be gone or have fewer sections by then.
    pf::DispatchQueue::main()->after(0.15, [weak, path] {
        auto table = weak.lock();
        if (!table || path.section >= table->numberOfSections()) return;
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(path, ui::TableViewScrollPosition::Bottom, false);
    });
}

void UploadAnswerViewController::actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) {
    if (sheet.tag() == kSourceSheetTag) sourceChosen(index);
}

void UploadAnswerViewController::actionSheetClickedButtonAtIndex(KVRActionSheetViewForPad& sheet, std::int64_t index) {
    if (sheet.tag() == kSourceSheetTag) sourceChosen(index);
}

void UploadAnswerViewController::sourceChosen(std::int64_t index) {
    // Both sheets list the camera first and the album second, and their buttons arrive here as 1
    // and 2. Any other index does nothing, so a new entry put between them would shift these
    // numbers.
    if (index == 1)
        capturePhotoFromCamera();
    else if (index == 2)
        capturePhotoFromAlbum();
}

void UploadAnswerViewController::capturePhotoFromCamera() {
    // Permission is checked first and the presence of a camera second. Each failure shows its own
    // message and ends here, so the picker is made only when both hold.
    if (!RVImageHelper::isOpenCameraPermissions()) {
        BaseHelper::cameraAccessPrompt(std::nullopt);
        return;
    }
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera)) {
        BaseHelper::showAlertViewWithTitleWithMessage("温馨提示", "该设备没有照相机")->show();
        return;
    }
    auto picker = ui::ImagePickerController::create();
    picker->setSourceType(ui::ImagePickerController::SourceType::Camera);
    picker->setMediaTypes({ui::ImagePickerController::kMediaTypeImage});
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(sharedAs<UploadAnswerViewController>()));
    presentViewControllerAnimatedCompletion(picker, true);
}

void UploadAnswerViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) {
    auto picture = uploadAnswerScaled(info.originalImage);
    picker.dismissViewControllerAnimatedCompletion(true);
    auto item = selectedItem();
    // The picker is closed before this check, so it goes away even when the picture or the chosen
    // item is missing; the list then stays as it was.
    if (!item || !picture) return;
    item->setImage(picture);
    // The row shows a stored address in preference to the local picture, so an old one left here
    // would hide the new photo. The same holds wherever a picture is replaced or removed.
    item->setPicUrl(std::nullopt);
    mainTableView_->reloadSectionsWithRowAnimation({selectedIndexPath_->section}, ui::TableViewRowAnimation::None);
}

void UploadAnswerViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimatedCompletion(true);
}

void UploadAnswerViewController::capturePhotoFromAlbum() {
    if (!RVImageHelper::isOpenAlbumPermissions()) {
        BaseHelper::showAlertViewWithTitleWithMessage("温馨提示", "请在设备的\"设置-隐私-照片\"中允许访问照片")->show();
        return;
    }
    auto picker = KVRImagePickerViewController::create();
    picker->setSelectImageDelegate(
        std::static_pointer_cast<KVRImagePickerViewControllerDelegate>(sharedAs<UploadAnswerViewController>()));
    // Limits one visit to the album, not the whole answer: every picture after the first becomes a
    // new item.
    picker->setMaxCountOfSelected(kMaxAlbumPictures);
    picker->show();
}

void UploadAnswerViewController::imagePickerViewControllerArrayOfAssetIsOriginal(
    KVRImagePickerViewController&, const std::vector<ui::PhotoAssetPtr>& assets, bool) {
    std::weak_ptr<UploadAnswerViewController> weak = sharedAs<UploadAnswerViewController>();
    // The pictures belong to the item chosen now, whatever is tapped while they are made.
    std::weak_ptr<AnswerImageModel> target = selectedItem();
    // Decoding and scaling stay off the main queue; the items change only on it.
    pf::dispatchAsyncGlobal([weak, target, assets] {
        std::vector<std::shared_ptr<ui::Image>> pictures;
        // Assets that are null or give no picture are skipped, and the others keep the order in
        // which they were chosen.
        for (const auto& asset : assets)
            if (auto picture = uploadAnswerScaled(asset ? asset->fullScreenImage() : nullptr))
                pictures.push_back(picture);
        // The global queue only makes pictures; the list is touched after the return to the main
        // queue. Controller and item are both held weakly meanwhile, so leaving the screen drops
        // the result.
        pf::dispatchAsyncMain([weak, target, pictures] {
            if (auto self = weak.lock()) self->placePicturesOnItem(pictures, target.lock());
        });
    });
}

void UploadAnswerViewController::placePicturesOnItem(const std::vector<std::shared_ptr<ui::Image>>& pictures,
                                                     const std::shared_ptr<AnswerImageModel>& item) {
    if (!item || pictures.empty()) return;
    auto& items = dataSource();
    // The item is searched by identity, not by its old section, because the list may have changed
    // while the pictures were made. If it is no longer there, nothing is placed.
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) return;
    const auto at = static_cast<std::size_t>(found - items.begin());
    item->setImage(pictures.front());
    item->setPicUrl(std::nullopt);
    // The first picture fills the chosen item and each further one gets a new item right behind
    // it. With the item at index 1 and three pictures, the new items go to 2 and 3, and the former
    // index 2 moves to 4. Working with the index is needed, as an insertion can invalidate the
    // iterator found above.
    for (std::size_t k = 1; k < pictures.size(); ++k) {
        auto added = AnswerImageModel::create();
        added->setImage(pictures[k]);
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at + k), added);
    }
    mainTableView_->reloadData();
}

void UploadAnswerViewController::openBrowserForItem(std::size_t item) {
    // Can be null when the row is not on screen; the photos then get no source view. The item
    // index must be valid, which the caller has made sure of through selectedItem().
    auto cell = std::dynamic_pointer_cast<AnswerItemTableCell>(
        mainTableView_->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, static_cast<long>(item))));
    const auto tapped = dataSource()[item]->image();
    auto browser = HWPhotoBrowser::initWithEditting(true);
    auto photos = std::make_shared<HWPhotoBrowser::PhotoList>();
    std::int64_t start = 0;
    for (const auto& entry : dataSource()) {
        if (!entry || !entry->image()) continue;
        // The start position counts pictures, not items: with pictures in items 0 and 2 only, a
        // tap on item 2 starts at 1. Photos are compared by image pointer, the same way the delete
        // handler finds its item again.
        if (entry->image() == tapped) start = static_cast<std::int64_t>(photos->size());
        auto photo = HWPhoto::create();
        photo->setImage(entry->image());
        // Every photo flies from and back into the tapped row's picture.
        if (cell) photo->setSrcImageView(cell->answerView()->imageView());
        photos->push_back(photo);
    }
    browser->setPhotos(photos);
    browser->setCurrentIndex(start);
    std::weak_ptr<UploadAnswerViewController> weak = sharedAs<UploadAnswerViewController>();
    browser->setDeletePicBlock([weak](const HWPhotoPtr& photo) {
        auto self = weak.lock();
        if (!self || !photo) return;
        // The item keeps its text and its place; only the picture goes.
        for (const auto& entry : self->dataSource())
            if (entry && entry->image() == photo->image()) {
                // An address stored by an earlier failed submission goes with the picture.
                entry->setImage(nullptr);
                entry->setPicUrl(std::nullopt);
            }
        // Deleting leaves the number of items unchanged, so positions held by the rows and by
        // selectedIndexPath_ still point to the same items.
        self->mainTableView_->reloadData();
    });
    browser->showWithPresentingVc(sharedAs<UploadAnswerViewController>());
}

// --- Submitting and leaving ---

void UploadAnswerViewController::showConfirmView() {
    dismissKeyboard();
    // A second tap is ignored while the question is open or an upload runs. Both answers to the
    // question clear confirming_; a further way of closing it would have to do so too, or
    // submitting would stay blocked.
    if (confirming_ || uploading_) return;
    bool content = false;
    long pictures = 0;
    for (const auto& item : dataSource()) {
        if (!item) continue;
        if (itemHasContent(*item)) content = true;
        if (item->image()) ++pictures;
        // The first emoji found ends the whole check with its message, before the test for an
        // empty answer. Items are checked even when they have no picture, since a text alone can
        // be submitted.
        if (NSStringCategory::stringContainsEmoji(item->picDesc().value_or(""))) {
            BaseHelper::showProgressHudWithText("提交内容不能包含表情");
            return;
        }
    }
    if (!content) {
        BaseHelper::showProgressHudWithText("答案不能为空");
        return;
    }
    confirming_ = true;
    std::weak_ptr<UploadAnswerViewController> weak = sharedAs<UploadAnswerViewController>();
    char message[160];
    // The text is 20 characters of three bytes each in UTF-8, so even the longest number fits well
    // within 160 bytes. Three pictures give 已上传3张图片; items with only text are not counted.
    std::snprintf(message, sizeof message, "已上传%ld张图片，提交后不可修改，确定提交？", pictures);
    uploadAnswerAsk(
        "确定提交作业", message,
        [weak] {
            if (auto self = weak.lock()) self->confirming_ = false;
        },
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            // Cleared before the upload starts; from then on uploading_ blocks further taps.
            self->confirming_ = false;
            self->uploadAnswer();
        });
}

void UploadAnswerViewController::uploadAnswer() {
    if (uploading_) return;
    std::vector<std::shared_ptr<AnswerImageModel>> items;
    for (const auto& item : dataSource())
        if (item && itemHasContent(*item)) items.push_back(item);
    if (items.empty()) {
        BaseHelper::showProgressHudWithText("请先添加答案再上传");
        return;
    }
    auto param = UploadAnswerParam::create();
    param->setHomeworkId(homeworkId_);
    param->setItems(items);
    // Set before the request is made, so that a completion arriving at once would still clear it
    // afterwards. Both completions clear it; without that, submitting and cancelling would stay
    // blocked.
    uploading_ = true;
    std::weak_ptr<UploadAnswerViewController> weak = sharedAs<UploadAnswerViewController>();
    // Copied so that the success handler can name the homework even when the controller no longer
    // exists.
    const std::string homeworkId = homeworkId_;
    TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->uploadAnswerToServerWithStartSuccessFailure(
        param, [] { BaseHelper::showProgressHudDetailsLabelShowLoadingCanHide("", "上传中……", true, false); },
        [weak, homeworkId](const std::string&) {
            BaseHelper::hideProgressHud();
            BaseHelper::showProgressHudWithText("提交成功");
            // Posted before the controller is looked up, so that observers learn of the submission
            // even if this screen is already gone.
            pf::NotificationCenter::defaultCenter().postNotificationName(kAnswerUploadSuc, homeworkId);
            auto self = weak.lock();
            if (!self) return;
            self->uploading_ = false;
            self->popViewController();
        },
        [weak](const std::string& error) {
            BaseHelper::hideProgressHud();
            BaseHelper::showProgressHudWithText(error);
            auto self = weak.lock();
            if (!self) return;
            // Everything composed stays; rows show the pictures uploaded before the failure.
            self->uploading_ = false;
            self->mainTableView_->reloadData();
        });
}

void UploadAnswerViewController::showCancelConfirmView() {
    dismissKeyboard();
    // Cancelling does nothing during an upload; its completion either leaves the screen or makes
    // the button work again.
    if (uploading_) return;
    const bool content = std::any_of(dataSource().begin(), dataSource().end(),
                                     [](const std::shared_ptr<AnswerImageModel>& i) { return i && itemHasContent(*i); });
    std::weak_ptr<UploadAnswerViewController> weak = sharedAs<UploadAnswerViewController>();
    // With nothing composed there is nothing to lose, so the screen closes without a question. One
    // item with a picture or a text is enough to ask first.
    if (!content) {
        popViewController();
        return;
    }
    uploadAnswerAsk("确定退出作业", "已编辑答案，未提交作业将不会保存，确定要退出？", nullptr, [weak] {
        if (auto self = weak.lock()) self->popViewController();
    });
}

}  // namespace kvr
