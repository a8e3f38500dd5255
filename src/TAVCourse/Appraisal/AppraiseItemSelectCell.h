/*
 * Declares a table row that stores its option's text and chosen flag beside the views that show
 * them, so the getters answer from the stored values while each setter updates the value and the
 * view together.
 */
#pragma once
// One option of a single-choice appraisal group: a check image and the option's text. The
// owner decides which option is chosen; the row only shows it.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Image;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class AppraiseItemSelectCell : public ui::TableViewCell {
public:
    // Equals the bottom edge of the icon, which layoutSubviews places at y 12 with a height of 20.
    // Changing either number there means changing this one too.
    static constexpr ui::Float kRowHeight = 32;

    static std::shared_ptr<AppraiseItemSelectCell> create(ui::TableViewCellStyle style,
                                                          const std::string& reuseIdentifier) {
        return ui::make<AppraiseItemSelectCell>(style, reuseIdentifier);
    }
    static std::shared_ptr<AppraiseItemSelectCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                                 const std::string& reuseIdentifier) {
        return create(style, reuseIdentifier);
    }

    const std::string& itemText() const { return itemText_; }
    // Writes straight to the label, so init must have run before the first call.
    void setItemText(const std::string& text);
    bool itemSelected() const { return itemSelected_; }
    void setItemSelected(bool selected);
    const std::shared_ptr<ui::Image>& selectedImage() const { return selectedImage_; }
    const std::shared_ptr<ui::Image>& unSelectedImage() const { return unSelectedImage_; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& textLbl() const { return textLbl_; }

    void layoutSubviews() override;

protected:
    AppraiseItemSelectCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::string itemText_;
    bool itemSelected_ = false;
    // Filled once in init and held for the life of the row, so a change of selection needs no new
    // image lookup.
    std::shared_ptr<ui::Image> selectedImage_, unSelectedImage_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> textLbl_;
};

}  // namespace kvr
