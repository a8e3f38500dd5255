// BaseHelper: Dates, numbers and texts, permissions and disk, grouping and matching, picture addresses.
#include "Base/BaseHelper/BaseHelper.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "RVUtils/Math/RVMathHelper.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {
const char* const kShanghai = "Asia/Shanghai";
// Both tables start at Sunday and are indexed by the calendar's weekday number less one.
const char* const kShortWeekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
const char* const kLongWeekdays[] = {"星期天", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

// Strings come back without the quotes dump would add, and booleans as 1 or 0; other values keep
// their JSON text.
std::string plainText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    return value.dump();
}
}  // namespace

// ---- Folder paths ----

std::string BaseHelper::documentPath() { return pf::AppFolders::documents(); }
std::string BaseHelper::cachePath() { return pf::AppFolders::caches(); }
std::string BaseHelper::tempPath() { return pf::AppFolders::temporary(); }

// ---- Date texts ----

std::string BaseHelper::patternForFormatCode(std::int64_t code) {
    // Codes without a case of their own, such as 4 or 10, get the default pattern. Code 2 also
    // serves as the day key in photoAlbumGroupByIntervalTime, so changing its pattern changes how
    // photos are grouped.
    switch (code) {
        case 0: return "yyyy年MM月";
        case 1: return "yyyy-MM";
        case 2: return "yyyy-MM-dd";
        case 3: return "yyyy-MM-dd HH:mm:ss";
        case 5: return "MM月dd日";
        case 6: return "MM-dd";
        case 7: return "HH:mm";
        case 8: return "M/d";
        case 9: return "MM-dd HH:mm";
        case 13: return "mm:ss";
        default: return "yyyy-MM-dd HH:mm";
    }
}

std::string BaseHelper::stringFromDateFormat(const pf::Date& date, std::int64_t code) {
    return pf::DateFormatter::format(date, patternForFormatCode(code));
}

std::optional<pf::Date> BaseHelper::getDateFromStringWithFormat(const std::optional<std::string>& text,
                                                                const std::optional<std::string>& pattern) {
    if (!text || text->empty()) return std::nullopt;
    // The text is read as Shanghai time whatever the device's zone, and the fixed POSIX locale
    // keeps the user's regional settings out of the parsing.
    return pf::DateFormatter::parse(*text, pattern.value_or("yyyy-MM-dd HH:mm:ss"), kShanghai, "en_US_POSIX");
}

std::string BaseHelper::weekdayStringFromDateWeekDayDisPlayType(const pf::Date& date, std::int64_t type) {
    // The weekday is taken in Shanghai time, so it can differ from the device's own day near
    // midnight. Type 0 gives the long name and any other type the short one.
    int wd = pf::Calendar::gregorian(kShanghai).weekday(date);
    if (wd < 1 || wd > 7) return "";
    return type != 0 ? kShortWeekdays[wd - 1] : kLongWeekdays[wd - 1];
}

std::string BaseHelper::pastDateFormat(const std::optional<pf::Date>& date) {
    if (!date) return "";
    return NSDateCategory::pastDateText(*date);
}

std::string BaseHelper::homeworkFormDate(const std::optional<pf::Date>& date) {
    if (!date) return "";
    // A difference of 0 is today and 1 is yesterday. Every other value, negative ones included,
    // shows the date and short weekday, the latter from the current calendar and not the Shanghai
    // one.
    std::int64_t d = NSDateCategory::dayDifferenceFromNow(*date);
    if (d == 0) return "今天的作业";
    if (d == 1) return "昨天的作业";
    int wd = pf::Calendar::current().weekday(*date);
    return stringFromDateFormat(*date, 2) + " " + (wd >= 1 && wd <= 7 ? kShortWeekdays[wd - 1] : "");
}

std::string BaseHelper::studyFormDate(const std::optional<pf::Date>& date) {
    if (!date) return "";
    std::int64_t d = NSDateCategory::dayDifferenceFromNow(*date);
    return d == 0 ? "今天" : d == 1 ? "昨天" : "以前";
}

std::string BaseHelper::studyStringWithDateIsTime(const pf::Date& date, bool isTime) {
    std::string text = pf::DateFormatter::format(date, "yyyy-MM-dd a hh:mm", "", "zh_CN");
    // The pattern's date part is ten ASCII characters and a space, so the offsets are fixed: for
    // 2024-03-05 the day text is "03-05", and the time text is what starts at 11, the half of the
    // day and the hour.
    return isTime ? pf::Text::substringFromIndex(text, 11) : pf::Text::substring(text, 5, 5);
}

// ---- Numbers and texts ----

