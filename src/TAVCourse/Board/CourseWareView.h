/*
 * Joins three roles in one object: a view in the ui tree, the receiver of board commands, and the
 * set of calls an owner uses to run the lesson. Page lists and indexes live in pages_, drawing and
 * sending in drawMainView_, the quiz in examFlow_, and the owner hears back through a weakly held
 * delegate. A received page id first moves the indexes in pages_ and then calls the same public
 * changeTo methods the owner can call, so those methods must work from the model's state. Boards
 * come from the static init functions, as the constructor is protected.
 */
#pragma once
// The lesson board: the pages of the current kind under the whiteboard view, the covers
// above them (load error, glass, back button, page counter, waiting screen, launch
// cover), page turns sent and followed by global page id, photo pages, the per-lesson
// board state and the quiz. It is the whiteboard's host: received board commands come
// to it through DoodleMainViewHandleDelegate on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Module/ExamModuleData.h"
#include "DataTransfer/DoodleMainViewHandleDelegate.h"
#include "Platform/UI/View.h"
#include "TAVCourse/Board/CourseWarePageModel.h"

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

// Incomplete types are enough here because the header only holds pointers and references to them.
// A .cpp that calls into one must include its header, as CourseWareViewFollowing.cpp does for
// DoodleMainView and DoodleMainManager.
class CourseWaittingView;
class CourseWare;
class CourseWareViewExamFlow;
class CourseWareViewMiniStrip;
class DoodleMainManager;
class DoodleMainView;
class MyCourseModel;
class ParticipantModel;
class UserModel;

// Events for the owner. Each one has an empty body, so an owner overrides just those it needs, and
// adding an event does not break existing owners.
class CourseWareViewDelegate {
public:
    virtual ~CourseWareViewDelegate() = default;
    virtual void courseWareViewChangeToPageAndAllPage(std::int32_t index, std::int32_t count) { (void)index, (void)count; }
    virtual void pickImageWithCameraOrAlbum(bool camera) { (void)camera; }
    virtual void changePageWithType(std::int64_t kind) { (void)kind; }
    virtual void changeEarserState(bool on) { (void)on; }
    // The account is nullopt when the order arrived through recieveState(), and filled when it
    // arrived through recieveStateAndUserUri(), so an override has to test it before reading it.
    virtual void receiveOrderAndUserUri(std::int64_t order, const std::optional<std::string>& account) {
        (void)order, (void)account;
    }
    virtual void toggleCourseWareMiniViewIsShow(bool shown) { (void)shown; }
    virtual void courseWareViewExamStart() {}
    virtual void courseWareViewExamClose() {}
    virtual void courseWareViewNeedShowTips(const std::string& text) { (void)text; }
    virtual void courseWareViewClick() {}
    virtual void courseWareViewRecieveImageUrlFromStudentAndAccount(const std::string& url, const std::string& account) {
        (void)url, (void)account;
    }
    virtual void courseWareViewRecieveTeacherConfirmImageOrNotAndAccount(bool accepted, const std::string& account) {
        (void)accepted, (void)account;
    }
};

// Two sorts of page number pass through this interface: an index within one kind of page, as in
// setPage(), and a global page id, as in changeToPage(). The page model's locate() turns a global
// id into a kind and an index. Both are plain integers, so the compiler will not notice one being
// passed for the other.
class CourseWareView : public ui::View, public DoodleMainViewHandleDelegate {
public:
    // Who the board works for; by default the signed-in user and the application's board
    // state. Tests with several boards in one process give each its own.
    struct Environment {
        // Empty when the factories are called with the default `env = {}`, just as the board
        // pointer below is null. Calling an empty std::function throws std::bad_function_call, so
        // both need a check or a fallback before use.
        std::function<std::shared_ptr<UserModel>()> currentUser;
        std::shared_ptr<DoodleMainManager> board;
    };

    static constexpr double kPageTurnSendDelay = 0.5;
    static constexpr double kLaunchFadeDelay = 2;
    static constexpr double kLaunchFadeDuration = 0.75;

    static std::shared_ptr<CourseWareView> initCourseModel(const std::shared_ptr<MyCourseModel>& course,
                                                           Environment env = {});
    static std::shared_ptr<CourseWareView> initCourseId(const std::string& courseId, Environment env = {});
    static std::shared_ptr<CourseWareView> initCourseIdIsPlayback(const std::string& courseId, bool isPlayBack,
                                                                  Environment env = {});
    ~CourseWareView() override;

