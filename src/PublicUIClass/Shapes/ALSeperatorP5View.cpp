/*
 * Gives a separator view its hairline thickness by rewriting constraints after decoding. The
 * constraints exist only once the decode callback has run, so the adjustment must follow it.
 */
#include "PublicUIClass/Shapes/ALSeperatorP5View.h"

#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"

namespace kvr {

double ALSeperatorP5View::seperatorWidth() { return ui::Screen::mainScreen().scale() == 1 ? 1 : 0.5; }

std::shared_ptr<ALSeperatorP5View> ALSeperatorP5View::initWithCoder(
    const std::function<void(ALSeperatorP5View&)>& decode) {
    auto view = create();
    if (decode) decode(*view);
    view->adjustHairlineConstraints();
    return view;
}

void ALSeperatorP5View::adjustHairlineConstraints() {
    for (const auto& constraint : constraints()) {
        // Constraints held here for another first item are left alone. The match on 1 is exact: on
        // a 2x screen a height of 1 becomes 0.5, while 8 stays 8.
        if (constraint->firstItem().get() != this || constraint->constant() != 1) continue;
        constraint->setConstant(seperatorWidth());
    }
}

}  // namespace kvr
