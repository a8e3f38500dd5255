#pragma once
// The phone editor of a lesson announcement of at most 30 characters: the text is stored
// on the server for the lesson, then sent on the lesson channel as an announcement line;
// once the server accepted it the editor closes and the classroom reloads the banner.

#include <cstdint>
#include <memory>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TextView.h"

namespace pf {
struct Notification;
}
namespace ui {
class Button;
class Label;
class ScrollView;
}  // namespace ui

namespace kvr {

class KVRAlertView;
class ZNTextView;

class SendAnnouncementViewController_iPhoneDelegate {
public:
    virtual ~SendAnnouncementViewController_iPhoneDelegate() = default;
    virtual void refreshAnnounceContent() {}
};

class SendAnnouncementViewController_iPhone : public BaseViewController, public ui::TextViewDelegate {
public:
    static std::shared_ptr<SendAnnouncementViewController_iPhone> create() {
        return ui::make<SendAnnouncementViewController_iPhone>();
    }
    ~SendAnnouncementViewController_iPhone() override;
    KVR_CLASS_NAME(SendAnnouncementViewController_iPhone)

    const std::string& courseId() const { return courseId_; }
    void setCourseId(const std::string& courseId) { courseId_ = courseId; }
    void setDelegate(const std::weak_ptr<SendAnnouncementViewController_iPhoneDelegate>& d) { delegate_ = d; }

    void viewDidLoad() override;
    const std::shared_ptr<ZNTextView>& announceTextView() const { return announceTextView_; }
    const std::shared_ptr<ui::Label>& textCountLabel() const { return textCountLabel_; }
    const std::shared_ptr<ui::Button>& submitBtn() const { return submitBtn_; }
    const std::shared_ptr<ui::ScrollView>& bgView() const { return bgView_; }
    std::int64_t length() const { return length_; }

    void submitBtnAction();
    // The back item's rule; returns the alert when one asks.
    std::shared_ptr<KVRAlertView> leave();
    double caclute(const pf::Notification& notification) const;

    void textViewDidChange(ui::TextView& textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                        const std::string& text) override;

private:
    void congiUI();
    void registerKeyboardNoti();
    void keyboardWillShow(const pf::Notification& notification);
    void keyboardWillHide(const pf::Notification& notification);

    std::weak_ptr<SendAnnouncementViewController_iPhoneDelegate> delegate_;
    std::string courseId_;
    std::shared_ptr<ZNTextView> announceTextView_;
    std::shared_ptr<ui::Label> textCountLabel_;
    std::shared_ptr<ui::Button> submitBtn_;
    std::shared_ptr<ui::ScrollView> bgView_;
    std::int64_t length_ = 0;
};

}  // namespace kvr
