#pragma once
// The badge over a chat input that counts lines which arrived while the reader was
// scrolled away from the end of the list; a tap clears it and asks for the end.

#include <cstdint>
#include <memory>

#include "Platform/UI/Button.h"

namespace ui {
class Label;
}

namespace kvr {

class CourseChatUnreadBubbleViewDelegate {
public:
    virtual ~CourseChatUnreadBubbleViewDelegate() = default;
    virtual void courseChatUnreadBubbleClick() {}
};

class CourseChatUnreadBubbleView : public ui::Button {
public:
    static std::shared_ptr<CourseChatUnreadBubbleView> create() { return ui::make<CourseChatUnreadBubbleView>(); }

    std::int32_t number() const { return number_; }
    // Below 1 hides the bubble; above 99 shows "99+".
    void setNumber(std::int32_t number);
    void click();
    std::shared_ptr<CourseChatUnreadBubbleViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseChatUnreadBubbleViewDelegate>& d) { delegate_ = d; }
    const std::shared_ptr<ui::Label>& lblNumber() const { return lblNumber_; }
    void layoutSubviews() override;

protected:
    CourseChatUnreadBubbleView() : ui::Button(ui::Rect{}, ui::ButtonType::Custom) {}
    void init() override;

private:
    std::int32_t number_ = 0;
    std::weak_ptr<CourseChatUnreadBubbleViewDelegate> delegate_;
    std::shared_ptr<ui::Label> lblNumber_;
};

}  // namespace kvr
