/*
 * Declares a table row whose subviews are created by their accessors, so callers fill in the icon
 * and title through these and decide whether the point shows.
 */
#pragma once
// A user-centre menu row: an icon, a title and a red point.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class InformationMainCell : public ui::TableViewCell {
public:
    static std::shared_ptr<InformationMainCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                             const std::string& reuseIdentifier) {
        return ui::make<InformationMainCell>(style, reuseIdentifier);
    }
    static ui::Float heightForRowAtIndexPath();

    // Each accessor returns a reference to the cell's own pointer and creates the view if there is
    // none yet.
    const std::shared_ptr<ui::ImageView>& imgView();
    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::ImageView>& redIconView();

    void layoutSubviews() override;

protected:
    InformationMainCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    // Stays 0 until init; a title label made earlier would get a width of -60 and keep it.
    double width_ = 0;
    std::shared_ptr<ui::ImageView> imgView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> redIconView_;
};

}  // namespace kvr
