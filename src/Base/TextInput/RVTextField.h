#pragma once
// A text field whose text sits inset from its edges: 10 points left and right, 8 points
// top and bottom, for display and editing alike.

#include <memory>

#include "Platform/UI/TextField.h"

namespace kvr {

class RVTextField : public ui::TextField {
public:
    static std::shared_ptr<RVTextField> create(const ui::Rect& frame = {}) { return ui::make<RVTextField>(frame); }

    ui::Rect textRectForBounds(const ui::Rect& bounds) const override;
    ui::Rect editingRectForBounds(const ui::Rect& bounds) const override;

protected:
    explicit RVTextField(const ui::Rect& frame) : TextField(frame) {}
};

}  // namespace kvr
