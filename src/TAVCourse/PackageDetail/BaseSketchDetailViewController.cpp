/*
 * Loads one course package through three independent requests for the same id: the detail fills
 * sketchModel_, the lesson list fills dataSources_, and the status text is passed on as a
 * notification. The first two replies may come in either order, so each one places the footer
 * again and reloads the table. The footer rests on both the package and its last lesson. Booking
 * and the lesson-row buttons work from that loaded data, and a stored appraisal starts the whole
 * load again.
 */
#include "TAVCourse/PackageDetail/BaseSketchDetailViewController.h"

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Routing/RouteHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/PackageDetail/CourseTableFootView.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {

// Serves both as the status text set after a booking and as the value that shows the package
// already has it.
constexpr const char* kSketchDetailSeeDetail = "查看详情";

}  // namespace

// The student role is tested first and is the only one with a booking button, hence the taller
// footer: 115 on a tablet and 95 on a phone, against 80 for the others. The last case takes in
// everyone who is neither student nor assistant.
BaseSketchDetailViewController::FooterLook BaseSketchDetailViewController::footerLookForPad(bool pad) {
    const auto global = VNTGlobal::sharedVNTGlobal();
    if (global->getIsStudent()) return {"下一节课待定,请联系辅导员预约课程", true, pad ? 115.0 : 95.0};
    if (global->getIsAssiant()) return {"下一节课待定,请联系学生排课", false, 80};
    return {pad ? "下一节课待定,您可以联系辅导员查询排课进度" : "下一节课待定,请联系辅导员查询排课进度", false, 80};
}

// Made on first use, so callers need not care whether createViews has run. It takes its frame and
// background from the view at that time.
std::shared_ptr<ui::TableView> BaseSketchDetailViewController::tableView() {
    if (tableView_) return tableView_;
    auto v = view();
    tableView_ = ui::TableView::create(v->bounds(), ui::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(v->backgroundColor());
    tableView_->setDataSource(sharedAs<BaseSketchDetailViewController>());
    tableView_->setDelegate(sharedAs<BaseSketchDetailViewController>());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    return tableView_;
}

std::shared_ptr<CourseTableFootView> BaseSketchDetailViewController::makeFootView(const ui::Rect& frame, bool pad) {
    const FooterLook look = footerLookForPad(pad);
    auto foot = CourseTableFootView::initWithFrame(frame);
    foot->titleLb()->setText(look.title);
    foot->courseBtn()->setHidden(!look.showsButton);
    // The footer may be kept in footerView_, so a strong pointer in its button would make a cycle
    // and neither object would be released.
    std::weak_ptr<BaseSketchDetailViewController> weak = sharedAs<BaseSketchDetailViewController>();
    foot->courseBtn()->addTargetActionForControlEvents(
        this,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->appointCourseBtnClicked();
        },
        ui::ControlEventTouchUpInside);
    return foot;
}

std::shared_ptr<CourseTableFootView> BaseSketchDetailViewController::footerView() {
    if (footerView_) return footerView_;
    // Passes false for the tablet flag in both calls so that text and height belong together. The
    // result is cached, so it keeps the role it was first made with.
    footerView_ = makeFootView(ui::Rect(0, 0, tableView()->bounds().size.width, footerLookForPad(false).height), false);
    footerView_->setBackgroundColor(ui::Color::whiteColor());
    return footerView_;
}

void BaseSketchDetailViewController::createViews() {
    BaseViewController::createViews();
    // The table stays hidden until the detail reply arrives; the lesson list alone does not reveal
    // it.
    tableView()->setHidden(true);
    view()->addSubview(tableView());
}

void BaseSketchDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("课程详情");
    // An opener may hand over a full model or just an id. With only an id, an empty model carries
    // it so that refreshData has one place to read from; if a model was set, its own id counts and
    // sketchId_ is not used.
    if (!sketchModel_) {
        sketchModel_ = SketchTAVModel::create();
        if (!sketchId_.empty()) sketchModel_->setSketchId(sketchId_);
    }
    std::weak_ptr<BaseSketchDetailViewController> weak = sharedAs<BaseSketchDetailViewController>();
    // A stored appraisal can change what the lesson rows show, so everything is fetched again.
    pf::NotificationCenter::defaultCenter().addObserver(this, kCommentOverNotification, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->refreshData();
    });
    refreshData();
    tableView()->setFrame(view()->bounds());
}

