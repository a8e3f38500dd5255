/*
 * Loads the photo library into albums and keeps the picker's chosen photos within the maximum.
 * Enumeration builds each album off the main thread, then main-queue blocks add it to the lists,
 * and a last block runs finishBlock. Screens change the chosen list and post
 * "selectedAssetArrayChange"; checkSelectArray trims it and answers with "updateFlagView", which
 * tells views to redraw. A load number ties each block to its load, so results that arrive after
 * cleanData or a newer load are dropped.
 */
#include "KVRImagePicker/Main/DataManager.h"

#include <algorithm>

#include "Base/Overlays/SystemAlertView.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace kvr {

namespace {

// Matches by the asset's address, not by the model's, because each album makes its own models.
// found is only ever set to true, so one flag can gather the result over several lists.
void dataManagerErase(ALAssetModelList& list, const ui::PhotoAsset& asset, bool& found) {
    auto end = std::remove_if(list.begin(), list.end(), [&](const ALAssetModelPtr& m) { return m->asset().get() == &asset; });
    if (end != list.end()) found = true;
    list.erase(end, list.end());
}

}  // namespace

std::shared_ptr<DataManager> DataManager::sharedDataManager() {
    static auto shared = std::make_shared<DataManager>();
    return shared;
}

std::string DataManager::albumNameForGroup(const ui::PhotoAssetGroup& group) {
    // The saved photos, and any album titled as the platform titles them, read "相机胶卷";
    // which album the picker opens still goes by identity, not by this name.
    return group.savedPhotos || group.name == ui::PhotoLibrary::kSavedPhotosName ? "相机胶卷" : group.name;
}

void DataManager::loadAllData() {
    loaded_ = false;
    allAssetArray_.clear();
    assetGroupArrayByAlbum_.clear();
    selectedAssetArray_.clear();
    // A second load without cleanData in between must not register again, or each change would be
    // handled twice.
    if (!observing_) {
        observing_ = true;
        pf::NotificationCenter::defaultCenter().addObserver(this, kSelectedAssetArrayChange,
                                                            [this](const pf::Notification& n) { checkSelectArray(n); });
    }
    const std::uint64_t generation = ++loadGeneration_;
    auto self = sharedDataManager();
    // The library hands its albums on a background queue; the lists are the main queue's.
    ui::PhotoLibrary::enumerateGroups(
        [self, generation](const ui::PhotoAssetGroup* group) {
            // A null group marks the end of the enumeration. Its block queues on the main queue
            // behind those of the albums, so finishBlock sees them all listed.
            if (!group) {
                pf::dispatchAsyncMain([self, generation] {
                    if (generation != self->loadGeneration_) return;
                    self->loaded_ = true;
                    if (self->finishBlock_) self->finishBlock_();
                });
                return;
            }
            auto album = ImagePickerGroupModel::create();
            album->setName(albumNameForGroup(*group));
            album->setIsCameraRoll(group->savedPhotos);
            ALAssetModelList models;
            for (const auto& asset : group->assets) {
                models.push_back(ALAssetModel::create(asset, album->name()));
                models.back()->setGroup(album);
            }
            // An album without photos is left out, so albums in the list start with at least one.
            if (models.empty()) return;
            album->setAssetArray(std::move(models));
            pf::dispatchAsyncMain([self, generation, album] {
                // With load 1 still running, cleanData raises the number to 2, and the blocks that
                // carry 1 return here.
                if (generation != self->loadGeneration_) return;
                self->allAssetArray_.insert(self->allAssetArray_.end(), album->assetArray().begin(),
                                            album->assetArray().end());
                self->assetGroupArrayByAlbum_.push_back(album);
            });
        },
        [](const std::string& error) {
            std::fprintf(stderr, "访问相册失败 = %s\n", error.c_str());
            if (error.find("Global denied access") != std::string::npos)
                std::fprintf(stderr, "无法访问相册，请在'设置->定位服务'设置为打开状态\n");
            else
                std::fprintf(stderr, "相册访问失败\n");
        });
}

