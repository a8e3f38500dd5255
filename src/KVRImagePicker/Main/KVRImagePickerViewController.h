#pragma once
// The multi-select album picker: a navigation stack (album list under the photo grid, the
// browse screen pushed for previews) in a window of its own above the application, with a
// bottom bar of the list/grid switch, "预览", the "原图" toggle and "确定". Confirm hands
// the chosen photos, in the order chosen, to the delegate once, then the picker closes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KVRImagePicker/Module/ALAssetModel.h"
#include "Platform/UI/NavigationController.h"

namespace ui {
class Button;
class View;
class Window;
}  // namespace ui

namespace pf {
struct Notification;
}

namespace kvr {

class KVRImagePickerViewController;
class SelectImagesViewController;

class KVRImagePickerViewControllerDelegate {
public:
    virtual ~KVRImagePickerViewControllerDelegate() = default;
    virtual void imagePickerViewControllerArrayOfAssetIsOriginal(KVRImagePickerViewController& picker,
                                                                 const std::vector<ui::PhotoAssetPtr>& assets,
                                                                 bool isOriginal) = 0;
};

class KVRImagePickerViewController : public ui::NavigationController, public ui::NavigationControllerDelegate {
public:
    static std::shared_ptr<KVRImagePickerViewController> create() { return ui::make<KVRImagePickerViewController>(); }
    ~KVRImagePickerViewController() override;

    std::shared_ptr<KVRImagePickerViewControllerDelegate> selectImageDelegate() const { return delegate_.lock(); }
    void setSelectImageDelegate(const std::weak_ptr<KVRImagePickerViewControllerDelegate>& d) { delegate_ = d; }
    std::int64_t maxCountOfSelected() const { return maxCountOfSelected_; }
    void setMaxCountOfSelected(std::int64_t n) { maxCountOfSelected_ = n; }

    void show();
    void dismiss();

    void viewDidLoad() override;
    void addBottomToolView();
    void updateSubViews(const pf::Notification* notification);
    void originalBtn(ui::Button& button);
    void isGroupBtnClicked(ui::Button& button);
    void preViewBtnClicked(ui::Button& button);
    void okBtnClicked(ui::Button& button);
    std::string getAllOriginalSizeStr() const;
    static std::string sizeCaptionForKilobytes(double kilobytes);
    static std::vector<ui::PhotoAssetPtr> selectedAsset(const ALAssetModelList& models);
    void navigationControllerWillShowViewControllerAnimated(ui::NavigationController& nav,
                                                            const std::shared_ptr<ui::ViewController>& vc,
                                                            bool animated) override;

    const std::shared_ptr<ui::Button>& preViewBtn();
    const std::shared_ptr<ui::Button>& isGroupBtn();
    const std::shared_ptr<ui::Button>& okBtn();
    const std::shared_ptr<ui::Button>& redDotBtn();
    const std::shared_ptr<ui::Button>& originalBtn();
    const std::shared_ptr<ui::View>& bottomContainerView() const { return bottomContainerView_; }
    const std::shared_ptr<ui::Window>& window() const { return window_; }
    const std::shared_ptr<SelectImagesViewController>& firstGrid() const { return grid_; }

protected:
    KVRImagePickerViewController() = default;

private:
    std::weak_ptr<KVRImagePickerViewControllerDelegate> delegate_;
    std::int64_t maxCountOfSelected_ = 0;
    std::shared_ptr<ui::Button> preViewBtn_, isGroupBtn_, okBtn_, redDotBtn_, originalBtn_;
    std::shared_ptr<ui::View> bottomContainerView_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<SelectImagesViewController> grid_;
    bool dismissing_ = false;
};

}  // namespace kvr