std::string BaseHelper::numberString(std::int64_t n) {
    // Zero and negative counts show "0", and up to 999 the exact number. Above that one decimal is
    // kept and rounded: 1500 gives "1.5+千", 1960 gives "2.0+千" and 12345 gives "1.2+万". From one
    // million on the text is fixed.
    char buffer[32];
    if (n <= 0) return "0";
    if (n <= 999) return std::to_string(n);
    if (n <= 9999) {
        std::snprintf(buffer, sizeof buffer, "%.1f+千", static_cast<double>(static_cast<float>(n) / 1000.0f));
        return buffer;
    }
    if (n <= 999999) {
        std::snprintf(buffer, sizeof buffer, "%.1f+万", static_cast<double>(static_cast<float>(n) / 10000.0f));
        return buffer;
    }
    return "100万+";
}

std::optional<std::string> BaseHelper::stringFromDictionary(const nlohmann::json& dictionary) {
    // Anything but a non-empty object gives no string at all, rather than an empty one. The JSON
    // library keeps keys sorted, so {"b": 2, "a": true} gives "a=1&b=2" whatever order they were
    // added in.
    if (!dictionary.is_object() || dictionary.empty()) return std::nullopt;
    std::string out;
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        if (!out.empty()) out += '&';
        // Escaped so that a "&" or "=" inside a value cannot forge another pair.
        out += pf::Text::percentEncode(it.key()) + "=" + pf::Text::percentEncode(plainText(it.value()));
    }
    return out;
}

// ---- Permissions and disk ----

void BaseHelper::isEnablePermisionWithTypeWithRusltBlock(std::uint64_t type, const std::function<void(bool)>& block) {
    using pf::PermissionKind;
    using pf::PermissionStatus;
    // True also while the user has not been asked yet, so the album and camera can still go on to
    // prompt. The microphone case is stricter and needs a granted permission.
    auto notRefused = [](PermissionKind kind) {
        auto s = pf::Permissions::status(kind);
        return s != PermissionStatus::Restricted && s != PermissionStatus::Denied;
    };
    bool answer = false;
    switch (type) {
        case 0: answer = pf::Permissions::locationServicesEnabled(); break;
        case 1: answer = notRefused(PermissionKind::PhotoAlbum); break;
        case 2: answer = pf::Permissions::status(PermissionKind::Microphone) == PermissionStatus::Authorized; break;
        case 3: answer = notRefused(PermissionKind::Camera); break;
        case 4: answer = (pf::Permissions::notificationTypes() & pf::NotificationTypeAlert) != 0; break;
        // An unknown type returns without calling the block, so a caller must not count on an
        // answer for it.
        default: return;
    }
    if (block) block(answer);
}

float BaseHelper::freeDiskSpaceForBytes(std::uint64_t freeBytes) {
    // The integer divisions drop any part of a megabyte. 200 MB are then held back as a reserve: 1
    // GiB free gives 824, and less than 200 MB free gives a negative result.
    std::uint64_t megabytes = freeBytes / 1024 / 1024;
    return static_cast<float>(megabytes) - 200.0f;
}

// An unknown amount counts as 0 bytes and so gives -200, which reads as no space.
float BaseHelper::getFreeDiskSpace() { return freeDiskSpaceForBytes(pf::Device::freeDiskBytes().value_or(0)); }

// ---- Month names, album grouping, image fitting, search matching ----

std::string BaseHelper::transNumberMothToHanz(const nlohmann::json& month) {
    static const char* const names[] = {"一月", "二月", "三月", "四月",   "五月",   "六月",
                                        "七月", "八月", "九月", "十月", "十一月", "十二月"};
    // Stays 0, which is no month, for any value that is neither a number nor a string. Fractions
    // are cut off, so 3.9 counts as March.
    std::int64_t value = 0;
    if (month.is_number()) {
        value = month.is_number_float() ? static_cast<std::int64_t>(month.get<double>()) : month.get<std::int64_t>();
    } else if (month.is_string()) {
        // The text's integer value: leading blanks, a sign and the digits that follow.
        std::string text = month.get<std::string>();
        std::size_t i = 0;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
        bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        // Reading stops once the value reaches 1000, so a long run of digits cannot overflow;
        // "12345" stops at 1234, already outside 1 to 12. Text after the digits is ignored, so
        // "5月" gives 5.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000; ++i) value = value * 10 + (text[i] - '0');
        if (negative) value = -value;
    }
    return value >= 1 && value <= 12 ? names[value - 1] : "未知月份";
}

// Walks the assets once in the given order and never sorts them, so equal days that are not
// adjacent form separate groups. Interval 0 groups by calendar day under a text key; any other
// value groups by seconds under the date of the group's first asset.
std::optional<std::vector<PhotoAlbumGroup>> BaseHelper::photoAlbumGroupByIntervalTime(
    const std::vector<PhotoAlbumAsset>& assets, std::int64_t intervalTime) {
    if (assets.empty()) return std::nullopt;
    std::vector<PhotoAlbumGroup> groups;
    auto keyOf = [&](const PhotoAlbumAsset& a) -> std::variant<std::string, pf::Date> {
        if (intervalTime == 0) return stringFromDateFormat(a.creationDate, 2);
        return a.creationDate;
    };
    PhotoAlbumGroup current{keyOf(assets.front()), {}};
    for (const auto& asset : assets) {
        bool belongs = false;
        if (intervalTime == 0) {
            belongs = std::get<std::string>(current.datetime) == stringFromDateFormat(asset.creationDate, 2);
        } else {
            // The gap is measured from the group's first asset, not the previous one. With an
            // interval of 3600 and photos at 0, 3000 and 5000 seconds, the third starts a new
            // group.
            double gap = asset.creationDate.timeIntervalSinceDate(std::get<pf::Date>(current.datetime));
            belongs = gap <= static_cast<double>(intervalTime);
        }
        if (!belongs) {
            // current is moved from here and must be given a new value before the asset is added
            // to it.
            groups.push_back(std::move(current));
            current = PhotoAlbumGroup{keyOf(asset), {}};
        }
        current.groupPhoto.push_back(asset);
    }
    // The last group is still open when the loop ends.
    groups.push_back(std::move(current));
    return groups;
}

