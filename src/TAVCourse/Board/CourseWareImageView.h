#pragma once
// The image view of one board page: the page picture is its own image; empty drawing
// layers lie over it (the student's, then the teacher's on top).

#include <cstdint>
#include <memory>

#include "Platform/UI/ImageView.h"

namespace kvr {

class CourseWareImageView : public ui::ImageView {
public:
    static std::shared_ptr<CourseWareImageView> create(const ui::Rect& frame = {}) {
        return ui::make<CourseWareImageView>(frame);
    }
    void setDoodleWithPage(std::int32_t page) { page_ = page; }
    std::int32_t page() const { return page_; }
    void setDoodleImageHidden(bool hidden);

    const std::shared_ptr<ui::ImageView>& mainImage() const { return mainImage_; }
    const std::shared_ptr<ui::View>& doodleContainer() const { return doodleContainer_; }
    const std::shared_ptr<ui::ImageView>& doodleStudert() const { return doodleStudert_; }
    const std::shared_ptr<ui::ImageView>& doodleTeacher() const { return doodleTeacher_; }

    void layoutSubviews() override;

protected:
    explicit CourseWareImageView(const ui::Rect& frame) : ui::ImageView(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::ImageView> mainImage_;
    std::shared_ptr<ui::View> doodleContainer_;
    std::shared_ptr<ui::ImageView> doodleStudert_, doodleTeacher_;
    std::int32_t page_ = 0;
};

}  // namespace kvr
