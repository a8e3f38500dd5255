#pragma once
// Sizes the signalling client and the relay agree on.

#include <cstddef>

namespace pf {

// The longest frame a client takes from the relay.
inline constexpr std::size_t kSignalMaxFrameBytes = 4 * 1024 * 1024 + 64 * 1024;
// The longest text of a channel or peer message, in bytes. With the
// relay's stamp (the channel, the sender and its uid, each at most a name long) the
// delivered frame stays well under `kSignalMaxFrameBytes`.
inline constexpr std::size_t kSignalMaxMessageBytes = 4 * 1024 * 1024;
// Attributes are short texts (a name, a picture address, a level, a school code).
inline constexpr std::size_t kSignalMaxAttrBytes = 2048;
inline constexpr std::size_t kSignalMaxAttrs = 16;

}  // namespace pf
