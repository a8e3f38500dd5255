#pragma once
// A table row for one appraisal sub-item answered with labels: its title on the left and
// its labels as a grid of chips on the right. It keeps the chosen labels in the order
// chosen, allows one label, up to a number of labels, or none (display only), and reports
// every change a tap makes to its delegate.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/TableViewCell.h"

namespace ui {
class CollectionView;
class Label;
}  // namespace ui

namespace kvr {

class AppraiseItemCollectionCell;
class ExpDetailListItemModel;

using AppraiseLabelList = std::vector<std::shared_ptr<ExpDetailListItemModel>>;

class AppraiseItemCollectionCellDelegate {
public:
    virtual ~AppraiseItemCollectionCellDelegate() = default;
    virtual void itemCollectionCellChangedSelectedDataSource(AppraiseItemCollectionCell& cell,
                                                             const AppraiseLabelList& selected) = 0;
};

class AppraiseItemCollectionCell : public ui::TableViewCell, public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kChipIdentifier = "AppraiseItemCollectionCell";
    static constexpr ui::Float kChipWidth = 70;
    static constexpr ui::Float kChipHeight = 26;
    static constexpr ui::Float kLineSpacing = 10;
    static constexpr ui::Float kGridTop = 10;
    static constexpr long kChipsPerLine = 5;

    static std::shared_ptr<AppraiseItemCollectionCell> create(ui::TableViewCellStyle style,
                                                              const std::string& reuseIdentifier) {
        return ui::make<AppraiseItemCollectionCell>(style, reuseIdentifier);
    }
    static std::shared_ptr<AppraiseItemCollectionCell> initWithStyleReuseIdentifier(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return create(style, reuseIdentifier);
    }
    // The grid's height for that many labels: five chips a line.
    static ui::Float gridHeightForLabels(std::size_t count);

    const std::string& itemTitle() const { return itemTitle_; }
    void setItemTitle(const std::string& title);
    const AppraiseLabelList& dataSource() const { return dataSource_; }
    // Reloads the chips and sizes the grid (and the row) for the labels.
    void setDataSource(AppraiseLabelList labels);
    // The chosen labels; the chips read them when next drawn.
    AppraiseLabelList& selectedDataSource() { return selectedDataSource_; }
    void setSelectedDataSource(AppraiseLabelList selected) { selectedDataSource_ = std::move(selected); }
    // 0 display only, 1 exactly one label, n up to n labels.
    std::int64_t multiSelectCount() const { return multiSelectCount_; }
    void setMultiSelectCount(std::int64_t count) { multiSelectCount_ = count; }
    const std::string& dataSourceIdentifier() const { return dataSourceIdentifier_; }
    void setDataSourceIdentifier(const std::string& identifier) { dataSourceIdentifier_ = identifier; }
    std::shared_ptr<AppraiseItemCollectionCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AppraiseItemCollectionCellDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ui::Label>& itemTitleLbl() const { return itemTitleLbl_; }
    const std::shared_ptr<ui::CollectionView>& mainCollectionView() const { return mainCollectionView_; }
    ui::Float gridHeight() const { return gridHeight_; }

    void initUI();
    void executeProtocol();
    bool isChosen(const std::shared_ptr<ExpDetailListItemModel>& label) const;

    // Chip grid.
    long numberOfSectionsInCollectionView(ui::CollectionView&) override { return 1; }
    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                  const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                       const ui::IndexPath&) override {
        return ui::Size{kChipWidth, kChipHeight};
    }
    std::optional<ui::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView&,
                                                                             ui::CollectionViewLayout&,
                                                                             long) override {
        return ui::EdgeInsets{0, 0, 0, 0};
    }
    std::optional<ui::Float> collectionViewLayoutMinimumLineSpacingForSectionAtIndex(ui::CollectionView&,
                                                                                     ui::CollectionViewLayout&,
                                                                                     long) override {
        return kLineSpacing;
    }
    std::optional<ui::Float> collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(ui::CollectionView&,
                                                                                          ui::CollectionViewLayout&,
                                                                                          long) override {
        return 0;
    }
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;

    void layoutSubviews() override;

protected:
    AppraiseItemCollectionCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    void placeGrid();

    std::string itemTitle_;
    AppraiseLabelList dataSource_;
    AppraiseLabelList selectedDataSource_;
    std::int64_t multiSelectCount_ = 0;
    std::string dataSourceIdentifier_;
    std::weak_ptr<AppraiseItemCollectionCellDelegate> delegate_;
    std::shared_ptr<ui::Label> itemTitleLbl_;
    std::shared_ptr<ui::CollectionView> mainCollectionView_;
    ui::Float gridHeight_ = 0;
};

}  // namespace kvr
