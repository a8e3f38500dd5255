#pragma once
// One page of the board's page collection: a courseware picture (network, or a local
// file when the page record says so), blank paper with its texture and logo, or a photo.
// A courseware picture that fails is reported through `loadImageBlock`; a result for a
// page the cell no longer shows is dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/ScrollView.h"

namespace ui {
class ImageView;
}  // namespace ui

namespace kvr {

class CourseWareCellPage;
class CourseWareImageView;
class CourseWareLoadingView;

class CourseWareCellDelegate {
public:
    virtual ~CourseWareCellDelegate() = default;
    virtual void hasOneClick() {}
    virtual void setNewSize(ui::Size size) { (void)size; }
};

class CourseWareCell : public ui::CollectionViewCell, public ui::ScrollViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "courseWareCell";
    // Argument: the download's error text, empty on success.
    using LoadImageBlock = std::function<void(const std::string& error)>;
    // Asked with every network courseware address so the neighbouring pages are fetched
    // ahead; set by the lesson's courseware preloader.
    using PreloadHook = std::function<void(const std::string& url)>;
    static void setPreloadHook(PreloadHook hook);

    static std::shared_ptr<CourseWareCell> create(const ui::Rect& frame = {}) {
        return ui::make<CourseWareCell>(frame);
    }

    // A model that is not a page record leaves the bound one in place.
    void setDataAndNewSizeAndPageAndOffSetPoint(const std::shared_ptr<CourseWareCellPage>& model, ui::Size size,
                                                std::int32_t page, ui::Point offsetPoint);
    void loadData();
    void resetData();
    void clearParameterCache() { lastImageUrl_.clear(); }
    // Shows the file at `path` unless it is a network address.
    bool localFile(const std::string& path);
    void setLoadingViewHidden(bool hidden);
    void setDoodleImageHidden(bool hidden);
    float getContentOffset() const;
    void setContentOffsetWithAnimated(ui::Point, bool) {}
    void resetImageSizeAndNewSizeAndOffSetPoint(ui::Size, ui::Size, ui::Point) {}
    void resetSizeWithPoint(ui::Point point);
    void resetSize() { resetSizeWithPoint(currentPoint_); }

    std::shared_ptr<CourseWareCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseWareCellDelegate>& delegate) { delegate_ = delegate; }
    ui::Point offsetPoint() const { return offsetPoint_; }
    void setOffsetPoint(ui::Point point) { offsetPoint_ = point; }
    const std::shared_ptr<CourseWareCellPage>& dataModel() const { return dataModel_; }
    const LoadImageBlock& loadImageBlock() const { return loadImageBlock_; }
    void setLoadImageBlock(LoadImageBlock block) { loadImageBlock_ = std::move(block); }
    bool isPlayback() const { return isPlayback_; }
    void setIsPlayback(bool isPlayback) { isPlayback_ = isPlayback; }

    const std::shared_ptr<CourseWareImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::ImageView>& logoView() const { return logoView_; }
    const std::shared_ptr<CourseWareLoadingView>& loadingView() const { return loadingView_; }
    const std::string& lastImageUrl() const { return lastImageUrl_; }
    ui::Size currentSize() const { return currentSize_; }
    ui::Size currentImageSize() const { return currentImageSize_; }

    void layoutSubviews() override;

protected:
    explicit CourseWareCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    void loadCourseware();
    void loadPhoto();
    void finishCourseware(const std::string& error);

    std::shared_ptr<ui::ScrollView> imageContainer_;
    std::shared_ptr<CourseWareImageView> imageView_;
    std::shared_ptr<ui::ImageView> logoView_;
    std::shared_ptr<CourseWareLoadingView> loadingView_;
    ui::Size currentSize_, currentImageSize_;
    ui::Point currentPoint_, offsetPoint_;
    std::string lastImageUrl_;
    std::weak_ptr<CourseWareCellDelegate> delegate_;
    std::shared_ptr<CourseWareCellPage> dataModel_;
    LoadImageBlock loadImageBlock_;
    bool isPlayback_ = false;
};

}  // namespace kvr
