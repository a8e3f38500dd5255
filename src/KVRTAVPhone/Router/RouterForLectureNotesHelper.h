#pragma once
// Opens a lesson's lecture notes: the operations "requestLectureNotesDataForPad" and
// "requestLectureNotesDataForPhone" (also with a trailing colon), with the lesson (a
// CourseTAVModel) under "model" or "courseModel".

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouterForLectureNotesHelper : public BaseRoute {
public:
    explicit RouterForLectureNotesHelper(const RouteParameters& parameters);
    // The helper is no screen: only its operations are reached.
    void navigationToViewControllerAction() override;
};

}  // namespace kvr
