#pragma once
// A section header of the package detail: a small orange mark, a title, a hint on the
// right and a thin bottom line. The caller sets the texts and hides what it does not need.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class Label;
}

namespace kvr {

class RealLineView;

class CourseSessionHeaderView : public ui::View {
public:
    static std::shared_ptr<CourseSessionHeaderView> create() { return ui::make<CourseSessionHeaderView>(ui::Rect{}); }
    static std::shared_ptr<CourseSessionHeaderView> initWithFrame(const ui::Rect& frame) {
        return ui::make<CourseSessionHeaderView>(frame);
    }

    const std::shared_ptr<RealLineView>& redMarkView() const { return redMarkView_; }
    const std::shared_ptr<ui::Label>& titleLb() const { return titleLb_; }
    const std::shared_ptr<ui::Label>& rightLb() const { return rightLb_; }
    const std::shared_ptr<RealLineView>& lineView() const { return lineView_; }

    void layoutSubviews() override;

protected:
    explicit CourseSessionHeaderView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    void initUI();

    std::shared_ptr<RealLineView> redMarkView_;
    std::shared_ptr<ui::Label> titleLb_;
    std::shared_ptr<ui::Label> rightLb_;
    std::shared_ptr<RealLineView> lineView_;
};

}  // namespace kvr
