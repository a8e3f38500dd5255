#pragma once
// The full-screen guide shown once per application version before the launch ad: paged
// artwork chosen by the screen, with an invisible enter area on the last page that ends it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Button;
class PageControl;
}  // namespace ui

namespace kvr {

class FirstInstallPageView : public BaseViewController,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegateFlowLayout {
public:
    using ShowFinish = std::function<void()>;

    KVR_CLASS_NAME(FirstInstallPageView)

    static constexpr long kFirstInstallViewTag = 9992;
    static constexpr long kFirstInstallImageTag = 2222;
    static constexpr long kFirstInstallEnterTag = 3333;

    // Creates the guide and makes it the root screen of the application window at once;
    // `finish` runs once when the user leaves the last page.
    static void showFirstPageViewWithFrameShowFinish(const ui::Rect& frame, ShowFinish finish);
    // The frame is not used: the guide covers the main screen.
    static std::shared_ptr<FirstInstallPageView> initWithFrameShowFinish(const ui::Rect& frame, ShowFinish finish);
    ~FirstInstallPageView() override;

    // The artwork prefix and the enter area's gap to the bottom for this device and edition.
    struct ScreenClass {
        std::string prefix;
        double spacingForEnterBtn = 0;
    };
    static ScreenClass screenClass();
    // The pictures of the guide's pages on this screen, in order.
    static std::vector<std::string> pageImageNames();

    const std::vector<std::string>& dataSource() const { return dataSource_; }
    const std::shared_ptr<ui::CollectionView>& photoCollectionView() const { return photoCollectionView_; }
    const std::shared_ptr<ui::PageControl>& pageControl();
    double spacingForEnterBtn() const { return spacingForEnterBtn_; }

    void updateUI();
    void enterBtnClicked();
    void dismissView();
    void setShowSkipBtn(bool show);
    void show() {}

    long numberOfSectionsInCollectionView(ui::CollectionView& collectionView) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    FirstInstallPageView() = default;

private:
    void initImageData();

    std::vector<std::string> dataSource_;
    std::shared_ptr<ui::CollectionView> photoCollectionView_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::shared_ptr<ui::Button> skipBtn_;
    bool showSkipBtn_ = false;
    ShowFinish showFinishBlock_;
    double spacingForUIPageControl_ = 15;
    double spacingForEnterBtn_ = 35;
};

}  // namespace kvr
