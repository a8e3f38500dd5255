#include "PublicUIClass/Progress/LoadingIndicatorView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace kvr {

namespace {
// Large enough to cover any window the cover is put in, small enough to draw.
constexpr ui::Float kBackdropReach = 10000;
}  // namespace

std::shared_ptr<LoadingIndicatorView> LoadingIndicatorView::create() {
    return ui::make<LoadingIndicatorView>(ui::Screen::mainScreen().bounds());
}

void LoadingIndicatorView::init() {
    View::init();
    setBackgroundColor(ui::Color::clear());
    auto backdrop = ui::View::create(ui::Rect(-kBackdropReach, -kBackdropReach, 2 * kBackdropReach + bounds().size.width,
                                              2 * kBackdropReach + bounds().size.height));
    backdrop->setBackgroundColor(ui::Color::black());
    backdrop->setAlpha(0.2);
    addSubview(backdrop);

    auto box = ui::View::create(ui::Rect(0, 0, 100, 100));
    box->setCenter(ui::Point(bounds().midX(), bounds().midY()));
    box->setBackgroundColor(ui::Color::black());
    box->layer()->setCornerRadius(5);
    box->setAlpha(0.75);
    box->setTag(kBoxTag);

    auto wheel = ui::ActivityIndicatorView::initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::White);
    // The small wheel, centred where a 100 pt box at (0, -10) would centre it: a wheel
    // drawn over the whole box would cover the label.
    const ui::Size small = wheel->sizeThatFits(ui::Size());
    wheel->setFrame(ui::Rect(50 - small.width / 2, 40 - small.height / 2, small.width, small.height));
    wheel->setBackgroundColor(ui::Color::clear());
    wheel->startAnimating();
    wheel->setTag(kWheelTag);

    auto label = ui::Label::create(ui::Rect(0, 55, 100, 40));
    label->setText("加载中...");
    label->setFont(ui::Font::systemFontOfSize(12));
    label->setNumberOfLines(2);
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(ui::Color::whiteColor());
    label->setBackgroundColor(ui::Color::clear());
    label->setTag(kLabelTag);

    box->addSubview(wheel);
    box->addSubview(label);
    addSubview(box);
}

void LoadingIndicatorView::setLoadTitle(const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<ui::Label>(viewWithTag(kLabelTag))) label->setText(text);
}

void LoadingIndicatorView::doneLoading() {
    auto box = viewWithTag(kBoxTag);
    if (!box) return;
    if (auto wheel = box->viewWithTag(kWheelTag)) wheel->removeFromSuperview();
    auto mark = ui::ImageView::createWithImage(BaseHelper::themeImageWithImageName("SmallSucceed"));
    mark->setFrame(ui::Rect(0, -10, 100, 100));
    mark->setContentMode(ui::ContentMode::Center);
    box->addSubview(mark);
    setLoadTitle("处理完毕");
}

}  // namespace kvr
