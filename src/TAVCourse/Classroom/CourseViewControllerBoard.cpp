// The tablet's board tools, the board's feedback on the tool bar and the photo pages; the
// photo steps both classrooms share (upload, offer, confirmation tips).
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/RVImageHelper.h"
#include "Base/Images/UIImagePickerControllerCategory.h"
#include "Base/Overlays/SystemAlertView.h"
#include "BaseDatas/Model/ImageModel.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "BaseDatas/Module/ExamModuleData.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "TAVCourse/Classroom/CourseViewController.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"
#include "TAVCourse/Classroom/SidebarViewController.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {
// Mask for the bit of drawTypeNumber() that changeEarserState tests to choose between the pen and
// the shape button.
constexpr std::uint64_t kBoardToolsFreePen = 4;
// Applies to camera and album pictures alike, since both reach the upload through photoForUpload.
constexpr ui::Size kBoardToolsPhotoTarget{800, 600};
constexpr const char* kBoardToolsNoStaffTips = "老师未进入教室，照片暂不能同步哦~";

// Accepts a null button so callers can pass a tool bar accessor's result straight in. The tool bar
// itself is not covered: callers check toolView_ before reading a button from it.
void boardToolsSelect(const std::shared_ptr<ui::Button>& button, bool selected) {
    if (button) button->setSelected(selected);
}
}  // namespace

// ---- Shared by both classrooms ---------------------------------------------------------

std::shared_ptr<ui::Image> CourseViewControllerCore::photoForUpload(const std::shared_ptr<ui::Image>& picture) {
    return BaseHelper::imageCompressForSizeTargetSize(picture, kBoardToolsPhotoTarget);
}

// With no channel object the answer is false, the same as for an absent teacher. The photo rules
// then treat the lesson as having no teacher, so an assistant registers photos directly instead of
// offering them.
bool CourseViewControllerCore::isTeacherInChannel() const {
    return dorezAzaZoridad_ && dorezAzaZoridad_->isTeacherIn();
}

bool CourseViewControllerCore::isAssistantInChannel() const {
    return dorezAzaZoridad_ && dorezAzaZoridad_->isAssitantIn();
}

// The assistant is the fallback name and is not checked for presence here. courseCameraToolSelect
// has already turned away a non-staff viewer who had neither a teacher nor an assistant in the
// channel when picking began.
std::string CourseViewControllerCore::photoReceiverName() const { return isTeacherInChannel() ? "老师" : "辅导员"; }

// Builds the viewer's account in text form so photoConfirmationTips can compare it with the
// account named in an answer. A user without a uid contributes an empty uid part; no user at all
// gives an empty string, which cannot match because empty accounts are rejected before the
// comparison.
std::string CourseViewControllerCore::ownAccountText() const {
    auto me = user();
    if (!me) return "";
    return ParticipantDisplayModel::accountTextOf(me->uid().value_or(""), static_cast<std::int64_t>(me->role()),
                                                  me->agoraUId());
}

// `done` runs only after a successful upload, and it may receive an empty string when the reply
// lists no image or its first entry is null, so callers must test the address. A failure shows the
// error text and never reaches `done`. A null picture ends the call before any progress display
// appears.
void CourseViewControllerCore::uploadPhotoPicture(const std::shared_ptr<ui::Image>& picture,
                                                  std::function<void(const std::string&)> done) {
    if (!picture) return;
    CommonalityModuleData::sharedCommonalityModuleData()->requestForUploadImageToVivoServerStartSuccessFailure(
        {picture}, [] { BaseHelper::showProgressLoading(); },
        guarded([done](CourseViewControllerCore&, const std::vector<std::shared_ptr<ImageModel>>& list) {
            std::fprintf(stderr, "上传成功\n");
            BaseHelper::hideProgressHud();
            // One picture was sent, so only the first entry of the reply is read.
            done(!list.empty() && list.front() ? list.front()->original() : std::string());
        }),
        guarded([](CourseViewControllerCore&, const std::string& error) {
            std::fprintf(stderr, "上传失败\n");
            BaseHelper::showProgressHudWithText(error);
        }));
}

