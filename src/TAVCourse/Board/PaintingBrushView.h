#pragma once
// The pop-up grid over the tool bar's pen button (four colours, four widths) or shape
// button (four shape tools). It marks the current choice when made and hands the tapped
// button to its selection handler; the bar applies the choice and closes it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Button.h"
#include "Platform/UI/View.h"

namespace kvr {

class ShapeButton : public ui::Button {
public:
    static std::shared_ptr<ShapeButton> create(const ui::Rect& frame = {}) { return ui::make<ShapeButton>(frame); }
    const std::string& shapeString() const { return shapeString_; }
    void setShapeString(const std::string& text) { shapeString_ = text; }

protected:
    explicit ShapeButton(const ui::Rect& frame) : ui::Button(frame, ui::ButtonType::Custom) {}

private:
    std::string shapeString_;
};

class PaintingBrushView : public ui::View {
public:
    static constexpr std::uint64_t kStylePen = 0;
    static constexpr std::uint64_t kStyleShape = 1;
    static constexpr long kFirstTag = 10001;

    using SelectionBlock = std::function<void(const std::shared_ptr<ShapeButton>& button)>;

    // The shape names are accepted and not kept.
    static std::shared_ptr<PaintingBrushView> initWithFrameWithShapeStringsWithOutShapeStringWithSelectedForTypeWithLineWidthWithStyle(
        const ui::Rect& frame, const std::vector<std::string>& shapeStrings, const std::string& outShapeString,
        std::uint64_t selectedForType, std::int64_t lineWidth, std::uint64_t style);

    const SelectionBlock& selectionBlock() const { return selectionBlock_; }
    void setSelectionBlock(SelectionBlock block) { selectionBlock_ = std::move(block); }
    std::uint64_t selectedForType() const { return selectedForType_; }
    std::int64_t lineWidth() const { return lineWidth_; }
    std::uint64_t style() const { return style_; }

    // Grid index to mark: colour 0..3 (red when unknown), width 4..7 (0, nothing, when
    // unknown), shape 0..3 (-1 when unknown; codes are compared whole).
    long selectedForColor() const;
    long selectedForLine() const;
    long selectedForGraph() const;

    const std::vector<std::shared_ptr<ShapeButton>>& buttons() const { return buttons_; }
    void btnClick(const std::shared_ptr<ShapeButton>& button);

    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
    // The white balloon with its 24 x 8 pointer at the middle of the bottom edge, drawn
    // over a view of `size`; the tool bar's photo menu draws the same one.
    static void drawBalloonWithSize(ui::GraphicsContext& ctx, ui::Size size);

protected:
    PaintingBrushView(const ui::Rect& frame, std::uint64_t selectedForType, std::int64_t lineWidth, std::uint64_t style)
        : ui::View(frame), selectedForType_(selectedForType), lineWidth_(lineWidth), style_(style) {}
    void init() override;

private:
    void initUIForViewStyleForPen();
    void initUIForViewStyleForGraph();
    void addGrid(int rows, int columns, const std::vector<std::string>& names,
                 const std::function<bool(long index)>& marked);

    SelectionBlock selectionBlock_;
    std::uint64_t selectedForType_;
    std::int64_t lineWidth_;
    std::uint64_t style_;
    std::vector<std::shared_ptr<ShapeButton>> buttons_;
};

}  // namespace kvr
