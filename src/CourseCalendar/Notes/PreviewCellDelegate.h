#pragma once
// Told by a notes page that it was tapped.

namespace kvr {

class PreviewCellDelegate {
public:
    virtual ~PreviewCellDelegate() = default;
    virtual void scrollViewTap() {}
};

}  // namespace kvr
