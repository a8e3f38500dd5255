#pragma once
// The "总体评价" row of the tablet appraisal: a title and the three exclusive choices
// 好评 / 中评 / 差评. The owner reads selectedIndex (0 nothing, 1 good, 2 average, 3 poor).

#include <cstdint>
#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class CommentRateTypeSelectedView : public ui::View {
public:
    static std::shared_ptr<CommentRateTypeSelectedView> create(const ui::Rect& frame = {}) {
        return ui::make<CommentRateTypeSelectedView>(frame);
    }

    const std::shared_ptr<ui::Label>& titleLbl() const { return titleLbl_; }
    const std::shared_ptr<ui::Button>& goodButton() const { return goodButton_; }
    const std::shared_ptr<ui::Button>& notBadButton() const { return notBadButton_; }
    const std::shared_ptr<ui::Button>& badButton() const { return badButton_; }
    std::int64_t selectedIndex() const { return selectedIndex_; }
    // 1 to 3 applies the choice as a tap does; any other value is only stored.
    void setSelectedIndex(std::int64_t index);
    bool editable() const { return editable_; }
    void setEditable(bool editable);

    void goodButtonClicked() { apply(1); }
    void notBadButtonClicked() { apply(2); }
    void badButtonClicked() { apply(3); }
    void layoutSubviews() override;

protected:
    explicit CommentRateTypeSelectedView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    void apply(std::int64_t choice);

    std::shared_ptr<ui::Label> titleLbl_;
    std::shared_ptr<ui::Button> goodButton_, notBadButton_, badButton_;
    std::int64_t selectedIndex_ = 0;
    bool editable_ = true;
};

}  // namespace kvr
