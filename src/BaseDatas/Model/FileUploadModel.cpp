#include "BaseDatas/Model/FileUploadModel.h"

namespace kvr {

const ModelSchema& FileUploadModel::schema() {
    using M = FileUploadModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("FileUploadModel", RootModel::schema(), {
        {"fileName", &M::fileName_},
        {"fileSize", &M::fileSize_},
        {"fileType", &M::fileType_},
        {"fileUrl", &M::fileUrl_},
        {"userId", &M::userId_},
    }));
    return s;
}

}  // namespace kvr
