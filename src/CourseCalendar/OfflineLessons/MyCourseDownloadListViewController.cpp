/*
 * Shows one subject's kept lessons in a table, split into those still downloading and those
 * finished, and drives their downloads through the shared download managers. The stored records
 * are the source of truth: a refresh rebuilds both lists from the database, so status changes are
 * written back as they are made. Status decides what a tap does, and the start, pause and resume
 * methods work together to keep one lesson at status 1 while the others wait at 5. Edit mode
 * collects a selection keyed by course id, which the delete button then removes from the database,
 * the downloader, the disk and the lists.
 */
#include "CourseCalendar/OfflineLessons/MyCourseDownloadListViewController.h"

#include <algorithm>
#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Overlays/RVUIViewHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Routing/RouteHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "CoupleBase/Views/FileDownload/FileDownloadManager.h"
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadManager.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"
#include "CoupleBase/Views/VideoPlayer/VideoPlayerDownLoadingManager.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"

namespace kvr {

namespace {

std::shared_ptr<KVRVideoDownloadManager> offlineListDownloader() {
    return KVRVideoDownloadManager::shareVideoDownloadManager();
}

// A status that is changed but not stored is lost at the next refresh, because getListDataSource
// replaces the models with those read from the database.
void offlineListStore(const std::shared_ptr<CourseVideoModel>& model) { PlaybackFileModule::updateCourseVideoToDb(model); }

FileDownloadManager& offlineListVideoTasks() { return FileDownloadManager::shareFileDownloadManager(); }

std::string offlineListVideoURL(const CourseVideoModel& model) { return model.videoURL().value_or(""); }

}  // namespace

// The list is moved into the shared manager, so nothing may read downloadingListDataSource_ after
// that statement. Lists for a single subject hand over nothing.
MyCourseDownloadListViewController::~MyCourseDownloadListViewController() {
    // The all-subjects page holds every running lesson: the app-wide list keeps their
    // course-video downloads stored and moving once the screen is gone.
    if (subjectName_ == kAllSubjects)
        VideoPlayerDownLoadingManager::sharedVideoPlayerDownLoadingManager()->setDownloadingListDataSource(
            std::make_shared<VideoPlayerDownLoadingManager::Rows>(std::move(downloadingListDataSource_)));
    // The observers in viewDidLoad are registered under this same pointer, which must not stay in
    // the center once the object is gone.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

// Blocks kept by the table, the buttons, the downloader and the notification center take this weak
// pointer and lock it when they run. They neither keep the screen alive nor touch it after it has
// gone.
std::weak_ptr<MyCourseDownloadListViewController> MyCourseDownloadListViewController::weakSelf() {
    return sharedAs<MyCourseDownloadListViewController>();
}

// Uses decimal units with one decimal place, after dropping any fraction of a byte. 345678 gives
// "345.7k/s" and 1500000 gives "1.5M/s"; the switch to M comes at exactly 1000000.
std::string MyCourseDownloadListViewController::speedText(double bytesPerSecond) {
    char text[48];
    const auto speed = static_cast<std::int64_t>(bytesPerSecond);
    if (speed < 1000000)
        std::snprintf(text, sizeof text, "%.1fk/s", static_cast<double>(speed) / 1000);
    else
        std::snprintf(text, sizeof text, "%.1fM/s", static_cast<double>(speed) / 1000 / 1000);
    return text;
}

// ---- Views ----

const std::shared_ptr<RVRefreshTableView>& MyCourseDownloadListViewController::mainTableView() {
    // Built on first use, so any method may ask for the table before createViews has added it. It
    // needs a shared_ptr owner to exist already, since the controller passes itself as data source
    // and delegate.
    if (!mainTableView_) {
        const ui::Rect screen = ui::Screen::mainScreen().bounds();
        // This height is only a starting value; viewDidLayoutSubviews fits the table to the view.
        mainTableView_ = RVRefreshTableView::create(
            ui::Rect(0, 0, MyCourseDownloadListCell::layoutWidth(), screen.size.height - 64), ui::TableViewStyle::Grouped);
        mainTableView_->setBackgroundColor(ThemeColorHelper::theNavigationBarColor());
        mainTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        BaseHelper::setExtraCellLineHidden(mainTableView_);
        mainTableView_->setDataSource(sharedAs<MyCourseDownloadListViewController>());
        mainTableView_->setDelegate(sharedAs<MyCourseDownloadListViewController>());
    }
    return mainTableView_;
}

// Builds the edit bar on first use: select-all on the left and delete on the right. It starts
// hidden just under the view's frame, and slideToolView moves it in and out.
const std::shared_ptr<ui::View>& MyCourseDownloadListViewController::toolView() {
    if (!toolView_) {
        const ui::Float W = MyCourseDownloadListCell::layoutWidth();
        // Delete takes 61.8% of the width and select-all the rest: at a width of 320 that is
        // 197.76 and 122.24.
        const ui::Float del = 0.618 * W;
        toolView_ = ui::View::create(ui::Rect(0, view()->frame().maxY(), W, 40));
        toolView_->setHidden(true);
        auto white = ui::View::create(ui::Rect(0, 0, W - del, 40));
        white->setBackgroundColor(ui::Color::whiteColor());
        toolView_->addSubview(white);
        auto all = ui::Button::create(white->bounds());
        // selectAllBtn and delBtn find their buttons by these tags, and their callers use the
        // result without a null check, so both tags must stay set and distinct within the bar.
        all->setTag(kSelectAllTag);
        all->setTitleForState("全选", ui::ControlStateNormal);
        all->setTitleForState("全选", ui::ControlStateSelected);
        all->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        all->setTitleColorForState(ui::Color::fromHex("888888"), ui::ControlStateNormal);
        all->setImageForState(BaseHelper::themeImageWithImageName("courseDownloadEditing_Normal"), ui::ControlStateNormal);
        all->setImageForState(BaseHelper::themeImageWithImageName("courseDownloadEditing_Selected"),
                              ui::ControlStateSelected);
        all->setImageEdgeInsets(ui::EdgeInsets{0, -20, 0, 0});
        std::weak_ptr<MyCourseDownloadListViewController> weak = weakSelf();
        all->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->selectAllBtnClicked();
            },
            ui::ControlEventTouchUpInside);
        white->addSubview(all);
        auto remove = ui::Button::create(ui::Rect(W - del, 0, del, 40));
        remove->setTag(kDeleteTag);
        // A one-point image of plain colour stretches over the button, which gives a separate
        // background for the enabled and the disabled state.
        remove->setBackgroundImageForState(
            UIImageCategory::imageWithColorFrame(ui::Color::fromHex("fa4848"), ui::Rect(0, 0, 1, 1)), ui::ControlStateNormal);
        remove->setBackgroundImageForState(
            UIImageCategory::imageWithColorFrame(ui::Color::fromHex("dddddd"), ui::Rect(0, 0, 1, 1)),
            ui::ControlStateDisabled);
        remove->setTitleForState("删除", ui::ControlStateNormal);
        remove->setTitleForState("删除", ui::ControlStateDisabled);
        remove->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
        remove->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateDisabled);
        remove->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        // Nothing is selected yet; delete is enabled only while selectedCellDict_ has entries.
        remove->setEnabled(false);
        remove->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->delBtnClicked();
            },
            ui::ControlEventTouchUpInside);
        toolView_->addSubview(remove);
    }
    return toolView_;
}