// Does nothing without an address, a board or its drawing view, because the offer travels through
// the drawing view. The receiver's answer is later matched to the offering member by account.
void CourseViewControllerCore::offerPhotoToReceiver(const std::string& url) {
    if (url.empty() || !courseWareView_ || !courseWareView_->drawMainView()) return;
    courseWareView_->drawMainView()->sendImageToTeacherWithImageUrl(url);
}

// Gives no text to a teacher, nor to a member whose own account is not the one named, so an answer
// that reaches several members is announced only to the one who offered the photo. For example, a
// student with no teacher in the channel and an accepted photo gets "辅导员已接收图片".
std::optional<std::string> CourseViewControllerCore::photoConfirmationTips(bool accepted,
                                                                           const std::string& account) const {
    if (viewerIs(kRoleTeacher) || account.empty() || account != ownAccountText()) return std::nullopt;
    // An assistant viewer always reads "老师" here: uploadImage makes assistants offer a photo only
    // while a teacher is in the channel, and otherwise registers it directly.
    const std::string receiver =
        !isTeacherInChannel() && !viewerIs(kRoleAssistant) ? std::string("辅导员") : std::string("老师");
    return receiver + (accepted ? "已接收图片" : "取消接收图片");
}

// ---- Tool bar ----------------------------------------------------------------------------

void CourseViewController::clickWithToolTypeAndIsSelected(long toolType, bool isSelected) {
    // `isSelected` is not read the same way by every tool. For the draw tool it is the new editing
    // state, while for the eraser it is the state being left: false switches the eraser on and
    // true switches it off. Shape, camera, album and page steps ignore it.
    std::fprintf(stderr, "%ld\n", toolType);
    auto board = courseWareView_;
    const bool staff = viewerIs(kRoleTeacher) || viewerIs(kRoleAssistant);
    switch (toolType) {
        case CourseToolTypeDraw:
            if (!board) return;
            // Staff share one board surface between pen, shapes and eraser, so choosing the pen
            // must first end erasing and select the doodle tool. For other viewers only the
            // editing permission below changes.
            if (staff) {
                board->setEraserStatus(false);
                if (board->drawMainView()) board->drawMainView()->selectDoodle();
            }
            board->setCanEdit(isSelected);
            break;
        case CourseToolTypeEraserOff:
            if (board) board->setEraserStatus(false);
            break;
        case CourseToolTypeShape:
            if (!board) return;
            // Erasing has to end before editing is turned on, otherwise the next stroke would
            // still be handled with the eraser set.
            board->setEraserStatus(false);
            board->setCanEdit(true);
            break;
        case CourseToolTypeEraser:
            if (toolView_) {
                // Pen and shape buttons are cleared whichever way the eraser turns. With
                // isSelected false the eraser button lights and the board erases; with true all
                // three buttons go dark and editing stops.
                boardToolsSelect(toolView_->drawButton(), false);
                boardToolsSelect(toolView_->graphButton(), false);
                boardToolsSelect(toolView_->eraserButton(), !isSelected);
            }
            if (!board) return;
            board->setEraserStatus(!isSelected);
            board->setCanEdit(!isSelected);
            break;
        case CourseToolTypeClear:
            if (board) board->deleteDoodle();
            break;
        case CourseToolTypePaper:
            if (board) board->changeToPaper(isSelected);
            break;
        case CourseToolTypeTakePhoto:
            // 0 asks for the camera and 1 for the album, the two values courseCameraToolSelect
            // acts on.
            courseCameraToolSelect(0);
            break;
        case CourseToolTypeAlbum:
            courseCameraToolSelect(1);
            break;
        case CourseToolTypePhotoPages:
            // A missing board and a board that cannot change to photo pages get the same message,
            // and the tool bar stays as it was.
            if (!board || !board->canChangeToCamera()) {
                showTips("没有找到拍照课件");
                return;
            }
            if (toolView_) boardToolsSelect(toolView_->cameraButton(), true);
            board->changeToCamera(true);
            // The board call is a toggle, so it is made only while the picker button is
            // unselected; calling it with the strip already open would close it.
            if (toolView_ && toolView_->pickerButton() && !toolView_->pickerButton()->isSelected()) {
                board->toggleCourseWareMiniView();
                toolView_->pickerButton()->setSelected(true);
            }
            break;
        case CourseToolTypeThumbnails:
            if (board) board->toggleCourseWareMiniView();
            break;
        case CourseToolTypePrev:
            if (board) board->prevPage();
            break;
        case CourseToolTypeNext:
            if (board) board->nextPage();
            break;
        case CourseToolTypeOwnCamera:
            switchOwnCamera();
            break;
        default:
            // The tool box and screen buttons (13, 14) change nothing here.
            break;
    }
}

