#pragma once
// The unread-count badge: a red circle (a pill from 10 on) with the number in white,
// "99+" from 100, hidden while the number is below 1.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace kvr {

class NumberCircle : public ui::View {
public:
    // Keeps the frame's origin; always 24 x 24.
    static std::shared_ptr<NumberCircle> initWithFrame(const ui::Rect& frame);

    std::int64_t number() const { return number_; }
    void setNumber(std::int64_t number);
    const ui::Color& numberBgColor() const { return numberBgColor_; }
    void setNumberBgColor(const ui::Color& colour);

    // The shape's pieces for a view `width` wide: the first circle, and when the number
    // is 10 or more the second circle and the rectangle between them.
    struct Shape {
        ui::Rect first, second, bridge;
        bool pill = false;
    };
    static Shape shapeForNumber(std::int64_t number, ui::Float width);
    static std::string textForNumber(std::int64_t number);

    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

protected:
    explicit NumberCircle(const ui::Rect& frame) : View(frame) {}

private:
    std::int64_t number_ = 0;
    ui::Color numberBgColor_ = ui::Color::red();
};

}  // namespace kvr
