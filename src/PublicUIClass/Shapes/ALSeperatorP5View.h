#pragma once
// A hairline separator: 1 point on a 1x screen, half a point on denser ones.

#include <functional>
#include <memory>

#include "Platform/UI/View.h"

namespace kvr {

class ALSeperatorP5View : public ui::View {
public:
    static std::shared_ptr<ALSeperatorP5View> create(const ui::Rect& frame = {}) {
        return ui::make<ALSeperatorP5View>(frame);
    }
    // Made from an interface archive: `decode` restores the archived state (frame,
    // constraints); then each of its own constraints with constant exactly 1 is set to
    // the hairline thickness.
    static std::shared_ptr<ALSeperatorP5View> initWithCoder(const std::function<void(ALSeperatorP5View&)>& decode);
    static double seperatorWidth();

protected:
    explicit ALSeperatorP5View(const ui::Rect& frame) : View(frame) {}

private:
    void adjustHairlineConstraints();
};

}  // namespace kvr
