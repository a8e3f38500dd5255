#pragma once
// The overlay shown while a voice message is recorded: a level picture (14 frames) and a
// hint that turns red while the finger is outside the talk button.

#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace ui {
class ImageView;
class Label;
}

namespace kvr {

class RecordView : public ui::View {
public:
    static std::shared_ptr<RecordView> initWithFrame(const ui::Rect& frame) { return ui::make<RecordView>(frame); }

    // 1 .. 14 for an input level; 0, below 0 and NaN show the quietest frame.
    static int frameNumberForLevel(double level);
    static std::string imageNameForLevel(double level);

    void updateDisplayWithValue(double level);
    void recordDragExit();
    void recordDragEnter();
    void reset() { recordDragEnter(); }

    const std::shared_ptr<ui::ImageView>& displayIV() const { return displayIV_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::string& displayedImageName() const { return displayedImageName_; }

protected:
    explicit RecordView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void showFrame(const std::string& name);
    std::shared_ptr<ui::ImageView> displayIV_;
    std::shared_ptr<ui::Label> textLabel_;
    std::string displayedImageName_;
};

}  // namespace kvr
