/*
 * Holds the editor's state and its links to the outside: the text view reports edits through
 * textViewDidChange, and a weakly held delegate can be told about cancelling and publishing.
 * Instances come from initWithFrameWithCouresId, since the constructor is protected. The two
 * cancelling steps are separate methods, and cancel can hand its caller an alert.
 */
#pragma once
// The tablet announcement editor: a rounded panel with a title bar ("取消", "发公告",
// "确定") and a bordered input with its counter, over a dim backdrop on the application
// window. It publishes as the phone editor does.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/TextView.h"
#include "Platform/UI/View.h"

namespace pf {
struct Notification;
}
namespace ui {
class Label;
}

namespace kvr {

class KVRAlertView;
class ZNTextView;

// Both callbacks have empty bodies, so a receiver overrides just the ones it needs.
class SendAnnouncementViewDelegate {
public:
    virtual ~SendAnnouncementViewDelegate() = default;
    virtual void cancelAnnounceBtnSelectedState() {}
    virtual void requestAnnouncement() {}
};

class SendAnnouncementView : public ui::View, public ui::TextViewDelegate {
public:
    static constexpr long kBackdropTag = 12345678;
    static constexpr ui::Float CornerRadius = 10;

    static std::shared_ptr<SendAnnouncementView> initWithFrameWithCouresId(const ui::Rect& frame,
                                                                          const std::string& courseId);
    ~SendAnnouncementView() override;

    void setDelegate(const std::weak_ptr<SendAnnouncementViewDelegate>& d) { delegate_ = d; }
    const std::string& courseId() const { return courseId_; }
    const std::shared_ptr<ZNTextView>& contentTextView() const { return contentTextView_; }
    const std::shared_ptr<ui::Label>& textCountLabel() const { return textCountLabel_; }
    std::int64_t length() const { return length_; }

    void show();
    void dismiss();
    std::shared_ptr<KVRAlertView> cancel();
    void cancelDetermined();
    void send();
    double caclute(const pf::Notification& notification) const;

    void textViewDidChange(ui::TextView& textView) override;

protected:
    // Stores the frame and the lesson id and nothing else; contentTextView_ and textCountLabel_
    // are still null when it returns.
    SendAnnouncementView(const ui::Rect& frame, std::string courseId) : ui::View(frame), courseId_(std::move(courseId)) {}
    void init() override;

private:
    void keyboardMoved(const pf::Notification& notification, bool showing);

    // Weak, so the view does not keep its delegate alive; it has to be locked before use and may
    // then be null.
    std::weak_ptr<SendAnnouncementViewDelegate> delegate_;
    std::string courseId_;
    std::shared_ptr<ZNTextView> contentTextView_;
    std::shared_ptr<ui::Label> textCountLabel_;
    std::int64_t length_ = 0;
};

}  // namespace kvr
