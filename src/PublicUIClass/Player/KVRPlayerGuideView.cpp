/*
 * Shows a centred picture on a dimmed layer that fills the host, until a touch takes it down. Each
 * show builds a new container and picture before sizing the layer to the host, and layout centres
 * the container again when the layer's size changes.
 */
#include "PublicUIClass/Player/KVRPlayerGuideView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Screen.h"

namespace kvr {

void KVRPlayerGuideView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::black().withAlpha(0.5));
    setClipsToBounds(true);
}

void KVRPlayerGuideView::guideViewShowInView(const std::shared_ptr<ui::View>& view) {
    presentView_ = view;
    // A repeated show would otherwise stack a second container over the first.
    if (container_) container_->removeFromSuperview();
    container_ = ui::View::create();
    container_->layer()->setCornerRadius(10);
    container_->setBackgroundColor(ui::Color::clear());
    imageView_ = ui::ImageView::create();
    imageView_->setBackgroundColor(ui::Color::clear());
    imageView_->setImage(BaseHelper::themeImageWithImageName("playerGuide"));
    container_->addSubview(imageView_);
    addSubview(container_);
    if (!view) return;
    view->addSubview(sharedView());
    // Pinned to the four edges of the view.
    setFrame(view->bounds());
    setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    layoutSubviews();
}

void KVRPlayerGuideView::layoutSubviews() {
    ui::View::layoutSubviews();
    // Layout may run before the first show, when neither the container nor the picture exists.
    if (!container_) return;
    const bool pad = ui::Screen::mainScreen().isPad();
    const ui::Size size = pad ? ui::Size{340, 206} : ui::Size{260, 157};
    container_->setFrame({(bounds().size.width - size.width) / 2, (bounds().size.height - size.height) / 2,
                          size.width, size.height});
    // An inset of 10 on each side leaves a 240 by 137 picture in the 260 by 157 container.
    imageView_->setFrame({10, 10, size.width - 20, size.height - 20});
}

void KVRPlayerGuideView::touchesBeganWithEvent(const ui::TouchSet&, ui::Event*) { guideViewDismissInView(presentView_); }

void KVRPlayerGuideView::guideViewDismissInView(const std::shared_ptr<ui::View>&) {
    // Leaving the superview may drop the last other owner, so this reference keeps the object
    // alive while the delegate is called.
    auto keep = sharedView();
    removeFromSuperview();
    if (auto d = delegate.lock()) d->guideViewDismiss();
}

}  // namespace kvr
