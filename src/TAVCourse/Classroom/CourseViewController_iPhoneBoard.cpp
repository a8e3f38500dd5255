// The phone's photo flow: the camera item of the side tools, the sheet, the pickers and
// the upload offered to the teacher.
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/RVImageHelper.h"
#include "Base/Images/UIImagePickerControllerCategory.h"
#include "Base/Overlays/SystemAlertView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"
#include "TAVCourse/Classroom/SideToolViewController.h"

namespace kvr {

namespace {
// The side tool column's camera item.
constexpr long kPhoneBoardCameraItem = 1;
// Shown from both staff checks, the one on the tap and the one after a choice in the sheet.
constexpr const char* kPhoneBoardNoStaffTips = "老师未进入教室，照片暂不能同步哦~";
}  // namespace

// Goes through the side tool controller when there is one and does nothing without it, so callers
// need no check of their own.
void CourseViewController_iPhone::showCameraItemSelected(bool selected) {
    if (auto tools = sideToolViewController()) tools->reloadDataWithSelectedAtIndex(selected, kPhoneBoardCameraItem);
}

// The photo flow starts here and needs a teacher or an assistant in the channel; either one is
// enough. A refused tap takes the item's selection back and leaves before a sheet is built.
void CourseViewController_iPhone::actionCamera(const std::shared_ptr<ui::Button>& sender) {
    if (!isTeacherInChannel() && !isAssistantInChannel()) {
        BaseHelper::showProgressHudWithText(kPhoneBoardNoStaffTips);
        showCameraItemSelected(false);
        return;
    }
    // The member holds the sheet until actionSheetClickedButtonAtIndex takes it out. That handler
    // reads index 0 as 取消, 1 as 拍照 and 2 as 从相册选择, so a button added or moved here must be matched
    // there.
    actionSheet_ = KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
        std::nullopt, std::static_pointer_cast<KVRActionSheetViewDelegate>(sharedAs<CourseViewController_iPhone>()),
        "取消", std::nullopt, {"拍照", "从相册选择"});
    actionSheet_->show();
    if (sender) sender->setSelected(true);
}

void CourseViewController_iPhone::actionSheetClickedButtonAtIndex(KVRActionSheetView&, std::int64_t index) {
    // The sheet closes itself after reporting; keep it alive until this returns.
    auto sheet = std::move(actionSheet_);
    if (index == 0) {
        showCameraItemSelected(false);
        return;
    }
    // Asked again because the staff may have left while the sheet was open.
    if (!isTeacherInChannel() && !isAssistantInChannel()) {
        BaseHelper::showProgressHudWithText(kPhoneBoardNoStaffTips);
        return;
    }
    if (index == 1) openCamera();
    if (index == 2) openAlbum();
}

// Passes two gates in order, the user's permission and then the presence of a camera. Either one
// ends the method with its own message and no picker on screen.
void CourseViewController_iPhone::openCamera() {
    if (!RVImageHelper::isOpenCameraPermissions()) {
        BaseHelper::cameraAccessPrompt(std::nullopt);
        return;
    }
    auto picker = ui::ImagePickerController::create();
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(sharedAs<CourseViewController_iPhone>()));
    // Tested before setSourceType picks the camera, so a device without one gets the alert instead
    // of a picker.
    if (!UIImagePickerControllerCategory::isSourceTypeAvailable(UIImagePickerControllerCategory::SourceTypeCamera)) {
        BaseHelper::showAlertViewWithTitleWithMessage("温馨提示", "该设备没有照相机")->show();
        return;
    }
    picker->setSourceType(ui::ImagePickerController::SourceType::Camera);
    picker->setMediaTypes({UIImagePickerControllerCategory::kUTTypeImage});
    // Requested before the picker is presented, so the setting is in place when it comes up.
    setNeedRotateToVertical(true);
    presentViewControllerAnimatedCompletion(picker, true);
}

// Sets the same delegate as openCamera, so a picture from the library ends in the same two picker
// callbacks as a fresh photo.
void CourseViewController_iPhone::openAlbum() {
    auto picker = ui::ImagePickerController::create();
    picker->setSourceType(ui::ImagePickerController::SourceType::PhotoLibrary);
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(sharedAs<CourseViewController_iPhone>()));
    picker->setNavigationBarTintColor(ui::Color::fromHex("666666"));
    presentViewControllerAnimatedCompletion(picker, true);
}

void CourseViewController_iPhone::imagePickerControllerDidFinishPickingMediaWithInfo(
    ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) {
    if (info.mediaType == UIImagePickerControllerCategory::kUTTypeImage) {
        auto picture = info.originalImage;
        // The dismissal finishes after this method has returned, and the screen may be gone or
        // closed by then; a weak reference lets the completion notice both.
        std::weak_ptr<CourseViewController_iPhone> weak = sharedAs<CourseViewController_iPhone>();
        // The upload waits for the picker to be gone, so its messages appear over the classroom.
        // The picture is captured by itself because info is just a reference lent for this call.
        picker.dismissViewControllerAnimatedCompletion(true, [weak, picture] {
            auto self = weak.lock();
            if (!self || self->isClosed()) return;
            self->uploadImage(photoForUpload(picture));
            // Set again after the picker closes, here and on cancel, so the display does not go
            // dark during the lesson.
            ui::Application::shared().setIdleTimerDisabled(true);
        });
    }
    showCameraItemSelected(false);
}

void CourseViewController_iPhone::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    showCameraItemSelected(false);
    picker.dismissViewControllerAnimatedCompletion(true, [] { ui::Application::shared().setIdleTimerDisabled(true); });
}

void CourseViewController_iPhone::uploadImage(const std::shared_ptr<ui::Image>& image) {
    uploadPhotoPicture(image, [this](const std::string& url) {
        offerPhotoToReceiver(url);
        BaseHelper::showProgressHudWithText("图片上传成功，等待" + photoReceiverName() + "接收");
    });
}

void CourseViewController_iPhone::courseWareViewClick() {
    setToolView();
    hideKeyBoard();
}

void CourseViewController_iPhone::courseWareViewRecieveTeacherConfirmImageOrNotAndAccount(bool accepted,
                                                                                          const std::string& account) {
    // No text from photoConfirmationTips means there is nothing to tell the user.
    if (auto tips = photoConfirmationTips(accepted, account)) BaseHelper::showProgressHudWithText(*tips);
}

void CourseViewController_iPhone::actionChart(const std::shared_ptr<ui::Button>& sender) {
    // Flipped first, so the button and resetToolView both work with the new value. A null sender
    // still switches the mode.
    fullScreenShowChat_ = !fullScreenShowChat_;
    if (sender) sender->setSelected(fullScreenShowChat_);
    resetToolView();
}

}  // namespace kvr
