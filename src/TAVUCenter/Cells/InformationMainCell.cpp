/*
 * Builds the row's three views on first use and adds them to the content view in init, with sizes
 * that depend on tablet or phone. Horizontal positions are fixed when a view is created;
 * layoutSubviews later changes just the vertical ones, to centre each view in the current row
 * height.
 */
#include "TAVUCenter/Cells/InformationMainCell.h"

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace kvr {

ui::Float InformationMainCell::heightForRowAtIndexPath() { return isPadDevice() ? 40 : 44; }

void InformationMainCell::init() {
    ui::TableViewCell::init();
    // Must be set before the subviews are built, since titleLabel() and redIconView() read it
    // once, at creation.
    width_ = isPadDevice() ? 330 : ui::Screen::mainScreen().bounds().size.width;
    contentView()->addSubview(imgView());
    contentView()->addSubview(titleLabel());
    // Added last, so the point lies above the title, whose frame reaches under it: on a tablet the
    // title spans 50 to 320 and the point starts at 300.
    contentView()->addSubview(redIconView());
}

const std::shared_ptr<ui::ImageView>& InformationMainCell::imgView() {
    if (!imgView_) imgView_ = ui::ImageView::create({isPadDevice() ? 20.0 : 15.0, 0, 20, 20});
    return imgView_;
}

const std::shared_ptr<ui::Label>& InformationMainCell::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = ui::Label::create({imgView()->frame().maxX() + 10, 0, width_ - 60, 20});
        titleLabel_->setFont(ui::Font::systemFontOfSize(16));
        titleLabel_->setTextColor(ui::Color::fromHex("222222"));
    }
    return titleLabel_;
}

const std::shared_ptr<ui::ImageView>& InformationMainCell::redIconView() {
    if (!redIconView_) {
        const ui::Float x = isPadDevice() ? width_ - 30 : width_ - (30 + 4 * ui::Screen::mainScreen().scale());
        redIconView_ = ui::ImageView::create({x, 0, 8, 8});
        redIconView_->setImage(BaseHelper::getRoundRedColorImg());
    }
    return redIconView_;
}

void InformationMainCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Float h = frame().size.height;
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{imgView(), titleLabel()}) {
        auto f = v->frame();
        // In a 44-point row the icon and title start at 12, the 8-point dot at 18.
        f.origin.y = (h - 20) / 2;
        v->setFrame(f);
    }
    auto r = redIconView()->frame();
    r.origin.y = (h - 8) / 2;
    redIconView()->setFrame(r);
}

}  // namespace kvr
