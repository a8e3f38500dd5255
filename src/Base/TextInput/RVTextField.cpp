/*
 * Insets the text rectangle of a field, so that 200 by 40 points leave 180 by 24 for text.
 */
#include "Base/TextInput/RVTextField.h"

namespace kvr {

ui::Rect RVTextField::textRectForBounds(const ui::Rect& bounds) const {
    return {bounds.origin.x + 10, bounds.origin.y + 8, bounds.size.width - 20, bounds.size.height - 16};
}

ui::Rect RVTextField::editingRectForBounds(const ui::Rect& bounds) const { return textRectForBounds(bounds); }

}  // namespace kvr
