#include "TAVCourse/Classroom/CourseViewControllerCore.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/ImagePreload/ImagePreloadManager.h"
#include "Base/Device/RVPermissionHelper.h"
#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/ApplicationService/StatisticsService.h"
#include "BaseDatas/Helper/FreespaceAlertViewHelper.h"
#include "BaseDatas/Helper/SignalLoginFront.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/CourseTimeModel.h"
#include "BaseDatas/Model/CoursewareModel.h"
#include "BaseDatas/Model/CoursewareItemModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "BaseDatas/Model/CoursewareParam.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "CourseBase/InCourseLoadingView.h"
#include "CourseBase/InCourseLoadingViewHelper.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandSession.h"
#include "DataTransfer/LoginHandler.h"
#include "DataTransfer/PlaybackManager.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/SendOperator.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/Board/CourseWareCell.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Chat/KVRChatView.h"
#include "TAVCourse/Classroom/KVRVideoSessionView.h"
#include "TAVCourse/Classroom/SidebarItem.h"
#include "TAVCourse/Classroom/KVRVideoCommonHotView.h"
#include "TAVDatas/Model/DynamicKeyModel.h"
#include "TAVDatas/Model/DynamicKeyParam.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {

constexpr double kCourseCoreStayAwakeInterval = 25.0;
constexpr std::int64_t kCourseCoreEntryPageSize = 10000;
constexpr std::int64_t kCourseCoreReloadPageSize = 1000;
constexpr std::size_t kCourseCoreWhiteBoardCount = 10;
// Teacher pages fetched ahead when the classroom opens.
constexpr long kCourseCorePreloadPages = 5;

}  // namespace

const char* CourseViewControllerCore::stageName(Stage stage) {
    switch (stage) {
        case Stage::Loading: return "loading";
        case Stage::Keys: return "keys";
        case Stage::SignallingLogin: return "signallingLogin";
        case Stage::EntryReport: return "entryReport";
        case Stage::ClassroomState: return "classroomState";
        case Stage::Courseware: return "courseware";
        case Stage::LessonTime: return "lessonTime";
        case Stage::SignallingChannel: return "signallingChannel";
        case Stage::MediaChannel: return "mediaChannel";
        case Stage::Entered: return "entered";
        case Stage::Failed: return "failed";
        case Stage::Closed: return "closed";
    }
    return "";
}

CourseViewControllerCore::~CourseViewControllerCore() = default;

void CourseViewControllerCore::storeCourse(std::shared_ptr<MyCourseModel> course, bool hasComment,
                                           std::string roomId) {
    courseModel_ = course ? std::move(course) : MyCourseModel::create();
    hasComment_ = hasComment;
    roomId_ = std::move(roomId);
}

std::string CourseViewControllerCore::courseId() const {
    return courseModel_ ? courseModel_->courseId().value_or("") : "";
}

std::shared_ptr<UserModel> CourseViewControllerCore::user() const {
    if (env_.currentUser) return env_.currentUser();
    return VNTGlobal::sharedVNTGlobal()->userModel();
}

std::int64_t CourseViewControllerCore::viewerRole() const {
    auto u = user();
    return u ? static_cast<std::int64_t>(u->role()) : 0;
}

void CourseViewControllerCore::setStage(Stage stage) {
    if (stage_ == Stage::Closed) return;
    stage_ = stage;
    stageTrail_.push_back(stage);
}

void CourseViewControllerCore::report(std::uint64_t id, const std::string& keyword, const std::string& text) {
    nlohmann::json fields = nlohmann::json::object();
    fillExtraFields(fields);
    if (fields.empty())
        LogService::reportWithIdKeywordText(id, keyword, text);
    else
        LogService::reportWithIdKeywordTextExtendDic(id, keyword, text, fields);
}

void CourseViewControllerCore::localLog(std::uint64_t level, std::uint64_t module, const std::string& keyword,
                                        const std::string& text, nlohmann::json fields) {
    if (!fields.is_object()) fields = nlohmann::json::object();
    fillExtraFields(fields);
    LogService::saveLocalLogWithLevelModuleKeywordTextExtendDic(level, module, keyword, text, fields);
}

