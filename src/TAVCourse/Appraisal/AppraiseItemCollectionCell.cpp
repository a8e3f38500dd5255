#include "TAVCourse/Appraisal/AppraiseItemCollectionCell.h"

#include <algorithm>
#include <cstdio>

#include "Base/Theme/UIColorCategory.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Appraisal/AppraiseItemCollectionContentCell.h"
#include "TAVDatas/Model/ExpDetailListItemModel.h"

namespace kvr {

namespace {
// The title's own box; a row without labels is still as high as the title needs.
constexpr ui::Float kItemTitleLeft = 42, kItemTitleTop = 15.5, kItemTitleWidth = 70, kItemTitleHeight = 20;
constexpr ui::Float kItemGridRightInset = 30;
constexpr ui::Float kItemMinimumRow = 36;
}  // namespace

ui::Float AppraiseItemCollectionCell::gridHeightForLabels(std::size_t count) {
    const auto rows = static_cast<long>((count + kChipsPerLine - 1) / kChipsPerLine);
    if (rows == 0) return 0;
    return rows * kChipHeight + (rows - 1) * kLineSpacing;
}

void AppraiseItemCollectionCell::init() {
    TableViewCell::init();
    initUI();
}

void AppraiseItemCollectionCell::initUI() {
    itemTitleLbl_ = ui::Label::create({kItemTitleLeft, kItemTitleTop, kItemTitleWidth, kItemTitleHeight});
    itemTitleLbl_->setFont(ui::Font::systemFontOfSize(15));
    itemTitleLbl_->setTextColor(UIColorCategory::colorWithHexadecimal("333333"));
    itemTitleLbl_->setNumberOfLines(1);
    addSubview(itemTitleLbl_);

    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
    mainCollectionView_ = ui::CollectionView::create({}, layout);
    mainCollectionView_->setBackgroundColor(ui::Color::whiteColor());
    mainCollectionView_->setScrollEnabled(false);
    mainCollectionView_->registerClassForCellWithReuseIdentifier<AppraiseItemCollectionContentCell>(kChipIdentifier);
    mainCollectionView_->setDataSource(sharedAs<AppraiseItemCollectionCell>());
    mainCollectionView_->setDelegate(sharedAs<AppraiseItemCollectionCell>());
    addSubview(mainCollectionView_);
    setFrame({0, 0, frame().size.width, kItemMinimumRow});
}

void AppraiseItemCollectionCell::setItemTitle(const std::string& title) {
    itemTitle_ = title;
    itemTitleLbl_->setText(title);
}

void AppraiseItemCollectionCell::setDataSource(AppraiseLabelList labels) {
    dataSource_ = std::move(labels);
    mainCollectionView_->reloadData();
    gridHeight_ = gridHeightForLabels(dataSource_.size());
    const long rows = static_cast<long>((dataSource_.size() + kChipsPerLine - 1) / kChipsPerLine);
    std::fprintf(stderr, "%s[行号:%d] column:%ld height:%f\n", __func__, __LINE__, rows, gridHeight_);
    // The row is the grid and the 10 above it.
    setFrame({frame().origin.x, frame().origin.y, frame().size.width,
              std::max(kItemMinimumRow, kGridTop + gridHeight_)});
    placeGrid();
}

bool AppraiseItemCollectionCell::isChosen(const std::shared_ptr<ExpDetailListItemModel>& label) const {
    return std::find(selectedDataSource_.begin(), selectedDataSource_.end(), label) != selectedDataSource_.end();
}

long AppraiseItemCollectionCell::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(dataSource_.size());
}

ui::CollectionViewCellPtr AppraiseItemCollectionCell::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<AppraiseItemCollectionContentCell>(
        collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(kChipIdentifier, indexPath));
    if (!cell) return nullptr;
    cell->setBackgroundColor(ui::Color::whiteColor());
    const auto index = static_cast<std::size_t>(indexPath.item());
    if (index < dataSource_.size()) {
        const auto& label = dataSource_[index];
        cell->textLbl()->setText(label && label->title() ? *label->title() : std::string());
        cell->setItemSelected(isChosen(label));
    }
    return cell;
}

void AppraiseItemCollectionCell::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                                        const ui::IndexPath& indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.item());
    if (multiSelectCount_ <= 0 || index >= dataSource_.size()) return;
    const auto label = dataSource_[index];
    auto chip = std::dynamic_pointer_cast<AppraiseItemCollectionContentCell>(
        collectionView.cellForItemAtIndexPath(indexPath));
    const bool chosen = isChosen(label);
    if (multiSelectCount_ == 1) {
        // A single choice moves; it cannot be taken back.
        if (chosen) return;
        selectedDataSource_.clear();
        selectedDataSource_.push_back(label);
        collectionView.reloadData();
        executeProtocol();
        return;
    }
    if (chosen) {
        selectedDataSource_.erase(std::find(selectedDataSource_.begin(), selectedDataSource_.end(), label));
        if (chip) chip->setItemSelected(false);
        executeProtocol();
        return;
    }
    if (static_cast<std::int64_t>(selectedDataSource_.size()) >= multiSelectCount_) return;
    if (chip) chip->setItemSelected(true);
    selectedDataSource_.push_back(label);
    executeProtocol();
}

void AppraiseItemCollectionCell::executeProtocol() {
    if (auto d = delegate_.lock()) d->itemCollectionCellChangedSelectedDataSource(*this, selectedDataSource_);
}

void AppraiseItemCollectionCell::placeGrid() {
    const ui::Float left = itemTitleLbl_->frame().maxX() + 10;
    mainCollectionView_->setFrame(
        {left, kGridTop, std::max<ui::Float>(0, bounds().size.width - left - kItemGridRightInset), gridHeight_});
}

void AppraiseItemCollectionCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    placeGrid();
}

}  // namespace kvr
