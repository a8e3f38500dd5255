/*
 * Builds an icon-and-field row through four factories that share addIconAndField and differ in
 * border, icon inset and field width. Each one makes the view, works out both frames from the
 * creation frame and then adjusts the field. The frames are worked out once, and nothing here
 * recomputes them when the row is resized. The colour setters store their colour and pass it on to
 * what already exists.
 */
#include "PublicUIClass/Forms/RVImageValueView.h"

#include "Platform/UI/ImageView.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"

namespace kvr {

// The colour goes straight to the layer, so fillBorderColor() stays empty until setFillBorderColor
// is called.
void RVImageValueView::styleBordered() {
    layer()->setBorderColor(ui::Color::rgb255(221, 228, 225));
    layer()->setBorderWidth(1);
    setBackgroundColor(ui::Color::whiteColor());
}

void RVImageValueView::addIconAndField(const ui::Rect& iconFrame, const ui::Rect& fieldFrame) {
    iconImgView_ = ui::ImageView::create(iconFrame);
    addSubview(iconImgView_);
    valueTextField_ = ClearButtonTextField::initWithFrame(fieldFrame);
    valueTextField_->setRightViewMode(ui::TextFieldViewMode::WhileEditing);
    valueTextField_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    addSubview(valueTextField_);
}

std::shared_ptr<RVImageValueView> RVImageValueView::initWithFrameImgSize(const ui::Rect& frame, ui::Size imgSize) {
    auto row = ui::make<RVImageValueView>(frame);
    row->pImgViewSize_ = imgSize;
    row->styleBordered();
    const ui::Float W = frame.size.width, H = frame.size.height;
    // Centres the icon vertically: a 20-high icon in a 44-high row starts at y 12.
    ui::Rect icon{10, (H - imgSize.height) / 2, imgSize.width, imgSize.height};
    row->addIconAndField(icon, {icon.maxX() + 10, 0, W - imgSize.width, H});
    row->valueTextField_->setBackgroundColor(ui::Color::whiteColor());
    // Complements the right view, which shows while editing, so the two buttons take turns and
    // never stand side by side.
    row->valueTextField_->setClearButtonMode(ui::TextFieldViewMode::UnlessEditing);
    return row;
}

std::shared_ptr<RVImageValueView> RVImageValueView::initWithFrameImageSizeStartingPositionX(
    const ui::Rect& frame, ui::Size imageSize, ui::Float startingPositionX) {
    auto row = ui::make<RVImageValueView>(frame);
    row->pImgViewSize_ = imageSize;
    row->styleBordered();
    const ui::Float W = frame.size.width, H = frame.size.height;
    ui::Rect icon{10, (H - imageSize.height) / 2, imageSize.width, imageSize.height};
    // With W 300, a 20-wide icon and a margin of 10, the field starts at x 40 and is 260 wide,
    // ending on the row's edge at 300.
    row->addIconAndField(icon, {icon.maxX() + 10, 0, W - imageSize.width - 2 * startingPositionX, H});
    row->valueTextField_->setBackgroundColor(ui::Color::whiteColor());
    return row;
}

std::shared_ptr<RVImageValueView> RVImageValueView::initWithFrameSeparationDistance(const ui::Rect& frame,
                                                                                    ui::Float separationDistance) {
    auto row = ui::make<RVImageValueView>(frame);
    row->styleBordered();
    const ui::Float W = frame.size.width, H = frame.size.height;
    // The empty image view fills the gap over the full height. No image size is passed in, so
    // pImgViewSize() stays 0 by 0.
    row->addIconAndField({0, 0, separationDistance, H}, {separationDistance + 10, 0, W, H});
    row->valueTextField_->setBackgroundColor(ui::Color::whiteColor());
    return row;
}

std::shared_ptr<RVImageValueView> RVImageValueView::initWithFrameImageSizeNeedBottomLine(const ui::Rect& frame,
                                                                                         ui::Size imageSize,
                                                                                         bool needBottomLine) {
    auto row = ui::make<RVImageValueView>(frame);
    row->pImgViewSize_ = imageSize;
    const ui::Float W = frame.size.width, H = frame.size.height;
    ui::Rect icon{0, (H - imageSize.height) / 2, imageSize.width, imageSize.height};
    // The icon is flush left and the field takes exactly the rest: with W 300 and a 20-wide icon
    // it runs from x 20 to 300.
    row->addIconAndField(icon, {icon.maxX(), 0, W - imageSize.width, H});
    // The field's own clear button (its right view, shown while editing) is the one that
    // also tells the form; the system's would stand beside it as a second one.
    row->valueTextField_->setClearButtonMode(ui::TextFieldViewMode::Never);
    if (needBottomLine) {
        // Starts at y H, outside the row's own bounds, so a row that clips its subviews would not
        // show it.
        row->lineView_ = ui::View::create({0, H, W, 0.5});
        row->addSubview(row->lineView_);
    }
    return row;
}

void RVImageValueView::setFillBorderColor(const ui::Color& color) {
    fillBorderColor_ = color;
    layer()->setBorderColor(color);
}

void RVImageValueView::setLineColor(const ui::Color& color) {
    lineColor_ = color;
    // Without a line the colour is only stored, and a line handed over later through setLineView
    // does not pick it up.
    if (lineView_) lineView_->setBackgroundColor(color);
}

}  // namespace kvr