void CourseViewController::showDrawToolView() {
    if (toolView_) toolView_->drawBtnClickAction();
}

void CourseViewController::switchOwnCamera() {
    if (isLocalVideoEnble_) {
        closeOwnCamera();
    } else {
        openOwnCamera();
    }
}

// ---- The board's feedback ------------------------------------------------------------------

void CourseViewController::courseWareViewChangeToPageAndAllPage(std::int32_t index, std::int32_t count) {
    if (toolView_) toolView_->setPageWithNowPageAndAllPage(index, count);
}

// Keeps the paper and camera buttons in step with the page kind, with at most one of them lit:
// kind 2 lights paper, kind 3 lights camera, kinds 1 and 4 light neither. Both are set each time
// because they are independent buttons. An unlisted kind leaves them as they are.
void CourseViewController::changePageWithType(std::int64_t kind) {
    if (!toolView_) return;
    switch (kind) {
        case 1:
        case 4:
            boardToolsSelect(toolView_->paperButton(), false);
            boardToolsSelect(toolView_->cameraButton(), false);
            break;
        case 2:
            boardToolsSelect(toolView_->paperButton(), true);
            boardToolsSelect(toolView_->cameraButton(), false);
            break;
        case 3:
            boardToolsSelect(toolView_->paperButton(), false);
            boardToolsSelect(toolView_->cameraButton(), true);
            break;
        default:
            break;
    }
}

// The argument is not used: each call ends erasing on the board and clears the eraser button.
// Staff then get the pen or shape button lit again to show which tool is active; other viewers'
// buttons are left alone.
void CourseViewController::changeEarserState(bool) {
    if (courseWareView_) courseWareView_->setEraserStatus(false);
    if (!toolView_) return;
    boardToolsSelect(toolView_->eraserButton(), false);
    if (!viewerIs(kRoleTeacher) && !viewerIs(kRoleAssistant)) return;
    auto drawing = courseWareView_ ? courseWareView_->drawMainView() : nullptr;
    // A bit test, not an equality: a drawTypeNumber() of 6 gives 6 & 4 = 4 and lights the pen,
    // while 3 gives 3 & 4 = 0 and lights the shape button. With no drawing view the result is
    // false as well.
    const bool freePen = drawing && (drawing->drawTypeNumber() & kBoardToolsFreePen) != 0;
    boardToolsSelect(toolView_->drawButton(), freePen);
    boardToolsSelect(toolView_->graphButton(), !freePen);
}

void CourseViewController::toggleCourseWareMiniViewIsShow(bool shown) {
    // pickImage buttons are not involved here; it is the strip's picker button, whose state the
    // photo-pages tool reads to decide whether the strip still has to be opened.
    if (toolView_) boardToolsSelect(toolView_->pickerButton(), shown);
    // The strip lies along the board's foot: the lost-connection mark moves above it and back.
    placeConnectionLostMark();
}

// Worked out from the strip on each call and not stored, so it follows the strip as it opens and
// closes. Without a board a null strip is passed on.
ui::Float CourseViewController::boardFootCovered() const {
    return boardFootCoveredBy(courseWareView_ ? courseWareView_->courseWareMiniViewShown() : nullptr);
}

// The flag is set on the power button and cleared by courseWareViewExamClose. Nothing is
// remembered here if the power button does not exist yet.
void CourseViewController::courseWareViewExamStart() {
    if (powerButton_) powerButton_->setIsExam(true);
}

void CourseViewController::courseWareViewExamClose() {
    if (powerButton_) powerButton_->setIsExam(false);
}

void CourseViewController::courseWareViewNeedShowTips(const std::string& text) { showTips(text); }

void CourseViewController::courseWareViewClick() { hideKeyBoard(); }

