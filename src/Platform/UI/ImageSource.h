#pragma once
// Frame-by-frame reading of picture data: the frames of an animated GIF with their GIF
// timing properties, or the one frame of a still picture (PNG, JPEG, one-frame GIF).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/Geometry.h"

namespace ui {

class Image;
struct Bitmap;

// The GIF properties of one frame, in seconds; absent when the frame has no graphic
// control block (and always for pictures that are not GIF).
struct ImageFrameProperties {
    std::optional<double> gifUnclampedDelayTime;
    // The delay as players apply it: below 0.011 s it reads 0.1 s.
    std::optional<double> gifDelayTime;
};

class ImageSource {
public:
    // Hostile data is expected: the canvas is capped at kMaxPixels, the rows a frame decodes
    // at kMaxPixels and all of them together at kMaxTotalPixels, and what the frames keep (a
    // whole canvas now and then, else each frame's change) at kMaxTotalPixels. nullptr when
    // the bytes are no picture or the first frame exceeds a cap; past a cap, a cut or damage
    // the whole frames before it are kept.
    static constexpr std::uint64_t kMaxPixels = 1u << 25;
    static constexpr std::uint64_t kMaxTotalPixels = 1u << 26;
    // Frames past this many are not read.
    static constexpr std::size_t kMaxFrames = 1000;
    // Reading stops after `maxFrames` frames (1 for a still view of the first).
    static std::shared_ptr<ImageSource> createWithData(const std::vector<std::uint8_t>& data,
                                                       std::size_t maxFrames = kMaxFrames);

    std::size_t count() const { return frames_.size(); }
    // The frame composed on the canvas as a player shows it; nullptr past the end.
    std::shared_ptr<Image> imageAtIndex(std::size_t index, Float scale = 1) const;
    ImageFrameProperties propertiesAtIndex(std::size_t index) const;

    // A frame is kept whole (`key`), or as the part `bitmap` at (left, top) that changed since
    // the frame before it.
    struct Frame {
        std::shared_ptr<const Bitmap> bitmap;
        ImageFrameProperties properties;
        bool key = true;
        int left = 0, top = 0;
    };
    explicit ImageSource(std::vector<Frame> frames) : frames_(std::move(frames)) {}

private:
    std::vector<Frame> frames_;
};

// True when the bytes start with a GIF signature.
bool isGIFData(const std::vector<std::uint8_t>& data);

}  // namespace ui
