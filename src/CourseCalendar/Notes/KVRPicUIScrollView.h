#pragma once
// The zooming scroll view of a notes page; a scroll view of its own name, nothing more.

#include "Platform/UI/ScrollView.h"

namespace kvr {

class KVRPicUIScrollView : public ui::ScrollView {
public:
    static std::shared_ptr<KVRPicUIScrollView> create(const ui::Rect& frame = {}) {
        return ui::make<KVRPicUIScrollView>(frame);
    }

protected:
    explicit KVRPicUIScrollView(const ui::Rect& frame) : ui::ScrollView(frame) {}
};

}  // namespace kvr
