#include "PublicUIClass/Lists/RVIconTextCellExt.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Lists/RVIconTextCellModel.h"

namespace kvr {

namespace {

void placeAfter(ui::Label& label, const ui::Label& anchor) {
    const ui::Rect f = label.frame();
    label.setFrame(ui::Rect(anchor.frame().maxX() + 5, f.origin.y, f.size.width, f.size.height));
}

}  // namespace

void RVIconTextCellExt::init() {
    RVIconTextCell::init();
    const ui::Rect title = titleLabel->frame();
    attachTitleLabel = ui::Label::create(ui::Rect(title.maxX() + 5, title.origin.y, 50, title.size.height));
    attachTitleLabel->setTextColor(ui::Color::white(0.529));
    attachTitleLabel->setFont(ui::Font::systemFontOfSize(14));
    addSubview(attachTitleLabel);
}

void RVIconTextCellExt::setIconTextCellModelExt(const std::shared_ptr<RVIconTextCellModelExt>& model) {
    if (!model) return;
    setModel(model);
    iconTextCellModelExt_ = model;
    attachTitleLabel->setText(model->attacthTitle.value_or(""));
    updateUI();
}

void RVIconTextCellExt::updateUI() {
    const ui::Float w = ui::Screen::mainScreen().bounds().size.width;
    titleLabel->sizeToFit();
    attachTitleLabel->sizeToFit();
    placeAfter(*attachTitleLabel, *titleLabel);
    const ui::Float tw = BaseHelper::sizeOfStringWithFont(timeLabel->text(), timeLabel->font()).width;
    const ui::Float ttw = BaseHelper::sizeOfStringWithFont(titleLabel->text(), titleLabel->font()).width;
    const ui::Rect title = titleLabel->frame();
    const ui::Float room = w - title.origin.x - tw - attachTitleLabel->frame().size.width - 25;
    titleLabel->setFrame(ui::Rect(title.origin.x, title.origin.y, std::min(ttw, room), title.size.height));
    placeAfter(*attachTitleLabel, *titleLabel);
    const ui::Rect t = timeLabel->frame();
    timeLabel->setFrame(ui::Rect(w - t.size.width - 15, t.origin.y, t.size.width, t.size.height));
}

}  // namespace kvr
