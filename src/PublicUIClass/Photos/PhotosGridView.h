#pragma once
// A self-sizing grid of 60-point square photos with 5-point gaps, `row` to a line. A long
// press shows a photo's delete button; deleting slides the later photos back one place,
// shrinks the grid and tells the delegate the index. Photos are images, address texts or
// picture records.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Platform/UI/View.h"
#include "PublicUIClass/ImageViewers/BaseImageViewer.h"

namespace ui {
class Button;
class Image;
class ImageView;
}  // namespace ui

namespace kvr {

class ImageModel;
class PhotosGridView;

class CellContainer : public ui::View {
public:
    static std::shared_ptr<CellContainer> create(const ui::Rect& frame) { return ui::make<CellContainer>(frame); }
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Button> delBtn;

protected:
    explicit CellContainer(const ui::Rect& frame) : ui::View(frame) {}
};

class PhotosGridViewDelegate {
public:
    virtual ~PhotosGridViewDelegate() = default;
    virtual void gridViewFrameDidChange(PhotosGridView& grid) { (void)grid; }
    virtual void gridViewDidDeleteImageIndex(PhotosGridView& grid, std::int64_t index) { (void)grid, (void)index; }
};

class PhotosGridView : public ui::View, public BaseImageViewerDelegate {
public:
    // An element the grid does not know shows nothing but still takes a cell.
    using Photo = std::variant<std::monostate, std::shared_ptr<ui::Image>, std::string, std::shared_ptr<ImageModel>>;

    static ui::Size getGridViewSizeForCountForRow(std::uint64_t count, std::uint64_t row);
    static std::shared_ptr<PhotosGridView> initWithFrameWithArrayRowCanEditCanVeiwer(const ui::Rect& frame,
                                                                                    std::vector<Photo> array,
                                                                                    std::uint64_t row, bool canEdit,
                                                                                    bool canViewer);
    static std::shared_ptr<PhotosGridView> initWithFrame(const ui::Rect& frame) { return ui::make<PhotosGridView>(frame); }

    const std::vector<Photo>& array() const { return array_; }
    void setArray(std::vector<Photo> array);
    std::uint64_t row() const { return row_; }
    void setRow(std::uint64_t row);
    void insertPhotosWithArray(const std::vector<Photo>* array);
    void setCanEdit(bool on) { canEdit_ = on; }
    void setCanViewer(bool on) { canViewer_ = on; }
    std::shared_ptr<PhotosGridViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<PhotosGridViewDelegate>& d) { delegate_ = d; }
    const std::vector<std::shared_ptr<CellContainer>>& containerArray() const { return containerArray_; }
    const std::vector<Photo>& photosArray() const { return photosArray_; }

    void deleteImage(ui::Button& button);
    void imageViewerDidDismissWithSelectedView(BaseImageViewer& viewer, const std::shared_ptr<ui::ImageView>& view) override;

protected:
    explicit PhotosGridView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void setupConetentWithArray(const std::vector<Photo>& list);
    void setcontentArray(const std::vector<Photo>& list);
    void contentInsertWith(const std::vector<Photo>& list);
    std::shared_ptr<CellContainer> makeCell(const ui::Rect& frame, const Photo& photo, std::int64_t index, ui::Point badge,
                                            bool appended);
    void showPhoto(const std::shared_ptr<ui::ImageView>& view, const Photo& photo, bool appended);
    void responseToDelegate();

    std::vector<Photo> array_;
    std::vector<Photo> photosArray_;
    std::vector<std::shared_ptr<ui::ImageView>> imageViewsArray_;
    std::vector<std::shared_ptr<CellContainer>> containerArray_;
    std::uint64_t row_ = 0;
    bool canEdit_ = false, canViewer_ = false;
    std::weak_ptr<PhotosGridViewDelegate> delegate_;
};

}  // namespace kvr
