/*
 * Shows the recordings being uploaded and those already finished as two table sections, and lets
 * the user pause, resume, end, sync or delete them. The controller talks to a RecordingUploader,
 * whose default version sends a row with a file path to FileUploadManager and any other row to
 * KVRVideoUploadManager. Rows come from CommonalityModuleData: loadVideoUploadList refills both
 * lists and reloads the table, and status changes are written back through the same object.
 * Binding a cell attaches progress and completion callbacks to its upload; a success reloads the
 * lists, a failure puts the row back to waiting. Callbacks hold the controller weakly, and the
 * pause flags in suspendedDict_ keep late progress from overwriting a paused row.
 */
#include "TAVUCenter/UploadManager/UploadVideoManagerViewController.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Overlays/RVUIViewHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "Base/Playback/PlaybackManagerBase.h"
#include "CoupleBase/FileTransfer/FileTransferViewController.h"
#include "CoupleBase/Views/FileUpload/FileUploadManager.h"
#include "CoupleBase/Views/FileUpload/KVRVideoUploadManager.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Progress/RLProgressView.h"
#include "TAVUCenter/UploadManager/UploadsVideoManagerCell.h"

namespace kvr {

namespace {

constexpr const char* kUploadManagerCellId = "UploadVideoManagerViewControllerCell";
// Near-zero height for footers and for headers of empty sections, so that they take no visible
// space.
constexpr ui::Float kHairline = 0.000001f;

// A row names a recording file when it is a classroom recording; the lessons' replay
// folders (the rows without one) go through the replay uploader.
bool isRecordingFile(const std::shared_ptr<VideoUploadModel>& row) { return row && !row->filePath().empty(); }

// The upload queues behind the screen's uploader operations, chosen by the row.
class RecordingQueueUploader : public RecordingUploader {
public:
    // The cleanup also runs from the controller's dealloc. A second run does nothing, because the
    // first one resets both the token and the flag.
    ~RecordingQueueUploader() override { removeVideoFileObserver(); }
    void bindUpload(const std::shared_ptr<VideoUploadModel>& row, Progress progress, Completion completion) override {
        // A null row counts as not being a recording file, so it goes to the replay uploader, and
        // the code below this branch can dereference row.
        if (!isRecordingFile(row)) {
            KVRVideoUploadManager::shareVideoUploadManager()->bindUploadProgressCompletion(row, std::move(progress),
                                                                                           std::move(completion));
            return;
        }
        auto& queue = FileUploadManager::shareFileUploadManager();
        // With no queued upload for this course there is nothing to attach to, so both callbacks
        // are dropped and neither is called. Binding alone does not start an upload; that is left
        // to resume.
        if (!queue.isExistUpload(row->courseId())) return;
        queue.bindUpload(row, std::move(progress), wrap(std::move(completion)));
    }
    void resume(const std::shared_ptr<VideoUploadModel>& row, Progress progress, Completion completion) override {
        if (!isRecordingFile(row)) {
            KVRVideoUploadManager::shareVideoUploadManager()->resumeProgressCompletion(row, std::move(progress),
                                                                                       std::move(completion));
            return;
        }
        FileUploadManager::shareFileUploadManager().resume(row, std::move(progress), wrap(std::move(completion)));
    }
    void pause(const std::shared_ptr<VideoUploadModel>& row) override {
        if (!isRecordingFile(row)) {
            // The replay uploader's pause takes no row, unlike the file queue's, which pauses the
            // given recording.
            KVRVideoUploadManager::shareVideoUploadManager()->pause();
            return;
        }
        FileUploadManager::shareFileUploadManager().pause(row);
    }
    void requestVideoStatus(const std::shared_ptr<VideoUploadModel>& row, bool refresh) override {
        if (!isRecordingFile(row)) {
            KVRVideoUploadManager::shareVideoUploadManager()->requestVideoStatusAndRefresh(row, refresh);
            return;
        }
        FileUploadManager::shareFileUploadManager().requestVideoStatus(row, refresh);
    }
    void handleNeedEndVideo(const std::shared_ptr<VideoUploadModel>& row, std::function<void()> start,
                            std::function<void(bool, const std::string&)> end) override {
        if (!isRecordingFile(row)) {
            KVRVideoUploadManager::shareVideoUploadManager()->handleNeedEndVideoStartEnd(row, std::move(start),
                                                                                         std::move(end));
            return;
        }
        FileUploadManager::shareFileUploadManager().handleNeedEndVideo(row, std::move(start), std::move(end));
    }
    std::string failureText(const std::string& courseId) const override {
        // A lesson's row is either a recording or a replay folder: whichever uploader failed says why.
        std::string text = FileUploadManager::shareFileUploadManager().failureText(courseId);
        return text.empty() ? KVRVideoUploadManager::shareVideoUploadManager()->failureText(courseId) : text;
    }
    void registerVideoFileObserver(std::function<void(bool)> observer) override {
        // Removing first makes a second registration replace the first, so that one change does
        // not reach two observers.
        removeVideoFileObserver();
        // This lambda copies observer, and the copy has to be made before the std::move below
        // hands the original to the replay uploader. With the two steps swapped, the lambda would
        // capture a moved-from function.
        token_ = pf::NotificationCenter::defaultCenter().addObserver(
            FileUploadManager::kVideoFileStatusChange, [observer](const pf::Notification& note) {
                // A notification that carries no bool is passed on as false, which the
                // controller's observer ignores.
                if (observer) observer(note.objectAs<bool>(false));
            });
        KVRVideoUploadManager::shareVideoUploadManager()->registerVideoFileObserver(std::move(observer));
        replayObserved_ = true;
    }
    void removeVideoFileObserver() override {
        // Token 0 means that no observer is registered.
        if (token_) pf::NotificationCenter::defaultCenter().removeObserver(token_);
        token_ = 0;
        if (replayObserved_) KVRVideoUploadManager::shareVideoUploadManager()->removeVideoFileObserver();
        replayObserved_ = false;
    }

private:
    // Adapts the file queue's completion to the screen's: an absent error becomes success with
    // empty text, a present one becomes false with its message. The string and the number in
    // between are discarded, and an empty completion is tolerated.
    static FileUploadManager::CompleteBlock wrap(Completion completion) {
        return [completion](const std::optional<ZNUploadError>& error, const std::string&, std::int64_t) {
            if (completion) completion(!error, error ? error->message : "");
        };
    }
    pf::NotificationCenter::ObserverId token_ = 0;
    bool replayObserved_ = false;
};

// Divides by 1024 and keeps one decimal: 1536 gives "1.5", 100 gives "0.1". The unit is not part
// of the text.
std::string speedOf(double speed) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", speed / 1024);
    return text;
}

}  // namespace

