#pragma once
// The tablet list of the members online in the running lesson: a header bar with the
// count, the mute-all button and the search button, then one 60 pt row per member. A
// user whose level allows it mutes one member through a one-item menu on the row, or
// everyone after a confirmation; the lesson's command session carries the mute.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/SearchBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "TAVCourse/Members/CourseMemberCell.h"
#include "TAVCourse/Members/CourseMemberLesson.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class CourseMemberViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::SearchBarDelegate,
                                   public CourseMemberCellDelegate {
public:
    using Members = CourseMemberLesson::Members;

    static std::shared_ptr<CourseMemberViewController> create() { return ui::make<CourseMemberViewController>(); }

    const std::string& courseId() const { return courseId_; }
    void setCourseId(const std::string& courseId) { courseId_ = courseId; }
    bool isOneForOne() const { return isOneForOne_; }
    void setIsOneForOne(bool value);
    void setLesson(CourseMemberLesson lesson) { lesson_ = std::move(lesson); }

    // Keeps a copy of the list: later changes of the caller's list do not reach the rows.
    void reloadWithData(const Members& members);
    void reloadAll();

    void viewDidLoad() override;

    const Members& dataSource() const { return dataSource_; }
    const Members& searchSource() const { return searchSource_; }
    const CourseMemberLesson::Index& personDataSource() const { return personDataSource_; }
    bool isSearching() const { return isSearching_; }
    bool isShow() const { return isShow_; }
    bool isFirstRespone() const { return isFirstRespone_; }
    const std::shared_ptr<ui::TableView>& mainTableView() const { return mainTableView_; }
    std::shared_ptr<ui::View> headerView();
    std::shared_ptr<ui::SearchBar> searchBar();
    const std::shared_ptr<ui::Label>& headerLabel() const { return headerLabel_; }
    const std::shared_ptr<ui::Button>& blockTalkBtn() const { return blockTalkBtn_; }
    const std::shared_ptr<ui::Button>& searchMemberBtn() const { return searchMemberBtn_; }

    // Table.
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 60; }
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    // Search field.
    void searchBarTextDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
    // Cell.
    void blockUserCell(ui::Object* sender, CourseMemberCell& cell) override;

    void blockTalkBtnClicked();
    void searchMemberBtnClicked();
    std::shared_ptr<KVRAlertView> showAlertViewForBlockUserAll();

private:
    void initUI();
    void configHeaderView();
    void reloaUIScrolling();
    std::shared_ptr<ParticipantModel> memberAt(long row) const;
    void applyMuteAllVisibility();

    CourseMemberLesson lesson_;
    std::string courseId_;
    bool isOneForOne_ = false;
    bool isSearching_ = false;
    bool isFirstRespone_ = false;
    bool isShow_ = false;
    Members dataSource_;
    Members searchSource_;
    CourseMemberLesson::Index personDataSource_;
    std::shared_ptr<ui::TableView> mainTableView_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::Label> headerLabel_;
    std::shared_ptr<ui::Button> blockTalkBtn_;
    std::shared_ptr<ui::Button> searchMemberBtn_;
};

}  // namespace kvr
