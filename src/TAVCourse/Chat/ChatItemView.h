#pragma once
// One chat message as a floating line over the board: a dark rounded box holding the
// author label in its role colour, a colon and the content in white. An own line not yet
// sent has a small wheel at its right while pending and a red mark once it failed. The
// floating chat layer makes, stacks, fades and reuses these lines.

#include <memory>
#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "TAVCourse/Chat/KVRChatView.h"

namespace ui {
class ActivityIndicatorView;
class Button;
class Label;
}

namespace kvr {

class CourseChat;
class Glyphet;

class ChatItemView : public KVRChatViewRow {
public:
    static std::shared_ptr<ChatItemView> initWithLimitWidth(double limitWidth) {
        return ui::make<ChatItemView>(ui::Rect{}, limitWidth);
    }
    // A frame that runs past the limit is cut to it.
    static std::shared_ptr<ChatItemView> initWithFrameWithLimitWidth(const ui::Rect& frame, double limitWidth);

    // The author label and its colour as this viewer sees the message: never empty.
    struct Author {
        std::string label;
        ui::Color color;
    };
    static Author authorOf(const CourseChat& chat, bool isPlayback);

    void setIsPlayback(bool playback) override;
    bool isPlayback() const { return isPlayback_; }
    // A null message changes nothing.
    void setModel(const std::shared_ptr<CourseChat>& chat) override;
    const std::shared_ptr<CourseChat>& model() const { return model_; }
    ui::Size getDescSize() const override;
    ui::Size getNickNameSize() const;
    void refreshSendState() override;
    std::shared_ptr<ui::View> resendMark() const override;
    const std::shared_ptr<ui::ActivityIndicatorView>& pendingView() const { return pendingView_; }
    const std::shared_ptr<ui::Button>& failedButton() const { return failedButton_; }
    // The room at the bubble's right that the send state's mark takes.
    static constexpr double kMarkWidth = 24;

    double limitWidth() const { return limitWidth_; }
    double leftSeperator() const { return leftSeperator_; }
    double rightSeperator() const { return rightSeperator_; }
    double upDownSepertor() const { return upDownSepertor_; }
    const ui::FontPtr& descFont() const { return descFont_; }
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::Label>& nickNameLb() const { return nickNameLb_; }
    const std::shared_ptr<Glyphet>& descLabel() const { return descLabel_; }

protected:
    ChatItemView(const ui::Rect& frame, double limitWidth);
    void init() override;
    void layoutSubviews() override;

private:
    // The widest the text may be, which getDescSize measures it at.
    double textWidthLimit() const;
    bool showsMark() const;

    double limitWidth_;
    bool isPlayback_ = false;
    std::shared_ptr<CourseChat> model_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::Label> nickNameLb_;
    std::shared_ptr<Glyphet> descLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> pendingView_;
    std::shared_ptr<ui::Button> failedButton_;
    // Only an own line is ever unsent; one that was when posted keeps the mark's room out
    // of its text for good, so a later state change never wraps it anew.
    bool markRoom_ = false;
    double leftSeperator_ = 5, rightSeperator_ = 5, upDownSepertor_ = 5;
    ui::FontPtr nickNameFont_, descFont_;
};

}  // namespace kvr