// ---- Photos: picking -----------------------------------------------------------------------

void CourseViewController::courseCameraToolSelect(std::uint64_t type) {
    // Others than the staff add photos only with a teacher or an assistant to take them.
    const bool staff = viewerIs(kRoleTeacher) || viewerIs(kRoleAssistant);
    // Staff pass even when alone, because uploadImage lets a teacher, or an assistant without a
    // teacher, register the photo without anyone's consent.
    if (!staff && !isTeacherInChannel() && !isAssistantInChannel()) {
        showTips(kBoardToolsNoStaffTips);
        return;
    }
    if (type == 0) pickImageWithCameraOrAlbum(true);
    if (type == 1) pickImageWithCameraOrAlbum(false);
}

void CourseViewController::courseCameraToolClose() {}
void CourseViewController::courseExamToolClose() {}

// Permission and device checks come before the picker is presented, and each failed check shows
// its own message and returns, so the picker never appears without a usable source.
void CourseViewController::pickImageWithCameraOrAlbum(bool camera) {
    auto picker = ui::ImagePickerController::create();
    if (camera) {
        if (!RVImageHelper::isOpenCameraPermissions()) {
            BaseHelper::cameraAccessPrompt(std::nullopt);
            return;
        }
        if (!UIImagePickerControllerCategory::isCameraDeviceAvailable(UIImagePickerControllerCategory::CameraDeviceFront)) {
            SystemAlertView::create("警告", "摄像头不可用", "确定")->show();
            return;
        }
        picker->setSourceType(ui::ImagePickerController::SourceType::Camera);
    } else {
        if (!RVImageHelper::isOpenAlbumPermissions()) {
            BaseHelper::showAlertViewWithTitleWithMessage("温馨提示", "请在设备的\"设置-隐私-照片\"中允许访问照片")->show();
            return;
        }
        picker->setSourceType(ui::ImagePickerController::SourceType::PhotoLibrary);
    }
    // The screen has several delegate bases, so the shared pointer is cast to the one the picker
    // expects.
    picker->setDelegate(std::static_pointer_cast<ui::ImagePickerControllerDelegate>(sharedAs<CourseViewController>()));
    presentViewControllerAnimatedCompletion(picker, true);
}

void CourseViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                                             const ui::ImagePickerMediaInfo& info) {
    // The upload starts without waiting for the picker to go, so its reply and the end of the
    // dismissal may arrive in either order.
    uploadImage(photoForUpload(info.originalImage));
    // A weak reference lets the screen be destroyed while the picker animates away; the completion
    // then does nothing.
    std::weak_ptr<CourseViewController> weak = sharedAs<CourseViewController>();
    picker.dismissViewControllerAnimatedCompletion(true, [weak] {
        if (auto self = weak.lock()) self->afterPickerDismissed(true);
    });
}

void CourseViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    std::weak_ptr<CourseViewController> weak = sharedAs<CourseViewController>();
    picker.dismissViewControllerAnimatedCompletion(true, [weak] {
        if (auto self = weak.lock()) self->afterPickerDismissed(false);
    });
}

void CourseViewController::afterPickerDismissed(bool picked) {
    // A lesson already left must not have its idle timer disabled again, which would keep the
    // device awake outside the classroom.
    if (isClosed()) return;
    // Cancelling clears the camera button, while a taken picture lights it before the upload has
    // finished.
    if (toolView_) boardToolsSelect(toolView_->cameraButton(), picked);
    if (sidebar_) sidebar_->reStartMicroAnimtion();
    // Keeps the device from locking itself during the lesson, set again once the picker has gone.
    ui::Application::shared().setIdleTimerDisabled(true);
}

// ---- Photos: upload and registration --------------------------------------------------------

void CourseViewController::uploadImage(const std::shared_ptr<ui::Image>& image) {
    // The route is chosen when the upload ends, not when the picture was picked, so a teacher
    // arriving meanwhile counts. A teacher registers the photo at once, as does an assistant with
    // no teacher present. An assistant beside a teacher, or any other viewer, offers it and waits
    // for an answer.
    uploadPhotoPicture(image, [this](const std::string& url) {
        if (url.empty()) return;
        if (viewerIs(kRoleTeacher) || (viewerIs(kRoleAssistant) && !isTeacherInChannel())) {
            postCameraImgUrlToServerWithUrl(url);
            return;
        }
        offerPhotoToReceiver(url);
        BaseHelper::showProgressHudWithText("图片上传成功，等待" +
                                            (viewerIs(kRoleAssistant) ? std::string("老师") : photoReceiverName()) +
                                            "接收");
    });
}

