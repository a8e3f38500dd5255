#pragma once
// A label that shows the system's face codes ("<f000>") as inline pictures of the line's
// height; link detection can be switched off (the label detects no links of its own).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Label.h"

namespace ui {
class ImageView;
}

namespace kvr {

class Glyphet : public ui::Label {
public:
    static std::shared_ptr<Glyphet> create(const ui::Rect& frame) { return ui::make<Glyphet>(frame); }
    // A list cell's subtitle: no touches, the system font of 14, no links, the colour.
    static std::shared_ptr<Glyphet> cellSubtitle(const ui::Rect& frame, const ui::Color& colour);

    // Plain text; face codes become pictures, everything else stays text.
    void setText(const std::string& text) override;
    void setFont(ui::FontPtr font) override;
    bool disableThreeCommon() const { return disableThreeCommon_; }
    void setDisableThreeCommon(bool disable);
    const std::string& plainText() const { return plainText_; }
    // The pictures shown, in text order.
    const std::vector<std::shared_ptr<ui::ImageView>>& faceViews() const { return faceViews_; }

    void layoutSubviews() override;

protected:
    explicit Glyphet(const ui::Rect& frame) : Label(frame) {}

private:
    void rebuild();

    std::string plainText_;
    bool disableThreeCommon_ = false;
    std::vector<std::shared_ptr<ui::ImageView>> faceViews_;
};

}  // namespace kvr
