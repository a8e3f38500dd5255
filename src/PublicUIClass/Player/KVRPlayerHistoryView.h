/*
 * Declares the notice and the interface through which its owner learns that the user wants to
 * resume. The owner sets the time and the delegate; the notice removes itself after a tap, so the
 * owner need not do it.
 */
#pragma once
// The player's resume notice: "上次观看历史" and the position where the user stopped.

#include <cstdint>
#include <memory>

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"

namespace kvr {

// The empty default body lets an observer skip the call.
class KVRPlayerHistoryViewDelegate {
public:
    virtual ~KVRPlayerHistoryViewDelegate() = default;
    virtual void historyViewContinueBtnClicked(ui::Button& /*button*/) {}
};

class KVRPlayerHistoryView : public ui::View {
public:
    static std::shared_ptr<KVRPlayerHistoryView> initWithFrame(const ui::Rect& frame) {
        return ui::make<KVRPlayerHistoryView>(frame);
    }
    // Held weakly, so the notice does not keep its observer alive; once the observer is gone,
    // continue just removes the notice.
    std::weak_ptr<KVRPlayerHistoryViewDelegate> delegate;
    std::int64_t historyCurrentTime() const { return historyCurrentTime_; }
    void setHistoryCurrentTime(std::int64_t seconds);
    const std::shared_ptr<ui::Label>& contentLb() const { return contentLb_; }
    const std::shared_ptr<ui::View>& stripView() const { return stripView_; }
    void continueBtnClicked();
    void closeBtnClicked();
    void layoutSubviews() override;

protected:
    explicit KVRPlayerHistoryView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    // In seconds, stored as given without a range check.
    std::int64_t historyCurrentTime_ = 0;
    bool pad_ = false;
    std::shared_ptr<ui::Label> contentLb_;
    std::shared_ptr<ui::View> stripView_;
    std::shared_ptr<ui::Button> closeBtn_, continueBtn_;
};

}  // namespace kvr
