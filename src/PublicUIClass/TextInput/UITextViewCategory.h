#pragma once
// Sizing of any text view to its content.

namespace ui {
class TextView;
}

namespace kvr {

struct UITextViewCategory {
    // Fits the view's height to its text and lays it out at once.
    static void autoSize(ui::TextView& textView);
};

}  // namespace kvr
