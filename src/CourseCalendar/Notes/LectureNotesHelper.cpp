/*
 * Turns a lesson into an open notes preview: one request for its courseware, then a choice of page
 * lists by device and role. The two request methods share requestLectureNotes and differ in the
 * opener they pass, which runs when a non-null reply arrives. Both openers build the view through
 * makeNotesPreview, set its type values and make the show call last. They can also be called
 * directly with notes already at hand.
 */
#include "CourseCalendar/Notes/LectureNotesHelper.h"

#include <functional>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/CoursewareItemModel.h"
#include "BaseDatas/Model/CoursewareModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "BaseDatas/Model/CoursewareParam.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "CourseCalendar/Notes/CoursewarePreviewView.h"
#include "Platform/UI/Screen.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {

namespace {

using OpenNotes = std::function<void(const std::shared_ptr<CoursewareModels>& notes)>;

// The open callback moves into the success handler and outlives this call. A null reply just takes
// the progress display down, with no preview and no message.
void requestLectureNotes(const std::shared_ptr<CourseTAVModel>& lesson, OpenNotes open) {
    auto param = CoursewareParam::create();
    param->setCourseId(lesson ? lesson->courseId() : std::nullopt);
    param->setPageNo(1);
    // Every page in one reply.
    param->setPageSize(10000);
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestCourseWareWithParam(
        param, [] { BaseHelper::showProgressHudShowLoadingCanHide("课件加载中..", true, false); },
        [open = std::move(open)](const std::shared_ptr<CoursewareModels>& notes) {
            BaseHelper::hideProgressHud();
            if (notes) open(notes);
        },
        [](const std::string& failure) {
            // Hidden first, so the loading display is gone before the failure text goes up through
            // the same helper.
            BaseHelper::hideProgressHud();
            BaseHelper::showProgressHudWithText(failure);
        });
}

// A null list gives an empty result and null entries are dropped: page, null, page yields 2 pages
// in the same order. The page objects are shared with the reply, not copied.
CoursewarePreviewView::PageList notesPages(const std::shared_ptr<CoursewareModel>& list) {
    CoursewarePreviewView::PageList pages;
    if (!list) return pages;
    for (const auto& page : list->coursewares())
        if (page) pages.push_back(page);
    return pages;
}

std::shared_ptr<CoursewarePreviewView> makeNotesPreview(const ui::Rect& frame,
                                                        const std::shared_ptr<CourseTAVModel>& lesson) {
    auto preview = CoursewarePreviewView::initWithFrame(frame);
    preview->setCurrentPageIndex(0);
    preview->setDisPlayTitle(lesson ? lesson->title().value_or("") : std::string());
    return preview;
}

}  // namespace

void LectureNotesHelper::requestLectureNotesDataForPad(const std::shared_ptr<CourseTAVModel>& lesson) {
    requestLectureNotes(lesson, [lesson](const std::shared_ptr<CoursewareModels>& notes) { openForPad(lesson, notes); });
}

void LectureNotesHelper::requestLectureNotesDataForPhone(const std::shared_ptr<CourseTAVModel>& lesson) {
    requestLectureNotes(lesson,
                        [lesson](const std::shared_ptr<CoursewareModels>& notes) { openForPhone(lesson, notes); });
}

std::shared_ptr<CoursewarePreviewView> LectureNotesHelper::openForPad(const std::shared_ptr<CourseTAVModel>& lesson,
                                                                      const std::shared_ptr<CoursewareModels>& notes) {
    if (!notes) return nullptr;
    const auto global = VNTGlobal::sharedVNTGlobal();
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    // The role is read when the notes are opened, not when they were requested. This test comes
    // before the counsellor's, so a user with both flags gets the single teacher's list.
    if (global->getIsStudent() || global->getIsTeacher()) {
        auto preview = makeNotesPreview(ui::Rect(0, 0, screen.width, screen.height), lesson);
        preview->setDisplayImageType(1);
        preview->showCoursewarePreviewViewDisPlayImageType(notesPages(notes->teacher()), 1);
        return preview;
    }
    if (!global->getIsAssiant()) return nullptr;
    auto preview = makeNotesPreview(ui::Rect(0, 0, screen.width, screen.height), lesson);
    preview->setDisplayImageType(2);
    preview->setCurrentType(1);
    CoursewarePreviewView::NotesDict dict;
    // With 0 counsellor pages and 3 teacher pages the dictionary ends up with the single key
    // teacherNotes.
    if (auto pages = notesPages(notes->assistant()); !pages.empty())
        dict[CoursewarePreviewView::kAssiantNotesKey] = std::move(pages);
    if (auto pages = notesPages(notes->teacher()); !pages.empty())
        dict[CoursewarePreviewView::kTeacherNotesKey] = std::move(pages);
    preview->showCoursewarePreviewViewWithData(dict);
    return preview;
}

std::shared_ptr<CoursewarePreviewView> LectureNotesHelper::openForPhone(const std::shared_ptr<CourseTAVModel>& lesson,
                                                                        const std::shared_ptr<CoursewareModels>& notes) {
    if (!notes) return nullptr;
    // Read as portrait: 390 by 844 becomes a frame 844 wide and 390 high.
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    // The phone shows the notes in landscape.
    auto preview = makeNotesPreview(ui::Rect(0, 0, screen.height, screen.width), lesson);
    preview->setCurrentType(1);
    // No role is checked here, so a phone shows the teacher's list whoever is signed in.
    preview->showCoursewarePreviewViewDisPlayImageType(notesPages(notes->teacher()), 1);
    return preview;
}

}  // namespace kvr
