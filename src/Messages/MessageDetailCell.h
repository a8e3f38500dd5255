#pragma once
// One message of a conversation: the sender's avatar and the text in a speech bubble;
// web addresses in the text are tappable.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"
#include "PublicUIClass/Emoji/Glyphet.h"

namespace ui {
class ImageView;
}

namespace kvr {

class MessageModel;

class MessageDetailCellDelegate {
public:
    virtual ~MessageDetailCellDelegate() = default;
    virtual void selectLink(const std::string& link) = 0;
};

class MessageDetailCell : public ui::TableViewCell, public GlyphetDelegate {
public:
    static constexpr const char* kReuseIdentifier = "cell";
    static constexpr ui::Float kLineSpacing = 5;

    static std::shared_ptr<MessageDetailCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                         const std::string& reuseIdentifier) {
        return ui::make<MessageDetailCell>(style, reuseIdentifier);
    }
    // The row height for the message: its text measured at the column's width, plus 20,
    // never below the avatar (40 on a phone, 50 on a tablet).
    static ui::Float getHeightWith(const std::shared_ptr<MessageModel>& model);

    std::shared_ptr<MessageDetailCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MessageDetailCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<MessageModel>& model() const { return model_; }
    void setModel(const std::shared_ptr<MessageModel>& model);
    const std::shared_ptr<ui::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<Glyphet>& contentLabel() const { return contentLabel_; }

    // The console line of the link's kind; a web address also goes to the delegate.
    bool glyphetDidSelectLinkWithType(Glyphet& label, const std::string& link, std::uint64_t type) override;
    void layoutSubviews() override;

protected:
    MessageDetailCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::weak_ptr<MessageDetailCellDelegate> delegate_;
    std::shared_ptr<MessageModel> model_;
    std::shared_ptr<ui::ImageView> headImageView_, bgImageView_;
    std::shared_ptr<Glyphet> contentLabel_;
};

}  // namespace kvr
