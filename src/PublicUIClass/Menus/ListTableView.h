#pragma once
// The white speech-bubble container of the pull-down option list on a tablet: a rounded
// box with a small upward tab centred on its top edge, redrawn on every layout pass.

#include <memory>

#include "Platform/UI/View.h"

namespace kvr {

class ListTableView : public ui::View {
public:
    static std::shared_ptr<ListTableView> create(const ui::Rect& frame = {}) { return ui::make<ListTableView>(frame); }

    void layoutSubviews() override;
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
    void drawBorder(ui::GraphicsContext& ctx, const ui::Rect& rect);
    void drawLineWithRectAndContext(const ui::Rect& rect, ui::GraphicsContext& ctx);

protected:
    explicit ListTableView(const ui::Rect& frame);
};

}  // namespace kvr
