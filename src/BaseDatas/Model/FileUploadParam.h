#pragma once
// One file to send to the file server (not JSON-mapped).

#include <cstdint>
#include <memory>
#include <string>

namespace kvr {

class FileUploadParam {
public:
    static std::shared_ptr<FileUploadParam> create() { return std::make_shared<FileUploadParam>(); }
    // The MIME type of a file kind; "image/jpeg" for 0 and unknown kinds.
    static std::string getFileMineTypeString(std::uint64_t mineType);

    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string value) { fileName_ = std::move(value); }
    // The file's bytes.
    const std::string& data() const { return data_; }
    void setData(std::string value) { data_ = std::move(value); }
    std::uint64_t mineType() const { return mineType_; }
    void setMineType(std::uint64_t value) { mineType_ = value; }
    bool isRandomName() const { return isRandomName_; }
    void setIsRandomName(bool value) { isRandomName_ = value; }
    // Carried, never sent.
    const std::string& tags() const { return tags_; }
    void setTags(std::string value) { tags_ = std::move(value); }

private:
    std::string fileName_;
    std::string data_;
    std::uint64_t mineType_ = 0;
    bool isRandomName_ = false;
    std::string tags_;
};

}  // namespace kvr
