#pragma once
// The tablet edition's profile screen: the phone screen's rows, choosers and saves, with a
// student's study progress and its two buttons on top, and the tablet's delays, overlay and
// school search.

#include <memory>

#include "TAVUCenter/Cells/StudyProgressCell.h"
#include "UserInformation/MyDetailedInformationViewController.h"

namespace kvr {

class StudyProgressModel;

class MyDetailedInformationViewController_iPad : public MyDetailedInformationViewController,
                                                 public StudyProgressCellDelegate {
public:
    static constexpr std::int64_t kProgressType = 17;

    static std::shared_ptr<MyDetailedInformationViewController_iPad> create() {
        return ui::make<MyDetailedInformationViewController_iPad>();
    }

    KVR_CLASS_NAME(MyDetailedInformationViewController_iPad)

    // A student's progress section first, then the phone screen's rows; an assistant gets
    // a teacher's rows.
    static Sections rowsForCurrentUserWithProgress();

    const std::shared_ptr<StudyProgressModel>& progressModel();
    void setProgressModel(std::shared_ptr<StudyProgressModel> model) { progressModel_ = std::move(model); }
    bool courseAppointmentStatusYes() const { return courseAppointmentStatusYes_; }
    void setCourseAppointmentStatusYes(bool yes) { courseAppointmentStatusYes_ = yes; }

    void viewWillAppear(bool animated) override;
    void requestStudyProgress();
    void requestUserIsAppointment();
    void progressViewButtonClicked(ui::Button& button) override;
    void refrefshPerionInfo(std::int64_t saveType) override;
    void pushToSelectSchoolView() override;

    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewEstimatedHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    MyDetailedInformationViewController_iPad() = default;
    Sections buildRows() override { return rowsForCurrentUserWithProgress(); }
    double regionAndSexSuccessDelay() const override { return 1.0; }
    void showAvatarProgress(bool shown) override;
    bool greysContactPlaceholder() const override;

private:
    // The section of the footer: a teacher's last section (2) or a student's (3); -1 else.
    long footerSection() const;

    std::shared_ptr<StudyProgressModel> progressModel_;
    bool courseAppointmentStatusYes_ = false;
};

}  // namespace kvr
