#pragma once
// A row of small dots, one highlighted.

#include <cstdint>
#include <memory>

#include "Platform/UI/View.h"

namespace kvr {

class RVDotView : public ui::View {
public:
    static std::shared_ptr<RVDotView> initWithFrame(const ui::Rect& frame) { return ui::make<RVDotView>(frame); }

    std::uint64_t dotCount() const { return dotCount_; }
    // Builds the dots in the current frame, replacing any built before.
    void setDotCount(std::uint64_t count);
    std::int32_t selectedIndex() const { return selectedIndex_; }
    // Stored as given; an index outside the dots leaves the highlight where it is.
    void setSelectedIndex(std::int32_t index);

protected:
    explicit RVDotView(const ui::Rect& frame) : View(frame) {}

private:
    std::uint64_t dotCount_ = 0;
    std::int32_t selectedIndex_ = 0;
};

}  // namespace kvr