    // --- Owner's configuration ---
    std::shared_ptr<CourseWareViewDelegate> delegate() const { return delegate_.lock(); }
    // Kept weakly, so an owner that holds the board does not form a reference cycle with it. After
    // the owner is gone delegate() returns nullptr and notifications are dropped.
    void setDelegate(const std::weak_ptr<CourseWareViewDelegate>& delegate) { delegate_ = delegate; }
    bool canEdit() const { return canEdit_; }
    void setCanEdit(bool on);
    bool canSendData() const { return canSendData_; }
    // Only stores the flag: the change itself sends and refreshes nothing, and code that reads the
    // flag later sees the new value.
    void setCanSendData(bool on) { canSendData_ = on; }
    bool isMultiCourse() const { return isMultiCourse_; }
    void setIsMultiCourse(bool on) { isMultiCourse_ = on; }
    bool isFullScreen() const { return isFullScreen_; }
    void setIsFullScreen(bool on);
    bool isPlayBack() const { return isPlayBack_; }
    const std::string& courseId() const { return courseId_; }
    // Changes the id alone; courseModel_ and the pages stay as they are. Scroll offsets saved
    // afterwards go under the new id, because setImageContentOffset() reads courseId_ at each
    // call.
    void setCourseId(const std::string& id) { courseId_ = id; }
    // Replaces the list only; userDictionary_ is a separate member that this call leaves alone.
    void setUserArray(std::vector<std::shared_ptr<ParticipantModel>> users) { userArray_ = std::move(users); }
    // Keeps the online members for the quiz totals: a joiner is added, a leaver removed.
    void setUserArrayAndNewUserAndIsLeave(std::vector<std::shared_ptr<ParticipantModel>> users,
                                          const std::shared_ptr<ParticipantModel>& user, bool isLeave);
    ExamModuleData::OnlineUsers getDictionaryUserArray() const;
    // Refers to the board's own table, so it shows later changes and must not be kept longer than
    // the board. getDictionaryUserArray() returns a separate value instead.
    const ExamModuleData::OnlineUsers& userDictionary() const { return userDictionary_; }
    void setReadyToSatrt(bool ready);

    // --- Pages (the page model's operations) ---
    CourseWarePageModel& pages() { return pages_; }
    // Takes lists for three of the four kinds; paper pages have no parameter here.
    void resetTeacherDataAndAssistantAndCamera(const CourseWarePageModel::Items& teacher,
                                               const CourseWarePageModel::Items& assistant,
                                               const CourseWarePageModel::Items& camera);
    void resetData(const CourseWarePageModel::Items& teacher);
    void configData();
    std::int64_t pageType() const { return pages_.pageType(); }
    std::int64_t nowPage() const { return pages_.nowPage(); }
    std::int32_t getNowPageForDoodle() { return pages_.getNowPageForDoodle(); }
    std::int32_t getSumPage() { return pages_.getSumPage(); }
    void setNeedInsertCleanCommand(bool need);
    std::int64_t lastDoodlePage() const { return lastDoodlePage_; }
    std::int64_t receiveDoodlePage() const { return receiveDoodlePage_; }

    // --- Page turns and following ---
    void setPage(std::int64_t index);
    void updateSelectItemWithPage(std::int64_t index);
    // Hands the model's present page back to setPage(), which repeats the work of a page turn
    // without moving to another page.
    void synchData() { setPage(pages_.nowPage()); }
    void prevPage();
    void nextPage();
    void reloadData();
    void reloadCell();
    void setPageUI(std::int64_t index);
    void setDataDoodleImageHiddenAndPage(bool hidden, std::int64_t index);
    // One of four kind switches. receivePageId() comes here for teacher pages, to
    // changeToAssistant() for assistant pages, and to the paper and camera methods with true. None
    // takes a page, so the index must already be in pages_.
    void changeToDefault();
    void changeToAssistant();
    void changeToPaper(bool on);
    void changeToCamera(bool on);
    // True as soon as there is one photo page. The const_cast lets a const method call the model
    // through a non-const reference, which is defined behaviour only while the board object itself
    // was not created const.
    bool canChangeToCamera() const { return !const_cast<CourseWarePageModel&>(pages_).cameraArray().empty(); }
    void goBack();
    void changeToPage(std::int64_t pageId);
    void changeToDefaultPageForTeacher();
    void changeToDefaultPageForOthers();
    void reloadDataAndSetFullScreen(bool fullScreen);
    void sendSelectPage();
    void sendSelectPageNoSendCmd();
    void sendPageAndUrlsToUserUri(const std::string& account);
    void sendScrollOffSet();
    void sendOrder(std::int64_t order);
    void sendOrderWithLoginUri(std::int64_t order);
    void recordCleanCommandWithPage(std::int64_t pageId);
    void setEraserStatus(bool on);
    // The thumbnail strip: shown at once, hidden after a 0.5 s fade; the owner hears each.
    void showCourseWareMiniView();
    void hideCourseWareMiniView();
    void toggleCourseWareMiniView();
    bool courseWareMiniViewIsShow() const;
    // The strip's view while it is shown, else nullptr.
    std::shared_ptr<ui::View> courseWareMiniViewShown() const;
    bool isEraser() const { return isEraser_; }
    void showWaitToClass() { setWaitHidden(false); }
    // The phone's form: the label (the class-state button's clock) reads "加载中.." until
    // the clock fills it, and the waiting screen is told of it.
    void showWaitToClass(const std::shared_ptr<ui::Label>& label);
    void hideWaitToClass() { setWaitHidden(true); }
    void showWaitWithTips(const std::string& text);
    void showErrorView();
    void hideErrorView();
    void loadCacheData();