std::shared_ptr<RecordingUploader> RecordingUploader::recordingQueue() {
    return std::make_shared<RecordingQueueUploader>();
}

// Created on first use. An uploader that is already set is kept, so a replacement must be in place
// before the first call, which viewDidLoad makes at the latest.
RecordingUploader& UploadVideoManagerViewController::uploader() {
    if (!uploader_) uploader_ = RecordingUploader::recordingQueue();
    return *uploader_;
}

void UploadVideoManagerViewController::viewDidLoad() {
    BaseTableViewLogicViewController::viewDidLoad();
    setTitle("上传管理");
    navItemIsLeftAndNavTextAndViewBlockAndAction(true, "", nullptr, nullptr);
    // The closures below are stored in buttons and an uploader that this controller itself holds.
    // A strong pointer in them would form a cycle and keep the screen alive.
    std::weak_ptr<UploadVideoManagerViewController> weak = sharedAs<UploadVideoManagerViewController>();
    navItemIsLeftAndNavTextAndViewBlockAndAction(
        false, "编辑", [](ui::Button& b) { b.setTitleColorForState(ui::Color::fromHex("666666"), ui::ControlStateNormal); },
        [weak] {
            if (auto self = weak.lock()) self->setTableEdit();
        });
    const ui::Float pane = UploadsVideoManagerCell::paneWidth();
    const ui::Float height = ui::Screen::mainScreen().bounds().size.height;
    auto table = ui::TableView::create({0, 20, pane, height - 64}, ui::TableViewStyle::Grouped);
    // The table starts at y 20 and is inset by another 20, so its content begins at y 40. That is
    // where the tip button ends (5 + 35), and the first rows are not covered by it.
    table->setContentInset({20, 0, 0, 0});
    table->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    table->setDelegate(sharedAs<UploadVideoManagerViewController>());
    table->setDataSource(sharedAs<UploadVideoManagerViewController>());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // Must come before loadVideoUploadList, which reaches the table through tableView() and skips
    // both the placeholder and the reload when there is none.
    setTableView(table);
    view()->addSubview(table);
    BaseHelper::setExtraCellLineHidden(table);
    loadVideoUploadList();

    buttonUploadTip_ = ui::Button::create({0, 5, pane, 35});
    buttonUploadTip_->setTitleForState("如上传回放遇到问题，请您点击这里", ui::ControlStateNormal);
    buttonUploadTip_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    buttonUploadTip_->setTitleColorForState(ui::Color::rgb255(139, 99, 50), ui::ControlStateNormal);
    buttonUploadTip_->setBackgroundColor(ui::Color::rgb255(248, 232, 201).withAlpha(0.9));
    buttonUploadTip_->addTargetActionForControlEvents(this, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->jumpToWebServerVC();
    }, ui::ControlEventTouchUpInside);
    // Added after the table so that it is drawn over it and receives the taps; rows scroll beneath
    // its slightly transparent background.
    view()->addSubview(buttonUploadTip_);

    uploader().registerVideoFileObserver([weak](bool refresh) {
        if (!refresh) return;
        std::fprintf(stderr, "%s[行号:%d] 需要刷新cell\n", __func__, __LINE__);
        if (auto self = weak.lock()) self->loadVideoUploadList();
    });
}

