#pragma once
// A full-screen grey control shown on the key window that fades out when tapped.

#include <memory>

#include "Platform/UI/Control.h"

namespace kvr {

class BaseControl : public ui::Control {
public:
    static std::shared_ptr<BaseControl> create() { return ui::make<BaseControl>(); }

    const std::shared_ptr<ui::View>& showView() const { return showView_; }
    void setShowView(std::shared_ptr<ui::View> view) { showView_ = std::move(view); }

    void show();
    // Fades out over 0.25 s, then leaves its superview.
    void dismiss();

protected:
    BaseControl();
    void init() override;

private:
    std::shared_ptr<ui::View> showView_;
};

}  // namespace kvr