void CourseViewControllerCore::failEntry(void (InCourseLoadingView::*screen)(), bool stay) {
    if (isClosed()) return;
    if (loadingView_ && screen) ((*loadingView_).*screen)();
    setStage(Stage::Failed);
    if (!stay) close();
}

// ---- Loading -----------------------------------------------------------------------

void CourseViewControllerCore::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const bool teacher = viewerIs(kRoleTeacher);
    stageTrail_.push_back(Stage::Loading);
    if (isPad() && teacher) {
        const float freeSpace = env_.freeDiskSpace ? env_.freeDiskSpace() : BaseHelper::getFreeDiskSpace();
        if (freeSpace < FreespaceAlertViewHelper::kTooLittleSpace) FreespaceAlertViewHelper::showAlertViewType(3);
        if (env_.pauseRecordingUploads) env_.pauseRecordingUploads(true);
        playbackManager_ = PlaybackManager::initWithCourseId(courseId());
    }
    checkMicPermission();

    loadingView_ = InCourseLoadingViewHelper::sharedInCourseLoadingViewHelper()->createInCourseLoadingView();
    loadingView_->setProgress(0.11);
    loadingView_->showInView(nullptr);
    loadingView_->setReturnClickBlock(guarded([](CourseViewControllerCore& self, const auto&) { self.close(); }));
    loadingView_->setTimeoutBlock(guarded([](CourseViewControllerCore& self) { self.close(); }));
    if (isPad())
        loadingView_->setCompleteBlock(guarded([](CourseViewControllerCore& self) {
            if (self.powerButton_) self.powerButton_->setIsOnline(true);
            if (self.courseWareView_) self.courseWareView_->setReadyToSatrt(true);
        }));

    initUI();
    registrationNotice();

    setStage(Stage::Keys);
    auto param = DynamicKeyParam::create();
    auto u = user();
    param->setAgoraUId(u ? u->agoraUId() : 0);
    param->setCourseId(courseId());
    param->setAccount(u ? ParticipantDisplayModel::getDiaplayNameJson() : std::string());
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestAgoraDynamicKeyStartSuccessFailure(
        param, nullptr,
        guarded([](CourseViewControllerCore& self, const std::shared_ptr<DynamicKeyModel>& keys) {
            self.loadingView_->setProgress(0.21);
            if (!self.isPad())
                self.localLog(2, 2, "GetDynamicKey", "", nlohmann::json{{"courseId", self.courseId()}});
            self.initAgora();
            // A classroom entered anew starts from cleared pages; the own lines and strokes
            // still waiting from this lesson's last visit go once the channel is joined.
            if (self.commands_) {
                self.commands_->enterLesson(self.courseId());
                if (self.chatView_)
                    for (const auto& line : self.commands_->ownLinesLeftIn(self.courseId()))
                        self.chatView_->setModel(line);
            }
            self.signalingKey_ = keys ? keys->signalingKey().value_or("") : "";
            self.channelKey_ = keys ? keys->channelKey().value_or("") : "";
            self.recordingKey_ = keys ? keys->recordingKey().value_or("") : "";
            self.dorezAzaZoridad_->setSignalingKey(self.signalingKey_);
            self.agoreKitHandler_->setChannelKey(self.channelKey_);
            self.agoreKitHandler_->setRecordingKey(self.recordingKey_);
            self.loginAgoraMsgChannel();
        }),
        guarded([](CourseViewControllerCore& self, const std::string& error) {
            self.report(kReportKeysOrTimeFailed, "requestAgoraDynamicKey",
                        "获取信令key数据失败:" + error + ",courseId:" + self.courseId());
            self.failEntry(&InCourseLoadingView::displayErrorUI, false);
        }));
}

void CourseViewControllerCore::checkMicPermission() {
    const bool permitted = env_.micPermitted ? env_.micPermitted() : RVPermissionHelper::isOpenMicPermissions();
    if (permitted) return;
    alertView_ = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        std::string("麦克风无法使用"), "系统麦克风已关闭，请到手机“设置”允许本应用访问你的麦克风",
        KVRAlertButtonItem::itemWithLabel("好的"));
    alertView_->show();
}

