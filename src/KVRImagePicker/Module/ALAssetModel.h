#pragma once
// One photo of one album as the album picker lists it. Selection is membership of the
// model object in the data manager's chosen list, by identity.

#include <memory>
#include <string>

#include "Platform/UI/PhotoAlbumLibrary.h"

namespace kvr {

class ImagePickerGroupModel;

class ALAssetModel {
public:
    static std::shared_ptr<ALAssetModel> create(ui::PhotoAssetPtr asset, std::string groupName) {
        auto model = std::make_shared<ALAssetModel>();
        model->asset_ = std::move(asset);
        model->groupName_ = std::move(groupName);
        return model;
    }
    bool selected() const { return selected_; }
    void setSelected(bool on) { selected_ = on; }
    const ui::PhotoAssetPtr& asset() const { return asset_; }
    void setAsset(ui::PhotoAssetPtr asset) { asset_ = std::move(asset); }
    const std::string& groupName() const { return groupName_; }
    void setGroupName(std::string name) { groupName_ = std::move(name); }
    // The album this model was listed through; albums may share a name.
    std::shared_ptr<ImagePickerGroupModel> group() const { return group_.lock(); }
    void setGroup(const std::shared_ptr<ImagePickerGroupModel>& group) { group_ = group; }

private:
    bool selected_ = false;
    ui::PhotoAssetPtr asset_;
    std::string groupName_;
    std::weak_ptr<ImagePickerGroupModel> group_;
};

using ALAssetModelPtr = std::shared_ptr<ALAssetModel>;
using ALAssetModelList = std::vector<ALAssetModelPtr>;

}  // namespace kvr
