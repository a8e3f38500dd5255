/*
 * Works out the space a two-column grid needs.
 */
#include "PublicUIClass/ChatInput/RVAudioContainer.h"

#include <algorithm>

namespace kvr {

ui::Size RVAudioContainer::getContainerSizeWithCount(std::uint64_t count) {
    if (count == 0) return {0, 0};
    const std::uint64_t rows = (count + 1) / 2;
    // Three items make two rows, hence 270 x 270.
    return {130.0 * static_cast<double>(std::min<std::uint64_t>(count, 2)) + 10, 130.0 * static_cast<double>(rows) + 10};
}

}  // namespace kvr