ui::Size BaseHelper::compressedSizeForSizeTargetSize(ui::Size imageSize, ui::Size targetSize) {
    // A size that fits on both sides is returned unchanged. Otherwise the longer side takes its
    // target and the other follows the ratio: 4000 by 3000 into 800 by 800 gives 800 by 600. A
    // square image is fitted by height.
    double w = std::trunc(imageSize.width), h = std::trunc(imageSize.height);
    if (w <= targetSize.width && h <= targetSize.height) return imageSize;
    if (w > h) {
        float height = static_cast<float>(targetSize.width) * static_cast<float>(h) / static_cast<float>(w);
        return ui::Size{targetSize.width, height};
    }
    float width = static_cast<float>(targetSize.height) * static_cast<float>(w) / static_cast<float>(h);
    return ui::Size{width, targetSize.height};
}

std::shared_ptr<ui::Image> BaseHelper::imageCompressForSizeTargetSize(const std::shared_ptr<ui::Image>& image,
                                                                      ui::Size targetSize) {
    if (!image) return nullptr;
    ui::Size size = image->size();
    double w = std::trunc(size.width), h = std::trunc(size.height);
    // Repeats the fit test so that an image small enough is returned as the same object, without
    // being redrawn.
    if (w <= targetSize.width && h <= targetSize.height) return image;
    return image->scaledToSize(compressedSizeForSizeTargetSize(size, targetSize), 1);
}

bool BaseHelper::isMatchWithSeatchTextOriginalText(const std::string& searchText, const std::string& originalText) {
    return RVMathHelper::isMatchWithSeatchTextOriginalText(searchText, originalText);
}

std::string BaseHelper::appVersionNum() { return pf::Device::appVersion(); }

// ---- Picture addresses ----

namespace {
// The position in this table is the type number callers pass to getThumImageUrlWithType, so new
// styles belong at the end.
const char* const kThumbStyles[] = {
    "@ksyunstyle100x100", "@ksyunstyle200x200", "@ksyunstyle400x400", "@ksyunstyle300x200",
    "@ksyunstyle400x300", "@ksyunstyle400x224", "@ksyunstyle474x356",
};
}  // namespace

std::string BaseHelper::storageBucketHost() { return pf::Config::shared().string("picture.storageBucketHost"); }
std::string BaseHelper::pictureCdnBase() { return pf::Config::shared().string("picture.cdnBase"); }

bool BaseHelper::containsKsYunPicUrlHeaderWithUrl(const std::string& url) {
    // An unset host matches nothing (an empty needle is never found).
    return pf::Text::contains(url, storageBucketHost()) || pf::Text::contains(url, pictureCdnBase());
}

std::optional<std::string> BaseHelper::getThumImageUrlWithType(const std::optional<std::string>& url,
                                                               std::int64_t type) {
    if (NSStringCategory::isNullOrEmpty(url)) return std::nullopt;
    // Addresses on other hosts come back untouched, since the style suffix is meant only for the
    // picture storage. There, type 3 appends "@style@ksyunstyle300x200", and a type outside the
    // table uses the first style.
    if (!containsKsYunPicUrlHeaderWithUrl(*url)) return url;
    bool known = type >= 0 && type < static_cast<std::int64_t>(std::size(kThumbStyles));
    return *url + "@style" + kThumbStyles[known ? type : 0];
}

std::string BaseHelper::comboHeadImage(const std::string& path) {
    if (path.empty()) return path;
    // A full address is kept as it is; the test ignores case and looks only at the first four
    // letters.
    if (pf::Text::lowercase(path).starts_with("http")) return path;
    // One leading slash is dropped from the path and one is added to the base if it lacks it, so
    // the two parts meet at a single slash.
    std::string relative = path.front() == '/' ? path.substr(1) : path;
    std::string base = pictureCdnBase();
    if (!base.ends_with("/")) base += "/";
    return base + relative;
}

bool BaseHelper::hasDownLoadImageWithUrl(const std::string& url) {
    // Asks only the downloader's cache and does not start a download.
    return ui::ImageDownloader::sharedDownloader().cachedImageExistsForURL(url);
}

}  // namespace kvr
