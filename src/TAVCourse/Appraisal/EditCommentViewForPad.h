#pragma once
// The comment box of the tablet appraisals: a bordered text input with a placeholder and a
// "length/limit" counter whose length turns red past the limit. The text is never cut or
// refused here; the screens check the length when the user submits.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/TextView.h"
#include "Platform/UI/View.h"

namespace ui {
class Label;
}

namespace kvr {

class EditCommentViewForPad;
class ZNTextView;

class EditCommentViewForPadDelegate {
public:
    virtual ~EditCommentViewForPadDelegate() = default;
    virtual void editCommentViewForPadTextViewDidChange(EditCommentViewForPad& view, ui::TextView& textView) = 0;
};

class EditCommentViewForPad : public ui::View, public ui::TextViewDelegate {
public:
    static constexpr std::int64_t kDefaultLimit = 200;

    static std::shared_ptr<EditCommentViewForPad> create(const ui::Rect& frame = {}) {
        return ui::make<EditCommentViewForPad>(frame);
    }
    static std::shared_ptr<EditCommentViewForPad> initWithFrame(const ui::Rect& frame) { return create(frame); }

    std::shared_ptr<EditCommentViewForPadDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<EditCommentViewForPadDelegate>& delegate) { delegate_ = delegate; }
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder);
    std::string content() const;
    // Neither refreshes the counter nor tells the delegate.
    void setContent(const std::string& content);
    bool editable() const { return editable_; }
    void setEditable(bool editable);
    std::int64_t commentTextContentLength() const { return commentTextContentLength_; }
    // Refreshes the counter as after an edit, which also tells the delegate.
    void setCommentTextContentLength(std::int64_t limit);

    const std::shared_ptr<ui::Label>& limitLbl() const { return limitLbl_; }
    const std::shared_ptr<ui::View>& borderView() const { return borderView_; }
    const std::shared_ptr<ZNTextView>& textView() const { return textView_; }

    void textViewDidChange(ui::TextView& textView) override;
    void layoutSubviews() override;

protected:
    explicit EditCommentViewForPad(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void makeParts();
    void refreshCounter();

    std::weak_ptr<EditCommentViewForPadDelegate> delegate_;
    std::string placeholder_;
    bool editable_ = true;
    std::int64_t commentTextContentLength_ = kDefaultLimit;
    std::shared_ptr<ui::Label> limitLbl_;
    std::shared_ptr<ui::View> borderView_;
    std::shared_ptr<ZNTextView> textView_;
};

}  // namespace kvr
