#pragma once
// The tablet classroom's ready prompt for the teacher: a dimmed box with the "ready"
// picture over the lesson clock's countdown label. The clock shows and hides it; its close
// button takes it off the screen until the classroom shows it again.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class CourseReadyAlertView : public ui::View {
public:
    static constexpr ui::Float kLeft = 90;
    static constexpr ui::Float kWidth = 330;
    static constexpr ui::Float kHeight = 188;
    static constexpr ui::Float kBottom = 60;

    // Hosts the given label (the lesson clock's), or a label of its own without one.
    static std::shared_ptr<CourseReadyAlertView> initWithTimeLabel(const std::shared_ptr<ui::Label>& label);

    const std::shared_ptr<ui::Button>& image() const { return image_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }

    // Puts the prompt in `view` at its slot; nothing when it already lies there.
    void showView(const std::shared_ptr<ui::View>& view);
    void closeView();

    void layoutSubviews() override;

protected:
    explicit CourseReadyAlertView(std::shared_ptr<ui::Label> label) : ui::View(ui::Rect{}), textLabel_(std::move(label)) {}
    void init() override;

private:
    std::shared_ptr<ui::Button> image_;
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::Button> closeButton_;
};

}  // namespace kvr