// Shared by direct photos and accepted offers. The server's page id is stored in the board state
// first, then `registered` runs; it does not run on a failed request, a missing board view or an
// id out of range.
void CourseViewController::registerPhotoPage(const std::string& url, const std::string& failureText,
                                             std::function<void(CourseViewController&, std::uint64_t)> registered) {
    BaseHelper::showProgressLoadingInView(view());
    auto board = courseWareView_ ? courseWareView_->board() : nullptr;
    const std::uint64_t coursewareCount = board ? board->coursewareCount() : 0;
    // The start callback is null because the loading display is already up. It is attached to this
    // screen's view, so both replies hide it there before doing anything else.
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestSyncPicToServerPicUrlCourseWareCountStartSuccessFailure(
        courseId(), url, coursewareCount, nullptr,
        guarded([registered, failureText](CourseViewControllerCore& core, std::uint64_t pageId) {
            // The downcast holds because this reply belongs to a request made by a
            // CourseViewController.
            auto& self = static_cast<CourseViewController&>(core);
            BaseHelper::hideProgressHudInView(self.view());
            // This check is what allows the `registered` callbacks to use courseWareView_ without
            // testing it themselves.
            if (!self.courseWareView_) return;
            // The board's page ids are 32-bit: a larger id from the server is a failed registration.
            if (pageId > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                // 2147483647 still passes; 2147483648 would not fit the cast below, so it stops
                // here with `failureText` and the board keeps its previous page id.
                BaseHelper::showProgressHudWithText(failureText);
                return;
            }
            // Must come before `registered`, since courseCommonAlertViewActionRight reads the page
            // id back from this state to send it to the offering member.
            if (auto state = self.courseWareView_->board()) state->setPageId(static_cast<std::int32_t>(pageId));
            registered(self, pageId);
        }),
        guarded([url, failureText](CourseViewControllerCore& core, const std::string& error) {
            auto& self = static_cast<CourseViewController&>(core);
            BaseHelper::hideProgressHudInView(self.view());
            // The viewer sees the server's own error, while `failureText` goes to the log with the
            // lesson and address, telling the two callers apart.
            BaseHelper::showProgressHudWithText(error);
            self.localLog(1, 2, "requestSyncPicToServer_Error", failureText,
                          nlohmann::json{{"courseId", self.courseId()}, {"url", url}});
        }));
}

void CourseViewController::postCameraImgUrlToServerWithUrl(const std::string& url) {
    registerPhotoPage(url, "拍照后上传拍照课件url给服务端失败", [url](CourseViewController& self, std::uint64_t) {
        // The board is given the address before it is told to turn to the photo pages, so the new
        // photo is known to it by then.
        self.courseWareView_->hasImageURL(url);
        if (self.toolView_) boardToolsSelect(self.toolView_->cameraButton(), true);
        self.courseWareView_->changeToCamera(true);
        BaseHelper::showProgressHudWithText("图片上传成功");
    });
}

// ---- Photos: offers and answers ------------------------------------------------------------

void CourseViewController::courseWareViewRecieveImageUrlFromStudentAndAccount(const std::string& url,
                                                                               const std::string& account) {
    // Kept for later because the panel's buttons report no account; both the accepting and the
    // refusing answer name this member. It is stored even for viewers who do not receive offers.
    account_ = account;
    // The same rule uploadImage uses for registering directly. With a teacher and an assistant
    // both present only the teacher sees the panel; once the teacher is out of the channel the
    // assistant does.
    const bool receives = viewerIs(kRoleTeacher) || (viewerIs(kRoleAssistant) && !isTeacherInChannel());
    if (!receives) return;
    if (auto panel = commonAlertView()) panel->setImageUrlAndRole(url, DorezAzaZoridad::getRoleWithAccount(account));
}