    // --- Photos and the drawing layer ---
    void hasImageURL(const std::string& url);
    void UpdateUIForHasImageURL(const std::string& url);
    void hasImageFromCamera(const std::shared_ptr<ui::Image>& image);
    std::string getCameraImageUrls() { return pages_.getCameraImageUrls(); }
    void cleanAllImagesAndLocalData();
    void deleteDoodleFileWithAll(bool all);
    void deleteDoodle();
    // An empty list is the sole test, so a lesson whose list is still empty after loading also
    // answers true.
    bool isNeedLoadData() const { return const_cast<CourseWarePageModel&>(pages_).imageArray().empty(); }
    bool hasCourseData() const;
    void changePageIdLocalCoursewareUrl(std::int32_t pageId, const std::string& path);
    // "<temporary folder>doodle/1/<id>.png", the saved drawing of a page.
    static std::string doodleFilePathOfPage(std::int32_t pageId);

    // --- Quiz (the board's part; the flow lives in its quiz controller) ---
    CourseWareViewExamFlow& examFlow() { return *examFlow_; }
    void createCourseExamInView(std::uint64_t type, const std::shared_ptr<ui::View>& parent);
    void checkCourseExamNotCompleteWithShowInView(const std::shared_ptr<ui::View>& parent);
    void examPublishForUser(const std::string& account);
    void finishCourseExam();
    bool examCancel();

    // --- DoodleMainViewHandleDelegate ---
    void hideDoodleImage() override;
    void showDoodleImage() override;
    void reloadDoodleImage() override;
    void drawWithStatus(std::int32_t status) override;
    void drawBoardClick() override { glassViewAction(); }
    void receivePageId(std::int32_t pageId) override;
    // The account is ignored: a page sent to one user is followed exactly like one sent to
    // everybody, including the dropping of unknown and repeated ids.
    void receivePageIdForUserUri(std::int32_t pageId, const std::string&) override { receivePageId(pageId); }
    void receieveImageUrlAndPageId(const std::string& url, std::int32_t pageId) override;
    // Passes the list to the page model only. The account is dropped and this call does not switch
    // the shown page.
    void receieveImageUrlsForUserUri(const std::string& list, const std::string&) override {
        pages_.receieveImageUrls(list);
    }
    void cleanImages(std::int32_t pageId) override;
    void setImageContentOffset(ui::Point offset) override;
    void recieveScroll(float fraction) override;
    void recieveState(std::int32_t order) override;
    void recieveStateAndUserUri(std::int32_t order, const std::string& account) override;
    void handleDelegateRecieveImageFromStudentWithImageUrlAndAccount(const std::string& url,
                                                                   const std::string& account) override;
    void handleDelegateTeacherConfirmRecieveImageOrNotWithRecievedAndAccount(bool accepted,
                                                                           const std::string& account) override;
    void receiveTeacherExam(const std::shared_ptr<PublishExamModel>& exam) override;
    void receiveStudentAnswer(const std::shared_ptr<ReplyExamModel>& reply) override;
    void receiveExamResult(const std::shared_ptr<ExamResultModel>& result) override;
    void receiveExitExamCmdWithExamOrderPageId(std::uint64_t examOrder, std::uint64_t pageId) override;

