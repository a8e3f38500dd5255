#pragma once
// A picture chosen for a new course, before it is uploaded.

#include <cstdint>
#include <memory>

namespace ui {
class Image;
}

namespace kvr {

class CourseImageObj {
public:
    // Position 0.
    static std::shared_ptr<CourseImageObj> initWithImageType(std::shared_ptr<ui::Image> image, std::int64_t type) {
        auto obj = std::make_shared<CourseImageObj>();
        obj->image_ = std::move(image);
        obj->type_ = type;
        return obj;
    }

    const std::shared_ptr<ui::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<ui::Image> image) { image_ = std::move(image); }
    // Picture kind; becomes the uploaded picture's imgType.
    std::int64_t type() const { return type_; }
    void setType(std::int64_t type) { type_ = type; }
    std::int64_t imgOrder() const { return imgOrder_; }
    void setImgOrder(std::int64_t order) { imgOrder_ = order; }

private:
    std::shared_ptr<ui::Image> image_;
    std::int64_t type_ = 0;
    std::int64_t imgOrder_ = 0;
};

}  // namespace kvr
