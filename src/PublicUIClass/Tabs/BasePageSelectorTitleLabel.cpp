/*
 * Builds the label's text from stored fields: setting the title shows it plain, and
 * changePageSelectedTitle() must follow for the count to appear.
 */
#include "PublicUIClass/Tabs/BasePageSelectorTitleLabel.h"

#include "Platform/Foundation/Text.h"

namespace kvr {

void BasePageSelectorTitleLabel::setTitleContentStr(const std::string& title) {
    titleContentStr_ = title;
    setText(title);
}

void BasePageSelectorTitleLabel::changePageSelectedTitle() {
    if (pf::Text::leadingInteger(markCountTipsContentStr_).value < 1) {
        setText(titleContentStr_);
        return;
    }
    // The space belongs to the head, so "Chat" and "3" give a marked range starting at 5, 3 long.
    std::string head = titleContentStr_ + " ";
    std::string mark = "(" + markCountTipsContentStr_ + ")";
    ui::MutableAttributedString text(head + mark, ui::TextAttributes{.font = font(), .foregroundColor = textColor()});
    ui::TextAttributes markLooks{.font = font(), .foregroundColor = markContnetColor_.value_or(textColor())};
    text.addAttributesRange(markLooks, ui::TextRange{pf::Text::length(head), pf::Text::length(mark)});
    setAttributedText(text);
}

}  // namespace kvr