std::shared_ptr<ui::Button> MyCourseDownloadListViewController::selectAllBtn() {
    return std::dynamic_pointer_cast<ui::Button>(toolView()->viewWithTag(kSelectAllTag));
}

std::shared_ptr<ui::Button> MyCourseDownloadListViewController::delBtn() {
    return std::dynamic_pointer_cast<ui::Button>(toolView()->viewWithTag(kDeleteTag));
}

void MyCourseDownloadListViewController::createViews() {
    view()->addSubview(mainTableView());
    view()->addSubview(toolView());
}

// ---- Life cycle ----

void MyCourseDownloadListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    std::weak_ptr<MyCourseDownloadListViewController> weak = weakSelf();
    auto& center = pf::NotificationCenter::defaultCenter();
    center.addObserver(this, KVRVideoDownloadManager::kStatusChange, [weak](const pf::Notification&) {
        // The reload is queued on the main thread because table views may only be touched there,
        // whichever thread posted the status change.
        pf::dispatchAsyncMain([weak] {
            if (auto self = weak.lock()) self->mainTableView()->reloadData();
        });
    });
    auto table = mainTableView();
    // A pull-down rereads the database. The header is ended in the same pass because the read is
    // synchronous.
    table->initDownPullRefreshWithBlock([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->getListDataSource();
        self->mainTableView()->reloadData();
        self->mainTableView()->headerEndRefreshing();
    });
    // The whole list is read at once, so there is no further page to fetch and the footer just
    // ends.
    table->initUpPullRefreshWithBlock([weak] {
        if (auto self = weak.lock()) self->mainTableView()->footerEndRefreshing();
    });
    table->noticeNoMoreData();
    // The first load happens through this refresh, as nothing else here calls getListDataSource.
    // It must therefore come after the pull-down block has been set.
    table->headerBeginRefreshing();
    haveObserver_ = true;
    center.addObserver(this, pf::kReachabilityChangedNotification, [weak](const pf::Notification&) {
        if (auto self = weak.lock())
            self->reachabilityStatusChanged(NetworkHelper::sharedNetworkHelper()->currentReachabilityStatus());
    });
}

void MyCourseDownloadListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // On a tablet an empty list is read again each time it appears, which picks up lessons added
    // meanwhile. A list that already has rows is left as it is.
    if (isPadDevice() && downloadingListDataSource_.empty() && downloadFinishListDataSource_.empty())
        mainTableView()->headerBeginRefreshing();
}

void MyCourseDownloadListViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    FileDownloadMessageManager::clearUnReadMessage();
    // The flag is set while this list is on screen and cleared in viewDidDisappear; the two calls
    // must stay paired.
    FileDownloadMessageManager::sharedFileDownloadMessageManager().setCurrentVCiSMyCourseDownloadListVC(true);
}

void MyCourseDownloadListViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    FileDownloadMessageManager::clearUnReadMessage();
}

void MyCourseDownloadListViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    FileDownloadMessageManager::sharedFileDownloadMessageManager().setCurrentVCiSMyCourseDownloadListVC(false);
}

void MyCourseDownloadListViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    auto table = mainTableView();
    ui::Rect frame = table->frame();
    // The hidden flag, not the bar's position, decides the table's height. With a view 600 high
    // and the bar 40 high, the table gets 560 while the bar shows and 600 otherwise.
    const ui::Float bar = toolView()->isHidden() ? 0 : toolView()->frame().size.height;
    frame.size.height = view()->bounds().size.height - bar;
    table->setFrame(frame);
}

// ---- Loading ----

void MyCourseDownloadListViewController::getListDataSource() {
    // The result is read by position: the first list holds the unfinished lessons and the last one
    // the finished. An empty result leaves both lists empty.
    auto lists = PlaybackFileModule::getCourseVideoListFromDbWithSubjectNameAndDate(subjectName_, std::nullopt);
    downloadingListDataSource_.clear();
    downloadFinishListDataSource_.clear();
    if (!lists.empty()) {
        downloadingListDataSource_ = lists.front();
        downloadFinishListDataSource_ = lists.back();
    }
    // Both calls work on the lists just filled, so they have to follow the assignments above.
    handldShowPromptView();
    resumeDownloadingTask();
}

// Brings the stored statuses back to one running lesson. The first at status 1 is resumed and
// later ones go back to waiting, so 2,1,5,1 becomes 2,1,5,5. With none at 1 the first waiting
// lesson starts, so 2,5,5 becomes 2,1,5.
void MyCourseDownloadListViewController::resumeDownloadingTask() {
    bool running = false;
    for (const auto& model : downloadingListDataSource_) {
        if (model->status() != 1) continue;
        if (!running) {
            running = true;
            offlineListDownloader()->resume(model->courseId().value_or(""));
            continue;
        }
        model->setStatus(5);
        offlineListStore(model);
    }
    if (!running) resumeFisrtDownloadWaitingTask();
}

// Starts the first lesson at status 5 in list order, and does nothing when none is waiting. It
// does not look for a running lesson itself, so callers must know that none is left running.
void MyCourseDownloadListViewController::resumeFisrtDownloadWaitingTask() {
    for (const auto& model : downloadingListDataSource_) {
        if (model->status() != 5) continue;
        model->setStatus(1);
        offlineListStore(model);
        offlineListDownloader()->resume(model->courseId().value_or(""));
        mainTableView()->reloadData();
        return;
    }
}

