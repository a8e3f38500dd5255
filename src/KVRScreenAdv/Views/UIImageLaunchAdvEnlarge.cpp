#include "KVRScreenAdv/Views/UIImageLaunchAdvEnlarge.h"

#include <cstdint>

#include "Platform/UI/Image.h"
#include "Platform/UI/ImageSource.h"
#include "Platform/UI/Screen.h"

namespace kvr {

std::shared_ptr<ui::Image> UIImageLaunchAdvEnlarge::LaunchAdv_animatedGIFWithData(
    const std::vector<std::uint8_t>& data) {
    if (data.empty()) return nullptr;
    const ui::Float scale = ui::Screen::mainScreen().scale();
    auto source = ui::ImageSource::createWithData(data);
    if (!source) return nullptr;
    if (source->count() == 1) return source->imageAtIndex(0, scale);  // a still picture, decoded once
    // The source keeps each frame's change only; the animation holds whole frames, so it
    // plays the frames that fit in as many pixels as the source may decode in all.
    std::vector<std::shared_ptr<ui::Image>> frames;
    double duration = 0;
    std::uint64_t pixels = 0;
    for (std::size_t i = 0; i < source->count(); ++i) {
        auto frame = source->imageAtIndex(i, scale);
        if (!frame) break;
        pixels += static_cast<std::uint64_t>(frame->pixelWidth()) * static_cast<std::uint64_t>(frame->pixelHeight());
        if (i > 0 && pixels > ui::ImageSource::kMaxTotalPixels) break;
        frames.push_back(std::move(frame));
        duration += LaunchAdv_frameDurationAtIndexSource(i, *source);
    }
    if (duration <= 0) duration = 0.1 * static_cast<double>(frames.size());
    return ui::Image::animatedImageWithImages(std::move(frames), duration);
}

double UIImageLaunchAdvEnlarge::LaunchAdv_frameDurationAtIndexSource(std::size_t index,
                                                                     const ui::ImageSource& source) {
    const auto properties = source.propertiesAtIndex(index);
    double duration = 0.1;
    if (properties.gifUnclampedDelayTime)
        duration = *properties.gifUnclampedDelayTime;
    else if (properties.gifDelayTime)
        duration = *properties.gifDelayTime;
    return duration < 0.011 ? 0.1 : duration;
}

}  // namespace kvr