void BaseSketchDetailViewController::refreshData() {
    // Read once and handed to all three requests, so they ask for the same package even if a reply
    // replaces sketchModel_. A missing id travels as an empty string, which each request turns
    // into nullopt.
    const std::string id = sketchModel_ ? sketchModel_->sketchId().value_or("") : std::string();
    requestSketchDetail(id);
    requestCourseList(id);
    requestChangeSketchStatus(id);
}

void BaseSketchDetailViewController::requestSketchDetail(const std::string& sketchId) {
    std::weak_ptr<BaseSketchDetailViewController> weak = sharedAs<BaseSketchDetailViewController>();
    auto start = [weak] {
        if (auto self = weak.lock()) BaseHelper::showProgressLoadingInView(self->view());
    };
    auto success = [weak](const std::shared_ptr<SketchTAVModel>& sketch) {
        auto self = weak.lock();
        if (!self || !sketch) return;
        // The whole model is replaced, and with it the status and lesson total that the footer
        // decision uses, so the footer is placed before the reload.
        self->sketchModel_ = sketch;
        self->tableView()->setHidden(false);
        BaseHelper::hideProgressHudInView(self->view());
        self->placeFooter();
        self->tableView()->reloadData();
    };
    auto failure = [weak](const std::string& message) {
        // Only the spinner needs the screen. The message is shown even if the screen has been
        // closed meanwhile.
        if (auto self = weak.lock()) BaseHelper::hideProgressHudInView(self->view());
        BaseHelper::showProgressHudWithText(message);
    };
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestSketchDetailWithSketchIdStartSuccessFailure(
        sketchId.empty() ? std::nullopt : std::optional<std::string>(sketchId), start, success, failure);
}

void BaseSketchDetailViewController::requestCourseList(const std::string& sketchId) {
    std::weak_ptr<BaseSketchDetailViewController> weak = sharedAs<BaseSketchDetailViewController>();
    auto success = [weak](const TAVScheduleModuleData::CourseList& courses) {
        auto self = weak.lock();
        if (!self) return;
        // Null entries in the reply are dropped because a null in dataSources_ means the footer
        // row. Clearing also removes the old marker, and placeFooter must add it again before the
        // table counts its rows.
        self->dataSources_.clear();
        for (const auto& course : courses)
            if (course) self->dataSources_.push_back(course);
        self->placeFooter();
        self->tableView()->reloadData();
    };
    // There is no start or failure callback here: the spinner belongs to the detail request, and a
    // failed list request leaves the present lessons in place.
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestCourseListWithSketchIdDateTimeStartSuccessFailure(
        sketchId.empty() ? std::nullopt : std::optional<std::string>(sketchId), std::nullopt, nullptr, success,
        nullptr);
}

void BaseSketchDetailViewController::requestChangeSketchStatus(const std::string& sketchId) {
    std::weak_ptr<BaseSketchDetailViewController> weak = sharedAs<BaseSketchDetailViewController>();
    // The id is captured by value so that the text is posted for the package it was asked for,
    // whatever model the screen holds by then.
    auto success = [weak, sketchId](const nlohmann::json& value) {
        auto self = weak.lock();
        // A reply without a text has nothing to post.
        if (self && value.is_string()) self->willPostStateChangeNotificationStatusText(sketchId, value.get<std::string>());
    };
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestChangeSketchStatusWithSketchIdStartSuccessFailure(
        sketchId.empty() ? std::nullopt : std::optional<std::string>(sketchId), nullptr, success, nullptr);
}