bool MyCourseDownloadListViewController::existDownloadingTask() const {
    return std::any_of(downloadingListDataSource_.begin(), downloadingListDataSource_.end(),
                       [](const auto& model) { return model->status() == 1; });
}

void MyCourseDownloadListViewController::handleStartDownloadTaskWithModel(const std::shared_ptr<CourseVideoModel>& model) {
    // Only one lesson downloads at a time. If one is at status 1 the new one queues at 5, and
    // resumeFisrtDownloadWaitingTask picks it up later.
    if (existDownloadingTask()) {
        // Known to the course-video downloader as a waiting task, not started.
        model->setStatus(5);
        offlineListVideoTasks().addDownloadTaskWithURLStringStartNowDidReceiveResponseProgressSpeedCompletionHandler(
            offlineListVideoURL(*model), false, nullptr, nullptr, nullptr, nullptr);
    } else {
        model->setStatus(1);
        offlineListDownloader()->resume(model->courseId().value_or(""));
    }
    offlineListStore(model);
    mainTableView()->reloadData();
}

// Lets a waiting lesson jump the queue. The running one is put back to 5, not paused, so it starts
// again by itself when its turn comes.
void MyCourseDownloadListViewController::startWaitingTaskNow(const std::shared_ptr<CourseVideoModel>& model) {
    for (const auto& other : downloadingListDataSource_) {
        // The model itself is skipped so that it is never cancelled just before being resumed.
        if (other == model || other->status() != 1) continue;
        // The old lesson is stored as waiting and cancelled before the new one is marked 1, so two
        // lessons are not recorded as running together.
        other->setStatus(5);
        offlineListStore(other);
        offlineListDownloader()->cancel();
    }
    model->setStatus(1);
    offlineListStore(model);
    offlineListDownloader()->resume(model->courseId().value_or(""));
    mainTableView()->reloadData();
}

void MyCourseDownloadListViewController::pauseTask(const std::shared_ptr<CourseVideoModel>& model) {
    model->setStatus(2);
    offlineListStore(model);
    offlineListDownloader()->cancel();
    // The manager's cancel stores "waiting" for the lesson it stops; a pause is kept.
    offlineListStore(model);
    // The paused lesson is at 2 by now and the search looks only for 5, so the slot passes to
    // another lesson instead of restarting this one.
    resumeFisrtDownloadWaitingTask();
    mainTableView()->reloadData();
}

// Waiting lessons are paused along with the running one. Left at 5, they would be started by the
// next refresh through resumeFisrtDownloadWaitingTask.
void MyCourseDownloadListViewController::suspendAllTask() {
    for (const auto& model : downloadingListDataSource_) {
        if (model->status() != 1 && model->status() != 5) continue;
        model->setStatus(2);
        offlineListStore(model);
        offlineListDownloader()->cancel();
        offlineListStore(model);
    }
    mainTableView()->reloadData();
}

void MyCourseDownloadListViewController::playOffline(const std::shared_ptr<CourseVideoModel>& model) {
    const std::string courseId = model->courseId().value_or("");
    // Only the course id and the offline flag are passed, and the id is copied out beforehand so
    // the block does not depend on the model.
    RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
        sharedAs<MyCourseDownloadListViewController>(), "CoursePlayerViewController",
        [courseId](RouteParameters& parameters) {
            parameters["courseId"] = courseId;
            parameters["isOfflinePlay"] = true;
        });
}

// Gate for starting or retrying a download. Status 0 shows a no-connection message, 1 asks before
// using mobile data, 2 starts at once, and any other value does nothing.
void MyCourseDownloadListViewController::checkNetworkThenStart(const std::shared_ptr<CourseVideoModel>& model) {
    const std::int64_t status = NetworkHelper::sharedNetworkHelper()->currentReachabilityStatus();
    if (status == 0) {
        BaseHelper::showProgressHudWithText("当前网络未连接，请检查你的网络。");
    } else if (status == 1) {
        std::weak_ptr<MyCourseDownloadListViewController> weak = weakSelf();
        auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
            "当前正在使用手机流量，是否继续下载？", KVRAlertButtonItem::itemWithLabel("否"),
            {KVRAlertButtonItem::itemWithLabelAction("是", [weak, model] {
                // The answer may come much later. If the list has been closed nothing starts;
                // otherwise handleStartDownloadTaskWithModel checks afresh whether another lesson
                // is running.
                if (auto self = weak.lock()) self->handleStartDownloadTaskWithModel(model);
            })});
        alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
        alert->show();
    } else if (status == 2) {
        handleStartDownloadTaskWithModel(model);
    }
}