void CourseViewControllerCore::registrationNotice() {
    auto& center = pf::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(this, kLogoutJusTalkSuccessNotice,
                                            guarded([](CourseViewControllerCore& self, const pf::Notification&) {
                                                self.logoutJusTalkSuccess();
                                            })));
    if (isPad()) {
        observers_.push_back(center.addObserver(
            this, kCommentOverNotice,
            guarded([](CourseViewControllerCore& self, const pf::Notification&) { self.hasComment_ = true; })));
    } else {
        // Taken from a weak reference only: the report is due even after close.
        std::weak_ptr<CourseViewControllerCore> weak = sharedAs<CourseViewControllerCore>();
        observers_.push_back(center.addObserver(this, kApplicationWillTerminateNotice, [weak](const pf::Notification&) {
            if (auto self = weak.lock()) self->reportOutClassData();
        }));
    }
    // The mute and chat send state notices, and on the tablet the keyboard notices.
    registrationChatNotice();
}

void CourseViewControllerCore::initAgora() {
    auto self = sharedAs<CourseViewControllerCore>();
    dorezAzaZoridad_ = env_.signalSession ? env_.signalSession() : DorezAzaZoridad::shareInstance();
    const std::string vendorKey = env_.vendorKey.value_or(pf::Config::shared().string("signalling.appId"));
    const std::string signKey = env_.signKey.value_or(pf::Config::shared().string("signalling.appCertificate"));
    dorezAzaZoridad_->setVendorKey(vendorKey);
    dorezAzaZoridad_->setSignKey(signKey);
    dorezAzaZoridad_->setChannelName(courseId());
    dorezAzaZoridad_->setDelegate(std::static_pointer_cast<AgoreMsgDelegate>(self));
    commands_ = env_.commandSession ? env_.commandSession(dorezAzaZoridad_) : LessonCommandSession::shareInstance();
    if (commands_) {
        commands_->setDelegate(std::static_pointer_cast<LessonCommandDelegate>(self));
        commands_->setPlaybackManager(playbackManager_);
        // Only the lesson's own teacher gives a teacher's orders.
        commands_->setLessonTeacherId(courseModel_ ? courseModel_->teaId().value_or("") : "");
    }
    loginFront_ = env_.loginFront ? env_.loginFront(dorezAzaZoridad_) : LoginHandler::create(dorezAzaZoridad_);

    // A reconnection replaces the media session: the old one's late events reach no one.
    if (agoreKitHandler_) agoreKitHandler_->setDelegate({});
    mediaJoined_ = false;
    signallingRejoined_ = false;
    agoreKitHandler_ = AgoreKitHandler::initWithVendorKeyAndSignKey(vendorKey, signKey, env_.media);
    agoreKitHandler_->setDelegate(std::static_pointer_cast<AgoraSessionDelegate>(self));
    agoreKitHandler_->setClientRole(viewerIs(kRoleTeacher) ? 1 : 2);
    agoreKitHandler_->setVideoProfile(20);
    agoreKitHandler_->initAgoraKit();
    if (auto u = user()) agoreKitHandler_->setUid(u->agoraUId());
    if (!isPad() && viewerIs(kRoleStudent) && videoSessionView_) {
        stuUid_ = user() ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user()->agoraUId())) : 0;
        agoreKitHandler_->setVideoLocalWithUid(videoSessionView_->smallScreenVideoHotView(),
                                               static_cast<std::int64_t>(stuUid_));
        videoBindings_.push_back({true, stuUid_, false});
    }
    // The own camera starts muted; the camera controls turn it on.
    const bool stopCamera = isPad() ? (viewerIs(kRoleTeacher) || viewerIs(kRoleStudent))
                                    : !viewerIs(kRoleParent);
    if (stopCamera) agoreKitHandler_->setVedioSend(false);
}

