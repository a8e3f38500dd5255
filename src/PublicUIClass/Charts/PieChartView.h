#pragma once
// A pie chart of class statistics: one slice per component clockwise from 12 o'clock, a
// hole naming the class size, and per slice a caption with a people-and-share text in a
// column beside the pie, optionally joined to the slice by a leader line.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Font.h"
#include "Platform/UI/View.h"

namespace ui {
class Label;
}

namespace kvr {

class PieComponent {
public:
    static std::shared_ptr<PieComponent> initWithTitleValue(std::string title, float value);
    static std::shared_ptr<PieComponent> initWithTitleValueTotalCount(std::string title, float value,
                                                                      std::int64_t totalCount);
    static std::shared_ptr<PieComponent> pieComponentWithTitleValue(std::string title, float value) {
        return initWithTitleValue(std::move(title), value);
    }
    std::string description() const;

    float value = 0;
    float startDeg = 0;
    float endDeg = 0;
    std::int64_t totalCount = 1;
    std::string title;
    ui::Color colour = ui::Color::white(0.652);
};

class PieChartView : public ui::View {
public:
    static std::shared_ptr<PieChartView> initWithFrame(const ui::Rect& frame) { return ui::make<PieChartView>(frame); }

    std::vector<std::shared_ptr<PieComponent>> components;
    ui::FontPtr titleFont = ui::Font::systemFontOfSize(14);
    ui::FontPtr percentageFont = ui::Font::systemFontOfSize(11);
    bool showArrow = false;
    bool sameColorLabel = true;
    // 0: computed (and kept) at the next draw.
    std::int64_t diameter = 0;

    const std::shared_ptr<ui::Label>& centreLabel() const { return centreLabel_; }
    // The slice order of the captions: slices starting before 180 degrees in drawing
    // order, then the others in reverse drawing order.
    std::vector<std::shared_ptr<PieComponent>> captionOrder() const;
    static std::string shareText(const PieComponent& component, float total);

    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

protected:
    explicit PieChartView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::Label> centreLabel_;
};

}  // namespace kvr
