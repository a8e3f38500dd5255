#pragma once
// What an icon-text row shows: avatar address and placeholder, red flag, title, emoji
// subtitle, time text and unread count, with the caller's own values beside them.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Date.h"

namespace ui {
class Image;
}

namespace kvr {

class RVIconTextCellModel {
public:
    virtual ~RVIconTextCellModel() = default;

    std::int64_t modelId = 0;
    std::optional<std::string> iconUrl;
    std::shared_ptr<ui::Image> placeImage;
    bool isIconFlag = false;
    std::optional<std::string> titleText;
    std::optional<std::string> subTitleText;
    std::optional<std::string> timeText;
    std::optional<pf::Date> dateTime;
    std::int64_t count = 0;
    std::int64_t typeFlag = 0;
    std::any obj;
    std::optional<std::string> key;
};

// With a short text attached after the title.
class RVIconTextCellModelExt : public RVIconTextCellModel {
public:
    std::optional<std::string> attacthTitle;
};

}  // namespace kvr
