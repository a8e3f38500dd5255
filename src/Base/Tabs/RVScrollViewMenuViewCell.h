#pragma once
// One title of the horizontal scrolling tab menu, scaled (0.9 to 1.1) and coloured by its
// selection progress.

#include <memory>
#include <optional>

#include "Platform/UI/Color.h"
#include "Platform/UI/CollectionViewCell.h"

namespace ui {
class Label;
}

namespace kvr {

class RVScrollViewMenuViewCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<RVScrollViewMenuViewCell> create(const ui::Rect& frame = {}) {
        return ui::make<RVScrollViewMenuViewCell>(frame);
    }

    const std::shared_ptr<ui::Label>& label() const { return label_; }
    void setLabel(std::shared_ptr<ui::Label> label) { label_ = std::move(label); }
    double scale() const { return scale_; }
    // 0 unselected to 1 selected: the theme colour from 0.9 on, scaled by 0.9 + 0.1 x s.
    void setScale(double scale);
    const std::optional<ui::Color>& unSelectedColor() const { return unSelectedColor_; }
    void setUnSelectedColor(std::optional<ui::Color> color) { unSelectedColor_ = std::move(color); }
    bool showBottomView() const { return showBottomView_; }
    void setShowBottomView(bool on) { showBottomView_ = on; }

protected:
    explicit RVScrollViewMenuViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::Label> label_;
    double scale_ = 0;
    std::optional<ui::Color> unSelectedColor_;
    bool showBottomView_ = false;
};

}  // namespace kvr
