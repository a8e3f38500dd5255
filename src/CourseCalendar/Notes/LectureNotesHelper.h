#pragma once
// Fetches every page of a lesson's lecture notes in one request and opens the notes
// preview over the key window: the teacher's notes, and on a tablet for a counsellor
// both lists with a switch between them. A tablet parent gets nothing.

#include <memory>

namespace kvr {

class CourseTAVModel;
class CoursewareModels;
class CoursewarePreviewView;

class LectureNotesHelper {
public:
    LectureNotesHelper() = delete;

    static void requestLectureNotesDataForPad(const std::shared_ptr<CourseTAVModel>& lesson);
    static void requestLectureNotesDataForPhone(const std::shared_ptr<CourseTAVModel>& lesson);

    // What each opens once the pages arrived (the preview shown, or none).
    static std::shared_ptr<CoursewarePreviewView> openForPad(const std::shared_ptr<CourseTAVModel>& lesson,
                                                             const std::shared_ptr<CoursewareModels>& notes);
    static std::shared_ptr<CoursewarePreviewView> openForPhone(const std::shared_ptr<CourseTAVModel>& lesson,
                                                               const std::shared_ptr<CoursewareModels>& notes);
};

}  // namespace kvr
