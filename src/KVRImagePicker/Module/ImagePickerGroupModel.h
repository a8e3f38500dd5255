#pragma once
// An album of the picker (its name, photos and the photos chosen while it was shown) and
// one day section of an album.

#include <memory>
#include <string>

#include "KVRImagePicker/Module/ALAssetModel.h"

namespace kvr {

class ImagePickerGroupModel {
public:
    static std::shared_ptr<ImagePickerGroupModel> create() { return std::make_shared<ImagePickerGroupModel>(); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The library's saved-photos album, which the picker opens first.
    bool isCameraRoll() const { return isCameraRoll_; }
    void setIsCameraRoll(bool on) { isCameraRoll_ = on; }
    ALAssetModelList& assetArray() { return assetArray_; }
    void setAssetArray(ALAssetModelList list) { assetArray_ = std::move(list); }
    ALAssetModelList& selectedAssetArray() { return selectedAssetArray_; }

private:
    std::string name_;
    bool isCameraRoll_ = false;
    ALAssetModelList assetArray_;
    ALAssetModelList selectedAssetArray_;
};

class ImagePickerSubGroupModel {
public:
    static std::shared_ptr<ImagePickerSubGroupModel> create() { return std::make_shared<ImagePickerSubGroupModel>(); }
    const std::string& dateStr() const { return dateStr_; }
    void setDateStr(std::string text) { dateStr_ = std::move(text); }
    ALAssetModelList& assetArray() { return assetArray_; }

private:
    std::string dateStr_;
    ALAssetModelList assetArray_;
};

using ImagePickerGroupModelPtr = std::shared_ptr<ImagePickerGroupModel>;
using ImagePickerSubGroupModelPtr = std::shared_ptr<ImagePickerSubGroupModel>;

}  // namespace kvr