void CourseViewControllerCore::loginAgoraMsgChannel() {
    setStage(Stage::SignallingLogin);
    std::weak_ptr<ui::View> view = this->view();
    loginFront_->verifyLoginStatusWithLoadingAndCompletion(
        [view] {
            if (auto v = view.lock()) BaseHelper::showProgressLoadingInView(v);
        },
        [view, ok = guarded([](CourseViewControllerCore& self, bool succeeded, const std::string& message) {
             if (!succeeded) {
                 self.showLoginErrorUIWithError(message);
                 return;
             }
             // The completion hears every later login of the session too (another sign-in
             // of it, a login after a lost connection): the entry runs once, and a login
             // after it joins again from msgLoginSuccess.
             if (self.stage_ != Stage::SignallingLogin) return;
             self.setStage(Stage::EntryReport);
             StatisticsService::sharedStatisticsService()->enterClassroomSuccessWithCourseIdSuccessFailure(
                 self.courseId(),
                 self.guarded([](CourseViewControllerCore& me, const nlohmann::json&) {
                     me.loadingView_->addSpeedTimer(0.31);
                     me.checkCourseStatus();
                     if (me.isPad())
                         me.localLog(1, 0, "CanenterClassroom", "可以进入课室courseId:" + me.courseId(), {});
                 }),
                 self.guarded([](CourseViewControllerCore& me, const std::string& error) {
                     me.localLog(1, 0, "enterClassroomError", "error:" + error + ",courseId:" + me.courseId(), {});
                     me.failEntry(&InCourseLoadingView::displayErrorUI, false);
                 }));
             if (self.courseWareView_) self.courseWareView_->cleanAllImagesAndLocalData();
         })](bool succeeded, const std::string& message) {
            if (auto v = view.lock()) BaseHelper::hideProgressHudInView(v);
            ok(succeeded, message);
        });
}

void CourseViewControllerCore::showLoginErrorUIWithError(const std::string& message) {
    report(kReportLoginFailed, courseId(), message);
    // The screen stays behind the error screen until its button closes it.
    failEntry(&InCourseLoadingView::displayErrorUI, true);
}

void CourseViewControllerCore::checkCourseStatus() {
    setStage(Stage::ClassroomState);
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestTAVRoomIDWithWithCourseIdStartSuccessFailure(
        courseId(), nullptr,
        guarded([](CourseViewControllerCore& self, const nlohmann::json&, std::int64_t status) {
            if (TAVScheduleModuleData::isCanComeCourseWithTAVCourseStatus(status)) {
                self.getData();
                return;
            }
            self.localLog(1, 2, "checkCourseStatus", "课堂不是进行中",
                          nlohmann::json{{"courseId", self.courseId()}, {"status", status}});
            self.failEntry(&InCourseLoadingView::displayOffCourseErrorUI, false);
            // The list the person came from still offered this room: its "好的" has the
            // lists asked again, as the class's end does.
            if (self.loadingView_)
                self.loadingView_->setReturnClickBlock([](const std::shared_ptr<ui::Button>&) {
                    pf::NotificationCenter::defaultCenter().postNotificationName(kFinishCourseNotice);
                });
        }),
        guarded([](CourseViewControllerCore& self, const std::string& error) {
            self.localLog(1, 2, "checkCourseStatus", "获取课程状态失败",
                          nlohmann::json{{"courseId", self.courseId()}, {"error", error}});
            self.failEntry(&InCourseLoadingView::displayErrorUI, false);
        }));
}

