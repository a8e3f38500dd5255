#pragma once
// A text box with a live "used/maximum" label under it; text past the maximum (UTF-16
// units) is cut back, except while an input method is composing simplified Chinese.

#include <cstdint>
#include <memory>

#include "Platform/UI/TextView.h"
#include "Platform/UI/View.h"

namespace ui {
class Label;
}

namespace kvr {

class LimitTextView;
class PWTextView;

class LimitTextViewDelegate {
public:
    virtual ~LimitTextViewDelegate() = default;
    virtual void textViewDidChange(LimitTextView& limitTextView) = 0;
    // nullopt: not implemented (the change is allowed).
    virtual std::optional<bool> textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView,
                                                                               ui::TextRange range,
                                                                               const std::string& text) {
        (void)textView, (void)range, (void)text;
        return std::nullopt;
    }
    virtual void textViewDidBeginEditing(LimitTextView& limitTextView) { (void)limitTextView; }
};

class LimitTextView : public ui::View, public ui::TextViewDelegate {
public:
    // A zero frame lays the two views out against the box's size as it changes.
    static std::shared_ptr<LimitTextView> initWithFrame(const ui::Rect& frame) { return ui::make<LimitTextView>(frame); }

    std::shared_ptr<LimitTextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<LimitTextViewDelegate>& d) { delegate_ = d; }
    const std::shared_ptr<PWTextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::Label>& limitLabel() const { return limitLabel_; }
    std::int64_t maxCount() const { return maxCount_; }
    // 0: no limit.
    void setMaxCount(std::int64_t maxCount);
    void resetTextView();
    void caulateTextLength();

    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidChange(ui::TextView& textView) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                        const std::string& text) override;
    void layoutSubviews() override;

protected:
    explicit LimitTextView(const ui::Rect& frame) : ui::View(frame), byConstraints_(frame == ui::Rect{}) {}
    void init() override;

private:
    std::weak_ptr<LimitTextViewDelegate> delegate_;
    std::shared_ptr<PWTextView> textView_;
    std::shared_ptr<ui::Label> limitLabel_;
    std::int64_t maxCount_ = 0;
    bool byConstraints_;
};

}  // namespace kvr
