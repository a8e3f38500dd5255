/*
 * Offers a lesson's notes as named operations, registered while the route is built and run later
 * when the action is called with a function name.
 */
#include "KVRTAVPhone/Router/RouterForLectureNotesHelper.h"

#include "CourseCalendar/Notes/LectureNotesHelper.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {

RouterForLectureNotesHelper::RouterForLectureNotesHelper(const RouteParameters& parameters) : BaseRoute(parameters) {
    // "model" wins when both keys hold a lesson. With neither, no operation is registered.
    auto lesson = objectValue<CourseTAVModel>(parameters, "model");
    if (!lesson) lesson = objectValue<CourseTAVModel>(parameters, "courseModel");
    if (!lesson) return;
    // Captured by copy, because the local is gone when the operation runs.
    auto pad = [lesson] { LectureNotesHelper::requestLectureNotesDataForPad(lesson); };
    auto phone = [lesson] { LectureNotesHelper::requestLectureNotesDataForPhone(lesson); };
    // Two passes register four names.
    for (const char* suffix : {"", ":"}) {
        registerCustomFunction(std::string("requestLectureNotesDataForPad") + suffix, pad);
        registerCustomFunction(std::string("requestLectureNotesDataForPhone") + suffix, phone);
    }
}

void RouterForLectureNotesHelper::navigationToViewControllerAction() {
    if (navigationType() == RouteNavigationFunction) invokeCustomFunctionWithName(functionName());
}

}  // namespace kvr
