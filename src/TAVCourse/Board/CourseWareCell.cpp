/*
 * Shows one board page at a time. Binding stores the size and the page record, then loadData
 * chooses by the record's type: a file or a download for courseware, a texture for paper, a file
 * or a download for a photo. Downloads end in callbacks that hold the cell weakly and compare
 * addresses, since the cell may be gone or bound to another page by then. The playback flag has to
 * be set before binding, because both binding and loading read it.
 */
#include "TAVCourse/Board/CourseWareCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "TAVCourse/Board/CourseWareCellPage.h"
#include "TAVCourse/Board/CourseWareImageView.h"
#include "TAVCourse/Board/CourseWareLoadingView.h"

namespace kvr {

namespace {
// A function-local static is built on first use, so the hook can be set before any cell exists.
// All cells share the one hook.
CourseWareCell::PreloadHook& courseWareCellPreloadHook() {
    static CourseWareCell::PreloadHook hook;
    return hook;
}
constexpr ui::Size kCourseWareCellLoadingSize{200, 40};
const char* const kCourseWareCellRefusedAddress = "课件地址无效";
}  // namespace

void CourseWareCell::setPreloadHook(PreloadHook hook) { courseWareCellPreloadHook() = std::move(hook); }

void CourseWareCell::init() {
    CollectionViewCell::init();
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    imageContainer_ = ui::ScrollView::create(bounds());
    imageView_ = CourseWareImageView::create(contentView()->bounds());
    // The picture is stretched to the page's frame, whatever its own proportions.
    imageView_->setContentMode(ui::ContentMode::ScaleToFill);
    contentView()->addSubview(imageView_);
    logoView_ = ui::ImageView::create();
    logoView_->setImage(BaseHelper::themeImageWithImageName("paper_draft"));
    if (auto logo = logoView_->image()) logoView_->setFrame({10, 10, logo->size().width, logo->size().height});
    logoView_->setHidden(true);
    contentView()->addSubview(logoView_);
    loadingView_ = CourseWareLoadingView::create({0, 0, kCourseWareCellLoadingSize.width, kCourseWareCellLoadingSize.height});
    loadingView_->setHidden(true);
    // Added last, so it lies over both the picture and the logo.
    contentView()->addSubview(loadingView_);
}

void CourseWareCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    const ui::Size size = contentView()->bounds().size;
    // A page made before the board had its final size follows the board when it gets it.
    if (size.width > 0 && size.height > 0 && !(size == currentSize_)) {
        currentSize_ = size;
        imageContainer_->setZoomScale(1);
        imageView_->setFrame({0, 0, size.width, size.height});
    }
    // Centred on every layout: on a 1000 x 600 page the 200 x 40 view sits at (400, 280).
    loadingView_->setFrame({(size.width - kCourseWareCellLoadingSize.width) / 2,
                            (size.height - kCourseWareCellLoadingSize.height) / 2, kCourseWareCellLoadingSize.width,
                            kCourseWareCellLoadingSize.height});
}

// Binds the cell to a page. loadData comes last because paper and local photos take currentSize_
// as their image size, and the branches need the new record. With a null model the record already
// bound is loaded again at the new size.
void CourseWareCell::setDataAndNewSizeAndPageAndOffSetPoint(const std::shared_ptr<CourseWareCellPage>& model,
                                                            ui::Size size, std::int32_t page, ui::Point offsetPoint) {
    loadingView_->setIsPlayback(isPlayback_);
    currentSize_ = size;
    currentPoint_ = offsetPoint;
    imageView_->setFrame({0, 0, size.width, size.height});
    imageContainer_->setZoomScale(1);
    if (model) dataModel_ = model;
    imageView_->setDoodleWithPage(page);
    if (dataModel_) imageView_->setDoodleImageHidden(dataModel_->hiddenDoodleImage());
    loadData();
}

void CourseWareCell::loadData() {
    if (!dataModel_) return;
    switch (dataModel_->type()) {
        case CourseWareCellPage::kTypeCourseware:
            // localFile returns false for a network address, so a record marked local that still
            // holds an http address is downloaded. A path not marked local also goes to
            // loadCourseware, which refuses it.
            if (!(dataModel_->isLocalFile() && localFile(dataModel_->url()))) loadCourseware();
            logoView_->setHidden(true);
            break;
        case CourseWareCellPage::kTypePaper:
            imageView_->setBackgroundPatternImage(BaseHelper::themeImageWithImageName("bg_paper"));
            imageView_->setImage(nullptr);
            // The replay's own bar lies over that corner, and the logo showed through it.
            logoView_->setHidden(isPlayback_);
            // Paper has no picture to measure, so the page size stands in for the image size.
            currentImageSize_ = currentSize_;
            loadingView_->setHidden(true);
            break;
        case CourseWareCellPage::kTypePhoto:
            loadPhoto();
            logoView_->setHidden(true);
            break;
        default:
            break;
    }
}

