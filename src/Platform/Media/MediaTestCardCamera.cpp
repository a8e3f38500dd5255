#include "Platform/Media/MediaTestCardCamera.h"

#include <cmath>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Media/MediaTestCard.h"
#include "Platform/UI/ImagePickerController.h"

namespace pf {

std::shared_ptr<ui::Image> mediaTestCardPhoto() {
    const Date now = Date::now();
    // The card's clock reads minutes and seconds; handed hours as minutes and minutes as
    // seconds it reads the shot's local time of day, "HH:MM".
    const double local = now.timeIntervalSince1970 + TimeZone::secondsFromGMT(now);
    const long ofDay = static_cast<long>(local - std::floor(local / 86400.0) * 86400.0);
    const double clock = static_cast<double>(ofDay / 3600 * 60 + ofDay / 60 % 60);
    return ui::Image::imageWithBitmap(mediaTestCard(640, 480, "Camera", clock), 1);
}

void installTestCardCamera() { ui::ImagePickerController::setCameraSource([] { return mediaTestCardPhoto(); }); }

}  // namespace pf
