/*
 * Declares the album list screen, its row cell and the protocol through which the chosen photos
 * leave. The controller answers the table's callbacks and those of the asset grid, so a finish or
 * cancel in the grid arrives here first and goes out as media descriptions instead of assets. The
 * setters only record options, most of them in plain fields that are not checked against each
 * other. The delegate and the navigation container are held weakly, so something else has to keep
 * both alive.
 */
#pragma once
// The web pages' album picker: checks the album permission, lists the device's albums,
// opens the first album's grid in a navigation container of its own and hands the chosen
// photos back as media descriptions. The delegate closes it.

#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "Base/WTImagePickerController/WTAssetCollectionViewController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewController.h"

namespace ui {
// Used here only behind smart pointers, so a declaration is enough. Code that calls methods on
// them has to include their headers.
class ImageView;
class Label;
class NavigationController;
}  // namespace ui

namespace kvr {

// Needed ahead of its definition because the delegate takes the picker by reference and the picker
// holds a pointer to the delegate.
class WTImagePickerController;

// One picked photo: "UIImagePickerControllerMediaType", "UIImagePickerControllerOriginalImage"
// (a std::shared_ptr<ui::Image>), "UIImagePickerControllerReferenceURL",
// "UIImagePickerControllerPhotoName".
using WTMediaInfo = std::map<std::string, std::any>;

// Each callback has a default body, so an implementer overrides just what it needs. The default
// cancel callback does nothing, so a delegate that leaves it out does not close the picker on
// cancel.
class WTImagePickerControllerDelegate {
public:
    virtual ~WTImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerWillFinishPickingMedia(WTImagePickerController& picker) { (void)picker; }
    // One description for a single pick, one a photo in picking order for several.
    virtual void WTImagePickerControllerDidFinishPickingMediaWithInfo(WTImagePickerController& picker,
                                                                      const std::vector<WTMediaInfo>& info) {
        (void)picker, (void)info;
    }
    virtual void WTImagePickerControllerDidCancel(WTImagePickerController& picker) { (void)picker; }
    // nullopt means the delegate offers no title. The grid's matching callback returns a plain
    // std::string, so the picker has to settle on some text in that case.
    virtual std::optional<std::string> WTImagePickerControllerTitleForToolbarDoneButton(WTImagePickerController& picker,
                                                                                      ui::Button& button) {
        (void)picker, (void)button;
        return std::nullopt;
    }
};

class WTImagePickerGroupCell : public ui::TableViewCell {
public:
    // The constructor is protected, so outside code gets its cells here, already owned by a
    // shared_ptr.
    static std::shared_ptr<WTImagePickerGroupCell> create(const std::string& reuseIdentifier) {
        return ui::make<WTImagePickerGroupCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    }
    // The getters return references to the cell's own pointers. Copy the pointer if it has to
    // outlive the cell.
    const std::shared_ptr<ui::ImageView>& posterImgView() const { return posterImgView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    void layoutSubviews() override;

protected:
    WTImagePickerGroupCell(ui::TableViewCellStyle style, const std::string& id) : ui::TableViewCell(style, id) {}
    void init() override;

private:
    // The constructor only passes its arguments to the base, so these start out null and the
    // getters return null until they are assigned.
    std::shared_ptr<ui::ImageView> posterImgView_;
    std::shared_ptr<ui::Label> titleLabel_, countLabel_;
    std::shared_ptr<ui::View> separatorLine_;
};

class WTImagePickerController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public WTAssetCollectionViewControllerDelegate {
public:
    static std::shared_ptr<WTImagePickerController> create() { return ui::make<WTImagePickerController>(); }

    // Kept weakly: the caller must hold on to the delegate, or there is nobody left to receive the
    // result.
    void setDelegate(const std::weak_ptr<WTImagePickerControllerDelegate>& d) { delegate_ = d; }
    void setFilterType(int type) { filterType_ = type; }
    void setShowsCancelButton(bool on);
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    void setLimitsMinimumNumberOfSelection(bool on) { limitsMinimum_ = on; }
    void setLimitsMaximumNumberOfSelection(bool on) { limitsMaximum_ = on; }
    // Setting a number does not switch its limit on. After setMaximumNumberOfSelection(9) alone,
    // maximum_ is 9 while limitsMaximum_ is still false. The two numbers are not compared either,
    // so a minimum above the maximum is stored as given.
    void setMinimumNumberOfSelection(std::uint64_t n) { minimum_ = n; }
    void setMaximumNumberOfSelection(std::uint64_t n) { maximum_ = n; }

    void showOnViewController(const std::shared_ptr<ui::ViewController>& presenter);
    // Static, so it uses no picker options. A reader must cast each std::any to the exact stored
    // type, since std::any_cast does not convert a shared_ptr to a raw pointer or to a pointer to
    // a base class.
    static WTMediaInfo mediaInfoFromAsset(const ui::PhotoAssetPtr& asset);
    // Refers to the live vector. Adding an album may reallocate it, so do not keep element
    // references across arrivals.
    const std::vector<ui::PhotoAssetGroup>& assetsGroups() const { return assetsGroups_; }
    const std::shared_ptr<WTSelectedAssets>& selectedAssets() const { return selectedAssets_; }
    // The navigation container, held by its presenter (it holds the picker).
    std::shared_ptr<ui::NavigationController> container() const { return container_.lock(); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // "相册中没有照片" over the album list while no album holds a photo, as the system picker says.
    const std::shared_ptr<ui::Label>& emptyLabel() const { return emptyLabel_; }
    std::shared_ptr<WTAssetCollectionViewController> gridForGroup(const ui::PhotoAssetGroup& group);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;

    // Single and multiple picks come in separately, while the outward protocol has one finish
    // callback taking a vector, so a single asset goes out as a vector of one.
    void assetCollectionViewControllerDidFinishPickingAsset(WTAssetCollectionViewController& grid,
                                                            const ui::PhotoAssetPtr& asset) override;
    void assetCollectionViewControllerDidFinishPickingAssets(WTAssetCollectionViewController& grid,
                                                             const std::vector<ui::PhotoAssetPtr>& assets) override;
    void assetCollectionViewControllerDidCancel(WTAssetCollectionViewController& grid) override;
    std::string assetCollectionViewControllerTitleForToolbarDoneButton(WTAssetCollectionViewController& grid,
                                                                      ui::Button& button) override;

protected:
    WTImagePickerController() = default;
    void init() override;

private:
    void cancelButtonTouchAction();
    // One album, or nullptr when the library has none at all.
    void groupArrived(const ui::PhotoAssetGroup* group, const std::shared_ptr<ui::ViewController>& presenter);
    std::weak_ptr<WTImagePickerControllerDelegate> delegate_;
    int filterType_ = 1;
    // Until a setter is called the picker is in single selection with its cancel button on and
    // both limits off.
    bool showsCancelButton_ = true, allowsMultipleSelection_ = false, limitsMinimum_ = false, limitsMaximum_ = false;
    // Unsigned, so a negative argument wraps: -1 would be stored as 18446744073709551615.
    std::uint64_t minimum_ = 0, maximum_ = 0;
    std::vector<ui::PhotoAssetGroup> assetsGroups_;
    std::shared_ptr<WTSelectedAssets> selectedAssets_;
    void updateEmptyLabel();
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> emptyLabel_;
    // Weak because the container holds the picker. A strong pointer back would form a cycle and
    // neither would be freed.
    std::weak_ptr<ui::NavigationController> container_;
    int arrivals_ = 0;
};

}  // namespace kvr