void CourseWareCell::loadCourseware() {
    const std::string url = dataModel_->url();
    imageView_->setBackgroundPatternImage(nullptr);
    imageView_->setBackgroundColor(ui::Color::rgb255(80, 81, 76));
    // Blanks the page only for an address not shown last: loading A twice keeps A's picture up
    // during the second download, unless clearParameterCache ran in between. In playback the old
    // picture stays until the new one arrives.
    if (!isPlayback_ && loadingView_->isHidden() && lastImageUrl_ != url) {
        imageView_->setImage(nullptr);
        lastImageUrl_ = url;
        loadingView_->setHidden(false);
    }
    if (!CourseWareCellPage::isRemoteAddress(url)) {
        // Neither a network address nor a file this device made: nothing is read.
        imageView_->setImage(nullptr);
        // Hides the loading view that may just have been shown, and reports the refusal like a
        // failed download.
        finishCourseware(kCourseWareCellRefusedAddress);
        return;
    }
    std::weak_ptr<CourseWareCell> weakSelf = sharedAs<CourseWareCell>();
    UIImageViewCategory::downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(
        url, nullptr,
        [weakSelf](const std::shared_ptr<ui::Image>& image, const std::string& error, ui::ImageCacheType, bool,
                   const std::string& imageUrl) {
            auto self = weakSelf.lock();
            // A result for another address returns before finishCourseware, so it neither hides
            // the loading view of the page now bound nor reports an error for it.
            if (!self || !self->dataModel_ || self->dataModel_->url() != imageUrl) return;
            if (image) {
                self->currentImageSize_ = image->size();
                self->imageView_->setImage(image);
            }
            // Empty text means success to the block, so a failure that brings no text is given "no
            // image".
            self->finishCourseware(image ? std::string() : (error.empty() ? std::string("no image") : error));
        });
    // Runs after this page's own download has been requested; without a hook nothing is fetched
    // ahead.
    if (auto& hook = courseWareCellPreloadHook()) hook(url);
}

// Common end of refused, failed and finished courseware downloads. The loading view is hidden
// first, so the block runs with it already gone.
void CourseWareCell::finishCourseware(const std::string& error) {
    loadingView_->setHidden(true);
    if (loadImageBlock_) loadImageBlock_(error);
}

// Unlike courseware, a photo that fails is not reported through loadImageBlock_; the page just
// stays without a picture.
void CourseWareCell::loadPhoto() {
    const std::string url = dataModel_->url();
    imageView_->setBackgroundPatternImage(nullptr);
    imageView_->setBackgroundColor(ui::Color::clear());
    if (dataModel_->isLocalFile()) {
        imageView_->setImage(UIImageViewCategory::localImageAtPath(url, 2));
        currentImageSize_ = currentSize_;
        return;
    }
    imageView_->setImage(nullptr);
    if (!CourseWareCellPage::isRemoteAddress(url)) return;
    loadingView_->setHidden(false);
    std::weak_ptr<CourseWareCell> weakSelf = sharedAs<CourseWareCell>();
    UIImageViewCategory::downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(
        url, nullptr,
        [weakSelf](const std::shared_ptr<ui::Image>& image, const std::string&, ui::ImageCacheType, bool,
                   const std::string& imageUrl) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->loadingView_->setHidden(true);
            // A late photo of another page stays off this cell.
            if (!self->dataModel_ || self->dataModel_->url() != imageUrl || !image) return;
            self->currentImageSize_ = image->size();
            self->imageView_->setImage(image);
        });
}

// The return value tells loadData whether the path was handled here. True means only that it was
// not a network address: a file that gives no image still returns true and is not reported.
bool CourseWareCell::localFile(const std::string& path) {
    if (CourseWareCellPage::isRemoteAddress(path)) return false;
    imageView_->setBackgroundPatternImage(nullptr);
    imageView_->setImage(UIImageViewCategory::localImageAtPath(path, 2));
    loadingView_->setHidden(true);
    return true;
}

// Picture and loading view swap places: showing one hides the other.
void CourseWareCell::setLoadingViewHidden(bool hidden) {
    loadingView_->setHidden(hidden);
    imageView_->setHidden(!hidden);
}

// The choice is also written to the page record, because the next binding sets the layers from the
// record. Without one, only the layers change.
void CourseWareCell::setDoodleImageHidden(bool hidden) {
    if (dataModel_) dataModel_->setHiddenDoodleImage(hidden);
    imageView_->setDoodleImageHidden(hidden);
}

float CourseWareCell::getContentOffset() const {
    return static_cast<float>(imageContainer_->contentSize().height - imageContainer_->frame().size.height);
}

void CourseWareCell::resetSizeWithPoint(ui::Point point) {
    currentPoint_ = point;
    resetImageSizeAndNewSizeAndOffSetPoint(currentImageSize_, currentSize_, currentPoint_);
}

}  // namespace kvr
