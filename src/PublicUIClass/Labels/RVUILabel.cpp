/*
 * Shrinks the drawing rectangle by the stored padding before the label draws.
 */
#include "PublicUIClass/Labels/RVUILabel.h"

namespace kvr {

void RVUILabel::drawTextInRect(const ui::Rect& rect) { Label::drawTextInRect(ui::insetRect(rect, padding_)); }

}  // namespace kvr
