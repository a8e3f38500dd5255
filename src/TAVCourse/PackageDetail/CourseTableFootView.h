#pragma once
// The footer under a package's lesson list saying that the next lesson is still to be
// scheduled, in a dashed rounded box, with the "预约排课" button for students. The dashed
// outline keeps the size the view was made with.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Label;
class ShapeLayer;
}  // namespace ui

namespace kvr {

class CourseTableFootView : public ui::View {
public:
    static std::shared_ptr<CourseTableFootView> create() { return ui::make<CourseTableFootView>(ui::Rect{}); }
    static std::shared_ptr<CourseTableFootView> initWithFrame(const ui::Rect& frame) {
        return ui::make<CourseTableFootView>(frame);
    }

    const std::shared_ptr<ui::View>& containView() const { return containView_; }
    const std::shared_ptr<ui::Label>& titleLb() const { return titleLb_; }
    const std::shared_ptr<ui::Button>& courseBtn() const { return courseBtn_; }
    // The dashed outline inside the box.
    const std::shared_ptr<ui::ShapeLayer>& dashLayer() const { return dashLayer_; }

    void layoutSubviews() override;

protected:
    explicit CourseTableFootView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    void initUI();

    std::shared_ptr<ui::View> containView_;
    std::shared_ptr<ui::Label> titleLb_;
    std::shared_ptr<ui::Button> courseBtn_;
    std::shared_ptr<ui::ShapeLayer> dashLayer_;
};

}  // namespace kvr
