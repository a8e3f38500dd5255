/*
 * Builds the photo models, works out how large a picture is shown, and sets up the page layout.
 * Both factories end in setSourceView, which records what the thumbnail looks like now, because
 * the page cell later empties that view and needs the picture to restore it. The size rules are
 * plain functions without state, apart from reading the screen.
 */
#include "Base/ZNPhotoBrowser/PhotoBrowserModel.h"

#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"

namespace kvr {

// A null source is allowed: the model then has no thumbnail to fly back to, and no placeholder or
// snapshot.
std::shared_ptr<PhotoBrowserModel> PhotoBrowserModel::localImgTitleStrDescStrSourceView(
    std::shared_ptr<ui::Image> image, std::string title, std::string desc, const std::shared_ptr<ui::View>& source) {
    auto m = std::make_shared<PhotoBrowserModel>();
    m->isLocal = true;
    m->localImg = std::move(image);
    m->titleStr = std::move(title);
    m->descStr = std::move(desc);
    m->setSourceView(source);
    return m;
}

// Only the address is stored here; the download starts when a page cell is given the model.
std::shared_ptr<PhotoBrowserModel> PhotoBrowserModel::hostHDImgURLHostThumbnailImgTitleStrDescStrSourceView(
    std::string url, std::shared_ptr<ui::Image> thumbnail, std::string title, std::string desc,
    const std::shared_ptr<ui::View>& source) {
    auto m = std::make_shared<PhotoBrowserModel>();
    m->isLocal = false;
    m->hostHDImgURL = std::move(url);
    m->hostThumbnailImg = std::move(thumbnail);
    m->titleStr = std::move(title);
    m->descStr = std::move(desc);
    m->setSourceView(source);
    return m;
}

// Must run while the view still shows its picture, since the placeholder is read at this moment. A
// null view or one that is not a picture view leaves the model as it was.
void PhotoBrowserModel::setSourceView(const std::shared_ptr<ui::View>& view) {
    auto iv = std::dynamic_pointer_cast<ui::ImageView>(view);
    if (!iv) return;
    sourceView_ = iv;
    placeholder_ = iv->image();
    // A clipping view may show only part of its picture, so the visible part is rendered
    // separately.
    if (iv->clipsToBounds()) capture_ = capture(*iv);
}

std::shared_ptr<ui::Image> PhotoBrowserModel::capture(ui::View& view) {
    return ui::renderToImage(view, ui::Screen::mainScreen().scale(), true);
}

// Other kinds of view are left out, so the result can be shorter than the input and positions need
// not match. The picture views passed in also stop taking touches.
std::vector<std::shared_ptr<ui::ImageView>> PhotoBrowserModel::setImageViewsFromArray(
    const std::vector<std::shared_ptr<ui::View>>& views) {
    std::vector<std::shared_ptr<ui::ImageView>> out;
    for (const auto& v : views)
        if (auto iv = std::dynamic_pointer_cast<ui::ImageView>(v)) {
            iv->setUserInteractionEnabled(false);
            out.push_back(iv);
        }
    return out;
}

ui::Size PhotoBrowser_Common::sizeWithExtraWidth(ui::Size size) {
    return {size.width, ui::Screen::mainScreen().bounds().size.height};
}

// The height passed in is ignored: 400 by 100 on a screen 800 high becomes 380 by 800.
ui::Size PhotoBrowser_Common::sizeMinusExtraWidth(ui::Size size) {
    return {size.width - 20, ui::Screen::mainScreen().bounds().size.height};
}

// Dividing both sides by one ratio keeps the proportions; the ratio must not be zero.
ui::Size PhotoBrowser_Common::ratioSizeWithImageSizeRatio(ui::Size size, ui::Float ratio) {
    return {size.width / ratio, size.height / ratio};
}

// Shrinks to fit but never enlarges. For 1200 by 3200 in 400 by 800 the ratios are 3 in width and
// 4 in height; the larger one gives 300 by 800, while 3 would leave the picture too tall. An empty
// content size returns the picture size, avoiding a division by zero.
ui::Size PhotoBrowser_Common::decisionShowSizeWithImgSizeContentSize(ui::Size image, ui::Size content) {
    if (content.width <= 0 || content.height <= 0) return image;
    const ui::Float hr = image.height / content.height, wr = image.width / content.width;
    if (hr > 1 && wr > 1) return ratioSizeWithImageSizeRatio(image, std::max(hr, wr));
    if (hr > 1) return ratioSizeWithImageSizeRatio(image, hr);
    if (wr > 1) return ratioSizeWithImageSizeRatio(image, wr);
    return image;
}

// Returns null when no bitmap can be made, so callers need to check.
std::shared_ptr<ui::Image> PhotoBrowser_Common::imageWithColorImageSize(const ui::Color& colour, ui::Size size) {
    const ui::Float scale = ui::Screen::mainScreen().scale();
    auto ctx = ui::GraphicsContext::createBitmap(size, scale, false);
    if (!ctx) return nullptr;
    ctx->setFillColor(colour);
    ctx->fillRect({0, 0, size.width, size.height});
    return ui::Image::imageWithBitmap(ctx->makeBitmap(), scale);
}

// With no spacing or inset, page n starts at n times the page width: on a screen 400 wide, page 3
// starts at 1200. The item size is read once, here.
void PhotoBrowserLayout::init() {
    ui::CollectionViewFlowLayout::init();
    setItemSize(ui::Screen::mainScreen().bounds().size);
    setMinimumInteritemSpacing(0);
    setMinimumLineSpacing(0);
    setSectionInset({});
    setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
}

}  // namespace kvr
