#include "Base/Layout/RVUILabelHelper.h"

#include "Platform/UI/Label.h"

namespace kvr {

std::shared_ptr<ui::Label> RVUILabelHelper::createLabelWithCGPointTextColorFont(ui::Point point,
                                                                                const std::string& text,
                                                                                const ui::Color& color,
                                                                                ui::FontPtr font) {
    auto label = ui::Label::create(ui::Rect(point, ui::Size{}));
    label->setText(text);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(std::move(font));
    label->setTextColor(color);
    label->sizeToFit();
    if (text.empty()) label->setFrame(ui::Rect(point, ui::Size{}));
    return label;
}

}  // namespace kvr
