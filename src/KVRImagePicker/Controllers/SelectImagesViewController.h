/*
 * Declares a collection view screen that acts as its own data source and delegate. The picker
 * creates it and puts it on screen before the library has loaded, and passes the album in later
 * through setGroupModel, so it must cope with having no album yet. It holds the photos both as one
 * flat list and as day sections, and modelAtIndexPath turns a grid position into a photo for
 * whichever form is in use.
 */
#pragma once
// The photo grid of the album picker: one album's square thumbnails in 4 columns (7 on a
// pad held sideways), flat or in day sections whose headers stay pinned, each with a
// select button under the picker's maximum; a tap opens the browse screen.

#include <memory>
#include <vector>

#include "KVRImagePicker/Main/BaseImagePickerViewController.h"
#include "KVRImagePicker/Module/ImagePickerGroupModel.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"

namespace ui {
class Button;
}

namespace pf {
struct Notification;
}

namespace kvr {

class SelectImagesViewController : public BaseImagePickerViewController,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegateFlowLayout {
public:
    static std::shared_ptr<SelectImagesViewController> create() { return ui::make<SelectImagesViewController>(); }
    ~SelectImagesViewController() override;

    const ImagePickerGroupModelPtr& groupModel() const { return groupModel_; }
    // The picker's finish block calls this on the main queue once the load ends. The album is
    // nullptr when the library gave no album with photos in it.
    void setGroupModel(const ImagePickerGroupModelPtr& album);
    void setDataSource(const ALAssetModelList& list);
    void setDataSourceOfGroup(const ALAssetModelList& list);
    void reloadCollectionView(const pf::Notification& notification);
    void reloadCollectionViewWithHeight(ui::Float estimate);
    ui::Float getContentOffsetY(bool grouped) const;
    void OneSelectButton(ui::Button& button);
    void AllSelectButton(ui::Button& button);
    void AddAssetToArray(const ALAssetModelPtr& model);

    const std::shared_ptr<ui::CollectionViewFlowLayout>& layout();
    const std::shared_ptr<ui::CollectionView>& collectionView();
    const std::vector<ImagePickerSubGroupModelPtr>& dataSourceOfGroup() const { return dataSourceOfGroup_; }
    const ALAssetModelList& dataSource() const { return dataSource_; }
    long maxCount() const { return maxCount_; }
    bool isNeedSetContentOffsetY() const { return isNeedSetContentOffsetY_; }
    // The photo at a grid position in the current mode; nullptr outside.
    ALAssetModelPtr modelAtIndexPath(const ui::IndexPath& indexPath) const;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    long numberOfSectionsInCollectionView(ui::CollectionView& collectionView) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> collectionViewViewForSupplementaryElementOfKindAtIndexPath(
        ui::CollectionView& collectionView, const std::string& kind, const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

protected:
    SelectImagesViewController() = default;
    // The base init adds the "取消" item and keeps the content from extending under the bars, so an
    // override that does not call it loses both.
    void init() override;

private:
    ImagePickerGroupModelPtr groupModel_;
    // The flat form of the photos; its element type is also what
    // DataManager::groupingSortingWithSourceArray takes to build day sections.
    ALAssetModelList dataSource_;
    // The sectioned form, one entry per day section, each with its own date string and photo list.
    std::vector<ImagePickerSubGroupModelPtr> dataSourceOfGroup_;
    std::shared_ptr<ui::CollectionViewFlowLayout> layout_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    long maxCount_ = 4;
    bool isNeedSetContentOffsetY_ = false;
    bool grouping_ = false;
    std::size_t groupedCount_ = 0;
};

}  // namespace kvr
