/*
 * Lays pictures out in one row and opens BaseImageViewer on a tap. setupWithImageURLArray stores
 * the items, builds one image view per item in the same order and then calls setup, which sizes
 * the content from the stored items. The views kept in imageViewArray_ are what tapAction later
 * hands to the viewer.
 */
#include "PublicUIClass/ImageViewers/ZNSideScrollingImagePicker.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "PublicUIClass/ImageViewers/BaseImageViewer.h"

namespace kvr {

void ZNSideScrollingImagePicker::init() {
    ui::ScrollView::init();
    // No items are stored yet, so the content is just the 5 point margin wide.
    setup();
}

void ZNSideScrollingImagePicker::setupWithImageURLArray(const std::vector<Item>& items) {
    imageArray_ = items;
    const auto w = static_cast<ui::Float>(imageViewWidth_), h = static_cast<ui::Float>(imageHeight_);
    std::weak_ptr<ZNSideScrollingImagePicker> weak = sharedAs<ZNSideScrollingImagePicker>();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto fi = static_cast<ui::Float>(i);
        // For a strip 100 high the width is 60, so pictures start at x 5, 70 and 135, with gaps of
        // 5 points.
        auto view = ui::ImageView::create({5 * fi + 5 + w * fi, 0, w, h});
        addSubview(view);
        if (auto image = std::get_if<std::shared_ptr<ui::Image>>(&items[i])) view->setImage(*image);
        else if (auto url = std::get_if<std::string>(&items[i])) UIImageViewCategory::setImageWithURLStr(view, *url);
        else view->setImage(BaseHelper::createImageWithColorIsCircle(ui::Color::white(0.667), false));
        view->setUserInteractionEnabled(true);
        // The picture owns the recognizer and the strip owns the picture, so strong captures of
        // either would keep them alive in a cycle.
        std::weak_ptr<ui::ImageView> weakView = view;
        view->addGestureRecognizer(ui::TapGestureRecognizer::create([weak, weakView](ui::GestureRecognizer&) {
            auto self = weak.lock();
            if (auto v = weakView.lock(); self && v) self->tapAction(v);
        }));
        imageViewArray_.push_back(view);
    }
    setup();
}

void ZNSideScrollingImagePicker::setup() {
    const auto n = static_cast<ui::Float>(imageArray_.size());
    // Three pictures 60 wide give 180 + 15 + 5 = 200: the last one ends at 195 and a margin of 5
    // follows.
    setContentSize({static_cast<ui::Float>(imageViewWidth_) * n + 5 * n + 5, static_cast<ui::Float>(imageHeight_)});
    setPagingEnabled(true);
}

void ZNSideScrollingImagePicker::tapAction(const std::shared_ptr<ui::ImageView>& tapped) {
    auto viewer = BaseImageViewer::create();
    std::vector<std::shared_ptr<ui::View>> views;
    if (imageArray_.size() < 2) {
        views.push_back(tapped);
    } else {
        for (const auto& v : imageViewArray_)
            if (!v->isHidden()) views.push_back(v);
    }
    viewer->showWithImageViewsSelectedView(views, tapped);
}

}  // namespace kvr
