#pragma once
// The content of one answer item: the picture button on the left (the item's picture, or
// the add-picture placeholder) and a counted text box of at most 70 characters filling the
// rest. Filled from an item; it keeps no reference to it.

#include <memory>

#include "Platform/UI/View.h"
#include "PublicUIClass/TextInput/LimitTextView.h"

namespace ui {
class Button;
class ImageView;
}

namespace kvr {

class AnswerImageModel;
class AnswerItemView;

class AnswerItemViewDelegate {
public:
    virtual ~AnswerItemViewDelegate() = default;
    virtual void answerItemViewAddImageBtnClicked(AnswerItemView& view, ui::Button& button) = 0;
    virtual void textViewDidChange(LimitTextView& textView) = 0;
    virtual void textViewDidBeginEditing(LimitTextView& textView) = 0;
};

class AnswerItemView : public ui::View, public LimitTextViewDelegate {
public:
    static constexpr std::int64_t kMaxTextCount = 70;

    static std::shared_ptr<AnswerItemView> initWithFrame(const ui::Rect& frame) { return ui::make<AnswerItemView>(frame); }

    std::shared_ptr<AnswerItemViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<AnswerItemViewDelegate>& d) { delegate_ = d; }
    const std::shared_ptr<ui::Button>& addImageBtn() const { return addImageBtn_; }
    const std::shared_ptr<LimitTextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

    void setImageModel(const std::shared_ptr<AnswerImageModel>& model);
    void imageButtonClicked();

    void textViewDidChange(LimitTextView& textView) override;
    void textViewDidBeginEditing(LimitTextView& textView) override;
    std::optional<bool> textViewShouldChangeTextInRangeReplacementText(ui::TextView& textView, ui::TextRange range,
                                                                       const std::string& text) override;
    void layoutSubviews() override;

protected:
    explicit AnswerItemView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::weak_ptr<AnswerItemViewDelegate> delegate_;
    std::shared_ptr<ui::Button> addImageBtn_;
    std::shared_ptr<LimitTextView> textView_;
    std::shared_ptr<ui::ImageView> imageView_;
};

}  // namespace kvr