void MyCourseDownloadListViewController::reachabilityStatusChanged(std::int64_t status) {
    // Repeated notices with an unchanged status are ignored, so lessons the user has restarted on
    // mobile data are not paused again by a duplicate.
    if (status == oldReachabilityStatus_) return;
    oldReachabilityStatus_ = status;
    std::fprintf(stderr, "当前网络类型:%d\n", static_cast<int>(status));
    // Switching to mobile data pauses everything. Returning to another network restarts nothing
    // here: the lessons stay at 2 until the user taps them.
    if (status == 1) suspendAllTask();
}

void MyCourseDownloadListViewController::handldShowPromptView() {
    auto table = mainTableView();
    if (downloadingListDataSource_.empty() && downloadFinishListDataSource_.empty()) {
        // An empty list has nothing to edit, so edit mode and the selection are dropped before the
        // empty notice is shown.
        finishedEdit();
        // Any earlier notice is removed first, otherwise repeated empty refreshes would stack one
        // on another.
        RVUIViewHelper::removePromptViewInView(table);
        RVUIViewHelper::showPromptViewInViewFrameIconTextTextLabelBlock(
            table, ui::Rect(0, isPadDevice() ? 100 : 85, table->frame().size.width, 182),
            BaseHelper::themeImageWithImageName("emptyDataIcon.pics/emptyDataIcon_defoliation"), "暂无离线课程",
            [](const std::shared_ptr<ui::Label>& label) { label->setTextColor(ui::Color{187 / 255.0, 187 / 255.0, 187 / 255.0, 1}); });
    } else {
        RVUIViewHelper::removePromptViewInView(table);
    }
}

// ---- Rows ----

void MyCourseDownloadListViewController::downloadListCellActionBtnClicked(MyCourseDownloadListCell& cell) {
    auto model = cell.model();
    if (!model) return;
    // Lessons at 0, 2 (paused) or 4 (failed) go through the network check. A running one (1) is
    // paused, a finished one (3) is played and a waiting one (5) starts ahead of the rest. Other
    // values are ignored.
    switch (model->status()) {
        case 0:
        case 2:
        case 4: checkNetworkThenStart(model); break;
        case 1: pauseTask(model); break;
        case 3: playOffline(model); break;
        case 5: startWaitingTaskNow(model); break;
        default: break;
    }
}

// Ties a lesson's download callbacks to the row that shows it: progress updates the cell directly,
// while completion changes the status and refreshes the table.
void MyCourseDownloadListViewController::bindDownloadOfCell(const std::shared_ptr<MyCourseDownloadListCell>& cell,
                                                            const std::shared_ptr<CourseVideoModel>& model) {
    std::weak_ptr<MyCourseDownloadListViewController> weak = weakSelf();
    const std::string courseId = model->courseId().value_or("");
    // Cells are reused while scrolling, so a callback may arrive when its cell already shows
    // another lesson. Comparing course ids at call time stops one lesson's progress from being
    // drawn on another's row.
    auto stillShown = [cell, courseId] { return cell->model() && cell->model()->courseId().value_or("") == courseId; };
    offlineListDownloader()->bindDownLoadWithIdProgressCompletion(
        courseId,
        [weak, cell, model, stillShown, courseId](double fraction, double speed) {
            if (!weak.lock() || !stillShown()) return;
            std::fprintf(stderr, "%s[行号:%d] 下载离线回放courseId:%s progress:%.2f speed:%d\n", __func__, __LINE__,
                         courseId.c_str(), fraction, static_cast<int>(speed));
            // The downloaded size is derived from the fraction: a lesson of 200000000 bytes at
            // 0.25 is recorded as 50000000.
            model->setDownLoadSize(static_cast<std::int64_t>(static_cast<double>(model->size()) * fraction));
            model->setSpeed(speedText(speed));
            offlineListStore(model);
            // Only this cell is refreshed; reloading the table on every progress call would also
            // bind the visible rows again.
            cell->setModelInfo(model);
        },
        [weak, cell, model, stillShown](bool success, const std::string&) {
            auto self = weak.lock();
            if (!self || !stillShown()) return;
            if (!success) {
                model->setStatus(4);
                offlineListStore(model);
                // Kept with its bytes, so a retry goes on from them.
                offlineListVideoTasks().suspendDownloadTaskWithURLString(offlineListVideoURL(*model));
                auto table = self->mainTableView();
                // The cell may have no index path, for instance after scrolling out of view, and
                // then the whole table is reloaded.
                if (auto path = table->indexPathForCell(*cell))
                    table->reloadRowsAtIndexPathsWithRowAnimation({*path}, ui::TableViewRowAnimation::None);
                else
                    table->reloadData();
                return;
            }
            model->setFilePath(std::string());
            model->setComplateDate(pf::Date::now());
            // Status 3 is stored before the lists are reread, so that the database returns this
            // lesson as finished.
            model->setStatus(3);
            offlineListStore(model);
            offlineListVideoTasks().cancelDownloadTaskWithURLString(offlineListVideoURL(*model));
            // The next waiting lesson is marked 1 and stored before the reread. getListDataSource
            // then finds it as the running one instead of choosing again.
            self->resumeFisrtDownloadWaitingTask();
            self->getListDataSource();
            self->mainTableView()->reloadData();
        });
}