void CourseViewControllerCore::getData() {
    setStage(Stage::Courseware);
    if (!isPad()) setTitle(courseModel_->title().value_or(""));
    auto param = CoursewareParam::create();
    param->setCourseId(courseId());
    param->setPageNo(1);
    param->setPageSize(kCourseCoreEntryPageSize);
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCourseWareWithParam(
        param, [] {},
        guarded([](CourseViewControllerCore& self, const std::shared_ptr<CoursewareModels>& lists) {
            auto count = [](const std::shared_ptr<CoursewareModel>& list) {
                return list ? list->coursewares().size() : std::size_t{0};
            };
            const std::size_t teacherPages = lists ? count(lists->teacher()) : 0;
            if (self.viewerIs(kRoleTeacher) && teacherPages == 0) {
                // The teacher cannot teach without pages; the screen's button closes.
                self.failEntry(&InCourseLoadingView::displayNoCourseFilesErrorUI, true);
                return;
            }
            self.loadingView_->addSpeedTimer(0.41);
            // The board's own count of the pages before the photos.
            DoodleMainManager::shareDoodleMainManager()->setCoursewareCount(
                CoursewareModels::photoBaseWithWhiteBoardCount(lists, kCourseCoreWhiteBoardCount));
            // The teacher's tablet records the lesson, so its pages become replay files.
            if (self.isPad() && self.viewerIs(kRoleTeacher))
                PlaybackFileModule::savePlaybackFileModelsWithCoursewareModelListCourseIdWhiteBoardCount(
                    lists, self.courseId(), kCourseCoreWhiteBoardCount);
            self.goToCourseClass(lists ? lists : CoursewareModels::create());
        }),
        guarded([](CourseViewControllerCore& self, const std::string& error) {
            self.report(kReportCoursewareFailed, "getCourseWareError",
                        "error:" + error + ",courseId:" + self.courseId());
            self.failEntry(&InCourseLoadingView::displayGetCourseFilesErrorUI, false);
        }));
}

void CourseViewControllerCore::goToCourseClass(const std::shared_ptr<CoursewareModels>& lists) {
    std::vector<std::string> originals;
    const auto teacherPages = lists->teacher() ? lists->teacher()->coursewares() : CourseWarePageModel::Items{};
    // An empty slot keeps its place, so a page's neighbours in the list are its neighbours on the board.
    for (auto& page : teacherPages) originals.push_back(page ? page->original() : std::string());
    if (isPad() && !teacherPages.empty() && teacherPages.front()) firstFrameImage_ = teacherPages.front()->thumb();
    ImagePreloadManager::shareImagePreloadManager()->confParaAndArrayAndPreloadNumAndLoadingAndFinish(
        courseId(), originals, kCourseCorePreloadPages, nullptr, nullptr);
    // Every page a board cell fetches also fetches the pages around it ahead of the turn.
    CourseWareCell::setPreloadHook([](const std::string& url) {
        ImagePreloadManager::shareImagePreloadManager()->getImageCompleted(url, nullptr);
    });
    getClassTimeWithCourseWare(lists);
}

void CourseViewControllerCore::getClassTimeWithCourseWare(const std::shared_ptr<CoursewareModels>& lists) {
    setStage(Stage::LessonTime);
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCourseTimeWithCourseId(
        courseId(), [] {},
        guarded([lists](CourseViewControllerCore& self, const std::shared_ptr<CourseTimeModel>& time) {
            if (self.isPad()) {
                self.timeModel_ = time;
                self.timeModelAt_ = pf::Clock::monotonic();
            }
            self.loadingView_->addSpeedTimer(0.51);
            auto items = [](const std::shared_ptr<CoursewareModel>& list) {
                return list ? list->coursewares() : CourseWarePageModel::Items{};
            };
            if (auto board = self.courseWareView_) {
                board->resetTeacherDataAndAssistantAndCamera(items(lists->teacher()), items(lists->assistant()),
                                                             items(lists->pictures()));
                const bool teacherPages = !items(lists->teacher()).empty();
                if (self.isPad()) {
                    if (!self.viewerIs(kRoleTeacher) && teacherPages) board->changeToDefaultPageForOthers();
                    if (self.viewerIs(kRoleStudent) || self.viewerIs(kRoleParent))
                        board->showWaitToClass();
                } else {
                    board->synchData();
                    if (!self.viewerIs(kRoleTeacher))
                        board->showWaitToClass(self.powerButton_ ? self.powerButton_->timeLabel() : nullptr);
                }
            }
            if (auto clock = self.powerButton_) {
                clock->initConfWithCourseModelAndTimeLabel(self.courseModel_, self.clockTimeLabel());
                clock->willStartClassWithDateAndEndAndClickStartTimeAndClickEndTimeAndServerTime(
                    self.courseModel_->startTime(), self.courseModel_->endTime(),
                    time ? time->startTime() : std::nullopt, time ? time->endTime() : std::nullopt,
                    time ? time->sysTime() : std::nullopt);
            }
            self.lessonTimeDidArrive(time);
            self.loadingView_->addSpeedTimer(0.63);
            self.joinAgoraMsg();
        }),
        guarded([](CourseViewControllerCore& self, const std::string& error) {
            self.report(kReportKeysOrTimeFailed, "syncCourseTimeError",
                        "error:" + error + ",courseId:" + self.courseId());
            self.failEntry(&InCourseLoadingView::displayErrorUI, false);
        }));
}

