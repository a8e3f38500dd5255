#pragma once
// A row of segments, each a title or an image. A touch up inside an enabled segment selects
// it and sends value changed when the selection changed; a momentary control sends it on
// every tap and shows no lasting selection.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Image.h"

namespace ui {

class Label;

constexpr long SegmentedControlNoSegment = -1;

class SegmentedControl : public Control {
public:
    using Item = std::variant<std::string, std::shared_ptr<Image>>;

    static std::shared_ptr<SegmentedControl> create(const Rect& frame = {}) {
        return make<SegmentedControl>(frame, std::vector<Item>{});
    }
    static std::shared_ptr<SegmentedControl> initWithItems(const std::vector<Item>& items) {
        return make<SegmentedControl>(Rect{}, items);
    }

    long numberOfSegments() const { return static_cast<long>(segments_.size()); }
    // Indexes past the end append.
    void insertSegmentWithTitleAtIndexAnimated(const std::string& title, long index, bool animated);
    void insertSegmentWithImageAtIndexAnimated(std::shared_ptr<Image> image, long index, bool animated);
    void removeSegmentAtIndexAnimated(long index, bool animated);
    void removeAllSegments();
    void setTitleForSegmentAtIndex(const std::string& title, long index);
    std::optional<std::string> titleForSegmentAtIndex(long index) const;
    void setImageForSegmentAtIndex(std::shared_ptr<Image> image, long index);
    std::shared_ptr<Image> imageForSegmentAtIndex(long index) const;
    // 0: an equal share of the width left by the segments with their own width.
    void setWidthForSegmentAtIndex(Float width, long index);
    Float widthForSegmentAtIndex(long index) const;
    void setEnabledForSegmentAtIndex(bool enabled, long index);
    bool isEnabledForSegmentAtIndex(long index) const;

    long selectedSegmentIndex() const { return selected_; }
    // Out of range selects nothing; sends nothing.
    void setSelectedSegmentIndex(long index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool on) { momentary_ = on; }

    // Attributes for the titles in a state (normal, selected, highlighted, disabled);
    // unset members fall back to the normal state's, then to the system font and tint.
    void setTitleTextAttributesForState(const TextAttributes& attributes, ControlStates state);
    TextAttributes titleTextAttributesForState(ControlStates state) const;

    // The frame of a segment in the control's bounds.
    Rect rectForSegmentAtIndex(long index) const;
    // The label of a title segment (for looking at what is shown), else nullptr.
    std::shared_ptr<Label> labelForSegmentAtIndex(long index) const;

    Size intrinsicContentSize() const override;
    void layoutSubviews() override;
    void drawRect(GraphicsContext& ctx, const Rect& rect) override;
    bool beginTrackingWithTouchWithEvent(Touch& touch, Event* event) override;
    void endTrackingWithTouchWithEvent(Touch* touch, Event* event) override;
    void cancelTrackingWithEvent(Event* event) override;
    void tintColorDidChange() override { updateLabels(); }

protected:
    SegmentedControl(const Rect& frame, std::vector<Item> items);
    void init() override;
    void stateDidChange() override { updateLabels(); }

private:
    struct Segment {
        std::optional<std::string> title;
        std::shared_ptr<Image> image;
        Float width = 0;
        bool enabled = true;
        std::shared_ptr<Label> label;
    };
    bool valid(long index) const { return index >= 0 && index < numberOfSegments(); }
    void insert(Segment segment, long index);
    void updateLabels();
    long segmentAt(Point p) const;
    ControlStates segmentState(long index) const;

    std::vector<Item> initialItems_;
    std::vector<Segment> segments_;
    long selected_ = SegmentedControlNoSegment;
    long highlightedSegment_ = SegmentedControlNoSegment;
    bool momentary_ = false;
    std::map<ControlStates, TextAttributes> titleAttributes_;
};

using SegmentedControlPtr = std::shared_ptr<SegmentedControl>;

}  // namespace ui
