/*
 * Shows a picture fitted into the view, with an optional second picture laid exactly over it, from
 * images in memory or from addresses. Given images, loaded images and placeholders all pass
 * through setImage(), which stores the image, fits it with resetImageSize() and tells the
 * observer. The fitted size lives in imageSize_ and is written into the two size constraints that
 * initUI() creates. Layout runs the fit again, so an image set before the view has a size is
 * fitted later. Downloads hold the view weakly and may finish after it is gone.
 */
#include "HomeWork/Picture/HomeWorkImageView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "Base/Images/UIImageViewCategory.h"
#include "HomeWork/Detail/HomeworkPictureAddress.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

using ui::LayoutAttribute;
using ui::LayoutConstraint;
using ui::LayoutRelation;

std::shared_ptr<HomeWorkImageView> HomeWorkImageView::initWithImage(const std::shared_ptr<ui::Image>& image) {
    return initWithImageAndResultImage(image, nullptr);
}

std::shared_ptr<HomeWorkImageView> HomeWorkImageView::initWithImageAndResultImage(
    const std::shared_ptr<ui::Image>& image, const std::shared_ptr<ui::Image>& result) {
    auto view = create();
    view->setImage(image);
    view->setImageResult(result);
    return view;
}

std::shared_ptr<HomeWorkImageView> HomeWorkImageView::initWithUrl(const std::optional<std::string>& url) {
    return initWithUrlAndResultUrl(url, std::nullopt);
}

// The download starts inside this call, before the caller can set a delegate or an observer on the
// returned view. The new view also has an empty frame, so no loading placeholder can be drawn yet;
// a caller who needs these creates the view, prepares it and then calls setUrlAndResultUrl().
std::shared_ptr<HomeWorkImageView> HomeWorkImageView::initWithUrlAndResultUrl(
    const std::optional<std::string>& url, const std::optional<std::string>& resultUrl) {
    auto view = create();
    view->setUrlAndResultUrl(url, resultUrl);
    return view;
}

void HomeWorkImageView::init() {
    ui::View::init();
    initUI();
}

const std::shared_ptr<ui::ImageView>& HomeWorkImageView::imageView() {
    if (!imageView_) imageView_ = ui::ImageView::create();
    return imageView_;
}

const std::shared_ptr<ui::ImageView>& HomeWorkImageView::imageViewResult() {
    if (!imageViewResult_) imageViewResult_ = ui::ImageView::create();
    return imageViewResult_;
}

void HomeWorkImageView::initUI() {
    setBackgroundColor(ui::Color::rgba(0, 0, 0, 1));
    auto picture = imageView();
    auto result = imageViewResult();
    addSubview(picture);
    // Added after the picture so that the result lies on top of it.
    addSubview(result);
    picture->setTranslatesAutoresizingMaskIntoConstraints(false);
    result->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto self = sharedAs<ui::View>();
    auto pin = [&](const std::shared_ptr<ui::View>& a, LayoutAttribute attribute, const std::shared_ptr<ui::View>& b) {
        addConstraint(LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
            a, attribute, LayoutRelation::Equal, b, b ? attribute : LayoutAttribute::NotAnAttribute, 1, 0));
    };
    // Width and height start at the initial imageSize_ of 0 by 0. resetImageSize() later finds
    // these two constraints by item and attribute and changes their constants, so they must stay
    // on this view with the picture as first item.
    addConstraint(LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
        picture, LayoutAttribute::Width, LayoutRelation::Equal, nullptr, LayoutAttribute::NotAnAttribute, 1,
        imageSize_.width));
    addConstraint(LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
        picture, LayoutAttribute::Height, LayoutRelation::Equal, nullptr, LayoutAttribute::NotAnAttribute, 1,
        imageSize_.height));
    pin(picture, LayoutAttribute::CenterX, self);
    pin(picture, LayoutAttribute::CenterY, self);
    // Neither view sets a content mode: each stretches its picture to its frame.
    pin(result, LayoutAttribute::Top, picture);
    pin(result, LayoutAttribute::Left, picture);
    pin(result, LayoutAttribute::Bottom, picture);
    pin(result, LayoutAttribute::Right, picture);
}

void HomeWorkImageView::setImage(const std::shared_ptr<ui::Image>& image) {
    image_ = image;
    // Cleared for every image; showPlaceholder() sets it again once this method has returned.
    placeholderShown_ = false;
    imageView()->setImage(image);
    resetImageSize(image ? image->size() : ui::Size{0, 0});
    if (imageObserver_) imageObserver_(image);
}

void HomeWorkImageView::setImageResult(const std::shared_ptr<ui::Image>& image) {
    imageResult_ = image;
    imageViewResult()->setImage(image);
}

void HomeWorkImageView::layoutSubviews() {
    ui::View::layoutSubviews();
    // The bounds may have changed since the last fit, or may have been empty when the image was
    // set.
    if (image_) resetImageSize(image_->size());
}

