/*
 * Builds a grid of picture buttons and paints the balloon behind them. On init the style picks the
 * pen or the shape grid, the current type code and line width are turned into grid indexes, and
 * addGrid makes the buttons and marks those that match. A tap runs from the button through
 * btnClick to the selection handler, and the view itself changes nothing on the way. The marks are
 * set once, so showing another choice takes a new view or a change to the buttons from outside.
 */
#include "TAVCourse/Board/PaintingBrushView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/GraphicsContext.h"

namespace kvr {

namespace {
// Cells start at the top left corner, so the pen grid covers 240 by 120 and the shape grid 240 by
// 60. The frame needs 8 more in height to keep the pointer clear of the buttons.
constexpr ui::Float kPaintingBrushCell = 60;
constexpr ui::Float kPaintingBrushPointerHalf = 12;
constexpr ui::Float kPaintingBrushPointerDepth = 8;
}  // namespace

std::shared_ptr<PaintingBrushView>
PaintingBrushView::initWithFrameWithShapeStringsWithOutShapeStringWithSelectedForTypeWithLineWidthWithStyle(
    const ui::Rect& frame, const std::vector<std::string>& shapeStrings, const std::string& outShapeString,
    std::uint64_t selectedForType, std::int64_t lineWidth, std::uint64_t style) {
    (void)shapeStrings, (void)outShapeString;
    return ui::make<PaintingBrushView>(frame, selectedForType, lineWidth, style);
}

void PaintingBrushView::init() {
    View::init();
    setBackgroundColor(ui::Color::clear());
    setUserInteractionEnabled(true);
    // Any other style leaves the view without buttons.
    if (style_ == kStylePen) initUIForViewStyleForPen();
    else if (style_ == kStyleShape) initUIForViewStyleForGraph();
}

// The index follows the order of the pen grid's picture names: 1024 gives 3, the green button.
long PaintingBrushView::selectedForColor() const {
    switch (selectedForType_) {
        case 256: return 0;
        case 64: return 1;
        case 128: return 2;
        case 1024: return 3;
        default: return 0;
    }
}

// Widths fill the second row, so 8 gives 6, "painting_large". The 0 for an unknown width marks
// nothing because the pen grid compares this value only with indexes from 4 up.
long PaintingBrushView::selectedForLine() const {
    switch (lineWidth_) {
        case 2: return 4;
        case 4: return 5;
        case 8: return 6;
        case 16: return 7;
        default: return 0;
    }
}

// An unknown code has to give -1 here, since 0 would mark the line tool.
long PaintingBrushView::selectedForGraph() const {
    switch (selectedForType_) {
        case 8: return 0;
        case 16: return 1;
        case 32: return 2;
        case 512: return 3;
        default: return -1;
    }
}

// Fills the grid row by row: with four columns, index 5 lands in column 1 of row 1, at (60, 60).
// The names are read without a bounds check, so there must be at least rows * columns of them.
void PaintingBrushView::addGrid(int rows, int columns, const std::vector<std::string>& names,
                                const std::function<bool(long index)>& marked) {
    // The view owns the buttons and the buttons own their handlers. Strong references to the view
    // or the button in a handler would close a circle and keep both alive for good.
    std::weak_ptr<PaintingBrushView> weakSelf = sharedAs<PaintingBrushView>();
    for (long i = 0; i < rows * columns; ++i) {
        const long column = i % columns, row = i / columns;
        auto button = ShapeButton::create(
            {column * kPaintingBrushCell, row * kPaintingBrushCell, kPaintingBrushCell, kPaintingBrushCell});
        button->setImageForState(BaseHelper::themeImageWithImageName(names[i]), ui::ControlStateNormal);
        auto selected = BaseHelper::themeImageWithImageName(names[i] + "_selected");
        button->setImageForState(selected, ui::ControlStateHighlighted);
        button->setImageForState(selected, ui::ControlStateSelected);
        button->setBackgroundColor(ui::Color::clear());
        // Tags run from 10001 in both styles, so 10001 is red in one grid and the line tool in the
        // other. A selection handler that goes by tag has to know the style too.
        button->setTag(kFirstTag + i);
        std::weak_ptr<ShapeButton> weakButton = button;
        button->addTargetActionForControlEvents(
            [weakSelf, weakButton](ui::Control&) {
                auto self = weakSelf.lock();
                auto tapped = weakButton.lock();
                if (self && tapped) self->btnClick(tapped);
            },
            ui::ControlEventTouchUpInside);
        addSubview(button);
        button->setSelected(marked(i));
        buttons_.push_back(button);
    }
}

void PaintingBrushView::initUIForViewStyleForPen() {
    const long colour = selectedForColor(), width = selectedForLine();
    // One test marks two buttons, a colour in the first row and a width in the second. Type 128
    // with width 4 marks indexes 2 and 5.
    addGrid(2, 4,
            {"red", "black", "blue", "green", "painting_small", "painting_middle", "painting_large", "painting_biggest"},
            [colour, width](long i) { return i < 4 ? i == colour : i == width; });
}

void PaintingBrushView::initUIForViewStyleForGraph() {
    const long shape = selectedForGraph();
    addGrid(1, 4, {"line", "rect", "ellise", "pop_arrow"}, [shape](long i) { return i == shape; });
    // The arrow's pictures are named "pop_arrow_normal" and "pop_arrow_selected".
    buttons_[3]->setImageForState(BaseHelper::themeImageWithImageName("pop_arrow_normal"), ui::ControlStateNormal);
}

void PaintingBrushView::btnClick(const std::shared_ptr<ShapeButton>& button) {
    if (selectionBlock_) selectionBlock_(button);
}

// The outline runs from the pointer's left shoulder to its tip, then round the body. For 240 by
// 128 the body ends at y = 120 and the pointer goes (108, 120), (120, 128), (132, 120).
void PaintingBrushView::drawBalloonWithSize(ui::GraphicsContext& ctx, ui::Size size) {
    const ui::Float w = size.width, h = size.height;
    auto path = ui::BezierPath::bezierPath();
    path->moveToPoint({w / 2 - kPaintingBrushPointerHalf, h - kPaintingBrushPointerDepth});
    path->addLineToPoint({w / 2, h});
    path->addLineToPoint({w / 2 + kPaintingBrushPointerHalf, h - kPaintingBrushPointerDepth});
    path->addLineToPoint({w, h - kPaintingBrushPointerDepth});
    path->addLineToPoint({w, 0});
    path->addLineToPoint({0, 0});
    path->addLineToPoint({0, h - kPaintingBrushPointerDepth});
    path->closePath();
    path->setLineWidth(1);
    path->setLineJoinStyle(ui::LineJoin::Round);
    ctx.setFillColor(ui::Color::whiteColor());
    ctx.setStrokeColor(ui::Color::rgb255(223, 223, 223));
    // Filled before it is stroked, otherwise the white would cover the inner half of the border.
    path->fill();
    path->stroke();
}

void PaintingBrushView::drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) {
    View::drawRect(ctx, rect);
    // The whole bounds are used, not the rectangle to redraw, so a partial redraw does not squeeze
    // the balloon into that part.
    drawBalloonWithSize(ctx, bounds().size);
}

}  // namespace kvr
