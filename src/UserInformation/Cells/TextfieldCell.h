/*
 * Declares a row whose two views are made in init and reached through accessors, by which a screen
 * sets the texts. The title's text decides where the field begins.
 */
#pragma once
// A form row: a short title followed by a text field with its own clear button.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Label;
}

namespace kvr {

// Only declared here, so code that calls the field's methods must include its own header.
class ClearButtonTextField;

class TextfieldCell : public ui::TableViewCell {
public:
    static std::shared_ptr<TextfieldCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                       const std::string& reuseIdentifier) {
        return ui::make<TextfieldCell>(style, reuseIdentifier);
    }

    // A title changed after a layout needs another one before the field moves to match.
    const std::shared_ptr<ui::Label>& titlelbl() const { return titlelbl_; }
    const std::shared_ptr<ClearButtonTextField>& textfield() const { return textfield_; }

    void layoutSubviews() override;

protected:
    TextfieldCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::shared_ptr<ui::Label> titlelbl_;
    std::shared_ptr<ClearButtonTextField> textfield_;
};

}  // namespace kvr
