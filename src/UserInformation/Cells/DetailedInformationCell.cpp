/*
 * Builds a row's views on first use and fills them from a model. The getters fix the horizontal
 * places from contentWidth, bindModel sets texts and chooses between value and icon, and
 * layoutSubviews later fits only heights and the arrow's vertical place to the real row. On a
 * phone the platform draws the accessory; on a tablet the cell's own arrow stands in for it.
 */
#include "UserInformation/Cells/DetailedInformationCell.h"

#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "UserInformation/Cells/DetailedInformationCellModel.h"

namespace kvr {

// On the tablet the profile's table stands 30 points inside its column on both sides, as
// the other panes' do, so its rows are that much narrower than the column.
ui::Float DetailedInformationCell::contentWidth() {
    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    return isPadDevice() ? BaseSplitViewController::detailColumnWidth() - 60 : W;
}

void DetailedInformationCell::init() {
    ui::TableViewCell::init();
    contentView()->addSubview(titleLabel());
    contentView()->addSubview(detailLabel());
    contentView()->addSubview(iconImgView());
    if (isPadDevice()) contentView()->addSubview(arrowImgView());
}

const std::shared_ptr<ui::Label>& DetailedInformationCell::titleLabel() {
    if (!titleLabel_) {
        // The height here is provisional; layoutSubviews replaces it with the row's.
        titleLabel_ = ui::Label::create({isPadDevice() ? 20.0 : 15.0, 0, 140, frame().size.height});
        titleLabel_->setFont(ui::Font::systemFontOfSize(16));
        titleLabel_->setTextColor(ui::Color::fromHex("222222"));
    }
    return titleLabel_;
}

const std::shared_ptr<ui::Label>& DetailedInformationCell::detailLabel() {
    if (!detailLabel_) {
        const bool pad = isPadDevice();
        const ui::Float W = contentWidth();
        // Reading the title's frame creates the title if needed, so the getters may be called in
        // either order. On a phone 375 wide the title ends at 155, the value starts at 165 and is
        // 175 wide, ending 35 before the edge. On a tablet with a content width of 600 it runs
        // from 170 to 535, 35 before the arrow.
        const ui::Float x = titleLabel()->frame().maxX() + 10;
        detailLabel_ = ui::Label::create({x, 0, (pad ? W - 30 : W) - x - 35, pad ? 48.0 : 44.0});
        detailLabel_->setFont(ui::Font::systemFontOfSize(pad ? 16 : 15));
        detailLabel_->setTextAlignment(ui::TextAlignment::Right);
        detailLabel_->setNumberOfLines(0);
        detailLabel_->setTextColor(ui::Color::fromHex("888888"));
    }
    return detailLabel_;
}

const std::shared_ptr<ui::ImageView>& DetailedInformationCell::iconImgView() {
    if (!iconImgView_) {
        const ui::Float W = contentWidth();
        // At a content width of 600 the tablet's icon spans 518 to 558, leaving 12 before the
        // arrow at 570. The top of 10 is fixed, which centres the icon in a row 60 high;
        // layoutSubviews does not move it.
        iconImgView_ = ui::ImageView::create({isPadDevice() ? W - 82 : W - 40 - 32, 10, 40, 40});
    }
    return iconImgView_;
}

const std::shared_ptr<ui::ImageView>& DetailedInformationCell::arrowImgView() {
    if (!arrowImgView_) {
        arrowImgView_ = ui::ImageView::create({contentWidth() - 30, 20, 12, 12});
        arrowImgView_->setImage(BaseHelper::themeImageWithImageName("setting_right_arrow"));
    }
    return arrowImgView_;
}

// Cells are reused, so both hidden flags and the accessory are set on every call; setting them
// only when needed would let the previous row's state show through.
void DetailedInformationCell::bindModel(const DetailedInformationCellModel& model) {
    titleLabel()->setText(model.title);
    detailLabel()->setText(model.detailText);
    iconImgView()->setHidden(model.cellRightViewStyle == 0);
    detailLabel()->setHidden(model.cellRightViewStyle != 0);
    if (model.cellRightViewStyle == 1)
        UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(
            iconImgView(), model.iconURL, BaseHelper::themeImageWithImageName("person_head"));
    if (isPadDevice()) {
        setAccessoryType(ui::TableViewCellAccessoryType::None);
        // The tablet has a single arrow picture, so every kind other than 0 shows the same arrow.
        arrowImgView()->setHidden(model.accessoryType == 0);
    } else {
        // The number is checked before the cast, so a value such as 7 becomes None and not an
        // enumerator that doesn't exist.
        setAccessoryType(model.accessoryType >= 0 && model.accessoryType <= 4
                             ? static_cast<ui::TableViewCellAccessoryType>(model.accessoryType)
                             : ui::TableViewCellAccessoryType::None);
    }
}

void DetailedInformationCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Float h = frame().size.height;
    auto t = titleLabel()->frame();
    t.size.height = h;
    titleLabel()->setFrame(t);
    auto d = detailLabel()->frame();
    d.size.height = h;
    detailLabel()->setFrame(d);
    detailLabel()->setTextAlignment(ui::TextAlignment::Right);
    // Tests the field, because the getter would create an arrow on a phone, where init adds none.
    // In a row 60 high the arrow, 12 high, lands at 24.
    if (arrowImgView_) {
        auto a = arrowImgView_->frame();
        a.origin.y = (h - a.size.height) / 2;
        arrowImgView_->setFrame(a);
    }
}

}  // namespace kvr