// Toggles by presence in selectedCellDict_ and ignores the flag passed in. The dictionary and
// selectionOrder_ must hold the same ids, so both change together.
void MyCourseDownloadListViewController::downloadListCellSelectBtnClicked(MyCourseDownloadListCell& cell, bool) {
    auto model = cell.model();
    if (!model) return;
    const std::string id = model->courseId().value_or("");
    if (selectedCellDict_.erase(id)) {
        selectionOrder_.erase(std::remove(selectionOrder_.begin(), selectionOrder_.end(), id), selectionOrder_.end());
    } else {
        selectedCellDict_[id] = model;
        selectionOrder_.push_back(id);
    }
    updateSelectionButtons();
}

void MyCourseDownloadListViewController::updateSelectionButtons() {
    // Select-all lights up only when the selection covers both lists: with 2 downloading and 3
    // finished lessons, at the fifth tick. Unticking one turns it off again.
    const std::size_t all = downloadingListDataSource_.size() + downloadFinishListDataSource_.size();
    selectAllBtn()->setSelected(selectedCellDict_.size() == all);
    delBtn()->setEnabled(!selectedCellDict_.empty());
}

// ---- Edit mode ----

void MyCourseDownloadListViewController::setTableEdit() {
    auto table = mainTableView();
    table->setEditingAnimated(true, true);
    table->hiddenRefreshHeader();
    table->hiddenRefreshFooter();
    slideToolView(true);
}

// Clears the selection and restores the refresh controls. It also runs on an empty load outside
// edit mode, so it must cope with a bar that was never shown.
void MyCourseDownloadListViewController::finishedEdit() {
    delBtn()->setEnabled(false);
    selectedCellDict_.clear();
    selectionOrder_.clear();
    auto table = mainTableView();
    // Read before editing is switched off, because the test further down needs the earlier state.
    const bool wasEditing = table->isEditing();
    table->setEditingAnimated(false, true);
    table->showRefreshHeader();
    table->showRefreshFooter();
    // Not in edit mode: the bar is already down (an empty load must not push it lower).
    if (!wasEditing && toolView()->isHidden()) {
        selectAllBtn()->setSelected(false);
        return;
    }
    slideToolView(false);
}

