#pragma once
// The album picker's shared store: the albums and photos of the last load, the photos
// chosen so far (in the order they were chosen) under the caller's maximum, and the split
// of an album into day sections. Main thread, except groupingSortingWithSourceArray.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KVRImagePicker/Module/ImagePickerGroupModel.h"

namespace pf {
struct Notification;
}

namespace kvr {

inline constexpr const char* kSelectedAssetArrayChange = "selectedAssetArrayChange";
inline constexpr const char* kUpdateFlagView = "updateFlagView";
inline constexpr const char* kIsGroupChange = "isGroupChange";

// What the album list and the grid say once a library that holds no photo has loaded.
inline constexpr const char* kEmptyPhotoLibraryText = "相册中没有照片";

class DataManager {
public:
    static std::shared_ptr<DataManager> sharedDataManager();

    // Replaces the lists and enumerates the library off the main thread; finishBlock runs
    // on the main queue once every album is in.
    void loadAllData();
    // Trims the chosen list to the maximum (with the alert) and posts "updateFlagView".
    void checkSelectArray(const pf::Notification& notification);
    // Day sections ("yyyy-MM-dd" in the device's zone) in list order; nullopt for an empty list.
    static std::optional<std::vector<ImagePickerSubGroupModelPtr>> groupingSortingWithSourceArray(
        const ALAssetModelList& source);
    void cleanData();
    // Drops a photo whose file is gone from every list (albums, chosen, all) and tells the
    // screens; true when it was listed.
    bool removeAssetModelsOfAsset(const ui::PhotoAsset& asset);
    // The album's display name: "相机胶卷" for the saved photos and any album named "Camera Roll".
    static std::string albumNameForGroup(const ui::PhotoAssetGroup& group);

    // Every album of the latest load is in (finishBlock has run or is about to).
    bool isLoaded() const { return loaded_; }
    bool isGroup() const { return isGroup_; }
    void setIsGroup(bool on) { isGroup_ = on; }
    std::int64_t maxCountOfSelected() const { return maxCountOfSelected_; }
    void setMaxCountOfSelected(std::int64_t n) { maxCountOfSelected_ = n; }
    const std::function<void()>& finishBlock() const { return finishBlock_; }
    void setFinishBlock(std::function<void()> block) { finishBlock_ = std::move(block); }
    ALAssetModelList& allAssetArray() { return allAssetArray_; }
    std::vector<ImagePickerGroupModelPtr>& assetGroupArrayByAlbum() { return assetGroupArrayByAlbum_; }
    ALAssetModelList& selectedAssetArray() { return selectedAssetArray_; }
    // Whether the model is chosen, and its 1-based place in the chosen list (0: not chosen).
    bool isSelected(const ALAssetModelPtr& model) const;
    std::size_t selectionPosition(const ALAssetModelPtr& model) const;

    DataManager() = default;

private:
    bool isGroup_ = false;
    std::int64_t maxCountOfSelected_ = 0;
    std::function<void()> finishBlock_;
    ALAssetModelList allAssetArray_;
    std::vector<ImagePickerGroupModelPtr> assetGroupArrayByAlbum_;
    ALAssetModelList selectedAssetArray_;
    bool observing_ = false;
    bool loaded_ = false;
    // Each load has its own number: a load replaced by a later one adds nothing.
    std::uint64_t loadGeneration_ = 0;
};

}  // namespace kvr
