/*
 * Shows a zoomable page picture: the scroll view and picture are built once in init, and both
 * model setters pass an address to the same loader, so the setter called last decides the picture.
 * Layout sizes the picture while the zoom is 1, and the cell, as the scroll view's delegate, names
 * the picture as the view to scale. A tap travels from the recognizer to the cell and on to its
 * delegate, if that is still alive.
 */
#include "CourseCalendar/Notes/PreviewViewCollectionViewCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Model/CourseImageModel.h"
#include "BaseDatas/Model/CoursewareItemModel.h"
#include "CourseCalendar/Notes/KVRPicUIScrollView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace kvr {

void PreviewViewCollectionViewCell::init() {
    ui::CollectionViewCell::init();
    setBackgroundColor(ThemeColorHelper::bgColor_F1());
    scrollView_ = KVRPicUIScrollView::create();
    scrollView_->setMinimumZoomScale(1);
    scrollView_->setMaximumZoomScale(2);
    scrollView_->setDelegate(sharedAs<PreviewViewCollectionViewCell>());
    scrollView_->setDirectionalLockEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    auto& content = *contentView();
    content.addSubview(scrollView_);
    // Left on, the constraints derived from the frame would conflict with the four edge anchors
    // below.
    scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activateConstraints({
        scrollView_->leftAnchor().constraintEqualToAnchor(content.leftAnchor()),
        scrollView_->rightAnchor().constraintEqualToAnchor(content.rightAnchor()),
        scrollView_->topAnchor().constraintEqualToAnchor(content.topAnchor()),
        scrollView_->bottomAnchor().constraintEqualToAnchor(content.bottomAnchor()),
    });
    // The cell owns the scroll view, which holds the recognizer, so a strong capture would form a
    // cycle and keep the cell alive.
    std::weak_ptr<PreviewViewCollectionViewCell> weak = sharedAs<PreviewViewCollectionViewCell>();
    scrollView_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto cell = weak.lock()) cell->scrollViewTap();
    }));
    previewImageView_ = ui::ImageView::create();
    previewImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    scrollView_->addSubview(previewImageView_);
}

void PreviewViewCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // The page fills the scroll view at zoom 1, which is the zoomable content's size; a
    // zoomed page keeps the size the zoom gave it.
    if (scrollView_->zoomScale() == 1) {
        const ui::Size size = scrollView_->bounds().size;
        // The zoom works through the transform, and a frame set under a scaling transform would be
        // misread, so identity comes first.
        previewImageView_->setTransform(ui::AffineTransform::identity());
        previewImageView_->setFrame(ui::Rect(0, 0, size.width, size.height));
        scrollView_->setContentSize(size);
    }
}

// Null is accepted and loads an empty address. The coursewareItemModel_ set earlier is kept,
// though its picture is replaced.
void PreviewViewCollectionViewCell::setCourseImageModel(std::shared_ptr<CourseImageModel> model) {
    courseImageModel_ = std::move(model);
    loadOriginal(courseImageModel_ ? courseImageModel_->original() : std::string());
}

void PreviewViewCollectionViewCell::setCoursewareItemModel(std::shared_ptr<CoursewareItemModel> model) {
    coursewareItemModel_ = std::move(model);
    loadOriginal(coursewareItemModel_ ? coursewareItemModel_->original() : std::string());
}

void PreviewViewCollectionViewCell::loadOriginal(const std::string& url) {
    UIImageViewCategory::setImageWithURLStrPlaceholderImageFailImageBgColorSelfSize(
        previewImageView_, url, BaseHelper::themeImageWithImageName("loading_bg_long_img"),
        BaseHelper::themeImageWithImageName("loadImage_fail"), ThemeColorHelper::bgColor_F1(), initialFrame_.size);
}

void PreviewViewCollectionViewCell::scrollViewTap() {
    if (auto d = delegate()) d->scrollViewTap();
}

// The model setters leave the zoom alone, so a page zoomed to 2 stays there until this runs; back
// at 1, layoutSubviews sizes the picture again.
void PreviewViewCollectionViewCell::resetSize() { scrollView_->setZoomScale(1); }

std::shared_ptr<ui::View> PreviewViewCollectionViewCell::viewForZoomingInScrollView(ui::ScrollView&) {
    return previewImageView_;
}

}  // namespace kvr
