#pragma once
// The last cell of the strip's photo row: one add button that asks the delegate for a
// new photo. The cell picks nothing itself.

#include <memory>

#include "Platform/UI/CollectionViewCell.h"

namespace ui {
class Button;
}

namespace kvr {

class CourseWareCameraCellDelegate {
public:
    virtual ~CourseWareCameraCellDelegate() = default;
    virtual void pickImageWithCamera() = 0;
};

class CourseWareCameraCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "courseWareMiniCellForCamera";
    static constexpr ui::Float kButtonWidth = 120;

    static std::shared_ptr<CourseWareCameraCell> create(const ui::Rect& frame = {}) {
        return ui::make<CourseWareCameraCell>(frame);
    }

    // Lays out the add button; configuring again keeps the one button.
    void setCamera();
    void pickImage(ui::Button& button);

    std::shared_ptr<CourseWareCameraCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseWareCameraCellDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ui::Button>& cameraButton() const { return cameraButton_; }

protected:
    explicit CourseWareCameraCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::Button> cameraButton_;
    std::weak_ptr<CourseWareCameraCellDelegate> delegate_;
};

}  // namespace kvr