void UploadVideoManagerViewController::viewWillAppear(bool animated) {
    BaseTableViewLogicViewController::viewWillAppear(animated);
    // Reads the stored lists again whenever the screen comes back, since uploads can move on while
    // another screen covers this one.
    loadVideoUploadList();
}

void UploadVideoManagerViewController::dealloc() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    // Tests the member instead of calling uploader(), which would create a new uploader during
    // teardown just to unregister from it.
    if (uploader_) uploader_->removeVideoFileObserver();
    BaseTableViewLogicViewController::dealloc();
}

// Index 0 of the result holds the unfinished rows and index 1 the finished ones. Both members are
// cleared first, so a shorter result leaves the matching section empty instead of keeping old
// rows. The members have to be filled before showNotDataView and reloadData, which both read them.
void UploadVideoManagerViewController::loadVideoUploadList() {
    auto lists = CommonalityModuleData::sharedCommonalityModuleData()->loadVideoUploadList();
    unfinished_.clear();
    finished_.clear();
    if (lists.size() > 0) unfinished_ = lists[0];
    if (lists.size() > 1) finished_ = lists[1];
    showNotDataView();
    if (tableView()) tableView()->reloadData();
}

// Brings the placeholder and the right bar button in line with the two lists. The placeholder
// needs both lists to be empty, while the edit button depends on finished rows alone, because
// those are the ones that can be deleted. With 3 unfinished and 0 finished rows there is neither
// placeholder nor button.
void UploadVideoManagerViewController::showNotDataView() {
    auto table = tableView();
    if (!table) return;
    if (unfinished_.empty() && finished_.empty()) {
        RVUIViewHelper::showPromptViewInViewFrameIconTextTextLabelBlock(
            table, {0, 100, table->frame().size.width, table->frame().size.height - 100},
            BaseHelper::themeImageWithImageName("emptyDataIcon.pics/emptyDataIcon_defoliation"), "暂无记录",
            [](const std::shared_ptr<ui::Label>& label) { label->setTextColor(ui::Color::rgb255(187, 187, 187)); });
    } else {
        RVUIViewHelper::removePromptViewInView(table);
    }
    if (!finished_.empty()) {
        // A reload during editing must not throw the user out of it, so the current mode is
        // applied again, which also restores the matching bar button.
        if (table->isEditing())
            setTableEdit();
        else
            finishedEdit();
    } else {
        navItemIsLeftAndNavTextAndViewBlockAndAction(false, "", [](ui::Button& b) { b.setHidden(true); }, nullptr);
    }
}

