#pragma once
// A student's answer to one homework: an ordered list of items, each at most one picture
// (camera or album, scaled to fit 1000 x 1000) and a short text, submitted once after a
// confirmation. The pictures are uploaded first, then the items; a failed submission keeps
// everything composed so that it can be sent again, and a submission under way is never
// started a second time.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "HomeWork/Compose/AnswerItemTableCell.h"
#include "KVRActionSheetView/KVRActionSheetView.h"
#include "KVRImagePicker/Main/KVRImagePickerViewController.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/TableView.h"
#include "PublicUIClass/Dialogs/KVRActionSheetViewForPad.h"

namespace kvr {

class AnswerImageModel;
class RVRefreshTableView;

class UploadAnswerViewController : public BaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public AnswerItemTableCellDelegate,
                                   public KVRActionSheetViewDelegate,
                                   public KVRActionSheetViewForPadDelegate,
                                   public KVRImagePickerViewControllerDelegate,
                                   public ui::ImagePickerControllerDelegate {
public:
    static constexpr std::int64_t kMaxAlbumPictures = 5;
    static constexpr double kMaxPictureSide = 1000;
    static constexpr long kSourceSheetTag = 1;

    static std::shared_ptr<UploadAnswerViewController> create() { return ui::make<UploadAnswerViewController>(); }
    KVR_CLASS_NAME(UploadAnswerViewController)

    const std::string& homeworkId() const { return homeworkId_; }
    void setHomeworkId(std::string id) { homeworkId_ = std::move(id); }
    // Made on first use with one empty item.
    std::vector<std::shared_ptr<AnswerImageModel>>& dataSource();
    const std::shared_ptr<RVRefreshTableView>& mainTableView() const { return mainTableView_; }
    const std::shared_ptr<ui::Button>& footView() const { return footView_; }
    const std::optional<ui::IndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
    // From "确定" of the submission question until the service answers.
    bool isUploading() const { return uploading_; }

    // An item has a picture, or text that is not blank.
    static bool itemHasContent(const AnswerImageModel& item);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void addButtonClicked();
    void showConfirmView();
    void uploadAnswer();
    void showCancelConfirmView();
    void capturePhotoFromCamera();
    void capturePhotoFromAlbum();
    // Pictures for the item they were picked for and new items right after it, in order;
    // nothing when that item is gone.
    void placePicturesOnItem(const std::vector<std::shared_ptr<ui::Image>>& pictures,
                             const std::shared_ptr<AnswerImageModel>& item);

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    void answerItemTableCellAddImageBtnClicked(AnswerItemTableCell& cell, ui::Button& button) override;
    void answerItemTableCellTextViewDidChange(AnswerItemTableCell& cell, LimitTextView& textView) override;
    void answerItemTableCellTextViewDidBeginEditing(AnswerItemTableCell& cell, LimitTextView& textView) override;

    void actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) override;
    void actionSheetClickedButtonAtIndex(KVRActionSheetViewForPad& sheet, std::int64_t index) override;
    void imagePickerViewControllerArrayOfAssetIsOriginal(KVRImagePickerViewController& picker,
                                                         const std::vector<ui::PhotoAssetPtr>& assets,
                                                         bool isOriginal) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

protected:
    UploadAnswerViewController() = default;

private:
    void sourceChosen(std::int64_t index);
    void openBrowserForItem(std::size_t item);
    void keyboardEvent(const pf::Notification& notification);
    void layoutList();
    std::shared_ptr<AnswerImageModel> selectedItem() const;

    std::string homeworkId_;
    std::shared_ptr<RVRefreshTableView> mainTableView_;
    std::vector<std::shared_ptr<AnswerImageModel>> dataSource_;
    bool dataSourceMade_ = false;
    std::shared_ptr<ui::Button> footView_;
    std::optional<ui::IndexPath> selectedIndexPath_;
    ui::Float keyboardHeight_ = 0;
    bool confirming_ = false;
    bool uploading_ = false;
};

}  // namespace kvr
