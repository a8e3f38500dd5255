#pragma once
// The tablet split view of the tablet roots: theme background, both columns shown, the
// primary column at most 360 points wide. Subclasses install the columns in viewDidLoad.

#include <memory>

#include "Base/Routing/ScreenClassRegistry.h"
#include "Platform/UI/SplitViewController.h"

namespace kvr {

class BaseSplitViewController : public ui::SplitViewController, public NamedClass {
public:
    static std::shared_ptr<BaseSplitViewController> create() { return ui::make<BaseSplitViewController>(); }

    KVR_CLASS_NAME(BaseSplitViewController)

    // The primary column's width; screens laid out in the detail column reckon from it.
    static constexpr int kPrimaryColumnWidth = 360;
    // The width of the detail column beside it on the main screen, as the split view lays
    // it out: the one width every tablet pane reckons its layout from.
    static ui::Float detailColumnWidth();

    void dealloc() override;

protected:
    BaseSplitViewController() = default;
    void init() override;
};

}  // namespace kvr
