#pragma once
// A holder of a progress bar that its layout resource places in it; the bar is not owned.

#include <functional>
#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class ProgressView;
}

namespace kvr {

class LineProgressView : public ui::View {
public:
    static std::shared_ptr<LineProgressView> initWithFrame(const ui::Rect& frame) {
        return ui::make<LineProgressView>(frame);
    }
    // Made from a layout resource: `decode` restores the archived state, the bar included.
    static std::shared_ptr<LineProgressView> initWithCoder(const std::function<void(LineProgressView&)>& decode) {
        auto view = ui::make<LineProgressView>(ui::Rect());
        if (decode) decode(*view);
        return view;
    }

    std::shared_ptr<ui::ProgressView> progressView() const { return progressView_.lock(); }
    void setProgressView(const std::weak_ptr<ui::ProgressView>& view) { progressView_ = view; }

protected:
    explicit LineProgressView(const ui::Rect& frame) : View(frame) {}

private:
    std::weak_ptr<ui::ProgressView> progressView_;
};

}  // namespace kvr
