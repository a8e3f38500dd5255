#pragma once
// A small white panel titled "请选择标签" over a dimmed screen, offering the tags as a grid
// of buttons, four to a row. A tag reports its position, is marked in the theme colour and
// closes the panel; the close button or a tap outside closes it without a choice.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

namespace kvr {

class VUMTopicSelector : public ui::View {
public:
    using SelectBlock = std::function<void(long index)>;

    static std::shared_ptr<VUMTopicSelector> initWithItemsArrayWithSelectBlock(const std::vector<std::string>& items,
                                                                              SelectBlock selectBlock);

    void show();
    void dismiss();
    void fadeIn();
    void fadeOut();
    // Centres the panel horizontally in its superview.
    void setUIViewCenter();

    const std::vector<std::string>& items() const { return items_; }
    const std::shared_ptr<ui::Control>& overlay() const { return overlay_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::vector<std::shared_ptr<ui::Button>>& tagButtons() const { return tagButtons_; }

protected:
    explicit VUMTopicSelector(const ui::Rect& frame) : View(frame) {}

private:
    void setupUI();
    void setupContent();
    void choose(std::size_t index);

    std::shared_ptr<ui::Control> overlay_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> closeButton_;
    std::vector<std::string> items_;
    SelectBlock selectBlock_;
    std::vector<std::shared_ptr<ui::Button>> tagButtons_;
};

}  // namespace kvr
