/*
 * Keeps two parallel sets of outlets, one for each layout, and a flag fixed at construction that
 * decides which set init fills. The delegate and the outlets are weak references, so holding this
 * view does not keep a delegate alive, and each getter can return null. Instances come from the
 * factory, because the constructor and init are protected.
 */
#pragma once
// The share panel's view: five platform buttons with captions and a cancel (phone) or
// close (tablet) button. The buttons carry the platform tags the panel maps back to
// platform keys; the delegate hears which was tapped.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
// Forward declarations suffice here, since the header uses these types just through references and
// smart pointers; code that calls their methods includes the full headers.
class Button;
class Label;
}  // namespace ui

namespace kvr {

// Tags of the platform buttons.
enum BaseShareViewTag : long {
    // These numbers are set as button tags and come back unchanged in shareSocialPlatInfo, so a
    // receiver that maps them depends on the exact values. They do not follow the order in which
    // the buttons stand.
    BaseShareTagWechatSession = 14,
    BaseShareTagWechatTimeline = 15,
    BaseShareTagQQ = 19,
    BaseShareTagQzone = 10,
    BaseShareTagSina = 9,
};

// Both callbacks have empty default bodies, so an implementer overrides just the ones it needs.
class BaseShareViewDelegate {
public:
    virtual ~BaseShareViewDelegate() = default;
    virtual void shareSocialPlatInfo(long tag) { (void)tag; }
    virtual void cancelShare() {}
};

class BaseShareView : public ui::View {
public:
    // The phone layout, or the tablet one.
    static std::shared_ptr<BaseShareView> create(bool forPad);

    // Returns null when no delegate was set or it has been destroyed. The returned pointer keeps
    // the delegate alive for the length of a call made through it.
    std::shared_ptr<BaseShareViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<BaseShareViewDelegate>& delegate) { delegate_ = delegate; }
    // Tells which set of outlets to ask for.
    bool isPadLayout() const { return forPad_; }

    // Phone layout outlets.
    std::shared_ptr<ui::Button> weChat() const { return weChat_.lock(); }
    std::shared_ptr<ui::Button> momentBtn() const { return momentBtn_.lock(); }
    std::shared_ptr<ui::Button> qqBtn() const { return qqBtn_.lock(); }
    std::shared_ptr<ui::Button> qzoneBtn() const { return qzoneBtn_.lock(); }
    std::shared_ptr<ui::Button> weiboBtn() const { return weiboBtn_.lock(); }
    std::shared_ptr<ui::Button> cancelBtn() const { return cancelBtn_.lock(); }
    std::shared_ptr<ui::Label> weChatLabel() const { return weChatLabel_.lock(); }
    std::shared_ptr<ui::Label> momentLabel() const { return momentLabel_.lock(); }
    std::shared_ptr<ui::Label> qqLabel() const { return qqLabel_.lock(); }
    std::shared_ptr<ui::Label> qzoneLabel() const { return qzoneLabel_.lock(); }
    std::shared_ptr<ui::Label> sinaLabel() const { return sinaLabel_.lock(); }
    // Tablet layout outlets.
    std::shared_ptr<ui::Button> weChat1() const { return weChat1_.lock(); }
    std::shared_ptr<ui::Button> momentBtn1() const { return momentBtn1_.lock(); }
    std::shared_ptr<ui::Button> qqBtn1() const { return qqBtn1_.lock(); }
    std::shared_ptr<ui::Button> qzone1() const { return qzone1_.lock(); }
    std::shared_ptr<ui::Button> weiboBtn1() const { return weiboBtn1_.lock(); }
    std::shared_ptr<ui::Button> closeShareBtn() const { return closeShareBtn_.lock(); }
    std::shared_ptr<ui::Label> weChatLabel1() const { return weChatLabel1_.lock(); }
    std::shared_ptr<ui::Label> momemtLabel1() const { return momemtLabel1_.lock(); }
    std::shared_ptr<ui::Label> qqLabel1() const { return qqLabel1_.lock(); }
    std::shared_ptr<ui::Label> qzoneLable1() const { return qzoneLable1_.lock(); }
    std::shared_ptr<ui::Label> sinaLabel1() const { return sinaLabel1_.lock(); }

    // Both handlers report the sender's tag and ignore the tap when there is no delegate.
    void shareAction(ui::Button& sender);
    void shareAction1(ui::Button& sender);
    void cancelBtnAction(ui::Button& sender);

protected:
    // forPad_ has to be set before init runs, because init reads it to choose positions and
    // outlets.
    BaseShareView(const ui::Rect& frame, bool forPad) : View(frame), forPad_(forPad) {}
    void init() override;

private:
    // Weak, so a delegate that owns this view does not form a cycle with it.
    std::weak_ptr<BaseShareViewDelegate> delegate_;
    bool forPad_;
    std::weak_ptr<ui::Button> weChat_, momentBtn_, qqBtn_, qzoneBtn_, weiboBtn_, cancelBtn_;
    std::weak_ptr<ui::Label> weChatLabel_, momentLabel_, qqLabel_, qzoneLabel_, sinaLabel_;
    std::weak_ptr<ui::Button> weChat1_, momentBtn1_, qqBtn1_, qzone1_, weiboBtn1_, closeShareBtn_;
    std::weak_ptr<ui::Label> weChatLabel1_, momemtLabel1_, qqLabel1_, qzoneLable1_, sinaLabel1_;
};

}  // namespace kvr