void BaseSketchDetailViewController::willPostStateChangeNotificationStatusText(const std::string& sketchId,
                                                                              const std::string& statusText) {
    // The course home keys the text by package id: without one there is nothing to update.
    if (sketchId.empty()) return;
    // A list of pairs that each begin with a string becomes a JSON object, so the observer
    // receives named fields and not an array.
    pf::NotificationCenter::defaultCenter().postNotificationName(
        kReceiveCourseStateChangeByRequestNotification,
        nlohmann::json{{"sketchId", sketchId}, {"changeStatusText", statusText}});
}

// Leaves out the marker: three lessons and a marker give a vector size of 4 but a count of 3.
std::size_t BaseSketchDetailViewController::lessonCount() const {
    std::size_t count = 0;
    for (const auto& entry : dataSources_)
        if (entry) ++count;
    return count;
}

// With three lessons and a marker, rows 0 to 2 give lessons, row 3 gives the null marker and row 4
// is out of range. Callers treat both nulls alike.
std::shared_ptr<CourseTAVModel> BaseSketchDetailViewController::lessonAt(long row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= dataSources_.size()) return nullptr;
    return dataSources_[static_cast<std::size_t>(row)];
}

// Decides whether the "next lesson" footer is due. It needs a package whose status is neither 3
// nor 4, a last lesson with a status above 1, and fewer or more lessons than the package total.
// When the footer is a row, the last lesson is found only behind a marker, so placeFooter has to
// run first.
bool BaseSketchDetailViewController::isShowSetFootView() const {
    if (!sketchModel_) return false;
    if (sketchModel_->status() == 3 || sketchModel_->status() == 4) return false;
    if (dataSources_.empty()) return false;
    std::shared_ptr<CourseTAVModel> last;
    if (usesFooterRow()) {
        // The entry before the marker.
        if (dataSources_.size() >= 2 && !dataSources_.back()) last = dataSources_[dataSources_.size() - 2];
    } else {
        last = dataSources_.back();
    }
    if (!last || last->status() <= 1) return false;
    const std::int64_t count = sketchModel_->courseCount();
    // A total of 10 with 10 lessons hides the footer, 10 with 6 shows it. A total below 1 is not
    // compared, so it does not hide the footer; the test also keeps a negative number out of the
    // unsigned cast.
    return !(count >= 1 && static_cast<std::uint64_t>(count) == lessonCount());
}

void BaseSketchDetailViewController::placeFooter() {
    if (usesFooterRow()) {
        // Runs after both the detail and the list reply, so the check on the last entry keeps a
        // second marker from being added. An empty list gets none.
        if (!dataSources_.empty() && dataSources_.back()) dataSources_.push_back(nullptr);
        return;
    }
    // A null footer takes away one set earlier, for instance when a refresh brings the last lesson
    // of the package. The footer view is only built when it is to be shown.
    tableView()->setTableFooterView(isShowSetFootView() ? std::static_pointer_cast<ui::View>(footerView()) : nullptr);
}

void BaseSketchDetailViewController::showAlert(const std::shared_ptr<KVRAlertView>& alert) {
    // Held weakly, so the screen does not prolong the alert's life and shownAlert gives null once
    // it is released.
    shownAlert_ = alert;
    alert->show();
}

void BaseSketchDetailViewController::appointCourseBtnClicked() {
    std::weak_ptr<BaseSketchDetailViewController> weak = sharedAs<BaseSketchDetailViewController>();
    // The id is fixed when the button is tapped, so a refresh while the alert is open does not
    // change which package is booked.
    const std::string id = sketchModel_ ? sketchModel_->sketchId().value_or("") : std::string();
    auto confirm = KVRAlertButtonItem::itemWithLabelAction("确定", [weak, id] {
        auto success = [weak, id](const nlohmann::json&) {
            BaseHelper::showProgressHudWithText("预约成功");
            auto self = weak.lock();
            if (!self || !self->sketchModel_) return;
            // A repeated booking finds the text already set and posts nothing more. A model
            // without a text counts as different, so it is updated and posted.
            if (self->sketchModel_->changeStatusText().value_or("") == kSketchDetailSeeDetail) return;
            self->sketchModel_->setChangeStatusText(std::string(kSketchDetailSeeDetail));
            self->willPostStateChangeNotificationStatusText(id, kSketchDetailSeeDetail);
        };
        auto failure = [](const std::string& message) { BaseHelper::showProgressHudWithText(message); };
        TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestRemindAssSchedulingWithSketchIdStartSuccessFailure(
            id.empty() ? std::nullopt : std::optional<std::string>(id), nullptr, success, failure);
    });
    showAlert(KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        std::string("确定预约课程"), "预约成功后，辅导员将在24小时内联系你", std::string("取消"), {confirm}));
}

