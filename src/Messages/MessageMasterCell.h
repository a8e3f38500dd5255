#pragma once
// One conversation of the message tab: the sender's avatar with its unread badge, name,
// latest message and its time; a card on a tablet, a row with a separator on a phone.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui

namespace kvr {

class MessageModel;

class MessageMasterCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MessageMasterCell";
    static constexpr ui::Float kRowHeight = 70;

    static std::shared_ptr<MessageMasterCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                         const std::string& reuseIdentifier) {
        return ui::make<MessageMasterCell>(style, reuseIdentifier);
    }
    // The placeholder avatar of a sender: the fixed senders' own, "SystemMessage_head" else.
    static std::string placeholderNameForSender(const std::string& senderId);
    // "HH:mm" on the current day, else "MM-dd"; "" without a time.
    static std::string timeText(const std::optional<pf::Date>& ts);

    const std::shared_ptr<MessageModel>& model() const { return model_; }
    void setModel(const std::shared_ptr<MessageModel>& model);
    std::int64_t unReadCount() const { return unReadCount_; }
    void setUnReadCount(std::int64_t count);

    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::Label>& badgeLabel() const { return badgeLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::View>& underLine() const { return underLine_; }

    void layoutSubviews() override;

protected:
    MessageMasterCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::shared_ptr<MessageModel> model_;
    std::int64_t unReadCount_ = 0;
    std::shared_ptr<ui::View> bgView_, underLine_;
    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::Label> badgeLabel_, titleLabel_, timeLabel_, contentLabel_;
};

}  // namespace kvr
