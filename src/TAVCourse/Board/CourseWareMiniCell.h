#pragma once
// One thumbnail of the page strip: the page's number, its picture and, for the
// highlighted page, the saved drawing laid over it. A courseware picture or photo is
// fetched only from an http(s) address; a local file is read only when the page record
// says it was made on this device.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/CollectionViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class CourseWare;

class CourseWareMiniCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "courseWareMiniCell";

    static std::shared_ptr<CourseWareMiniCell> create(const ui::Rect& frame = {}) {
        return ui::make<CourseWareMiniCell>(frame);
    }

    // A page binds it; none shows the bound page again. A new page starts without the
    // drawing overlays of the page the cell showed before.
    void setData(const std::shared_ptr<CourseWare>& page);
    void setNumber(std::int32_t row);
    // The strip's highlight (an orange border round the picture), not the collection's
    // own selection.
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool on);
    // Both overlays from the saved drawing of the page id; none when there is no file.
    void setDoodleWithPage(std::int32_t pageId);

    const std::shared_ptr<ui::Label>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::ImageView>& doodleStudert() const { return doodleStudert_; }
    const std::shared_ptr<ui::ImageView>& doodleTeacher() const { return doodleTeacher_; }
    const std::string& lastImageUrl() const { return lastImageUrl_; }
    const std::shared_ptr<CourseWare>& model() const { return model_; }

    // "<temporary folder>doodle/1/<id>.png".
    static std::string doodlePathOfPage(std::int32_t pageId);

protected:
    explicit CourseWareMiniCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    void bindModel();
    void bindCourseware();
    void bindPhoto();

    std::shared_ptr<ui::Label> numberLabel_;
    std::shared_ptr<ui::ImageView> imageView_, doodleStudert_, doodleTeacher_;
    std::string lastImageUrl_;
    bool isSelected_ = false;
    std::shared_ptr<CourseWare> model_;
};

}  // namespace kvr
