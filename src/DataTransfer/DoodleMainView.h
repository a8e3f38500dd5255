#pragma once
// The whiteboard over each board page: a single-finger touch becomes a local stroke on
// the drawing layer and, when the finger lifts, one stroke record handed to the view's
// own command sender; it keeps the pen's tool, colour and width and the eraser; it is
// where the host sends page turns, scrolls, photos, orders, clears and quizzes, and
// where the board's receive side hands received commands to the layer and the host.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "BaseDatas/Module/ExamModuleData.h"
#include "CourseHandle/DoodleBoardTarget.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/View.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"

namespace pf {
class DispatchQueue;
}

namespace ui {
class ImageView;
class ScrollView;
}  // namespace ui

namespace kvr {

class DoodleAction;
class DoodleDrawView;
class DoodleMainManager;
class DoodleMainViewHandleDelegate;
class DrawPointModelList;
class SendOperator;

class DoodleMainView : public ui::View, public DoodleBoardTarget, public KVRAlertViewDelegate {
public:
    // Colour codes (also the colour bits of a stroke's type).
    static constexpr std::uint64_t kColorBlack = 64;
    static constexpr std::uint64_t kColorBlue = 128;
    static constexpr std::uint64_t kColorRed = 256;
    static constexpr std::uint64_t kColorGreen = 1024;
    static constexpr std::uint64_t kColorOrange = 2048;
    static constexpr double kEraserWidth = 40;
    // A touch ending this soon without moving is a tap on the board.
    static constexpr double kBoardClickSeconds = 0.5;

    // Over the application's board state unless another is given; `isStudent` is the
    // signed-in user's role unless given.
    static std::shared_ptr<DoodleMainView> initWithRoleCourseId(bool isTeacher, const std::string& courseId,
                                                                std::shared_ptr<DoodleMainManager> board = nullptr,
                                                                std::optional<bool> isStudent = std::nullopt);
    ~DoodleMainView() override;

    // --- Set-up ---
    std::shared_ptr<DoodleMainViewHandleDelegate> handleDelegate() const { return handleDelegate_.lock(); }
    void setHandleDelegate(const std::weak_ptr<DoodleMainViewHandleDelegate>& host) { handleDelegate_ = host; }
    const ExamModuleData::OnlineUsers& onlineUsers() const { return onlineUsers_; }
    void setOnlineUsers(ExamModuleData::OnlineUsers users) { onlineUsers_ = std::move(users); }
    void setPanGenture(const std::shared_ptr<ui::Object>&) {}
    void setDoodleSize(ui::Size size);
    // Always animated; an offset past the end scrolls to the end.
    void setContentOffsetWithAnimated(ui::Point offset, bool animated);

    // --- Tools ---
    void selectRedColor();
    void selectBlackColor();
    void selectBlueColor();
    void selectGreenColor();
    void selectOrangeColor();
    void setCurrentBrushColor(const ui::Color& color);
    void selectLineWidthSmall() { setCurrentBrushWidth(2); }
    void selectlineWidthMiddle() { setCurrentBrushWidth(4); }
    void selectlineWidthLarge() { setCurrentBrushWidth(8); }
    void selectlineWidthBiggest() { setCurrentBrushWidth(16); }
    void setCurrentBrushWidth(double width) { brushWidth_ = width; }
    void selectLine() { drawTypeNumber_ = 8; }
    void selectRect() { drawTypeNumber_ = 16; }
    void selectEllise() { drawTypeNumber_ = 32; }
    void selectArrow() { drawTypeNumber_ = 512; }
    void selectDoodle();
    void eraserButtonClick() { setEraserEnabled(true); }
    void setEraserEnabled(bool on);
    // Asks before clearing the page.
    void clearButtonClick();
    void alertViewClickedButtonAtIndex(KVRAlertView& alertView, long buttonIndex) override;

    // --- Pages, scroll, orders and photos ---
    void setPageId(std::int32_t pageId);
    void tellSelectPage(std::int32_t pageId);
    void tellSelectPageNoSendCmd(std::int32_t pageId);
    void tellScrollOffSet();
    void tellState(std::int32_t order);
    void tellStateAndUserUri(std::int32_t order, const std::string& account);
    void sendImageUrl(const std::string& url);
    void sendPageAndImagesUserUri(const std::string& list, const std::string& account);
    void sendImageToTeacherWithImageUrl(const std::string& url);
    void teacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(bool accepted, const std::string& url,
                                                                          std::int64_t pageId,
                                                                          const std::string& account);
    void recordCleanCommandWithPage(std::int32_t pageId);
    void cleanImage();
    void cleanLocalDrawData();
    void removeAllCacheData();
    void restoreCacheData();

    // --- Quizzes (true when the command went out) ---
    bool publishExamWithPublishExamModel(const std::shared_ptr<PublishExamModel>& exam);
    bool publishExamWithUserUriPublishExamModel(const std::string& account,
                                                const std::shared_ptr<PublishExamModel>& exam);
    bool republishExamWithUserUriPublishExamModel(const std::string& account,
                                                  const std::shared_ptr<PublishExamModel>& exam);
    bool sendMyExamAnswerToTeacherWithReplyExamModel(const std::shared_ptr<ReplyExamModel>& reply);
    bool requireStudentResendAnswerWithExamOrder(std::uint64_t examOrder);
    bool publishExamResultWithExamResult(const std::shared_ptr<ExamResultModel>& result);
    bool exitExamWithCourseIdExamOrderOnlineUsersPageId(const std::string& courseId, std::uint64_t examOrder,
                                                        const ExamModuleData::OnlineUsers& onlineUsers,
                                                        std::uint64_t pageId);

