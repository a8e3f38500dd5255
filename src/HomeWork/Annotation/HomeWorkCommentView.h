#pragma once
// The teacher's drawing layer over an answer picture: the board's own drawing layer (the
// same strokes, the same redraw of the region a segment touches, the eraser clearing only
// strokes), given the annotation's brushes (red pen, wide eraser), single-finger strokes,
// the eraser marker, and the strokes of the last save of the answer, kept per answer and
// signed-in user in the user's settings.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "DataTransfer/DoodleDrawView.h"

namespace ui {
class ImageView;
}

namespace kvr {

class HomeWorkCommentView : public DoodleDrawView {
public:
    static constexpr std::uint64_t kPen = 4;
    static constexpr std::uint64_t kEraser = 2;
    // Told once a touch reaches what an annotation can hold.
    static constexpr const char* kFullNotice = "批注已达上限，无法继续绘制";

    // A clear layer with the pen's width and no colour.
    static std::shared_ptr<HomeWorkCommentView> create(const ui::Rect& frame = {});
    static std::shared_ptr<HomeWorkCommentView> initWithDefaultTypeAndColor(std::uint64_t type,
                                                                           std::optional<ui::Color> color);
    static ui::Color penColor();

    const std::string& answerId() const { return answerId_; }
    void setAnswerId(std::string answerId) { answerId_ = std::move(answerId); }

    // Every stroke in drawing order; the first use reads the answer's stored strokes.
    std::shared_ptr<DrawModelList> allPoints();
    const std::shared_ptr<DrawPointModelList>& currentDawPointModelList() const { return current_; }

    std::uint64_t drawTypeNumber() const { return drawTypeNumber_; }
    // 4 pen, 2 eraser: colour, width and eraser flag follow.
    void setDrawTypeNumber(std::uint64_t type);
    const std::optional<ui::Color>& brushColor() const { return brushColor_; }
    void setBrushColor(std::optional<ui::Color> color) { brushColor_ = std::move(color); }
    // Thousandths of the layer's width.
    double brushWidth() const { return brushWidth_; }
    void setBrushWidth(double width) { brushWidth_ = width; }
    bool isEraserStatus() const { return isEraserStatus_; }
    void setIsEraserStatus(bool on) { isEraserStatus_ = on; }
    const std::shared_ptr<ui::ImageView>& drawEraserImageView();

    // Past the stored form's caps (strokes, points) a touch begins or extends nothing, and
    // the teacher is told once per touch.
    void beginDrawWithPoint(ui::Point point);
    void moveDrawWithPoint(ui::Point point);
    // Every stroke goes; the whole layer is drawn again. The store waits for a save.
    void clean();

    // "kvr.homeworkComment.cache_<answer id>", a private key of the signed-in user.
    std::string getKey() const;
    void saveLocalPoints();
    std::shared_ptr<DrawModelList> getLocalPoints() const;

    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
    void touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesMovedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesCancelledWithEvent(const ui::TouchSet& touches, ui::Event* event) override;

protected:
    explicit HomeWorkCommentView(const ui::Rect& frame);

private:
    void loadStoredStrokes();
    void showEraserAt(std::optional<ui::Point> point);
    bool refuseBeyondCaps(bool full);

    std::string answerId_;
    bool loaded_ = false;
    std::size_t pointCount_ = 0;
    bool capNoticeShown_ = false;
    std::shared_ptr<DrawPointModelList> current_;
    std::uint64_t drawTypeNumber_ = 0;
    std::optional<ui::Color> brushColor_;
    double brushWidth_ = 4;
    bool isEraserStatus_ = false;
    std::shared_ptr<ui::ImageView> drawEraserImageView_;
};

}  // namespace kvr
