#pragma once
// The camera of the image picker stand-in takes the same test card the media engine sends,
// with the time of the shot on it.

#include <memory>

namespace ui {
class Image;
}

namespace pf {

// A 640 x 480 card named "Camera" whose clock shows the time of day of the shot.
std::shared_ptr<ui::Image> mediaTestCardPhoto();
// Makes the image picker's camera take mediaTestCardPhoto() at each shot.
void installTestCardCamera();

}  // namespace pf