void CourseViewControllerCore::joinAgoraMsg() {
    if (isClosed() || !dorezAzaZoridad_) return;
    // A join again once the media channel is joined (a login after the entry) leaves the
    // entry where it is: its answer finds the media joined and goes no further.
    if (!mediaJoined_) setStage(Stage::SignallingChannel);
    dorezAzaZoridad_->joinChannelWithChannelName(courseId());
    if (courseWareView_ && courseWareView_->drawMainView() && courseWareView_->drawMainView()->sendOperator() &&
        commands_)
        courseWareView_->drawMainView()->sendOperator()->setDelegate(std::static_pointer_cast<SDKInterface>(commands_));
}

void CourseViewControllerCore::loginAgoraKit() {
    if (isClosed() || !agoreKitHandler_) return;
    setStage(Stage::MediaChannel);
    // Asked is as good as joined: the engine refuses a second join while the first waits.
    mediaJoined_ = true;
    agoreKitHandler_->joinChannelWithChannelNameAndSuccess(courseId(), nullptr);
}

void CourseViewControllerCore::loginAgoraMsg() {
    if (isClosed() || !dorezAzaZoridad_) return;
    dorezAzaZoridad_->loginInWithName(dorezAzaZoridad_->currentAccountText());
}

void CourseViewControllerCore::reloadCourseWares() {
    if (isClosed()) return;
    auto param = CoursewareParam::create();
    param->setCourseId(courseId());
    param->setPageNo(1);
    param->setPageSize(kCourseCoreReloadPageSize);
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCourseWareWithParam(
        param, [] { BaseHelper::showProgressHudShowLoadingCanHide("课件加载中..", true, false); },
        guarded([](CourseViewControllerCore& self, const std::shared_ptr<CoursewareModels>& lists) {
            BaseHelper::hideProgressHud();
            auto items = [](const std::shared_ptr<CoursewareModel>& list) {
                return list ? list->coursewares() : CourseWarePageModel::Items{};
            };
            if (auto board = self.courseWareView_; board && lists) {
                // The photos' ids follow the pages the board now holds.
                DoodleMainManager::shareDoodleMainManager()->setCoursewareCount(
                    CoursewareModels::photoBaseWithWhiteBoardCount(lists, kCourseCoreWhiteBoardCount));
                board->resetTeacherDataAndAssistantAndCamera(items(lists->teacher()), items(lists->assistant()),
                                                             items(lists->pictures()));
                board->synchData();
                board->hideWaitToClass();
            }
        }),
        guarded([](CourseViewControllerCore& self, const std::string& error) {
            BaseHelper::hideProgressHud();
            BaseHelper::showProgressHudWithText(error);
            self.report(kReportCoursewareFailed, "课件加载失败", self.courseId());
            self.powerButtonClose("课件加载失败");
        }));
}

// ---- Leaving -----------------------------------------------------------------------

