#pragma once
// Which picture addresses from the homework replies the client loads or hands on: http(s)
// addresses that parse and whose host is one the configuration names for the app server,
// the file server or the picture storage. Anything else is treated as no picture.

#include <optional>
#include <string>

namespace kvr {

class HomeWorkPictureAddress {
public:
    static bool isServedPicture(const std::optional<std::string>& address);
};

}  // namespace kvr