void HomeWorkImageView::resetImageSize(ui::Size s) {
    const ui::Size b = bounds().size;
    // An empty view or image has no ratio to compare, so the last fitted size is kept and division
    // by zero avoided.
    if (b.width <= 0 || b.height <= 0 || s.width <= 0 || s.height <= 0) return;
    ui::Size fitted;
    // The view being relatively wider than the picture means that height is the limit. A 600 x 300
    // view with a 200 x 300 picture gives 200 x 300. A 300 x 600 view with a 400 x 200 picture
    // takes the other branch: 300 wide and 200 / (400 / 300) = 150 high.
    if (b.width / b.height > s.width / s.height)
        fitted = {s.width / (s.height / b.height), b.height};
    else
        fitted = {b.width, s.height / (s.width / b.width)};
    // This also ends the recursion: layoutIfNeeded() below can lead back here through
    // layoutSubviews(). Because imageSize_ is stored before the animation starts, that second pass
    // finds an equal size and stops.
    if (fitted == imageSize_) return;
    imageSize_ = fitted;
    auto self = sharedAs<HomeWorkImageView>();
    ui::View::animateWithDurationAnimations(kFitAnimationDuration, [self] {
        for (const auto& c : self->constraints()) {
            // The result's constraints have another first item and are skipped; it follows the
            // picture through its four pinned edges.
            if (c->firstItem() != self->imageView_) continue;
            if (c->firstAttribute() == LayoutAttribute::Width) c->setConstant(self->imageSize_.width);
            if (c->firstAttribute() == LayoutAttribute::Height) c->setConstant(self->imageSize_.height);
        }
        self->layoutIfNeeded();
    });
    setNeedsDisplay();
}

void HomeWorkImageView::showPlaceholder(const std::string& name) {
    setImage(placeholderWithImageName(name));
    // Has to come after setImage(), which clears the flag; the other order would make hasPicture()
    // report a placeholder as a picture.
    placeholderShown_ = true;
}

std::shared_ptr<ui::Image> HomeWorkImageView::placeholderWithImageName(const std::string& name) const {
    const ui::Size size = bounds().size;
    if (size.width <= 0 || size.height <= 0) return nullptr;
    // Composed at the full view size, the placeholder has the view's own ratio and fills it, so
    // the themed picture inside is not stretched.
    return UIImageCategory::createBlackgroundImagWithColorImageImgSizeEdge(
        backgroundColor(), BaseHelper::themeImageWithImageName(name), size, ui::EdgeInsets{});
}

void HomeWorkImageView::setUrlAndResultUrl(const std::optional<std::string>& url,
                                           const std::optional<std::string>& resultUrl) {
    // Stored before any check, so a refused, empty or absent address also makes a load still
    // running for the previous one outdated. An empty or absent address leaves the picture shown
    // as it is.
    url_ = url;
    std::weak_ptr<HomeWorkImageView> weak = sharedAs<HomeWorkImageView>();
    // Pictures come only from the hosts of the one address rule; another host is never
    // asked: its picture shows as failed, its result picture as none.
    if (!NSStringCategory::isNullOrEmpty(url) && !HomeworkPictureAddress::isShowable(url)) {
        showPlaceholder("loadImage_fail");
    } else if (!NSStringCategory::isNullOrEmpty(url)) {
        showPlaceholder("loading_bg_long_img");
        const std::string address = *url;
        UIImageViewCategory::downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(
            address,
            [weak](std::int64_t received, std::int64_t expected) {
                // Delegates change views: progress goes to them on the main queue.
                pf::runOnMain([weak, received, expected] {
                    auto self = weak.lock();
                    if (!self) return;
                    if (auto d = self->delegate()) d->homeWorkImageLoadingAndExpectedSize(received, expected);
                });
            },
            [weak](const std::shared_ptr<ui::Image>& image, const std::string& error, ui::ImageCacheType, bool finished,
                   const std::string& loaded) {
                auto self = weak.lock();
                // Drops results of an older request: after A and then B are set, A's completion
                // carries an address that differs from url_ and must not replace B's picture.
                if (!self || !finished || !self->url_ || *self->url_ != loaded) return;
                if (!error.empty() || !image) {
                    self->showPlaceholder("loadImage_fail");
                    return;
                }
                // The picture is in place before the delegate hears of it, so the delegate can
                // read image() and imageSize(). The failure path above returns without this call.
                self->setImage(image);
                if (auto d = self->delegate()) d->homeWorkImageLoadCompleted();
            });
    }
    if (!NSStringCategory::isNullOrEmpty(resultUrl) && !HomeworkPictureAddress::isShowable(resultUrl)) {
        setImageResult(nullptr);
    } else if (!NSStringCategory::isNullOrEmpty(resultUrl)) {
        UIImageViewCategory::downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(
            *resultUrl, nullptr,
            [weak](const std::shared_ptr<ui::Image>& image, const std::string&, ui::ImageCacheType, bool finished,
                   const std::string&) {
                auto self = weak.lock();
                if (self && finished) self->setImageResult(image);
            });
    }
}

}  // namespace kvr
