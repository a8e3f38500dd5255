#pragma once
// Decoding of launch-ad pictures: still pictures, and animated GIFs frame by frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ui {
class Image;
class ImageSource;
}  // namespace ui

namespace kvr {

struct UIImageLaunchAdvEnlarge {
    // None for no bytes or bytes that are no picture; a still picture (one-frame GIFs
    // included) at the screen's scale; two or more GIF frames give an animated image whose
    // duration is the sum of the frames' (0.1 s a frame when that sum is 0).
    static std::shared_ptr<ui::Image> LaunchAdv_animatedGIFWithData(const std::vector<std::uint8_t>& data);
    // The frame's unclamped GIF delay, else its GIF delay, else 0.1 s; below 0.011 s, 0.1 s.
    static double LaunchAdv_frameDurationAtIndexSource(std::size_t index, const ui::ImageSource& source);
};

}  // namespace kvr
