#pragma once
// One album row of the album list: cover, name, photo count, chosen-count badge, arrow.

#include <memory>

#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class GroupListCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "GroupListCellIdentifier";
    static std::shared_ptr<GroupListCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                       const std::string& reuseIdentifier) {
        return ui::make<GroupListCell>(style, reuseIdentifier);
    }

    const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::Button>& selectedCountButton() const { return selectedCountButton_; }
    const std::shared_ptr<ui::ImageView>& arrowView() const { return arrowView_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    // The photo whose thumbnail the cover shows now.
    ui::PhotoAssetPtr coverAsset;

    void layoutSubviews() override;

protected:
    GroupListCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::shared_ptr<ui::ImageView> imgView_;
    std::shared_ptr<ui::Label> nameLabel_, countLabel_;
    std::shared_ptr<ui::Button> selectedCountButton_;
    std::shared_ptr<ui::ImageView> arrowView_;
    std::shared_ptr<ui::View> lineView_;
};

}  // namespace kvr