    // A tap on the glass, the drawing view or the quiz panel.
    void glassViewAction();

    // --- For the owner and tests ---
    const std::shared_ptr<DoodleMainView>& drawMainView() const { return drawMainView_; }
    // The page counter ("1 / 5") over the board.
    const std::shared_ptr<ui::View>& getPageControl() const { return pageControl_; }
    const std::shared_ptr<DoodleMainManager>& board() const { return board_; }
    std::shared_ptr<UserModel> currentUser() const;
    // The user identity the lesson's board state is kept under.
    std::string cacheIdentity() const;
    bool userIsTeacher() const;
    bool userIsAssistant() const;
    const std::shared_ptr<ui::View>& pageHost() const { return pageHost_; }
    const std::shared_ptr<ui::View>& currentCell() const { return currentCell_; }
    std::shared_ptr<CourseWare> currentPage() const;
    const std::shared_ptr<ui::Button>& glassView() const { return glassView_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::View>& errorContainer() const { return errorContainer_; }
    const std::shared_ptr<ui::View>& launchView() const { return launchView_; }
    const std::shared_ptr<CourseWaittingView>& waittingContainer() const { return waittingContainer_; }
    const std::shared_ptr<ui::Label>& nowPageLabel() const { return nowPageLabel_; }
    const std::shared_ptr<ui::Label>& allPageLabel() const { return allPageLabel_; }
    // The last offset given to setImageContentOffset(), or 0,0 after recieveScroll(), which resets
    // it.
    ui::Point offSetPoint() const { return offSetPoint_; }
    void layoutSubviews() override;

protected:
    CourseWareView(std::string courseId, bool isPlayBack, std::shared_ptr<MyCourseModel> course, Environment env);
    // Kept apart from the constructor, where a virtual call would not reach a subclass's override.
    void init() override;

private:
    void initUI();
    void showPageCell();
    void afterKindSwitch();
    void setWaitHidden(bool hidden);
    // Locking the weak pointer keeps the owner alive until the call returns, even if its last
    // other reference goes away meanwhile. With no owner the call is skipped silently. The call
    // runs before this returns, so lambdas may capture locals by reference.
    template <typename Call>
    void tellDelegate(Call call) const {
        if (auto d = delegate_.lock()) call(*d);
    }

    std::string courseId_;
    bool isPlayBack_ = false;
    std::shared_ptr<MyCourseModel> courseModel_;
    Environment env_;
    // sendSelectPage() takes the page id it announces from here, not from pages_, so the two must
    // agree when a page is sent.
    std::shared_ptr<DoodleMainManager> board_;
    CourseWarePageModel pages_;
    std::weak_ptr<CourseWareViewDelegate> delegate_;
    bool canEdit_ = false, canSendData_ = false, isMultiCourse_ = false, isFullScreen_ = false, isEraser_ = false;
    // -1 means no page yet. receivePageId() ignores an id equal to this one.
    std::int64_t lastDoodlePage_ = -1;
    // The last id receivePageId() accepted, or -1 before the first; ignored ids leave it
    // unchanged.
    std::int64_t receiveDoodlePage_ = -1;
    ui::Point offSetPoint_;
    std::vector<std::shared_ptr<ParticipantModel>> userArray_;
    ExamModuleData::OnlineUsers userDictionary_;
    // Lets a table that was built with nobody online be told from one not built yet, since both
    // are empty.
    bool userDictionaryBuilt_ = false;

    std::shared_ptr<ui::View> pageHost_, currentCell_;
    // The size the current page cell was made for.
    ui::Size pageCellSize_;
    // The following and sending methods use this without a null check, so it has to exist before
    // the first command arrives or is sent.
    std::shared_ptr<DoodleMainView> drawMainView_;
    std::shared_ptr<ui::View> errorContainer_;
    std::shared_ptr<ui::Button> glassView_, backButton_;
    // Not a ui::View itself; the view to place on screen is the one its view() returns.
    std::shared_ptr<CourseWareViewMiniStrip> courseWareMiniView_;
    std::shared_ptr<ui::View> pageControl_;
    std::shared_ptr<ui::Label> nowPageLabel_, allPageLabel_;
    std::shared_ptr<CourseWaittingView> waittingContainer_;
    std::shared_ptr<ui::View> launchView_;
    // examFlow() dereferences this unchecked, so it must be set before anyone asks for the flow.
    std::shared_ptr<CourseWareViewExamFlow> examFlow_;
};

}  // namespace kvr
