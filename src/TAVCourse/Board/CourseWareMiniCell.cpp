/*
 * Builds one thumbnail from a number label, a picture beside it and two drawing overlays that are
 * children of the picture. setData() stores the page and hands over to bindModel(), which picks a
 * courseware, paper or photo path from the page type. Cells are reused, so the paths undo what
 * another kind of page may have left behind: a load in flight, a background pattern or a picture.
 * The selection border and the overlays are driven separately by the strip, through
 * setIsSelected() and setDoodleWithPage().
 */
#include "TAVCourse/Board/CourseWareMiniCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "RVUtils/RVFileHelper.h"
#include "TAVCourse/Board/CourseWare.h"

namespace kvr {

namespace {
constexpr ui::Float kCourseWareMiniCellNumberLeft = 10;
constexpr ui::Float kCourseWareMiniCellNumberWidth = 17;
constexpr ui::Float kCourseWareMiniCellNumberHeight = 24;
constexpr ui::Float kCourseWareMiniCellImageGap = 5;
constexpr ui::Float kCourseWareMiniCellImageWidth = 138;
constexpr ui::Float kCourseWareMiniCellBorder = 2;
}  // namespace

// The folder is joined without a separator, so tempPath() has to end in one. Page 7 gives a path
// ending in "doodle/1/7.png".
std::string CourseWareMiniCell::doodlePathOfPage(std::int32_t pageId) {
    return RVFileHelper::tempPath() + "doodle/1/" + std::to_string(pageId) + ".png";
}

void CourseWareMiniCell::init() {
    CollectionViewCell::init();
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    const ui::Float height = contentView()->bounds().size.height;

    numberLabel_ = ui::Label::create(
        ui::Rect(kCourseWareMiniCellNumberLeft, 0, kCourseWareMiniCellNumberWidth, kCourseWareMiniCellNumberHeight));
    numberLabel_->setFont(ui::Font::systemFontOfSize(20));
    numberLabel_->setTextColor(ui::Color::whiteColor());
    numberLabel_->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(numberLabel_);

    // Gives 10 + 17 + 5 = 32. The picture then ends at 32 + 138 = 170, exactly the strip's item
    // width, so a change to one of these constants has to be matched in
    // CourseWareMiniView::kItemSize.
    const ui::Float left = kCourseWareMiniCellNumberLeft + kCourseWareMiniCellNumberWidth + kCourseWareMiniCellImageGap;
    imageView_ = ui::ImageView::create(ui::Rect(left, 0, kCourseWareMiniCellImageWidth, height));
    imageView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleHeight);
    imageView_->setClipsToBounds(true);
    imageView_->setBackgroundColor(ui::Color::clear());
    // Only the colour is set here; the border stays unseen until setIsSelected() gives it a width.
    imageView_->layer()->setBorderColor(ui::Color::orange());
    contentView()->addSubview(imageView_);

    const auto fill = ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight;
    // The overlays sit inside the picture view, so they share its clipping and follow its size.
    // doodleTeacher_ is added last and therefore lies on top.
    for (auto* overlay : {&doodleStudert_, &doodleTeacher_}) {
        *overlay = ui::ImageView::create(imageView_->bounds());
        (*overlay)->setAutoresizingMask(fill);
        (*overlay)->setBackgroundColor(ui::Color::clear());
        imageView_->addSubview(*overlay);
    }
}

// Rows count from 0 and labels from 1, so row 0 shows "1". The sum is done in 64 bits because
// adding 1 to the largest 32-bit row would overflow.
void CourseWareMiniCell::setNumber(std::int32_t row) { numberLabel_->setText(std::to_string(std::int64_t(row) + 1)); }

void CourseWareMiniCell::setIsSelected(bool on) {
    isSelected_ = on;
    imageView_->layer()->setBorderWidth(on ? kCourseWareMiniCellBorder : 0);
}

