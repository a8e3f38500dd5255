#pragma once
// The stored-file record of the file server; every field is required.

#include "BaseDatas/Model/RootModel.h"

namespace kvr {

class FileUploadModel : public RootModel {
public:
    static std::shared_ptr<FileUploadModel> create() { return std::make_shared<FileUploadModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::string, fileName, setFileName);
    KVR_PROPERTY(std::int64_t, fileSize, setFileSize);
    KVR_PROPERTY(std::string, fileType, setFileType);
    KVR_PROPERTY(std::string, fileUrl, setFileUrl);
    KVR_PROPERTY(std::string, userId, setUserId);
};

}  // namespace kvr
