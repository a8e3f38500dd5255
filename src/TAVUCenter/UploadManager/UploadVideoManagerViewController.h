/*
 * Declares an upload-list screen together with the abstract uploader it works through. The screen
 * is a controller that also implements its table's data source and delegate interfaces, and it
 * keeps its records in two separate lists. Work on a record goes out through the uploader, and
 * news of it comes back through progress and completion callbacks. Both the uploader and the way
 * the file-transfer page opens can be replaced through setters.
 */
#pragma once
// The teacher's recording-upload manager ("上传管理"): the lessons' upload records in two
// sections, not finished and finished, one row each; pause, continue, retry of the
// server report, ending a lesson left without its class ended, and deleting finished
// records. A help button opens the file-transfer page of the replay folder.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base/Lists/BaseTableViewLogicViewController.h"
#include "Platform/UI/TableView.h"

namespace ui {
class Button;
}

namespace kvr {

// Forward declarations are enough here because these types appear only behind shared_ptr and
// references. Code that calls their members has to include their headers.
class UploadsVideoManagerCell;
class VideoUploadModel;

// The uploader the screen drives; the recording upload queue serves by default.
class RecordingUploader {
public:
    using Progress = std::function<void(double progress, double speed)>;
    using Completion = std::function<void(bool success, const std::string& text)>;
    virtual ~RecordingUploader() = default;
    virtual void bindUpload(const std::shared_ptr<VideoUploadModel>& row, Progress progress, Completion completion) = 0;
    virtual void resume(const std::shared_ptr<VideoUploadModel>& row, Progress progress, Completion completion) = 0;
    virtual void pause(const std::shared_ptr<VideoUploadModel>& row) = 0;
    virtual void requestVideoStatus(const std::shared_ptr<VideoUploadModel>& row, bool refresh) = 0;
    // start carries no data; end has the same shape as Completion, a success flag and a text.
    virtual void handleNeedEndVideo(const std::shared_ptr<VideoUploadModel>& row, std::function<void()> start,
                                    std::function<void(bool, const std::string&)> end) = 0;
    // Why the lesson's last transfer failed, for its row ("" when it did not).
    virtual std::string failureText(const std::string& courseId) const = 0;
    // Removal takes no argument, so a caller cannot say which observer it means if several were
    // registered.
    virtual void registerVideoFileObserver(std::function<void(bool)> observer) = 0;
    virtual void removeVideoFileObserver() = 0;

    static std::shared_ptr<RecordingUploader> recordingQueue();
};

class UploadVideoManagerViewController : public BaseTableViewLogicViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    // The constructor is protected, so outside code obtains the screen here, already owned by a
    // shared_ptr.
    static std::shared_ptr<UploadVideoManagerViewController> create() {
        return ui::make<UploadVideoManagerViewController>();
    }
    KVR_CLASS_NAME(UploadVideoManagerViewController)

    void setUploader(std::shared_ptr<RecordingUploader> uploader) { uploader_ = std::move(uploader); }
    // Opens the file-transfer page on a folder instead of pushing it (a host that shows it elsewhere).
    void setFileTransferOpener(std::function<void(const std::string& folder)> opener) { opener_ = std::move(opener); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void dealloc() override;

    void loadVideoUploadList();
    void showNotDataView();
    void setTableEdit();
    void finishedEdit();
    void downloadActionBtn(ui::Button& button);
    void syncStatusActionBtn(ui::Button& button);
    void endStatusActionBtn(ui::Button& button);
    void jumpToWebServerVC();

    // Both lists are returned by reference: they show later changes and last no longer than the
    // screen. Copy one before doing work that may reload or delete records.
    const std::vector<std::shared_ptr<VideoUploadModel>>& unfinishedDataSource() const { return unfinished_; }
    const std::vector<std::shared_ptr<VideoUploadModel>>& finishedDataSource() const { return finished_; }
    const std::shared_ptr<ui::Button>& buttonUploadTip() const { return buttonUploadTip_; }

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    UploadVideoManagerViewController() = default;

private:
    void bindUploadWithCell(const std::shared_ptr<UploadsVideoManagerCell>& cell,
                            const std::shared_ptr<VideoUploadModel>& model, const ui::IndexPath& indexPath);
    // Takes the record as well as its position. An index path names a place in the table, not a
    // record, so one kept until an answer arrives may point at another row after a reload or a
    // deletion; the model pointer still names the same lesson.
    RecordingUploader::Completion completionFor(const std::shared_ptr<VideoUploadModel>& model,
                                                const ui::IndexPath& indexPath);
    // The result may be empty, so test it before using it as a row.
    std::optional<ui::IndexPath> rowUnder(ui::Button& button) const;
    // Returns a reference, so callers get no null to test for, although the uploader_ pointer
    // itself can be null.
    RecordingUploader& uploader();

    // Ownership of each record is shared: a cell or a pending callback that holds one keeps it
    // alive after it has left these lists.
    std::vector<std::shared_ptr<VideoUploadModel>> unfinished_;
    std::vector<std::shared_ptr<VideoUploadModel>> finished_;
    // Reading with operator[] adds a missing key with the value false; use find to look without
    // adding.
    std::map<std::string, bool> suspendedDict_;
    std::shared_ptr<ui::Button> buttonUploadTip_;
    std::shared_ptr<RecordingUploader> uploader_;
    // Empty unless an opener was set. Calling an empty std::function throws, so test it first.
    std::function<void(const std::string&)> opener_;
};

}  // namespace kvr