// Switches the table to editing and installs a bar button whose action is finishedEdit;
// finishedEdit installs one that leads back here. The mode and the button must change together, or
// the button would offer the mode the table is already in.
void UploadVideoManagerViewController::setTableEdit() {
    if (auto table = tableView()) table->setEditingAnimated(true, true);
    std::weak_ptr<UploadVideoManagerViewController> weak = sharedAs<UploadVideoManagerViewController>();
    navItemIsLeftAndNavTextAndViewBlockAndAction(
        false, "完成",
        [](ui::Button& b) { b.setTitleColorForState(ThemeColorHelper::barTitleTextColor(), ui::ControlStateNormal); },
        [weak] {
            if (auto self = weak.lock()) self->finishedEdit();
        });
}

void UploadVideoManagerViewController::finishedEdit() {
    if (auto table = tableView()) table->setEditingAnimated(false, true);
    std::weak_ptr<UploadVideoManagerViewController> weak = sharedAs<UploadVideoManagerViewController>();
    navItemIsLeftAndNavTextAndViewBlockAndAction(
        false, "编辑",
        [](ui::Button& b) { b.setTitleColorForState(ui::Color::fromHex("8e8e93"), ui::ControlStateNormal); },
        [weak] {
            if (auto self = weak.lock()) self->setTableEdit();
        });
}

// The count stays at two even when a list is empty, so section 0 can stand for unfinished and 1
// for finished throughout.
long UploadVideoManagerViewController::numberOfSectionsInTableView(ui::TableView&) { return 2; }

long UploadVideoManagerViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return static_cast<long>(section == 0 ? unfinished_.size() : finished_.size());
}

std::optional<ui::Float> UploadVideoManagerViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                           const ui::IndexPath&) {
    return 140;
}

std::optional<ui::Float> UploadVideoManagerViewController::tableViewHeightForHeaderInSection(ui::TableView&,
                                                                                            long section) {
    // The same test decides in tableViewViewForHeaderInSection whether a header view exists. Keep
    // the two in step, or an empty section gets a blank 38-point gap.
    const bool rows = section == 0 ? !unfinished_.empty() : !finished_.empty();
    return rows ? ui::Float(38) : kHairline;
}

std::optional<ui::Float> UploadVideoManagerViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    return kHairline;
}

std::shared_ptr<ui::View> UploadVideoManagerViewController::tableViewViewForHeaderInSection(ui::TableView& tableView,
                                                                                           long section) {
    const bool rows = section == 0 ? !unfinished_.empty() : !finished_.empty();
    if (!rows) return nullptr;
    auto label = ui::Label::create({0, 0, tableView.frame().size.width, 38});
    label->setBackgroundColor(ui::Color::fromHex("eeeeee"));
    label->setTextColor(ui::Color::fromHex("888888"));
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setText(section == 0 ? "    未完成" : "    已完成");
    return label;
}

