#pragma once
// The course-package detail: the package's members, its study progress and its lessons.
// The base owns the data, the three requests, the footer decision, booking the next
// lesson and the lesson-row actions; the phone and tablet screens own the table layout.
//
// Screens of other parts (lecture notes, replay, appraisal) are opened by route name, so
// an open fails softly until that screen is registered.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"
#include "TAVCourse/PackageDetail/SketchDetailCouserCell.h"
#include "TAVCourse/PackageDetail/SketchDetailMemberCell.h"

namespace kvr {

class CourseTAVModel;
class CourseTableFootView;
class KVRAlertView;
class SketchTAVModel;

class BaseSketchDetailViewController : public BaseViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public SketchMemberCellDelegate,
                                       public SketchDetailCouserCellDelegate {
public:
    KVR_CLASS_NAME(BaseSketchDetailViewController)

    // Posted with a JSON object {"sketchId", "changeStatusText"}: the course home updates
    // that package's status text.
    static constexpr const char* kReceiveCourseStateChangeByRequestNotification =
        "cn.brelo.kvr.ReceiveCourseStateChangeByRequest";
    // An appraisal was stored.
    static constexpr const char* kCommentOverNotification = "cn.brelo.commentOver";

    // The footer under the lesson list: its text, whether the booking button shows, and
    // the height it is made with, by the signed-in role.
    struct FooterLook {
        std::string title;
        bool showsButton = false;
        ui::Float height = 0;
    };
    static FooterLook footerLookForPad(bool pad);

    // --- Set by the opener ---
    const std::shared_ptr<SketchTAVModel>& sketchModel() const { return sketchModel_; }
    void setSketchModel(std::shared_ptr<SketchTAVModel> model) { sketchModel_ = std::move(model); }
    const std::string& sketchId() const { return sketchId_; }
    void setSketchId(const std::string& sketchId) { sketchId_ = sketchId; }
    // 1: entered from the staff list of all course replays.
    std::int64_t enteryType() const { return enteryType_; }
    void setEnteryType(std::int64_t type) { enteryType_ = type; }
    // 1 asks the tablet screen for a "关闭" button.
    std::int64_t backItemType() const { return backItemType_; }
    void setBackItemType(std::int64_t type) { backItemType_ = type; }

    // The lessons in reply order; on a tablet a null entry follows the last lesson as the
    // marker of the footer row.
    const std::vector<std::shared_ptr<CourseTAVModel>>& dataSources() const { return dataSources_; }
    std::shared_ptr<ui::TableView> tableView();
    // Phones only; made on first use with the role's texts.
    std::shared_ptr<CourseTableFootView> footerView();
    // The alert the screen showed last, while it is shown.
    std::shared_ptr<KVRAlertView> shownAlert() const { return shownAlert_.lock(); }

    // --- Loading ---
    void viewDidLoad() override;
    void createViews() override;
    void refreshData();
    void requestSketchDetail(const std::string& sketchId);
    void requestCourseList(const std::string& sketchId);
    void requestChangeSketchStatus(const std::string& sketchId);
    // Posts only when both values are present.
    void willPostStateChangeNotificationStatusText(const std::string& sketchId, const std::string& statusText);

    // --- Footer and actions ---
    bool isShowSetFootView() const;
    void appointCourseBtnClicked();
    void courseDetailCellBtnClickedRow(ui::Button& button, long row) override;

protected:
    BaseSketchDetailViewController() = default;

    // The tablet screen keeps the footer as a marker row; the phone as the table's footer.
    virtual bool usesFooterRow() const { return false; }
    // The screen's own kind decides the tablet paths (lecture notes, appraisal).
    virtual bool isPadScreen() const { return false; }
    void placeFooter();
    // A footer of the role's texts whose button books the next lesson.
    std::shared_ptr<CourseTableFootView> makeFootView(const ui::Rect& frame, bool pad);
    void showAlert(const std::shared_ptr<KVRAlertView>& alert);
    // The lesson at `row`, none for the marker or a row out of range.
    std::shared_ptr<CourseTAVModel> lessonAt(long row) const;
    std::size_t lessonCount() const;

    std::shared_ptr<SketchTAVModel> sketchModel_;
    std::string sketchId_;
    std::int64_t enteryType_ = 0;
    std::int64_t backItemType_ = 0;
    std::vector<std::shared_ptr<CourseTAVModel>> dataSources_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<CourseTableFootView> footerView_;
    std::weak_ptr<KVRAlertView> shownAlert_;
};

}  // namespace kvr