void CourseViewControllerCore::close() {
    if (closedToken_->closed) return;
    closedToken_->closed = true;
    stage_ = Stage::Closed;
    stageTrail_.push_back(Stage::Closed);

    const bool parent = viewerIs(kRoleParent);
    const bool keepCamera = parent || (isPad() && viewerIs(kRoleAssistant));
    if (agoreKitHandler_ && !keepCamera) agoreKitHandler_->setVedioSend(false);

    if (isPad()) hideFaceKeyboard();

    auto signal = dorezAzaZoridad_;
    auto media = agoreKitHandler_;
    auto bubbles = chatView_;
    auto front = loginFront_ ? loginFront_ : SignalLoginFront::shared();
    front->leaveClassWithCourseIdAndOperation(courseId(), [signal, media, bubbles] {
        if (signal) signal->channelEnded();
        if (media) media->leaveChannel();
        if (bubbles) bubbles->stop();
    });
    // Events after close reach no screen.
    auto self = sharedAs<CourseViewControllerCore>();
    if (signal && signal->delegate() == std::static_pointer_cast<AgoreMsgDelegate>(self)) signal->setDelegate({});
    if (commands_ && commands_->delegate() == std::static_pointer_cast<LessonCommandDelegate>(self))
        commands_->setDelegate({});
    if (media) media->setDelegate({});

    if (!isPad() && parent) front->logoutWithUserAndSuccessFailed(nullptr, nullptr, nullptr);
    StatisticsService::sharedStatisticsService()->leaveClassroomWithCourseId(courseId());
    if (isPad()) {
        // The recording ends with the screen: nothing said after close goes into it.
        if (playbackManager_) playbackManager_->stopRecord();
        if (courseWareView_) courseWareView_->cleanAllImagesAndLocalData();
    }
    // The lesson's pages are not wanted in memory once it has closed.
    ImagePreloadManager::shareImagePreloadManager()->releaseImages(courseId());

    if (auto d = delegate_.lock()) d->courseViewWillClose(powerButton_ ? powerButton_->getClassroomStatus() : 0);
    if (alertView_ && alertView_->isVisible()) alertView_->dismiss();
    closePanels();
    if (isPad() && viewerIs(kRoleTeacher) && env_.pauseRecordingUploads) env_.pauseRecordingUploads(false);
    closeTwinSteps();
    restoreOrientation();

    // An entry that ends without an error screen leaves no overlay behind to time out later
    // over whatever screen is shown then; an error screen stays until its button.
    if (loadingView_ && loadingView_->screen() == InCourseLoadingView::Screen::Loading && !loadingView_->isDismissed())
        loadingView_->dismiss();

    if (auto nav = navigationController()) {
        leaveNavigationStack(*nav);
    } else if (presentingViewController()) {
        dismissViewControllerAnimatedCompletion(false);
    }
    reportOutClassData();
}

void CourseViewControllerCore::leaveNavigationStack(ui::NavigationController& nav) {
    auto self = sharedAs<CourseViewControllerCore>();
    if (nav.topViewController() == self) {
        nav.popViewControllerAnimated(false);
        return;
    }
    // Covered (the appraisal pushed over it): it leaves from under the top, so the pop of
    // that screen lands below the classroom instead of on a closed one whose × is dead.
    auto stack = nav.viewControllers();
    const auto it = std::find(stack.begin(), stack.end(), self);
    if (it == stack.end()) return;
    stack.erase(it);
    nav.setViewControllersAnimated(std::move(stack), false);
}

void CourseViewControllerCore::reportOutClassData() {
    if (isPad() || !viewerIs(kRoleParent) || !enterTime_) return;
    nlohmann::json fields{{"enterTime", NSDateCategory::timeIntervalSince1970ToMilliSecond(*enterTime_)},
                          {"outTime", NSDateCategory::timeIntervalSince1970ToMilliSecond(pf::Date::now())}};
    fillExtraFields(fields);
    LogService::reportWithIdKeywordTextExtendDic(kReportParentLeft, courseId(), "家长退出教室", fields);
}

void CourseViewControllerCore::logoutJusTalkSuccess() { close(); }

void CourseViewControllerCore::powerButtonClose(const std::string& text) {
    if (isClosed()) return;
    if (text.empty()) {
        close();
        return;
    }
    alertView_ = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        text, KVRAlertButtonItem::itemWithLabelAction(
                  "确定", guarded([](CourseViewControllerCore& self) { self.close(); })));
    alertView_->show();
}

void CourseViewControllerCore::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(true, !isPad());
    if (stayAliveTimer_) stayAliveTimer_->invalidate();
    stayAliveTimer_ = pf::Timer::scheduledTimerWithTimeInterval(
        kCourseCoreStayAwakeInterval, true,
        [](pf::Timer&) { ui::Application::shared().setIdleTimerDisabled(true); });
    ui::Application::shared().setIdleTimerDisabled(true);
    if (!isPad()) registrationKeyBoardNotice();
}

