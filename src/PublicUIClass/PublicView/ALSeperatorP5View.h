#pragma once
// A hairline separator: a plain view the caller colours and sizes.

#include <memory>

#include "Platform/UI/View.h"

namespace kvr {

class ALSeperatorP5View : public ui::View {
public:
    static std::shared_ptr<ALSeperatorP5View> create(const ui::Rect& frame = {}) {
        return ui::make<ALSeperatorP5View>(frame);
    }
    // 1 pt on a screen of scale 1, else 0.5 pt.
    static ui::Float seperatorWidth();

protected:
    explicit ALSeperatorP5View(const ui::Rect& frame) : View(frame) {}
};

}  // namespace kvr
