/*
 * Lays out and fills a picture button beside a text box, and passes taps and text events to a
 * weakly held delegate. setImageModel copies the item's values into the controls and prefers the
 * address of an uploaded picture to the local image. Nothing is written back to the item here: the
 * delegate has to store the typed text, or the next fill replaces it.
 */
#include "HomeWork/Compose/AnswerItemView.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "HomeWork/Detail/HomeworkPictureAddress.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/TextInput/PWTextView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVDatas/Model/AnswerImageModel.h"

namespace kvr {

namespace {

bool answerItemIsPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }
double answerItemMargin() { return answerItemIsPad() ? 20 : 10; }
double answerItemPictureLimit() { return answerItemIsPad() ? 90 : 80; }

}  // namespace

void AnswerItemView::init() {
    ui::View::init();
    addImageBtn_ = ui::Button::create();
    addImageBtn_->setClipsToBounds(true);
    // The button is a child of this view and keeps the handler, so a strong pointer in it would
    // keep the view alive through its own child.
    std::weak_ptr<AnswerItemView> weak = sharedAs<AnswerItemView>();
    addImageBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->imageButtonClicked();
        },
        ui::ControlEventTouchUpInside);
    addSubview(addImageBtn_);
    imageView_ = ui::ImageView::create();
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    // The picture covers the whole button, so it must not take touches itself; they have to reach
    // the button beneath.
    imageView_->setUserInteractionEnabled(false);
    addImageBtn_->addSubview(imageView_);

    textView_ = LimitTextView::initWithFrame({});
    textView_->setMaxCount(kMaxTextCount);
    textView_->textView()->setFont(ui::Font::systemFontOfSize(14));
    textView_->textView()->setTextColor(ui::Color::rgb255(68, 68, 68));
    textView_->textView()->setPlaceholderText("点击添加文字描述，可以标注题号等");
    textView_->limitLabel()->setFont(ui::Font::systemFontOfSize(12));
    textView_->setDelegate(std::static_pointer_cast<LimitTextViewDelegate>(sharedAs<AnswerItemView>()));
    addSubview(textView_);
}

void AnswerItemView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Size size = bounds().size;
    const double m = answerItemMargin();
    // On a phone a view 100 high gives min(100 - 20, 80) = 80, and the text starts at 10 + 80 + 10
    // = 100. On a pad one 130 high gives min(130 - 40, 90) = 90, with the text at 130. A height
    // below the two margins gives 0 instead of a negative side.
    const double side = std::max(0.0, std::min(size.height - 2 * m, answerItemPictureLimit()));
    addImageBtn_->setFrame(ui::Rect(m, m, side, side));
    imageView_->setFrame(ui::Rect(0, 0, side, side));
    const double left = m + side + m;
    textView_->setFrame(ui::Rect(left, m / 2, std::max(0.0, size.width - left), std::max(0.0, size.height - m)));
}

void AnswerItemView::setImageModel(const std::shared_ptr<AnswerImageModel>& model) {
    textView_->textView()->setText(model ? model->picDesc().value_or("") : "");
    // The text was set from code and not typed, so the length is worked out again here.
    textView_->caulateTextLength();
    const auto picUrl = model ? model->picUrl() : std::nullopt;
    // The address wins over the local image, so whoever gives an item a new picture must clear its
    // address, or the row goes on showing the stored one. A null model takes this branch too and
    // ends with empty text and the placeholder.
    if (NSStringCategory::isNullOrEmpty(picUrl) || !HomeworkPictureAddress::isShowable(picUrl)) {
        auto image = model ? model->image() : nullptr;
        imageView_->setBackgroundColor(std::nullopt);
        imageView_->setImage(image ? image : BaseHelper::themeImageWithImageName("/Homework/homework_add_pic_bg"));
        return;
    }
    // Uploaded before a failed submission: the stored picture's thumbnail.
    const auto thumb = BaseHelper::getThumImageUrlWithType(picUrl, 4).value_or(*picUrl);
    UIImageViewCategory::setImageWithURLStrPlaceholderImageFailImageBgColor(
        imageView_, thumb, BaseHelper::themeImageWithImageName("loading_bg_img"),
        BaseHelper::themeImageWithImageName("loadImage_fail"), ui::Color::white(0.8));
}

void AnswerItemView::imageButtonClicked() {
    if (auto d = delegate()) d->answerItemViewAddImageBtnClicked(*this, *addImageBtn_);
}

void AnswerItemView::textViewDidChange(LimitTextView& textView) {
    if (auto d = delegate()) d->textViewDidChange(textView);
}

void AnswerItemView::textViewDidBeginEditing(LimitTextView& textView) {
    if (auto d = delegate()) d->textViewDidBeginEditing(textView);
}

std::optional<bool> AnswerItemView::textViewShouldChangeTextInRangeReplacementText(ui::TextView&, ui::TextRange,
                                                                                   const std::string&) {
    // The box enforces its maximum itself.
    return true;
}

}  // namespace kvr
