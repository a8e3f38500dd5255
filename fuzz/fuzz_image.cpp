// libFuzzer entry: picture bytes as they come from a server (launch ads, banners, avatars):
// still pictures and every frame of an animated GIF. Builds with g++ too; it has no main.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/UI/Image.h"
#include "Platform/UI/ImageSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    if (auto source = ui::ImageSource::createWithData(bytes)) {
        for (std::size_t i = 0; i < source->count(); ++i) {
            auto frame = source->imageAtIndex(i, 2);
            if (!frame || frame->pixelWidth() <= 0) __builtin_trap();
            (void)source->propertiesAtIndex(i);
        }
    }
    (void)ui::Image::imageWithData(bytes);
    return 0;
}