void DataManager::checkSelectArray(const pf::Notification&) {
    // A maximum of 0 or less means no limit. With a maximum of 4 and 5 chosen, resize drops the
    // fifth, so the earliest choices stay.
    if (maxCountOfSelected_ > 0 && static_cast<std::int64_t>(selectedAssetArray_.size()) > maxCountOfSelected_) {
        SystemAlertView::create("提示", "最多选择" + std::to_string(maxCountOfSelected_) + "张", "确定")->show();
        selectedAssetArray_.resize(static_cast<std::size_t>(maxCountOfSelected_));
    }
    // Posted even when nothing was trimmed, and after the trim, so observers read the final list.
    pf::NotificationCenter::defaultCenter().postNotificationName(kUpdateFlagView);
}

std::optional<std::vector<ImagePickerSubGroupModelPtr>> DataManager::groupingSortingWithSourceArray(
    const ALAssetModelList& source) {
    if (source.empty()) return std::nullopt;
    std::vector<ImagePickerSubGroupModelPtr> result;
    auto dayOf = [](const ALAssetModelPtr& m) {
        return m && m->asset() ? pf::DateFormatter::format(m->asset()->date(), "yyyy-MM-dd") : std::string();
    };
    auto current = ImagePickerSubGroupModel::create();
    current->setDateStr(dayOf(source.front()));
    for (const auto& model : source) {
        std::string day = dayOf(model);
        // A day is compared only with the section being filled, so the source should already be in
        // date order: days A, A, B, A give three sections, not two. A model without an asset has
        // an empty day string.
        if (day != current->dateStr()) {
            result.push_back(current);
            current = ImagePickerSubGroupModel::create();
            current->setDateStr(std::move(day));
        }
        current->assetArray().push_back(model);
    }
    // The loop stores a section only when the next one starts, so the last is added here.
    result.push_back(current);
    return result;
}

void DataManager::cleanData() {
    isGroup_ = false;
    maxCountOfSelected_ = 0;
    allAssetArray_.clear();
    assetGroupArrayByAlbum_.clear();
    selectedAssetArray_.clear();
    loaded_ = false;
    // Makes the blocks of a load still under way stale, so they cannot refill the lists just
    // cleared.
    ++loadGeneration_;
    if (observing_) pf::NotificationCenter::defaultCenter().removeObserver(this);
    observing_ = false;
}

bool DataManager::removeAssetModelsOfAsset(const ui::PhotoAsset& asset) {
    bool found = false;
    dataManagerErase(allAssetArray_, asset, found);
    dataManagerErase(selectedAssetArray_, asset, found);
    for (const auto& album : assetGroupArrayByAlbum_) {
        dataManagerErase(album->assetArray(), asset, found);
        dataManagerErase(album->selectedAssetArray(), asset, found);
    }
    // Keeps the rule that no listed album is empty.
    std::erase_if(assetGroupArrayByAlbum_, [](const ImagePickerGroupModelPtr& a) { return a->assetArray().empty(); });
    if (found) pf::NotificationCenter::defaultCenter().postNotificationName(kSelectedAssetArrayChange);
    return found;
}

bool DataManager::isSelected(const ALAssetModelPtr& model) const {
    return std::find(selectedAssetArray_.begin(), selectedAssetArray_.end(), model) != selectedAssetArray_.end();
}

std::size_t DataManager::selectionPosition(const ALAssetModelPtr& model) const {
    auto it = std::find(selectedAssetArray_.begin(), selectedAssetArray_.end(), model);
    // Adds 1 so that 0 can stand for not chosen: the first chosen photo gives 1, the third gives
    // 3.
    return it == selectedAssetArray_.end() ? 0 : static_cast<std::size_t>(it - selectedAssetArray_.begin()) + 1;
}

}  // namespace kvr
