/*
 * Shows one chat message in a table row: setData fills the label, then sizing and layout calls
 * measure and place it. The constructor is protected, so rows come from the static factory, and
 * init has to run before setData or measuring, because it creates the label both use.
 */
#pragma once
// A replay chat row: the author's name, a colon and the content as one wrapped text in
// two colours on a transparent row.

#include <memory>
#include <string>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/TableViewCell.h"
#include "PublicUIClass/Emoji/Glyphet.h"

namespace kvr {

class CourseChat;

class CourseChatForFullScreenCell : public ui::TableViewCell, public GlyphetDelegate {
public:
    static std::shared_ptr<CourseChatForFullScreenCell> initWithStyleReuseIdentifier(
        ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
        return ui::make<CourseChatForFullScreenCell>(style, reuseIdentifier);
    }
    void setData(const std::shared_ptr<CourseChat>& chat);
    // Uses nothing of a row, so the text can be built without a cell.
    static ui::MutableAttributedString getAttributedStringForContentAndContentColorWithNameAndNameColor(
        const std::string& content, const ui::Color& contentColor, const std::string& name, const ui::Color& nameColor);
    const std::shared_ptr<Glyphet>& emojiLabel() const { return emojiLabel_; }
    ui::Size sizeThatFits(ui::Size size) const override;
    void layoutSubviews() override;

protected:
    CourseChatForFullScreenCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    ui::Float maxLabelWidth() const;
    std::shared_ptr<Glyphet> emojiLabel_;
    std::shared_ptr<ui::View> spaceView_;
    // Set in init. While it is 0 the label's width limit is 0 too, since 0 / 4 - 10 is clamped.
    ui::Float screenWidth_ = 0;
};

}  // namespace kvr
