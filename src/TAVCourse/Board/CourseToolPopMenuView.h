#pragma once
// The tool bar's photo menu: text items in a white balloon above the anchoring button,
// over a transparent window-wide button that closes it on a tap elsewhere.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Window;
}  // namespace ui

namespace kvr {

class CourseToolPopMenuViewDelegate {
public:
    virtual ~CourseToolPopMenuViewDelegate() = default;
    virtual void clickMenuWithIndex(int index) { (void)index; }
};

class CourseToolPopMenuView : public ui::View {
public:
    static constexpr ui::Float kCourseToolPopMenuWidth = 170;
    static constexpr ui::Float kCourseToolPopMenuRow = 64;

    // Placed centred over the anchor (in its window's coordinates), 2 points above it.
    static std::shared_ptr<CourseToolPopMenuView> initWithDataSourceAndFromBtn(const std::vector<std::string>& items,
                                                                              const std::shared_ptr<ui::View>& anchor);

    std::shared_ptr<CourseToolPopMenuViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseToolPopMenuViewDelegate>& delegate) { delegate_ = delegate; }
    const std::vector<std::string>& dataSource() const { return dataSource_; }
    const std::shared_ptr<ui::Button>& btnBackground() const { return btnBackground_; }
    const std::vector<std::shared_ptr<ui::Button>>& itemButtons() const { return itemButtons_; }

    void show();
    void close();
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

protected:
    CourseToolPopMenuView(const ui::Rect& frame, std::vector<std::string> items, std::weak_ptr<ui::Window> window)
        : ui::View(frame), dataSource_(std::move(items)), window_(std::move(window)) {}
    void init() override;

private:
    void itemClick(long index);

    std::shared_ptr<ui::Button> btnBackground_;
    std::vector<std::string> dataSource_;
    std::weak_ptr<CourseToolPopMenuViewDelegate> delegate_;
    std::weak_ptr<ui::Window> window_;
    std::vector<std::shared_ptr<ui::Button>> itemButtons_;
};

}  // namespace kvr