// Moves the bar and resizes the table by the same amount. With a table 600 high at the top and a
// bar of 40, sliding in puts the bar at 560 and cuts the table to 560; sliding out puts them back
// to 600.
void MyCourseDownloadListViewController::slideToolView(bool in) {
    std::weak_ptr<MyCourseDownloadListViewController> weak = weakSelf();
    ui::View::animateWithDurationAnimationsCompletion(
        0.25,
        [weak, in] {
            auto self = weak.lock();
            if (!self) return;
            auto table = self->mainTableView();
            auto bar = self->toolView();
            ui::Rect barFrame = bar->frame();
            const ui::Float height = barFrame.size.height;
            // In: the bar's top meets the table's shortened bottom. Out: one bar lower.
            barFrame.origin.y = in ? table->frame().maxY() - height : barFrame.maxY();
            bar->setFrame(barFrame);
            // The table's frame is changed after the bar's, since the bar's position on the way in
            // is worked out from the table's full height.
            ui::Rect frame = table->frame();
            frame.size.height += in ? -height : height;
            table->setFrame(frame);
        },
        [weak, in](bool) {
            auto self = weak.lock();
            if (!self) return;
            // The flag has to be set before the layout request, because viewDidLayoutSubviews
            // takes the table's height from it.
            self->toolView()->setHidden(!in);
            if (!in) self->selectAllBtn()->setSelected(false);
            self->view()->setNeedsLayout();
        });
}

void MyCourseDownloadListViewController::selectAllBtnClicked() {
    auto all = selectAllBtn();
    // The button is flipped first, and its new state then decides between filling the selection
    // and leaving it empty.
    all->setSelected(!all->isSelected());
    selectedCellDict_.clear();
    selectionOrder_.clear();
    if (all->isSelected()) {
        for (const auto* list : {&downloadingListDataSource_, &downloadFinishListDataSource_})
            for (const auto& model : *list) {
                const std::string id = model->courseId().value_or("");
                // An id goes into the order list only if the dictionary accepted it, so a repeated
                // course id is listed once.
                if (selectedCellDict_.emplace(id, model).second) selectionOrder_.push_back(id);
            }
    }
    delBtn()->setEnabled(!selectedCellDict_.empty());
    // The reload displays the rows again, and tableViewWillDisplayCellForRowAtIndexPath then sets
    // their ticks from the selection.
    mainTableView()->reloadData();
}

void MyCourseDownloadListViewController::removeLocalVideoFile(const std::shared_ptr<CourseVideoModel>& model) {
    // The address comes from the store: only a plain name inside the folder is removed.
    const std::string name = NSStringVideo::fileNameWithURLString(offlineListVideoURL(*model));
    if (!NSStringVideo::isUsableFileName(name)) return;
    // The status tells which folder holds the file, so it must still be the lesson's real status
    // when this is called.
    const std::string folder =
        model->status() == 3 ? NSStringVideo::downloadFinishDirectory() : NSStringVideo::downloadingDirectory();
    RVVideoFileHandle::removeFileWithPath(folder + "/" + name);
}

// Deletes the selected lessons in the order they were ticked. The model pointer is copied out so
// the record outlives its removal from the list.
void MyCourseDownloadListViewController::delBtnClicked() {
    for (const auto& id : selectionOrder_) {
        auto found = selectedCellDict_.find(id);
        if (found == selectedCellDict_.end()) continue;
        const auto model = found->second;
        for (auto* list : {&downloadingListDataSource_, &downloadFinishListDataSource_}) {
            auto at = std::find(list->begin(), list->end(), model);
            if (at == list->end()) continue;
            // The downloader is stopped before the record and file go, and only for the running
            // lesson. The cancel takes no id, so calling it for a paused one could stop another
            // lesson's download.
            if (list == &downloadingListDataSource_ && model->status() == 1) offlineListDownloader()->cancel();
            PlaybackFileModule::deleteCourseVideoWithCourseId(id);
            offlineListVideoTasks().cancelDownloadTaskWithURLString(offlineListVideoURL(*model));
            removeLocalVideoFile(model);
            list->erase(at);
            // Erasing invalidates the iterator and the lesson has been dealt with, so the search
            // ends here.
            break;
        }
    }
    selectedCellDict_.clear();
    selectionOrder_.clear();
    mainTableView()->reloadData();
    delBtn()->setEnabled(false);
    // Select-all still being lit means every lesson was chosen, so the owner is told that this
    // list is empty and the notice appears. After a partial delete the table stays in edit mode.
    if (selectAllBtn()->isSelected()) {
        if (auto owner = delegate()) owner->removeAllObjects(*this);
        handldShowPromptView();
    }
    selectAllBtn()->setSelected(false);
}

// ---- Table ----

