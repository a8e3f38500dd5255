#pragma once
// The replay's transparent full-screen gesture surface, over board and chat, with the
// square tip a horizontal pan shows: "快进" / "快退", an icon and "target/total".

#include <memory>
#include <string>

#include "Platform/UI/Button.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class PlayerPanButton : public ui::Button {
public:
    static constexpr double kTipSide = 155;

    static std::shared_ptr<PlayerPanButton> create() { return ui::make<PlayerPanButton>(); }

    // Type 0 forward, 1 back; other types keep image and title.
    void setTipsWithTypeAndLeftContentAndRightContent(int type, const std::string& left, const std::string& right);
    void hideTips();

    const std::shared_ptr<ui::View>& container() const { return container_; }
    const std::shared_ptr<ui::Label>& labelTitle() const { return labelTitle_; }
    const std::shared_ptr<ui::ImageView>& imageViewLogo() const { return imageViewLogo_; }
    const std::shared_ptr<ui::Label>& labelContent() const { return labelContent_; }
    const std::string& leftContent() const { return leftContent_; }
    const std::string& rightContent() const { return rightContent_; }
    ui::Point startPoint() const { return startPoint_; }
    void setStartPoint(ui::Point point) { startPoint_ = point; }

protected:
    PlayerPanButton() : ui::Button(ui::Rect{}, ui::ButtonType::Custom) {}
    void init() override;

private:
    void showContent();

    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::Label> labelTitle_;
    std::shared_ptr<ui::ImageView> imageViewLogo_;
    std::shared_ptr<ui::Label> labelContent_;
    std::string leftContent_ = "00:00", rightContent_ = "00:00";
    ui::Point startPoint_{};
};

}  // namespace kvr