// Picks the button's action from section and status. An unfinished row whose class has not ended
// gets the end action, other unfinished rows get pause and resume with a bound upload, and a
// finished row that is sent but not reported gets the sync action. Other finished rows get no
// action from this controller.
ui::TableViewCellPtr UploadVideoManagerViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<UploadsVideoManagerCell>(tableView.dequeueReusableCellWithIdentifier(kUploadManagerCellId));
    if (!cell) {
        cell = UploadsVideoManagerCell::create(kUploadManagerCellId);
        cell->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
        cell->contentView()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    }
    const auto& list = indexPath.section == 0 ? unfinished_ : finished_;
    // Guards the index below in case the table asks for a row that the current list no longer has.
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(list.size())) return cell;
    auto model = list[std::size_t(indexPath.row)];
    auto button = cell->downloadActionBtn();
    // A reused cell still carries the action of the row it showed before. Without the removal, a
    // tap could run the old action along with the new one.
    button->removeTargetActionForControlEvents(this, ui::ControlEventTouchUpInside);
    std::weak_ptr<UploadVideoManagerViewController> weak = sharedAs<UploadVideoManagerViewController>();
    // Cleared for the same reason: the reason for a failure is set again below for waiting rows,
    // and must not linger on a row that reuses the cell.
    cell->setFailureText("");
    if (indexPath.section == 0) {
        if (model->status() == kVideoUploadClassNotEnded) {
            button->addTargetActionForControlEvents(this, [weak](ui::Control& b) {
                if (auto self = weak.lock()) self->endStatusActionBtn(static_cast<ui::Button&>(b));
            }, ui::ControlEventTouchUpInside);
        } else {
            bindUploadWithCell(cell, model, indexPath);
            if (model->status() == kVideoUploadWaiting) cell->setFailureText(uploader().failureText(model->courseId()));
        }
    } else if (model->status() == kVideoUploadSentNotReported) {
        button->addTargetActionForControlEvents(this, [weak](ui::Control& b) {
            if (auto self = weak.lock()) self->syncStatusActionBtn(static_cast<ui::Button&>(b));
        }, ui::ControlEventTouchUpInside);
    }
    // From here on the cell belongs to the new course. The progress callback compares course ids
    // with the cell's model, so progress that arrives before this point is dropped unless the cell
    // already showed the same course.
    cell->setModel(model);
    return cell;
}

// Builds the end-of-upload handler shared by binding and resuming. Success reloads both lists,
// since the row may have changed section. Failure sets the model to waiting, stores it and redraws
// the row, and cellForRow then fetches the reason through failureText, which is why the message
// argument is ignored here. The closure owns the model, so the status change still has a target if
// the lists were refilled meanwhile.
RecordingUploader::Completion UploadVideoManagerViewController::completionFor(
    const std::shared_ptr<VideoUploadModel>& model, const ui::IndexPath& indexPath) {
    std::weak_ptr<UploadVideoManagerViewController> weak = sharedAs<UploadVideoManagerViewController>();
    return [weak, model, indexPath](bool success, const std::string&) {
        auto self = weak.lock();
        if (!self) return;
        if (success) return self->loadVideoUploadList();
        BaseHelper::showProgressHudWithText("上传失败，请稍后再试");
        model->setStatus(kVideoUploadWaiting);
        CommonalityModuleData::sharedCommonalityModuleData()->updateVideoModelToDb(model);
        auto table = self->tableView();
        if (!table) return;
        // The lists may have changed since the row was bound.
        if (indexPath.section < table->numberOfSections() &&
            indexPath.row < table->numberOfRowsInSection(indexPath.section))
            table->reloadRowsAtIndexPathsWithRowAnimation({indexPath}, ui::TableViewRowAnimation::Fade);
        else
            table->reloadData();
    };
}

