/*
 * Maps an input level to one of 14 pictures and swaps the hint as the finger leaves or re-enters
 * the talk button. A level passes through frameNumberForLevel and imageNameForLevel to showFrame,
 * which records the name and loads the themed image. Subviews are sized once, in init, from the
 * frame at that moment.
 */
#include "PublicUIClass/ChatInput/RecordView.h"

#include <cmath>
#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"

namespace kvr {

int RecordView::frameNumberForLevel(double level) {
    // Each frame covers (previous bound, bound]; the last one everything above 0.9.
    static const double bounds[] = {0.06, 0.13, 0.2, 0.27, 0.34, 0.41, 0.48, 0.55, 0.62, 0.69, 0.76, 0.83, 0.9};
    // Written as a negation because every comparison with NaN is false, so NaN ends here too.
    if (!(level > 0)) return 1;
    int frame = 1;
    // Counts the bounds strictly below the level: 0.5 exceeds seven of them and gives frame 8,
    // while exactly 0.06 stays at 1.
    for (double b : bounds)
        if (level > b) ++frame;
    return frame;
}

std::string RecordView::imageNameForLevel(double level) {
    char name[32];
    std::snprintf(name, sizeof name, "record_animate_%02d", frameNumberForLevel(level));
    return name;
}

void RecordView::init() {
    View::init();
    const ui::Float w = frame().size.width, h = frame().size.height;
    displayIV_ = ui::ImageView::create({0.3 * w, 10, 0.4 * w, 0.6 * h});
    addSubview(displayIV_);
    // Needs displayIV_ to exist already, since showFrame dereferences it.
    showFrame("record_animate_01");

    textLabel_ = ui::Label::create({5, h - 30, w - 10, 25});
    textLabel_->setTextAlignment(ui::TextAlignment::Center);
    textLabel_->setBackgroundColor(ui::Color::clear());
    textLabel_->setText("上滑取消发送");
    textLabel_->setFont(ui::Font::systemFontOfSize(13));
    textLabel_->setTextColor(ui::Color::black());
    textLabel_->layer()->setCornerRadius(5);
    // Clipping keeps the red background of recordDragExit inside the rounded corners.
    textLabel_->setClipsToBounds(true);
    addSubview(textLabel_);

    setBackgroundColor(ui::Color::clear());
    layer()->setCornerRadius(5);
    layer()->setBorderWidth(1);
    layer()->setBorderColor(ui::Color::gray());

    // Added last, so this faint grey lies over both the picture and the hint.
    auto veil = ui::View::create({0, 0, w, h});
    veil->setBackgroundColor(ui::Color::rgb255(235, 235, 235));
    veil->setAlpha(0.2);
    addSubview(veil);
}

void RecordView::showFrame(const std::string& name) {
    displayedImageName_ = name;
    displayIV_->setImage(BaseHelper::themeImageWithImageName(name));
}

void RecordView::updateDisplayWithValue(double level) { showFrame(imageNameForLevel(level)); }

void RecordView::recordDragExit() {
    textLabel_->setText("松手取消发送");
    textLabel_->setBackgroundColor(ui::Color::red());
}

void RecordView::recordDragEnter() {
    textLabel_->setText("上滑取消发送");
    textLabel_->setBackgroundColor(ui::Color::clear());
}

}  // namespace kvr
