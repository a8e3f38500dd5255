/*
 * Styles a menu row once during init, with a font size that follows the device kind, and then
 * fills it from whichever MenuModel is set.
 */
#include "CourseCalendar/Notes/MenuTableViewCell.h"

#include "CourseCalendar/Notes/MenuModel.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

void MenuTableViewCell::init() {
    ui::TableViewCell::init();
    setUpUI();
}

void MenuTableViewCell::setUpUI() {
    setBackgroundColor(ui::Color::clear());
    const bool pad = pf::Device::idiom() == pf::DeviceIdiom::Pad;
    textLabel()->setFont(ui::Font::systemFontOfSize(pad ? 16 : 13));
    textLabel()->setTextColor(ui::Color::whiteColor());
    textLabel()->setTextAlignment(ui::TextAlignment::Center);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // On the cell itself, not its content view, so it spans the row under the text.
    lineView_ = ui::View::create(ui::Rect(1, 39.5, 116, 0.5));
    // The line's bottom edge is 39.5 + 0.5 = 40, the row height MenuView sets, so the two must
    // change together.
    lineView_->setBackgroundColor(ui::Color::lightGray());
    addSubview(lineView_);
}

void MenuTableViewCell::setMenuModel(std::shared_ptr<MenuModel> model) {
    menuModel_ = std::move(model);
    // A null model is stored, but the row keeps the text and picture it already had.
    if (!menuModel_) return;
    if (!menuModel_->imageName().empty()) imageView()->setImage(ui::Image::imageNamed(menuModel_->imageName()));
    if (!menuModel_->itemName().empty()) textLabel()->setText(menuModel_->itemName());
}

}  // namespace kvr