MyCourseDownloadListViewController::Records* MyCourseDownloadListViewController::arrayForSection(long section) {
    if (section == 0) return downloadingListDataSource_.empty() ? &downloadFinishListDataSource_ : &downloadingListDataSource_;
    if (section == 1 && !downloadingListDataSource_.empty()) return &downloadFinishListDataSource_;
    return nullptr;
}

// Returns null for a section or row outside the lists, so callers must test the result.
std::shared_ptr<CourseVideoModel> MyCourseDownloadListViewController::modelAt(const ui::IndexPath& indexPath) {
    auto* list = arrayForSection(indexPath.section);
    if (!list || indexPath.row < 0 || indexPath.row >= static_cast<long>(list->size())) return nullptr;
    return (*list)[static_cast<std::size_t>(indexPath.row)];
}

long MyCourseDownloadListViewController::numberOfSectionsInTableView(ui::TableView&) {
    // Must agree with arrayForSection: one section for each list that has rows, and none when both
    // are empty.
    return (downloadingListDataSource_.empty() ? 0 : 1) + (downloadFinishListDataSource_.empty() ? 0 : 1);
}

long MyCourseDownloadListViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    auto* list = arrayForSection(section);
    return list ? static_cast<long>(list->size()) : 0;
}

ui::TableViewCellPtr MyCourseDownloadListViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                       const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MyCourseDownloadListCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) {
        cell = MyCourseDownloadListCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setDelegate(std::static_pointer_cast<MyCourseDownloadListCellDelegate>(
            sharedAs<MyCourseDownloadListViewController>()));
    }
    auto model = modelAt(indexPath);
    if (!model) return cell;
    // Waiting rows are bound as well as running ones, because a waiting lesson can later be
    // started by id alone, without going through its cell.
    if (model->status() == 1 || model->status() == 5) bindDownloadOfCell(cell, model);
    cell->setModel(model);
    return cell;
}

std::optional<ui::Float> MyCourseDownloadListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                              const ui::IndexPath&) {
    return MyCourseDownloadListCell::heightForRow();
}

std::optional<ui::Float> MyCourseDownloadListViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return 30;
}

std::optional<ui::Float> MyCourseDownloadListViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    // In UIKit a grouped table treats a footer height of 0 as a request for the default gap, so a
    // tiny positive value is used to close it.
    return 0.000001;
}

std::shared_ptr<ui::View> MyCourseDownloadListViewController::tableViewViewForHeaderInSection(ui::TableView&,
                                                                                             long section) {
    auto header = ui::View::create(ui::Rect(0, 0, MyCourseDownloadListCell::layoutWidth(), 30));
    header->setBackgroundColor(ui::Color::fromHex("f1f1f1"));
    auto label = ui::Label::create(ui::Rect(isPadDevice() ? 30 : 10, 0, 100, 30));
    label->setTextColor(ui::Color::fromHex("888888"));
    label->setFont(ui::Font::systemFontOfSize(13));
    // The title follows the list's address rather than the section number, since section 0 can be
    // either list.
    label->setText(arrayForSection(section) == &downloadingListDataSource_ ? "正在下载" : "已下载");
    header->addSubview(label);
    return header;
}

std::shared_ptr<ui::View> MyCourseDownloadListViewController::tableViewViewForFooterInSection(ui::TableView&, long) {
    return ui::View::create(ui::Rect{});
}

void MyCourseDownloadListViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&,
                                                                                   ui::TableViewCell& cell,
                                                                                   const ui::IndexPath& indexPath) {
    auto* row = dynamic_cast<MyCourseDownloadListCell*>(&cell);
    auto model = modelAt(indexPath);
    if (!row || !model || !row->selectBtn()) return;
    // The tick is taken from the selection each time a row is shown; a reused cell would otherwise
    // keep the tick of the lesson it showed before.
    row->selectBtn()->setSelected(selectedCellDict_.count(model->courseId().value_or("")) > 0);
}

void MyCourseDownloadListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                          const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
    // While editing, a row tap must not start, pause or play anything. Outside edit mode it does
    // the same as the row's action button.
    if (tableView.isEditing()) return;
    if (auto cell = std::dynamic_pointer_cast<MyCourseDownloadListCell>(tableView.cellForRowAtIndexPath(indexPath)))
        downloadListCellActionBtnClicked(*cell);
}

}  // namespace kvr
