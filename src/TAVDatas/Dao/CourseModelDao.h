#pragma once
// The local lesson table "CourseTable" of the signed-in user.

#include <memory>
#include <string>
#include <vector>

#include "TAVDatas/Dao/BaseModelDao.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {

class CourseModelDao : public BaseModelDao {
public:
    // One transaction; stored ids stay as stored.
    static void saveCourseListToDb(const std::vector<std::shared_ptr<CourseTAVModel>>& list);
    static bool updateSketchModel(const std::shared_ptr<CourseTAVModel>& course);
    static bool removeCourseById(const std::string& courseId);
    static std::vector<std::shared_ptr<CourseTAVModel>> getLocalData();
};

}  // namespace kvr
