#pragma once
// The teacher's quiz type picker: a dark callout beside an anchor rectangle with one row
// per quiz type; the chosen type (not the row) goes to the delegate.

#include <memory>
#include <vector>

#include "Platform/UI/View.h"
#include "TAVCourse/Quiz/CourseExamToolItem.h"

namespace ui {
class Button;
}  // namespace ui

namespace kvr {

class CourseExamToolDelegate {
public:
    virtual ~CourseExamToolDelegate() = default;
    virtual void courseExamToolSelectIndex(std::uint64_t type) { (void)type; }
    virtual void courseExamToolClose() {}
};

class CourseExamTool : public ui::View {
public:
    // `anchor` in the coordinates of the application window.
    static std::shared_ptr<CourseExamTool> initWithFrame(const ui::Rect& anchor) { return ui::make<CourseExamTool>(anchor); }

    // The close button behind, then the picker, on the application's window.
    void show();
    void close();

    std::shared_ptr<CourseExamToolDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseExamToolDelegate>& delegate) { delegate_ = delegate; }
    const std::vector<CourseExamToolItem>& dataSource() const { return dataSource_; }
    const std::shared_ptr<ui::Button>& btnBackground() const { return btnBackground_; }
    // The row buttons, in item order.
    const std::vector<std::shared_ptr<ui::Button>>& rowButtons() const { return rowButtons_; }

    void resetFrame(const ui::Rect& anchor);
    void click(ui::Button& button);
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
    void layoutSubviews() override;

protected:
    explicit CourseExamTool(const ui::Rect& anchor) : View(ui::Rect{}), anchor_(anchor) {}
    void init() override;

private:
    void removeBoth();

    ui::Rect anchor_;
    std::vector<CourseExamToolItem> dataSource_;
    std::shared_ptr<ui::Button> btnBackground_;
    std::shared_ptr<ui::View> container_;
    std::vector<std::shared_ptr<ui::View>> lines_;
    std::vector<std::shared_ptr<ui::Button>> rowButtons_;
    std::weak_ptr<CourseExamToolDelegate> delegate_;
};

}  // namespace kvr
