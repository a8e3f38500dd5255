#pragma once
// The app's shared helper: a facade of stateless class operations. Sections below
// group them by concern; each section's operations live in BaseHelper.cpp in the
// same order.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Image;
}

namespace kvr {

// A picture of the photo album as the grouping needs it.
struct PhotoAlbumAsset {
    std::string localIdentifier;
    pf::Date creationDate;
};

// One run of album pictures: "datetime" is the day text ("yyyy-MM-dd") when grouping
// by day, else the creation date of the run's first picture.
struct PhotoAlbumGroup {
    std::variant<std::string, pf::Date> datetime;
    std::vector<PhotoAlbumAsset> groupPhoto;
};

class BaseHelper {
public:
    // ---- Folder paths ----
    static std::string documentPath();
    static std::string cachePath();
    static std::string tempPath();

    // ---- Date texts (this class's own format codes) ----
    static std::string patternForFormatCode(std::int64_t code);
    static std::string stringFromDateFormat(const pf::Date& date, std::int64_t code);
    // Read in "Asia/Shanghai" with a neutral locale; pattern "yyyy-MM-dd HH:mm:ss"
    // when none is given.
    static std::optional<pf::Date> getDateFromStringWithFormat(const std::optional<std::string>& text,
                                                               const std::optional<std::string>& pattern = std::nullopt);
    // The weekday in "Asia/Shanghai": short names ("周日") for a non-zero type, long
    // names ("星期天") for type 0.
    static std::string weekdayStringFromDateWeekDayDisPlayType(const pf::Date& date, std::int64_t type);
    static std::string pastDateFormat(const std::optional<pf::Date>& date);
    static std::string homeworkFormDate(const std::optional<pf::Date>& date);
    static std::string studyFormDate(const std::optional<pf::Date>& date);
    static std::string studyStringWithDateIsTime(const pf::Date& date, bool isTime);

    // ---- Numbers and texts ----
    static std::string numberString(std::int64_t n);
    // "k=v&k=v" of an object, keys and values percent-encoded; nullopt for an absent,
    // non-object or empty one.
    static std::optional<std::string> stringFromDictionary(const nlohmann::json& dictionary);

    // ---- Permissions and disk ----
    // 0 location services, 1 photo album, 2 microphone, 3 camera, 4 notification alerts.
    // The callback runs once before returning; never for a number above 4.
    static void isEnablePermisionWithTypeWithRusltBlock(std::uint64_t type, const std::function<void(bool)>& block);
    // Free megabytes less a 200 MB reserve.
    static float getFreeDiskSpace();
    // The arithmetic of getFreeDiskSpace for a count of free bytes.
    static float freeDiskSpaceForBytes(std::uint64_t freeBytes);

    // ---- Month names, album grouping, image fitting, search matching ----
    // A number, or a text of one; "未知月份" for anything outside 1..12.
    static std::string transNumberMothToHanz(const nlohmann::json& month);
    static std::optional<std::vector<PhotoAlbumGroup>> photoAlbumGroupByIntervalTime(
        const std::vector<PhotoAlbumAsset>& assets, std::int64_t intervalTime);
    // The image itself when it fits, else a copy scaled down with its aspect kept.
    static std::shared_ptr<ui::Image> imageCompressForSizeTargetSize(const std::shared_ptr<ui::Image>& image,
                                                                     ui::Size targetSize);
    // The size imageCompressForSizeTargetSize gives an image of `imageSize`.
    static ui::Size compressedSizeForSizeTargetSize(ui::Size imageSize, ui::Size targetSize);
    // The search text's UTF-16 units occur in order in the text searched.
    static bool isMatchWithSeatchTextOriginalText(const std::string& searchText, const std::string& originalText);
    static std::string appVersionNum();
};

}  // namespace kvr
