#pragma once
// The plus panel of the chat input bar: a grid of items (a picture over a title) that
// slides up from the bottom of the key window and only reports which item was tapped.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/View.h"
#include "TAVCourse/Chat/AddViewModel.h"
#include "TAVCourse/Chat/CourseChatToolViewRules.h"

namespace kvr {

class AddViewDelegate {
public:
    virtual ~AddViewDelegate() = default;
    virtual void addViewItemDidSelected(long index) { (void)index; }
};

class AddView : public ui::View,
                public ui::CollectionViewDataSource,
                public ui::CollectionViewDelegateFlowLayout,
                public CourseChatToolViewPanel {
public:
    static constexpr const char* kAddViewCellIdentifier = "AddViewCell";
    static std::shared_ptr<AddView> initWithFrame(const ui::Rect& frame) { return ui::make<AddView>(frame); }

    const std::vector<std::shared_ptr<AddViewModel>>& imageNames() const { return imageNames_; }
    void setImageNames(std::vector<std::shared_ptr<AddViewModel>> items);
    std::shared_ptr<AddViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<AddViewDelegate>& d) { delegate_ = d; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::string& flag() const { return flag_; }
    void setFlag(std::string flag) { flag_ = std::move(flag); }

    void show() override;
    void dismiss() override;
    bool isShowing() const override { return showing_; }
    double getHeight() const override { return frame().size.height; }
    // Status true: the normal look; false: the highlighted title. Cells off screen stay.
    void reloadItemsAtIndexWithStatus(long index, bool status) override;

    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;

protected:
    explicit AddView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void initUI();

    std::vector<std::shared_ptr<AddViewModel>> imageNames_;
    std::weak_ptr<AddViewDelegate> delegate_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::string flag_;
    bool showing_ = false;
};

}  // namespace kvr
