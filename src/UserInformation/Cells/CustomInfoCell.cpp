/*
 * Lays out a row from right to left: the mark is placed first, the title is measured, and the
 * value text gets what remains between them. The setter only stores the mark's code and asks for a
 * layout, so layoutSubviews is the one place where the mark's picture, position and visibility
 * follow from that code.
 */
#include "UserInformation/Cells/CustomInfoCell.h"

#include <cstdlib>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

void CustomInfoCell::init() {
    ui::TableViewCell::init();
    titleLabel_ = ui::Label::create({20, 0, 100, 44});
    subTitleLabel_ = ui::Label::create();
    subTitleLabel_->setFont(ui::Font::systemFontOfSize(17));
    subTitleLabel_->setTextColor(ui::Color::fromHex("888888"));
    detailLabel_ = ui::Label::create();
    detailLabel_->setTextAlignment(ui::TextAlignment::Right);
    detailLabel_->setNumberOfLines(0);
    detailLabel_->setTextColor(ui::Color::fromHex("888888"));
    accessoryImageView_ = ui::ImageView::create();
    // Hidden until a layout finds a code of 1, 2 or 3.
    accessoryImageView_->setHidden(true);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{titleLabel_, detailLabel_, subTitleLabel_,
                                                                          accessoryImageView_})
        contentView()->addSubview(v);
}

void CustomInfoCell::setInfoCellAccessoryType(std::int64_t type) {
    infoCellAccessoryType_ = type;
    setNeedsLayout();
}

void CustomInfoCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto content = contentView()->bounds();
    const ui::Float h = content.size.height;
    // The mark first: the value text runs up to it.
    const std::int64_t type = infoCellAccessoryType_;
    // A code outside 0 to 3 enters neither branch, so picture, frame and visibility stay as the
    // last layout left them.
    if (type == 1 || type == 2 || type == 3) {
        auto image = BaseHelper::themeImageWithImageName(type == 1 ? "choose_icon" : type == 2 ? "choose_no_icon"
                                                                                               : "changerole");
        accessoryImageView_->setImage(image);
        // Without a picture the mark still takes up 20 by 20, and the value text stops before it.
        const ui::Size s = image ? image->size() : ui::Size{20, 20};
        // In a content view 375 wide, a mark 20 wide starts at 335 for codes 1 and 2, and at 317
        // for code 3.
        const ui::Float right = type == 3 ? 38 : 20;
        const ui::Float y = type == 3 ? (h - s.height) / 2 : frame().size.height / 2 - s.height / 2;
        accessoryImageView_->setFrame({content.size.width - right - s.width, y, s.width, s.height});
        accessoryImageView_->setHidden(false);
    } else if (type == 0) {
        accessoryImageView_->setHidden(true);
    }
    // atoi stops at the first dot, so "9.3.1" gives 9 and "10.2" gives 10.
    const bool modern = std::atoi(pf::Device::systemVersion().c_str()) >= 10;
    const ui::Float titleWidth =
        BaseHelper::sizeOfStringWithFont(titleLabel_->text(), titleLabel_->font()).width + (modern ? 20 : 0);
    titleLabel_->setFrame({20, 0, titleWidth, h});
    const ui::Float subX = titleLabel_->frame().maxX() + 10;
    const ui::Float markX = accessoryImageView_->isHidden() ? content.size.width : accessoryImageView_->frame().minX();
    // With the mark at 335 and a title 80 wide, the value starts at 110 and is 215 wide. A title
    // long enough to pass the mark would make this negative, so it stops at 0.
    subTitleLabel_->setFrame({subX, 0, std::max<ui::Float>(0, markX - 10 - subX), h});
}

}  // namespace kvr
