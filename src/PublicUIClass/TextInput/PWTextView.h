#pragma once
// A text view that shows a grey hint in a label over itself while it is empty (and not
// while dictation runs).

#include <memory>
#include <string>

#include "Platform/UI/TextView.h"

namespace ui {
class Label;
}

namespace kvr {

// What dictation puts in the text while it listens.
struct DictationResultPlaceholder {};

class PWTextView : public ui::TextView {
public:
    static std::shared_ptr<PWTextView> initWithFrame(const ui::Rect& frame) { return ui::make<PWTextView>(frame); }
    ~PWTextView() override;

    const std::string& placeholderText() const { return placeholderText_; }
    void setPlaceholderText(const std::string& text);
    const std::shared_ptr<ui::Label>& placeholderLabel() const { return placeholderLabel_; }

    void setText(const std::string& text) override;
    void setFont(ui::FontPtr font) override;
    void setTextAlignment(ui::TextAlignment alignment) override;
    void layoutSubviews() override;

    void updatePlaceholderLabelVisibility();
    void textChanged();

    // The dictation events of the platform.
    std::shared_ptr<DictationResultPlaceholder> insertDictationResultPlaceholder();
    void removeDictationResultPlaceholderWillInsertResult(const std::shared_ptr<DictationResultPlaceholder>& placeholder,
                                                          bool willInsertResult);

protected:
    explicit PWTextView(const ui::Rect& frame) : ui::TextView(frame) {}
    void init() override;

private:
    std::string placeholderText_;
    std::shared_ptr<ui::Label> placeholderLabel_;
};

}  // namespace kvr
