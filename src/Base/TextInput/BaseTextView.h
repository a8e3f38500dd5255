#pragma once
// The text-view base of the system's own text views; no behaviour of its own.

#include <memory>

#include "Platform/UI/TextView.h"

namespace kvr {

class BaseTextView : public ui::TextView {
public:
    static std::shared_ptr<BaseTextView> create(const ui::Rect& frame = {}) { return ui::make<BaseTextView>(frame); }
    static std::shared_ptr<BaseTextView> initWithFrame(const ui::Rect& frame) { return create(frame); }

protected:
    explicit BaseTextView(const ui::Rect& frame) : ui::TextView(frame) {}
};

}  // namespace kvr
