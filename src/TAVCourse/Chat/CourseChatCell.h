#pragma once
// A typed chat line in the tablet chat panel: the author's name over a speech bubble,
// other people's lines on the left and the user's own on the right; the bubble tells a
// teacher from everyone else. The row size is measured once and kept on the message.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"
#include "PublicUIClass/Emoji/Glyphet.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class Label;
}

namespace kvr {

class CourseChat;
class CourseChatCell;

class CourseChatCellDelegate {
public:
    virtual ~CourseChatCellDelegate() = default;
    virtual void blockUserCell(ui::Object* sender, CourseChatCell& cell) = 0;
    // The failed mark beside an own line was tapped: the line is to be sent again.
    virtual void resendCell(CourseChatCell& cell) { (void)cell; }
};

class CourseChatCell : public ui::TableViewCell, public GlyphetDelegate {
public:
    static constexpr const char* kBlockUserAction = "blockUser:";

    static std::shared_ptr<CourseChatCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                       const std::string& reuseIdentifier) {
        return ui::make<CourseChatCell>(style, reuseIdentifier);
    }
    // The row for a text: the bubble's width and the whole row's height.
    static ui::Size getCellSizeWithContent(const std::string& content);

    // The message's cellSize must hold the measured size.
    void setCourseChat(const std::shared_ptr<CourseChat>& chat);
    const std::shared_ptr<CourseChat>& courseChat() const { return courseChat_; }
    void setShowWithStyleAndSizeAndIsTeacher(bool left, ui::Size size, bool isTeacher);

    std::shared_ptr<CourseChatCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseChatCellDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Button>& contentButton() const { return contentButton_; }
    const std::shared_ptr<Glyphet>& emojiLabel() const { return emojiLabel_; }
    bool isLeft() const { return left_; }
    // The bubble picture last chosen ("bubble_left_teacher" ...).
    const std::string& bubbleImageName() const { return bubbleImageName_; }
    // Beside an own line not yet sent: a turning wheel; beside one that failed: a red
    // mark, whose tap asks the delegate to send it again. Both hidden for a sent line.
    const std::shared_ptr<ui::ActivityIndicatorView>& pendingView() const { return pendingView_; }
    const std::shared_ptr<ui::Button>& failedButton() const { return failedButton_; }
    // The marks as the line's send state says now.
    void refreshSendState();

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformActionWithSender(const std::string& action, ui::Object* sender) const override;
    bool performActionWithSender(const std::string& action, ui::Object* sender) override;
    void blockUser(ui::Object* sender);
    void layoutSubviews() override;

protected:
    CourseChatCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::weak_ptr<CourseChatCellDelegate> delegate_;
    std::shared_ptr<CourseChat> courseChat_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Button> contentButton_;
    std::shared_ptr<Glyphet> emojiLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> pendingView_;
    std::shared_ptr<ui::Button> failedButton_;
    bool left_ = true;
    ui::Float bubbleWidth_ = 30;
    std::string bubbleImageName_;
};

}  // namespace kvr