// Refuses the offer. No page was registered, so the answer carries the no-page value along with
// the panel's address and the stored account.
void CourseViewController::courseCommonAlertViewActionLeft() {
    auto panel = commonAlertView();
    auto drawing = courseWareView_ ? courseWareView_->drawMainView() : nullptr;
    if (!panel || !drawing) return;
    drawing->teacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(
        false, panel->imageUrl(), CourseCommonAlertViewDelegate::kCourseCommonAlertNoPage, account_);
}

void CourseViewController::courseCommonAlertViewActionCloseWithResultPageId(const std::string& result,
                                                                            std::int64_t pageId) {
    // Closing the panel refuses the offer, so the offering member is not left waiting.
    if (result != CourseCommonAlertViewDelegate::kCourseCommonAlertRefusedResult ||
        pageId != CourseCommonAlertViewDelegate::kCourseCommonAlertNoPage)
        return;
    courseCommonAlertViewActionLeft();
}

// Accepts the offer: the photo is registered first and the offering member is told only after that
// succeeds. An empty address, meaning nothing on offer, ends the call.
void CourseViewController::courseCommonAlertViewActionRight() {
    auto panel = commonAlertView();
    if (!panel || panel->imageUrl().empty()) return;
    // Address and account are copied before the request, because another offer arriving during the
    // wait would replace both account_ and the panel's picture, and the answer would name the
    // wrong member.
    const std::string url = panel->imageUrl();
    const std::string account = account_;
    registerPhotoPage(url, "上传拍照课件url给服务端失败", [url, account](CourseViewController& self, std::uint64_t pageId) {
        auto boardView = self.courseWareView_;
        auto state = boardView->board();
        boardView->UpdateUIForHasImageURL(url);
        // Sending the acceptance from inside the reply means a failed registration never tells the
        // member that the photo was taken. The page id comes from the board state just updated, or
        // from the server's reply if there is no state.
        if (auto drawing = boardView->drawMainView())
            drawing->teacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(
                true, url, state ? std::int64_t{state->pageId()} : static_cast<std::int64_t>(pageId), account);
        if (self.toolView_) {
            boardToolsSelect(self.toolView_->paperButton(), false);
            boardToolsSelect(self.toolView_->cameraButton(), true);
        }
    });
}

void CourseViewController::courseWareViewRecieveTeacherConfirmImageOrNotAndAccount(bool accepted,
                                                                                    const std::string& account) {
    // Most viewers get no text here, as the answer concerns only the member who offered the photo.
    if (auto tips = photoConfirmationTips(accepted, account)) showTips(*tips);
}

// ---- Quiz tool and the back row --------------------------------------------------------------

void CourseViewController::courseExamToolSelectIndex(std::uint64_t type) {
    auto board = courseWareView_ ? courseWareView_->board() : nullptr;
    // A missing board state counts as class not started, so the quiz is refused with the same
    // message.
    if (!board || board->classStatus() != 1) {
        showTips("测验功能上课后可用");
        return;
    }
    auto last = ExamModuleData::sharedExamModuleData()->getLastPublishExamWithCourseId(courseId());
    // Only one quiz may run at a time: an unfinished last one blocks a new one, while no earlier
    // quiz or a completed one lets it through.
    if (last && !last->isCompleted()) {
        showTips("当前有测验进行中");
        return;
    }
    // The quiz is placed in the right container, or over the whole screen view if that container
    // has not been built.
    if (courseWareView_) courseWareView_->createCourseExamInView(type, rightContainer_ ? rightContainer_ : view());
}

void CourseViewController::tabBarClickBack() {
    // Outside status 2 there is no class to confirm leaving, so the power button is cleared before
    // the screen closes at once. A missing power button is handled the same way.
    if (!powerButton_ || powerButton_->status() != 2) {
        if (powerButton_) powerButton_->clear();
        close();
        return;
    }
    // Only a teacher whose end panel reports the end date as passed is asked about finishing the
    // class; a teacher leaving earlier, or any other role, gets the plain leave question.
    if (viewerIs(kRoleTeacher) && endAlertView_ && endAlertView_->isOverEndDate())
        closeWithEnd();
    else
        closeWithClean();
}


}  // namespace kvr
