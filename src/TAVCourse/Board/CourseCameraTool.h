#pragma once
// A speech-bubble menu pointing left at the tool button it belongs to, offering the photo
// sources "拍照" and "从相册选择". It reports the choice and closes itself; a tap outside
// closes it too.

#include <cstdint>
#include <cstddef>
#include <memory>
#include <vector>

#include "Platform/UI/View.h"
#include "TAVCourse/Board/CourseCameraToolItem.h"

namespace ui {
class Button;
class Window;
}  // namespace ui

namespace kvr {

class CourseCameraToolDelegate {
public:
    virtual ~CourseCameraToolDelegate() = default;
    // 0 take a photo, 1 choose from the album.
    virtual void courseCameraToolSelect(std::uint64_t type) = 0;
    virtual void courseCameraToolClose() = 0;
};

class CourseCameraTool : public ui::View {
public:
    // `anchor`: the tool button's frame in window coordinates.
    static std::shared_ptr<CourseCameraTool> initWithFrame(const ui::Rect& anchor);

    std::shared_ptr<CourseCameraToolDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseCameraToolDelegate>& delegate) { delegate_ = delegate; }
    const std::vector<CourseCameraToolItem>& dataSource() const { return dataSource_; }
    const std::shared_ptr<ui::Button>& btnBackground() const { return btnBackground_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }

    // The menu's frame for an anchor: 158 wide, 50 a row with 1 between rows, right of the
    // anchor by 5 and centred on it.
    static ui::Rect resetFrame(const ui::Rect& anchor, std::size_t entries);
    const CourseCameraToolItem* getCourseCameraToolItem(std::size_t index) const;

    void show();
    void close();
    void click(const ui::Button& button);

    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

protected:
    explicit CourseCameraTool(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void configData();
    void initUI();
    void drawLineWithRectAndContext(const ui::Rect& rect, ui::GraphicsContext& ctx) const;
    void removeMenu();

    std::weak_ptr<CourseCameraToolDelegate> delegate_;
    std::vector<CourseCameraToolItem> dataSource_;
    std::shared_ptr<ui::Button> btnBackground_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};

}  // namespace kvr
