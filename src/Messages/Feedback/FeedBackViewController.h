#pragma once
// "客服与反馈": the online and telephone service tiles with their hours from the server,
// then the feedback form (text of at most 400, up to four photos, a contact) that sends
// text, contact and the photos' file-server addresses.

#include <memory>
#include <optional>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "Messages/Feedback/FeedbackServerView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "PublicUIClass/Photos/PhotosCollectionView.h"
#include "PublicUIClass/TextInput/LimitTextView.h"

namespace kvr {

class SysServiceModel;

class FeedBackViewController : public BaseViewController,
                               public FeedbackServerViewDelegate,
                               public LimitTextViewDelegate,
                               public PhotosCollectionViewDelegate,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::TextFieldDelegate {
public:
    static constexpr const char* kFeedbackSuccessNotification = "cn.brelo.kvr.FeedbackSuccess";
    static constexpr const char* kQQChatURL = "mqq://im/chat?chat_type=wpa&uin=%@&version=1&src_type=web";
    static constexpr std::int64_t kMaxTextLength = 400;
    static constexpr std::int64_t kMaxPhotos = 4;

    static std::shared_ptr<FeedBackViewController> create() { return ui::make<FeedBackViewController>(); }

    KVR_CLASS_NAME(FeedBackViewController)

    const std::shared_ptr<SysServiceModel>& serverModel() const { return serverModel_; }
    bool isContactFieldEdited() const { return isContactFieldEdited_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<FeedbackServerView>& feedBackServerView();
    const std::shared_ptr<ui::View>& limitViewContainer();
    const std::shared_ptr<LimitTextView>& limitTextView();
    const std::shared_ptr<ui::Button>& addPhotoBtn();
    const std::shared_ptr<PhotosCollectionView>& collectionView();
    const std::shared_ptr<ui::TextField>& contactTextField();
    const std::shared_ptr<ui::Button>& submitBtn();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getServerModel();
    void makeOnlineServerCall() override;
    void makePhoneServerCall() override;
    void submitBtnAction();
    void setupSubmitEnable(bool enabled);
    void addPhotoAction();
    void completeUpdateUI(PhotosCollectionView& grid) override;
    void textViewDidChange(LimitTextView& textView) override;
    std::optional<bool> textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                                       const std::string& text) override;
    void textFieldDidBeginEditing(ui::TextField& textField) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField, ui::TextRange range,
                                                                 const std::string& string) override;
    // A one-line field reports the return key here rather than as a "\n" change.
    bool textFieldShouldReturn(ui::TextField& textField) override;
    void keyboardWillShow();
    void keyboardWillHide();
    void monitorKeyboardEvent();
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void performBack();
    // The back item's leave check: asks before dropping a form with anything in it.
    void leaveCheck();

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;

protected:
    FeedBackViewController() = default;

private:
    // The stack's bar is made opaque while the screen shows; its own look comes back after.
    bool barMadeOpaque_ = false, barWasTranslucent_ = true;
    void congiUI();
    // Text box reset, contact cleared, photos forgotten, submit disabled.
    void emptyForm();
    bool formIsEmpty();
    ui::Color screenGrey() const;

    std::shared_ptr<SysServiceModel> serverModel_;
    bool isContactFieldEdited_ = false;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<FeedbackServerView> feedBackServerView_;
    std::shared_ptr<ui::View> limitViewContainer_;
    std::shared_ptr<LimitTextView> limitTextView_;
    std::shared_ptr<ui::Button> addPhotoBtn_, submitBtn_;
    std::shared_ptr<PhotosCollectionView> collectionView_;
    std::shared_ptr<ui::TextField> contactTextField_;
};

}  // namespace kvr
