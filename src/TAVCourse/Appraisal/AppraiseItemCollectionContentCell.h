#pragma once
// One appraisal label as a chip: its text in a rounded box, grey while not chosen and
// orange while chosen.

#include <memory>

#include "Platform/UI/CollectionViewCell.h"

namespace ui {
class Label;
}

namespace kvr {

class AppraiseItemCollectionContentCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<AppraiseItemCollectionContentCell> create(const ui::Rect& frame = {}) {
        return ui::make<AppraiseItemCollectionContentCell>(frame);
    }
    static std::shared_ptr<AppraiseItemCollectionContentCell> initWithFrame(const ui::Rect& frame) {
        return create(frame);
    }

    const std::shared_ptr<ui::Label>& textLbl() const { return textLbl_; }
    bool itemSelected() const { return itemSelected_; }
    void setItemSelected(bool selected);

    void layoutSubviews() override;

protected:
    explicit AppraiseItemCollectionContentCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::Label> textLbl_;
    bool itemSelected_ = false;
};

}  // namespace kvr
