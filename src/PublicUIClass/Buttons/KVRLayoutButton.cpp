/*
 * Places a button's image and title side by side or stacked, centred as a pair. A new image or
 * title requests layout; layoutSubviews then fits both views to their content and hands them, in
 * the order layoutStyle gives, to one of two placing methods.
 */
#include "PublicUIClass/Buttons/KVRLayoutButton.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

void KVRLayoutButton::setImageForState(std::shared_ptr<ui::Image> image, ui::ControlStates state) {
    Button::setImageForState(std::move(image), state);
    setNeedsLayout();
}

void KVRLayoutButton::setTitleForState(std::optional<std::string> title, ui::ControlStates state) {
    Button::setTitleForState(std::move(title), state);
    setNeedsLayout();
}

// Width 100 with views 20 and 40 wide and spacing 10: the total is 70, so they start at 15 and 45.
// A total above the width gives a negative start, and the pair overhangs both sides equally.
void KVRLayoutButton::layoutHorizontalWithLeftViewRightView(ui::View& a, ui::View& b) const {
    const ui::Size size = frame().size;
    const ui::Rect fa = a.frame(), fb = b.frame();
    const ui::Float total = fa.size.width + spacing + fb.size.width;
    const ui::Float ax = (size.width - total) / 2;
    a.setFrame(ui::Rect(ax, (size.height - fa.size.height) / 2, fa.size.width, fa.size.height));
    b.setFrame(ui::Rect(ax + fa.size.width + spacing, (size.height - fb.size.height) / 2, fb.size.width,
                        fb.size.height));
}

void KVRLayoutButton::layoutVerticalWithUpViewDownView(ui::View& a, ui::View& b) const {
    const ui::Size size = frame().size;
    const ui::Rect fa = a.frame(), fb = b.frame();
    const ui::Float total = fa.size.height + spacing + fb.size.height;
    // Height 60, views 20 and 16 high, spacing 4: the total is 40, so the tops are at 10 and 34.
    const ui::Float ay = (size.height - total) / 2;
    a.setFrame(ui::Rect((size.width - fa.size.width) / 2, ay, fa.size.width, fa.size.height));
    b.setFrame(ui::Rect((size.width - fb.size.width) / 2, ay + fa.size.height + spacing, fb.size.width,
                        fb.size.height));
}

void KVRLayoutButton::layoutSubviews() {
    // Goes first, so that the frames set below are the ones that last.
    Button::layoutSubviews();
    auto& image = *imageView();
    auto& title = *titleLabel();
    // The placing methods keep the sizes they find, so fitting must precede them.
    image.sizeToFit();
    title.sizeToFit();
    switch (layoutStyle) {
        case ImageLeft: layoutHorizontalWithLeftViewRightView(image, title); break;
        case TitleLeft: layoutHorizontalWithLeftViewRightView(title, image); break;
        case ImageTop: layoutVerticalWithUpViewDownView(image, title); break;
        case TitleTop: layoutVerticalWithUpViewDownView(title, image); break;
        default: break;
    }
}

}  // namespace kvr