void UploadVideoManagerViewController::bindUploadWithCell(const std::shared_ptr<UploadsVideoManagerCell>& cell,
                                                          const std::shared_ptr<VideoUploadModel>& model,
                                                          const ui::IndexPath& indexPath) {
    auto button = cell->downloadActionBtn();
    button->setTag(indexPath.row);
    std::weak_ptr<UploadVideoManagerViewController> weak = sharedAs<UploadVideoManagerViewController>();
    button->addTargetActionForControlEvents(this, [weak](ui::Control& b) {
        if (auto self = weak.lock()) self->downloadActionBtn(static_cast<ui::Button&>(b));
    }, ui::ControlEventTouchUpInside);
    std::weak_ptr<UploadsVideoManagerCell> weakCell = cell;
    const std::string courseId = model->courseId();
    uploader().bindUpload(
        model,
        [weak, weakCell, model, courseId](double p, double v) {
            auto self = weak.lock();
            auto row = weakCell.lock();
            // The upload outlives the cell's use for this row. Once the cell is reused for another
            // course the ids differ, and without this check the new row would show the old row's
            // progress.
            if (!self || !row || !row->model() || row->model()->courseId() != courseId) return;
            // Progress already on its way when the user pauses is ignored. find is used because
            // operator[] would add an entry for courses that were never paused.
            auto paused = self->suspendedDict_.find(courseId);
            if (paused != self->suspendedDict_.end() && paused->second) return;
            model->setSpeed(speedOf(v));
            // p is a fraction of the file size. For a file of 10485760 bytes and p = 0.25 the
            // uploaded size is 2621440, and the label below reads "2.50/10.00M", 1048576 bytes
            // counting as one M.
            model->setUploadSize(static_cast<std::int64_t>(p * double(model->fileSize())));
            row->progressView()->setProgress(p);
            char text[64];
            std::snprintf(text, sizeof text, "%.2f/%.2fM", double(model->uploadSize()) / 1048576,
                          double(model->fileSize()) / 1048576);
            row->progressSizeLabel()->setText(text);
        },
        completionFor(model, indexPath));
}

// Finds the row from where the button now sits in the table instead of from an index stored at
// binding, which goes stale when rows are removed or reloaded. The result is empty without a table
// or when no row lies at that point, so callers must check it, and check the row against their own
// list too.
std::optional<ui::IndexPath> UploadVideoManagerViewController::rowUnder(ui::Button& button) const {
    auto table = tableView();
    if (!table) return std::nullopt;
    ui::Point origin = button.convertPointToView({0, 0}, table.get());
    return table->indexPathForRowAtPoint(origin);
}

void UploadVideoManagerViewController::downloadActionBtn(ui::Button& button) {
    auto path = rowUnder(button);
    if (!path || path->row < 0 || path->row >= static_cast<long>(unfinished_.size())) return;
    auto model = unfinished_[std::size_t(path->row)];
    // Toggled before it is read: from here on, selected means that the user has just paused the
    // upload, and unselected that it should run.
    button.setSelected(!button.isSelected());
    auto cell = std::dynamic_pointer_cast<UploadsVideoManagerCell>(tableView()->cellForRowAtIndexPath(*path));
    auto data = CommonalityModuleData::sharedCommonalityModuleData();
    if (button.isSelected()) {
        // The flag is set before pause is called, so progress reported while the uploader is
        // stopping already finds the course suspended.
        suspendedDict_[model->courseId()] = true;
        model->setStatus(kVideoUploadWaiting);
        data->updateVideoModelToDb(model);
        if (cell) cell->setModel(model);
        uploader().pause(model);
    } else {
        // Has to be cleared before resuming, or the callback bound in bindUploadWithCell would
        // keep discarding this course's progress.
        suspendedDict_[model->courseId()] = false;
        model->setStatus(kVideoUploadSending);
        data->updateVideoModelToDb(model);
        std::weak_ptr<UploadsVideoManagerCell> weakCell = cell;
        uploader().resume(
            model,
            [model, weakCell](double p, double v) {
                model->setSpeed(speedOf(v));
                model->setUploadSize(static_cast<std::int64_t>(p * double(model->fileSize())));
                if (auto row = weakCell.lock()) row->setModel(model);
            },
            completionFor(model, *path));
    }
    data->updateVideoModelToDb(model);
    // Redrawing the row runs cellForRow again, which binds the upload anew and shows or clears the
    // failure text to match the new status.
    tableView()->reloadRowsAtIndexPathsWithRowAnimation({*path}, ui::TableViewRowAnimation::None);
}

