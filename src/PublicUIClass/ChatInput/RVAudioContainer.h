#pragma once
// A container for a list of audio items with an edit flag, and the size of showing a number
// of them in two columns of 120-point cells.

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UI/View.h"

namespace kvr {

class RVAudioContainer : public ui::View {
public:
    static ui::Size getContainerSizeWithCount(std::uint64_t count);
    static std::shared_ptr<RVAudioContainer> initWithFrameWithArrayCanEdit(const ui::Rect& frame,
                                                                           std::vector<std::any> audios, bool canEdit) {
        return ui::make<RVAudioContainer>(frame, std::move(audios), canEdit);
    }

    const std::vector<std::any>& audiosArray() const { return audiosArray_; }
    bool canEdit() const { return canEdit_; }
    void setCanEdit(bool on) { canEdit_ = on; }

protected:
    RVAudioContainer(const ui::Rect& frame, std::vector<std::any> audios, bool canEdit)
        : ui::View(frame), audiosArray_(std::move(audios)), canEdit_(canEdit) {
        setUserInteractionEnabled(true);
    }

private:
    std::vector<std::any> audiosArray_;
    bool canEdit_;
};

}  // namespace kvr
