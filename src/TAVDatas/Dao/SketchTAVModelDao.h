#pragma once
// The local package table "SketchTable" of the signed-in user.

#include <memory>
#include <string>
#include <vector>

#include "TAVDatas/Dao/BaseModelDao.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

class SketchTAVModelDao : public BaseModelDao {
public:
    // The course home's first paint reads at most this many packages.
    static constexpr int kLocalLimit = 20;

    // One transaction; packages without an id are skipped, stored ids stay as stored.
    static void saveSketchListToDb(const std::vector<std::shared_ptr<SketchTAVModel>>& list);
    static bool updateSketchModel(const std::shared_ptr<SketchTAVModel>& sketch);
    static bool removeSketchById(const std::string& sketchId);
    static std::vector<std::shared_ptr<SketchTAVModel>> getLocalData();
};

}  // namespace kvr
