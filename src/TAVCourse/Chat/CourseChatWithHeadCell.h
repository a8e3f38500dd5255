#pragma once
// A chat bubble with the author's round avatar and a small role tag beside the name;
// the user's own lines sit on the right without a tag. Same height contract as the
// plain bubble: the size is measured once and kept on the message.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"
#include "PublicUIClass/Emoji/Glyphet.h"

namespace ui {
class Button;
class ImageView;
class Label;
}

namespace kvr {

class CourseChat;

class CourseChatWithHeadCell : public ui::TableViewCell, public GlyphetDelegate {
public:
    static std::shared_ptr<CourseChatWithHeadCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                                const std::string& reuseIdentifier) {
        return ui::make<CourseChatWithHeadCell>(style, reuseIdentifier);
    }
    static ui::Size getCellSizeWithContent(const std::string& content);
    void setData(const std::shared_ptr<CourseChat>& chat);
    void setShowWithStyleAndSizeAndIsTeacher(bool left, ui::Size size, bool isTeacher);

    const std::shared_ptr<ui::ImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<Glyphet>& emojiLabel() const { return emojiLabel_; }
    const std::string& bubbleImageName() const { return bubbleImageName_; }
    // The address the avatar was asked to load ("" for none or a refused one).
    const std::string& avatarAddress() const { return avatarAddress_; }
    bool isLeft() const { return left_; }
    void layoutSubviews() override;

protected:
    CourseChatWithHeadCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::shared_ptr<ui::ImageView> avatarView_;
    std::shared_ptr<ui::Label> titleLabel_, nameLabel_;
    std::shared_ptr<ui::Button> contentButton_;
    std::shared_ptr<Glyphet> emojiLabel_;
    std::string bubbleImageName_, avatarAddress_;
    bool left_ = true;
    ui::Float bubbleWidth_ = 30;
};

}  // namespace kvr
