/*
 * Creates a title and a text field with provisional frames, then fits both on each layout: the
 * title shrinks or grows to its text and the field takes the rest of the row.
 */
#include "UserInformation/Cells/TextfieldCell.h"

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"

namespace kvr {

void TextfieldCell::init() {
    ui::TableViewCell::init();
    const bool pad = isPadDevice();
    titlelbl_ = ui::Label::create({pad ? 20.0 : 15.0, 0, 70, 44});
    titlelbl_->setFont(ui::Font::systemFontOfSize(16));
    textfield_ = ClearButtonTextField::initWithFrame({titlelbl_->frame().maxX() + (pad ? 12 : 8), 0, 100, 44});
    textfield_->setFont(ui::Font::systemFontOfSize(16));
    contentView()->addSubview(titlelbl_);
    contentView()->addSubview(textfield_);
}

void TextfieldCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const bool pad = isPadDevice();
    // Leaves the lowest half point of the row uncovered.
    const ui::Float h = frame().size.height - 0.5;
    auto t = titlelbl_->frame();
    t.size.height = h;
    t.size.width = BaseHelper::sizeOfStringWithFont(titlelbl_->text(), titlelbl_->font()).width;
    titlelbl_->setFrame(t);
    // The field ends exactly at the row's right edge. On a phone 375 wide, a title of 40 ends at
    // 55, and the field starts at 65 and is 310 wide.
    textfield_->setFrame({t.maxX() + (pad ? 15 : 10), 0, frame().size.width - t.size.width - (pad ? 35 : 25), h});
}

}  // namespace kvr
