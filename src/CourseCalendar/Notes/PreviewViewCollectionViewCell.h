#pragma once
// One page of the notes pager: the page picture loaded from its address, aspect-fit in a
// scroll view that zooms from 1 to 2, with a loading and a failure picture; a tap on the
// page goes to the delegate.

#include <memory>

#include "CourseCalendar/Notes/PreviewCellDelegate.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/ScrollView.h"

namespace ui {
class ImageView;
}

namespace kvr {

class CourseImageModel;
class CoursewareItemModel;
class KVRPicUIScrollView;

class PreviewViewCollectionViewCell : public ui::CollectionViewCell, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<PreviewViewCollectionViewCell> create(const ui::Rect& frame = {}) {
        return ui::make<PreviewViewCollectionViewCell>(frame);
    }

    const std::shared_ptr<KVRPicUIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::ImageView>& previewImageView() const { return previewImageView_; }
    const std::shared_ptr<CourseImageModel>& courseImageModel() const { return courseImageModel_; }
    void setCourseImageModel(std::shared_ptr<CourseImageModel> model);
    const std::shared_ptr<CoursewareItemModel>& coursewareItemModel() const { return coursewareItemModel_; }
    void setCoursewareItemModel(std::shared_ptr<CoursewareItemModel> model);
    std::shared_ptr<PreviewCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<PreviewCellDelegate>& delegate) { delegate_ = delegate; }
    // The frame given at creation; its size is the size the loader composes the pictures at.
    const ui::Rect& initialFrame() const { return initialFrame_; }

    void resetSize();
    void scrollViewTap();

    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
    void layoutSubviews() override;

protected:
    explicit PreviewViewCollectionViewCell(const ui::Rect& frame)
        : ui::CollectionViewCell(frame), initialFrame_(frame) {}
    void init() override;

private:
    void loadOriginal(const std::string& url);

    ui::Rect initialFrame_;
    std::shared_ptr<KVRPicUIScrollView> scrollView_;
    std::shared_ptr<ui::ImageView> previewImageView_;
    std::shared_ptr<CourseImageModel> courseImageModel_;
    std::shared_ptr<CoursewareItemModel> coursewareItemModel_;
    std::weak_ptr<PreviewCellDelegate> delegate_;
};

}  // namespace kvr