// The tag picks the action: lecture notes, replay, or, for other tags, the appraisal. The
// appraisal then depends on role, on whether the lesson is already appraised and on how the screen
// was entered.
void BaseSketchDetailViewController::courseDetailCellBtnClickedRow(ui::Button& button, long row) {
    auto lesson = lessonAt(row);
    if (!lesson) return;
    auto self = sharedAs<ui::ViewController>();
    const std::string courseId = lesson->courseId().value_or("");
    if (button.tag() == SketchDetailCouserButtonWave) {
        // The lecture-notes helper loads the pages and opens its own preview.
        RouteHelper::navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(
            self, "LectureNotesHelper",
            std::string(isPadScreen() ? "requestLectureNotesDataForPad" : "requestLectureNotesDataForPhone"),
            [lesson](RouteParameters& p) { p["courseModel"] = lesson; });
        return;
    }
    if (button.tag() == SketchDetailCouserButtonPlay) {
        // The player gets only the course id, whereas the lecture notes get the whole lesson
        // model.
        RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
            self, "CoursePlayerViewController", [courseId](RouteParameters& p) { p["courseId"] = courseId; });
        return;
    }
    const auto global = VNTGlobal::sharedVNTGlobal();
    const bool appraised = lesson->evaluateStatus() != 0;
    // Appraisal screens of a tablet open as form sheets in a navigation of their own.
    auto formSheet = [self](const std::string& target, RouteHelper::ParameterBlock block) {
        RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
            self, target, [block = std::move(block)](RouteParameters& p) {
                // The presentation values are set before the caller's block runs, so a block that
                // writes the same keys has the last word.
                p["navigationType"] = std::uint64_t{RouteNavigationPresent};
                p["formSheet"] = true;
                block(p);
            });
    };
    if (global->getIsTeacher() || global->getIsAssiant()) {
        // An existing appraisal opens for staff however they came in. Without one, enteryType_ 1
        // only shows the message, while another value opens the form with the lesson's student as
        // target.
        if (appraised) {
            formSheet("CommentFromTeacherViewControllerForPad", [courseId](RouteParameters& p) { p["courseId"] = courseId; });
        } else if (enteryType_ == 1) {
            BaseHelper::showProgressHudWithText("您不能帮学生评价");
        } else {
            const std::string student = lesson->stuId().value_or("");
            formSheet("AppraiseStudentViewControllerForPad", [courseId, student](RouteParameters& p) {
                p["courseId"] = courseId;
                p["targetUid"] = student;
            });
        }
        return;
    }
    // Users who are neither staff nor student have no appraisal action.
    if (!global->getIsStudent()) return;
    // Only writing a new appraisal is refused for this entry; an existing one can still be opened
    // below.
    if (!appraised && enteryType_ == 1) {
        BaseHelper::showProgressHudWithText("您不能帮学生评价");
        return;
    }
    auto model = MyCourseModel::initWithCourseTAVModel(lesson);
    if (isPadScreen()) {
        formSheet("AppraiseTeacherViewControllerForPad", [model, appraised](RouteParameters& p) {
            p["courseModel"] = model;
            p["hasComment"] = appraised;
        });
    } else {
        RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
            self, "AppraiseTeacherViewControllerForPhone", [model, appraised](RouteParameters& p) {
                // The phone screen takes the course under "model", the tablet screen under
                // "courseModel", so the two blocks cannot be merged as they stand.
                p["model"] = model;
                p["hasComment"] = appraised;
            });
    }
}

}  // namespace kvr
