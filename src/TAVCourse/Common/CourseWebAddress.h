#pragma once
// Picture and link addresses the course pages take from server replies: only http(s)
// addresses are used; anything else (a file path, another scheme, a malformed text)
// reads as no address.

#include <optional>
#include <string>

namespace kvr {

// The address as received when it is an http(s) address, else "".
std::string courseWebAddress(const std::optional<std::string>& text);

}  // namespace kvr