void CourseViewControllerCore::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // A presented classroom lands on the window over the overlay it put up while loading.
    if (loadingView_ && !isClosed()) loadingView_->comeToFront();
    // Turned once the screen is the one shown, so that it decides the rotation.
    if (!isClosed() && !orientationForced_) forceOrientation();
}

void CourseViewControllerCore::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (!isPad()) removeKeyBoardNotice();
    if (stayAliveTimer_) stayAliveTimer_->invalidate();
    stayAliveTimer_.reset();
    ui::Application::shared().setIdleTimerDisabled(false);
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(false, false);
}

void CourseViewControllerCore::dealloc() {
    ui::Application::shared().setIdleTimerDisabled(false);
    if (stayAliveTimer_) stayAliveTimer_->invalidate();
    DoodleMainManager::shareDoodleMainManager()->resetData();
    if (powerButton_) powerButton_->clear();
    if (alertView_ && alertView_->isVisible()) alertView_->dismiss();
    for (auto id : observers_) pf::NotificationCenter::defaultCenter().removeObserver(id);
    observers_.clear();
    if (isPad()) MessageModuleData::quitConferenceWithCourseId(courseId());
    restoreOrientation();
    InCourseLoadingViewHelper::sharedInCourseLoadingViewHelper()->setLoadingView(nullptr);
    BaseViewController::dealloc();
}

// The classroom is landscape; whatever was allowed and shown before comes back on
// every way out (close, logout, release).
void CourseViewControllerCore::forceOrientation() {
    auto& masks = SupportedInterfaceOrientations::sharedInstance();
    savedOrientationMask_ = masks.orientationMask();
    savedDeviceOrientation_ = ui::Device::currentDevice().orientationValue();
    orientationForced_ = true;
    masks.setOrientationMask(ui::InterfaceOrientationMaskLandscape);
    if (ui::isLandscape(ui::Application::shared().statusBarOrientation())) return;
    // The same value again would turn nothing: step through "unknown" first.
    auto& device = ui::Device::currentDevice();
    if (device.orientation() == ui::DeviceOrientation::LandscapeLeft) device.setOrientationValue(-1);
    device.setOrientation(ui::DeviceOrientation::LandscapeLeft);
}

void CourseViewControllerCore::restoreOrientation() {
    if (!savedOrientationMask_) return;
    SupportedInterfaceOrientations::sharedInstance().setOrientationMask(*savedOrientationMask_);
    const long previous = savedDeviceOrientation_.value_or(1);
    auto& device = ui::Device::currentDevice();
    if (device.orientationValue() == previous) device.setOrientationValue(-1);
    device.setOrientationValue(previous);
    savedOrientationMask_.reset();
    savedDeviceOrientation_.reset();
}

void CourseViewControllerCore::buildSharedViews() {
    auto root = view();
    courseWareView_ = CourseWareView::initCourseModel(courseModel_);
    root->addSubview(courseWareView_);
    powerButton_ = CoursePowerButton::create();
    powerButton_->setDelegate(std::static_pointer_cast<CoursePowerButtonDelegate>(sharedAs<CourseViewControllerCore>()));
    powerButton_->setRoomId(roomId_);
    root->addSubview(powerButton_);
    videoSessionView_ = KVRVideoSessionView::create();
    root->addSubview(videoSessionView_);
    videoSessionView_->showKVRVideoSessionView();
    videoSessionView_->setHidden(true);
}

void CourseViewControllerCore::layoutSharedViews(ui::Float side, ui::Float top) {
    const ui::Rect bounds = view()->bounds();
    if (courseWareView_)
        courseWareView_->setFrame({0, top, std::max<ui::Float>(0, bounds.size.width - side),
                                   std::max<ui::Float>(0, bounds.size.height - top)});
    if (powerButton_)
        powerButton_->setFrame({std::max<ui::Float>(0, bounds.size.width - side - 150), 0, 150,
                                std::max<ui::Float>(20, powerButton_->powerButtonHeight())});
}

}  // namespace kvr
