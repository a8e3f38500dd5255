#pragma once
// The tablet side menu's header: a button with the avatar and the name.

#include <memory>

#include "Platform/UI/Button.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class PersonalHeaderView : public ui::Button {
public:
    static std::shared_ptr<PersonalHeaderView> initWithFrame(const ui::Rect& frame) {
        return ui::make<PersonalHeaderView>(frame);
    }

    const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }

protected:
    explicit PersonalHeaderView(const ui::Rect& frame) : ui::Button(frame, ui::ButtonType::Custom) {}
    void init() override;

private:
    std::shared_ptr<ui::ImageView> imgView_;
    std::shared_ptr<ui::Label> nameLabel_;
};

}  // namespace kvr