void UploadVideoManagerViewController::syncStatusActionBtn(ui::Button& button) {
    auto path = rowUnder(button);
    if (!path || path->row < 0 || path->row >= static_cast<long>(finished_.size())) return;
    // Only asks for the status; neither list is reloaded here.
    uploader().requestVideoStatus(finished_[std::size_t(path->row)], true);
}

// Asks for confirmation before ending the class, then has the uploader finish the recording behind
// a loading indicator. The row is located when the button is tapped, not when the user confirms,
// and if none was found the dialog still opens but confirming does nothing.
void UploadVideoManagerViewController::endStatusActionBtn(ui::Button& button) {
    auto path = rowUnder(button);
    std::weak_ptr<UploadVideoManagerViewController> weak = sharedAs<UploadVideoManagerViewController>();
    auto confirm = KVRAlertButtonItem::itemWithLabelAction("确定", [weak, path] {
        auto self = weak.lock();
        // The dialog can stay open while the lists are reloaded, so the row is checked against the
        // current list before it is used.
        if (!self || !path || path->row < 0 || path->row >= static_cast<long>(self->unfinished_.size())) return;
        self->uploader().handleNeedEndVideo(
            self->unfinished_[std::size_t(path->row)],
            [] { BaseHelper::showProgressHudShowLoadingCanHide("视频处理中，请勿退出", true, false); },
            [weak](bool success, const std::string& text) {
                // Hidden before the controller is checked, so the indicator goes away even if the
                // screen is gone by the time processing ends.
                BaseHelper::hideProgressHud();
                auto self = weak.lock();
                if (!self) return;
                if (success)
                    self->loadVideoUploadList();
                else
                    BaseHelper::showProgressHudInViewText(self->view(), text);
            });
    });
    KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems("是否确认下课，并上传回放",
                                                                  KVRAlertButtonItem::itemWithLabel("取消"), {confirm})
        ->show();
}

bool UploadVideoManagerViewController::tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Unfinished rows cannot be edited, so an upload in progress cannot be deleted; the commit
    // method below refuses section 0 as well.
    return indexPath.section != 0;
}

std::optional<std::string> UploadVideoManagerViewController::tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return std::string("删除");
}

void UploadVideoManagerViewController::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& tableView,
                                                                                    ui::TableViewCellEditingStyle,
                                                                                    const ui::IndexPath& indexPath) {
    // erase and the indexing below need a valid position, so a row outside the finished list is
    // ignored.
    if (indexPath.section == 0 || indexPath.row < 0 || indexPath.row >= static_cast<long>(finished_.size())) return;
    auto model = finished_[std::size_t(indexPath.row)];
    CommonalityModuleData::sharedCommonalityModuleData()->deleteVideoModelFromDb(model->courseId());
    // The list must shrink before the table is told, because its row count is read from this list
    // and has to match the announced deletion: from 3 rows to 2 with one deleted.
    finished_.erase(finished_.begin() + indexPath.row);
    if (!finished_.empty()) {
        tableView.beginUpdates();
        tableView.deleteRowsAtIndexPathsWithRowAnimation({indexPath}, ui::TableViewRowAnimation::Left);
        tableView.endUpdates();
    } else {
        // With the last row gone, the section's header has to disappear too. A full reload asks
        // for header height and view again, which deleting a single row would not cover.
        tableView.reloadData();
    }
    // Runs last, on the shortened list: it hides the edit button once no finished row is left, and
    // shows the placeholder if the unfinished list is empty too.
    showNotDataView();
}

void UploadVideoManagerViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
}

void UploadVideoManagerViewController::jumpToWebServerVC() {
    const std::string folder = PlaybackManagerBase::getFolderPath();
    // An opener that has been set takes the folder and replaces the push entirely. Without one,
    // the transfer screen is pushed, and nothing happens if this controller is not inside a
    // navigation controller.
    if (opener_) return opener_(folder);
    if (auto nav = navigationController())
        nav->pushViewControllerAnimated(FileTransferViewController::initWithFolderPath(folder), true);
}

}  // namespace kvr
