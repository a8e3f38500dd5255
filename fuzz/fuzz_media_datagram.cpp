// libFuzzer entry: a datagram as the media relay or engine receives it. Nothing may
// crash; what parses stays within the limits and encodes back to the same bytes. Builds
// with g++ too; it has no main.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/Media/MediaWire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto packet = pf::MediaWire::parse(data, size);
    if (!packet) return 0;
    if (packet->chunk.data.size() > pf::MediaWire::kMaxChunkBytes ||
        packet->chunk.fragmentIndex >= packet->chunk.fragmentCount ||
        packet->channel.size() > pf::MediaWire::kMaxChannelBytes || packet->key.size() > pf::MediaWire::kMaxKeyBytes)
        __builtin_trap();
    std::vector<std::uint8_t> again = pf::MediaWire::encode(*packet);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
    return 0;
}
