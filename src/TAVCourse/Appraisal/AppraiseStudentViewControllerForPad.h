/*
 * Declares a screen that is the data source and delegate of its own table and also the delegate of
 * the label rows and the editor inside it. Answers are kept here and not in the reusable cells:
 * choices in two maps, the text in evaluate_. Cells are filled from that state and report changes
 * back to it, and the check before sending reads the state alone. The course and target ids must
 * be set before submitting, since they go into the request as they are.
 */
#pragma once
// The tablet's "评价" of a lesson's student by the teacher, in a form sheet: the server's
// appraisal form (groups answered with labels or with one option each) and a text of 15 to
// 500 characters, sent in one request with "提交". A stored appraisal posts
// "cn.brelo.commentOver" and closes the sheet; "关闭" asks first and sends nothing.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TableView.h"
#include "TAVCourse/Appraisal/AppraisalScreenSupport.h"
#include "TAVCourse/Appraisal/AppraiseItemCollectionCell.h"
#include "TAVCourse/Appraisal/EditCommentViewForPad.h"

namespace kvr {

class ExpListItemModel;
class ExpListModel;
class KVRFullAlertView;

class AppraiseStudentViewControllerForPad : public BaseViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public EditCommentViewForPadDelegate,
                                            public AppraiseItemCollectionCellDelegate {
public:
    static constexpr const char* kCommentOverNotification = AppraisalScreenSupport::kCommentOverNotification;
    // Both bounds are themselves allowed. The messages in rightItemBtnClicked spell out 15 and
    // 500, so they have to change along with these.
    static constexpr std::int64_t kTextMinimum = 15;
    static constexpr std::int64_t kTextLimit = 500;
    // Used twice while the keyboard is up, as the table's bottom inset and in the offset scrolled
    // to; the two must stay equal for the end of the form to land above the lift.
    static constexpr ui::Float kKeyboardLift = 280;
    // Finds the editor again among the views of its cell.
    static constexpr long kCommentViewTag = 101;

    static std::shared_ptr<AppraiseStudentViewControllerForPad> create() {
        return ui::make<AppraiseStudentViewControllerForPad>();
    }
    ~AppraiseStudentViewControllerForPad() override;

    KVR_CLASS_NAME(AppraiseStudentViewControllerForPad)

    const std::string& courseId() const { return courseId_; }
    void setCourseId(const std::string& id) { courseId_ = id; }
    const std::string& targetUid() const { return targetUid_; }
    void setTargetUid(const std::string& uid) { targetUid_ = uid; }
    // Called without arguments both after a successful submission and after a confirmed close.
    void setPopCompletionBlock(std::function<void()> block) { popCompletionBlock_ = std::move(block); }

    const std::shared_ptr<ui::TableView>& mainTableView() const { return mainTableView_; }
    // Null until the table first asks for the text row.
    const std::shared_ptr<EditCommentViewForPad>& commentView() const { return commentView_; }
    const std::shared_ptr<ui::Button>& leftItemBtn() const { return leftItemBtn_; }
    const std::shared_ptr<ui::Button>& rightItemBtn() const { return rightItemBtn_; }
    const std::vector<std::shared_ptr<ExpListModel>>& itemDataSource() const { return itemDataSource_; }
    const std::map<std::string, AppraiseLabelList>& multiSeleceedItemDict() const { return multiSeleceedItemDict_; }
    const std::map<std::string, std::shared_ptr<ExpListItemModel>>& singleSeleceedItemDict() const {
        return singleSeleceedItemDict_;
    }
    const std::string& evaluate() const { return evaluate_; }
    ui::Float contentSizeHeight() const { return contentSizeHeight_; }
    const std::shared_ptr<KVRFullAlertView>& closeAlert() const { return closeAlert_; }

    // Static and free of screen state, so a key can be worked out from the two ids alone and used
    // with the maps returned above.
    static std::string multiKey(const std::string& expId, const std::string& detailId);
    static std::string singleKey(const std::string& expId, const std::string& detailId);
    static bool isMultiSelectedModelWith(const std::shared_ptr<ExpListItemModel>& item);
    // A group is answered with labels when its first sub-item has any.
    static bool isLabelGroup(const std::shared_ptr<ExpListModel>& group);

    void viewDidLoad() override;
    void dealloc() override;
    void setupNavigationItem();
    void addSubviews();
    void registerKeyboardNoti();
    void getItemData();
    void rightItemBtnClicked();
    void leftItemBtnClicked();
    // -1 may be sent, 0 a group unanswered, 1 the text too short, 2 too long.
    long checkCanBeSubmitted() const;
    // Does not check the answers itself; rightItemBtnClicked calls it once checkCanBeSubmitted has
    // returned -1.
    void submitToServer();
    void keyboardWillShow(const pf::Notification& notification);
    void keyboardWillHide(const pf::Notification& notification);
    void keyboardHide();

    void itemCollectionCellChangedSelectedDataSource(AppraiseItemCollectionCell& cell,
                                                     const AppraiseLabelList& selected) override;
    void editCommentViewForPadTextViewDidChange(EditCommentViewForPad& view, ui::TextView& textView) override;

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    AppraiseStudentViewControllerForPad() = default;

private:
    void removeKeyboardNoti();
    // Returns null for any section without a group, which callers take to mean the text section.
    std::shared_ptr<ExpListModel> groupAt(long section) const;
    void closeScreen();

    std::string courseId_, targetUid_;
    std::function<void()> popCompletionBlock_;
    std::shared_ptr<ui::TableView> mainTableView_;
    std::shared_ptr<EditCommentViewForPad> commentView_;
    std::shared_ptr<ui::Button> leftItemBtn_, rightItemBtn_;
    std::vector<std::shared_ptr<ExpListModel>> itemDataSource_;
    // One entry per label sub-item, under multiKey. An entry may hold an empty list after its last
    // label is deselected.
    std::map<std::string, AppraiseLabelList> multiSeleceedItemDict_;
    // One entry per chosen option, under singleKey, with at most one per group because selecting
    // clears the group's other keys first.
    std::map<std::string, std::shared_ptr<ExpListItemModel>> singleSeleceedItemDict_;
    std::string evaluate_;
    // Content height measured right after the groups were loaded. keyboardWillShow takes the
    // larger of this and the current height, so it serves as a lower bound.
    ui::Float contentSizeHeight_ = 0;
    std::shared_ptr<KVRFullAlertView> closeAlert_;
    bool keyboardObserved_ = false;
};

}  // namespace kvr
