#pragma once
// The icon-text row with a short grey text attached after the title.

#include <memory>
#include <string>

#include "PublicUIClass/Lists/RVIconTextCell.h"

namespace kvr {

class RVIconTextCellModelExt;

class RVIconTextCellExt : public RVIconTextCell {
public:
    static std::shared_ptr<RVIconTextCellExt> initWithStyleReuseIdentifierCellHeightHaveLine(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier, ui::Float cellHeight, bool haveLine) {
        return ui::make<RVIconTextCellExt>(style, reuseIdentifier, cellHeight, haveLine);
    }

    void setIconTextCellModelExt(const std::shared_ptr<RVIconTextCellModelExt>& model);
    const std::shared_ptr<RVIconTextCellModelExt>& iconTextCellModelExt() const { return iconTextCellModelExt_; }
    // Fits title and attached text on the row, the time 15 points from the right edge.
    void updateUI();

    std::shared_ptr<ui::Label> attachTitleLabel;

protected:
    using RVIconTextCell::RVIconTextCell;
    void init() override;

private:
    std::shared_ptr<RVIconTextCellModelExt> iconTextCellModelExt_;
};

}  // namespace kvr