// Pages are compared by pointer. Binding the same object again keeps its overlays and only
// refreshes the picture, while null keeps the current page and binds it once more.
void CourseWareMiniCell::setData(const std::shared_ptr<CourseWare>& page) {
    if (page && page != model_) {
        // A reused cell must not lay the previous page's drawing over this one.
        doodleStudert_->setImage(nullptr);
        doodleTeacher_->setImage(nullptr);
    }
    if (page) model_ = page;
    bindModel();
}

void CourseWareMiniCell::bindModel() {
    if (!model_) return;
    switch (model_->type()) {
        case CourseWare::kTypeCourseware:
            bindCourseware();
            break;
        case CourseWare::kTypePaper:
            // Cancelled first, since a picture arriving later would cover the paper pattern.
            ui::ImageDownloader::cancelCurrentImageLoad(*imageView_);
            imageView_->setBackgroundPatternImage(BaseHelper::themeImageWithImageName("bg_paper"));
            imageView_->setImage(nullptr);
            break;
        case CourseWare::kTypePhoto:
            bindPhoto();
            break;
        default:
            break;
    }
}

void CourseWareMiniCell::bindCourseware() {
    // A photo load still in flight on this view would land on the wrong page.
    ui::ImageDownloader::cancelCurrentImageLoad(*imageView_);
    // A reused cell may still carry the pattern of a paper page.
    imageView_->setBackgroundPatternImage(nullptr);
    imageView_->setBackgroundColor(ui::Color::clear());
    const std::string url = model_->url();
    // Blanks the picture only when the address differs from the last courseware address bound, so
    // reloading the same page does not flicker.
    if (lastImageUrl_ != url) {
        imageView_->setImage(nullptr);
        lastImageUrl_ = url;
    }
    if (model_->isLocal()) {
        // A page swapped for its downloaded file on this device.
        if (auto image = UIImageViewCategory::localImageAtPath(url, 1)) imageView_->setImage(image);
        // Leaves even when the file could not be read: a local page never goes on to the
        // downloader.
        return;
    }
    if (!CourseWare::isRemoteAddress(url)) return;
    // The download can outlive the cell. With a weak pointer the callback neither keeps the cell
    // alive nor touches a destroyed one.
    std::weak_ptr<CourseWareMiniCell> weak = sharedAs<CourseWareMiniCell>();
    UIImageViewCategory::downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(
        url, [](std::int64_t, std::int64_t) {},
        [weak](const std::shared_ptr<ui::Image>& image, const std::string&, ui::ImageCacheType, bool,
               const std::string& imageUrl) {
            auto self = weak.lock();
            // A late picture stays off a cell that shows another page by now.
            if (!self || !image || !self->model_ || self->model_->url() != imageUrl) return;
            self->imageView_->setImage(image);
        });
}

void CourseWareMiniCell::bindPhoto() {
    imageView_->setBackgroundPatternImage(nullptr);
    imageView_->setBackgroundColor(ui::Color::clear());
    const std::string url = model_->url();
    // A remote photo is loaded by the downloader straight into the view, with no placeholder. The
    // other branch has to cancel such a load itself before it sets its own picture.
    if (CourseWare::isRemoteAddress(url)) {
        ui::ImageDownloader::setImageWithURLPlaceholderImageOptionsCompleted(imageView_, url, nullptr);
        return;
    }
    ui::ImageDownloader::cancelCurrentImageLoad(*imageView_);
    // Only a photo taken on this device is a file; any other address shows nothing.
    imageView_->setImage(model_->isLocal() ? UIImageViewCategory::localImageAtPath(url, 1) : nullptr);
}

// Both overlays read the same file. The page id is not compared with the bound page, so the caller
// must pick the right cell; the strip uses the one at its selected row.
void CourseWareMiniCell::setDoodleWithPage(std::int32_t pageId) {
    doodleStudert_->setImage(nullptr);
    doodleTeacher_->setImage(nullptr);
    const std::string path = doodlePathOfPage(pageId);
    doodleStudert_->setImage(ui::Image::imageWithContentsOfFile(path));
    doodleTeacher_->setImage(ui::Image::imageWithContentsOfFile(path));
}

}  // namespace kvr