    // The lesson recording starts on the classroom's own call; the board only stops it.
    void startRecord(const std::string&) {}
    // Ends the lesson recording through the sender's session; harmless when nothing records.
    void stopRecord();
    void videoRecovery(const std::string&) {}
    void recordImage() {}
    // Photo pages travel as URLs: a local photo path goes nowhere.
    void sendImage(const std::string&) {}

    // --- Received commands (the board's receive side) ---
    void proDoodleAction(const std::shared_ptr<DoodleAction>& stroke) override;
    void srcollAction(float fraction) override;
    void receiveSelectPage(std::int32_t pageId) override;
    void receiveSelectPageForUserUri(std::int32_t pageId, const std::string& account) override;
    void restorePageStrokes(std::int32_t pageId, const std::vector<std::shared_ptr<DoodleAction>>& strokes) override;
    void receiveImageUrlAndPageId(const std::string& url, std::int32_t pageId) override;
    void proImageUrlsUserUri(const std::string& list, const std::string& account) override;
    void recieveImageFromStudentWithImageUrlAddAccount(const std::string& url, const std::string& account) override;
    void recieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAddAccount(
        bool accepted, const std::string& url, std::int64_t pageId, const std::string& account) override;
    // What the receive side tells the host through the view.
    void cleanImages(std::int32_t which) override;
    void recieveState(std::int32_t order) override;
    void recieveStateAndUserUri(std::int32_t order, const std::string& account) override;
    void receiveTeacherExam(const std::shared_ptr<PublishExamModel>& exam) override;
    void receiveStudentAnswer(const std::shared_ptr<ReplyExamModel>& reply) override;
    void receiveExamResult(const std::shared_ptr<ExamResultModel>& result) override;
    void receiveExitExamCmdWithExamOrderPageId(std::uint64_t examOrder, std::uint64_t pageId) override;

    // --- Touches ---
    void touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesMovedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;

    // --- State ---
    bool isTeacher() const { return isTeacher_; }
    std::uint64_t roleType() const { return roleType_; }
    const std::shared_ptr<ui::ScrollView>& mainContainer() const { return mainContainer_; }
    const std::shared_ptr<DoodleDrawView>& teaImageView() const { return teaImageView_; }
    const std::shared_ptr<DoodleDrawView>& curImageView() const { return teaImageView_; }
    const std::shared_ptr<SendOperator>& sendOperator() const { return sendOperator_; }
    std::uint64_t colorNumber() const { return colorNumber_; }
    std::uint64_t drawTypeNumber() const { return drawTypeNumber_; }
    double brushWidth() const { return isErasureStatus_ ? kEraserWidth : brushWidth_; }
    std::optional<ui::Color> brushColor() const { return brushColor_; }
    std::optional<ui::Color> defalutColor() const { return defalutColor_; }
    bool isErasureStatus() const { return isErasureStatus_; }
    bool readyToPickImage() const { return readyToPickImage_; }
    void setReadyToPickImage(bool on) { readyToPickImage_ = on; }
    bool getImageInMainThread() const { return getImageInMainThread_; }
    void setGetImageInMainThread(bool on) { getImageInMainThread_ = on; }
    const std::shared_ptr<DrawPointModelList>& currentDawPointModelList() const { return currentDawPointModelList_; }
    const std::shared_ptr<DoodleAction>& agoreCurrentAction() const { return agoreCurrentAction_; }
    bool hasClean() const { return hasClean_; }
    // The eraser cursor (none until the eraser was first switched on).
    const std::shared_ptr<ui::ImageView>& drawEraserImageView() const { return drawEraserImageView_; }
    // Where finished strokes are stored into the layer's page cache.
    const std::shared_ptr<pf::DispatchQueue>& saveImageQueue() const { return saveImageQueue_; }

protected:
    DoodleMainView(bool isTeacher, std::shared_ptr<DoodleMainManager> board, bool isStudent);
    void init() override;

private:
    void applyColor(const ui::Color& color, std::uint64_t code);
    void localBeginDrawWithPoint(ui::Point point);
    void localStartDrawing();
    void mtcBeginDrawWithDrawPointModelList(const std::shared_ptr<DrawPointModelList>& stroke);
    void localMoveDrawWithPoint(ui::Point point);
    void saveDrawDataWithDrawData(const std::shared_ptr<DrawPointModelList>& stroke);
    void endTrack();
    void showEraserAt(ui::Point point, bool show);

    std::shared_ptr<DoodleMainManager> board_;
    bool isTeacher_ = false;
    bool isStudent_ = false;
    std::uint64_t roleType_ = 0;
    std::shared_ptr<ui::ScrollView> mainContainer_;
    std::shared_ptr<DoodleDrawView> teaImageView_;
    std::uint64_t colorNumber_ = kColorBlack;
    std::uint64_t drawTypeNumber_ = 4;
    double brushWidth_ = 4;
    std::optional<ui::Color> brushColor_;
    std::optional<ui::Color> defalutColor_;
    bool isErasureStatus_ = false;
    std::weak_ptr<DoodleMainViewHandleDelegate> handleDelegate_;
    std::shared_ptr<SendOperator> sendOperator_;
    ExamModuleData::OnlineUsers onlineUsers_;
    bool readyToPickImage_ = false;
    bool getImageInMainThread_ = false;
    std::shared_ptr<DrawPointModelList> currentDawPointModelList_;
    std::shared_ptr<DoodleAction> agoreCurrentAction_;
    pf::TimeInterval touchBeganTime_ = 0;
    std::size_t touches_ = 0;
    bool touchBegan_ = false;
    bool hasClean_ = false;
    ui::Size lastSize_;
    std::shared_ptr<ui::ImageView> drawEraserImageView_;
    std::shared_ptr<KVRAlertView> clearAlert_;
    std::shared_ptr<pf::DispatchQueue> saveImageQueue_;
};

}  // namespace kvr
