#include "PublicUIClass/TextInput/UITextViewCategory.h"

#include "Platform/UI/TextView.h"

namespace kvr {

void UITextViewCategory::autoSize(ui::TextView& textView) {
    textView.sizeToFit();
    textView.layoutIfNeeded();
}

}  // namespace kvr
