#pragma once
// A one-line label fitted to its text at a point.

#include <memory>
#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Label;
}

namespace kvr {

class RVUILabelHelper {
public:
    static std::shared_ptr<ui::Label> createLabelWithCGPointTextColorFont(ui::Point point, const std::string& text,
                                                                          const ui::Color& color, ui::FontPtr font);
};

}  // namespace kvr
