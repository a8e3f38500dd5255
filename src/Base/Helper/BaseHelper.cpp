/*
 * Serves the screens with shared helpers: date and number texts, permission answers, picture
 * sizing and addresses, themed images, emoji face codes, progress overlays, alerts, small widgets
 * and text measuring. Nearly all of it works from its arguments alone; the lasting state is the
 * theme name, the face tables and one shared instance with its picture map. Face texts pass
 * through one splitter that cuts at begin and end marks, and the pieces are then either joined
 * again with replacements or laid out as views. Window overlays look up their window on each call,
 * while view overlays and dot indicators are found again through the view they were added to.
 */
#include "Base/Helper/BaseHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "Base/UICategory/UIColorCategory.h"
#include "Base/UICategory/UIImageCategory.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextLayout.h"
#include "Platform/UI/View.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {
const char* const kShanghai = "Asia/Shanghai";
// Both tables start with Sunday, because the calendar numbers weekdays from 1 for Sunday to 7 for
// Saturday and the callers index with that number less 1.
const char* const kShortWeekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
const char* const kLongWeekdays[] = {"星期天", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

// Strings come out without the quotes that dump() would add, and true and false become 1 and 0.
// Everything else is its JSON text, so null gives "null" and a nested array its brackets.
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
        // Codes 4 and 10 to 12 end here as well, like any unknown code, so a caller always gets a
        // usable pattern.
        default: return "yyyy-MM-dd HH:mm";
    }
}

std::string BaseHelper::stringFromDateFormat(const pf::Date& date, std::int64_t code) {
    return pf::DateFormatter::format(date, patternForFormatCode(code));
}

std::optional<pf::Date> BaseHelper::getDateFromStringWithFormat(const std::optional<std::string>& text,
                                                                const std::optional<std::string>& pattern) {
    if (!text || text->empty()) return std::nullopt;
    // The text is read as Shanghai time whatever zone the device is in, and the fixed locale keeps
    // regional settings out of the parsing. Only an absent pattern gets the default; an empty one
    // is passed on as it is.
    return pf::DateFormatter::parse(*text, pattern.value_or("yyyy-MM-dd HH:mm:ss"), kShanghai, "en_US_POSIX");
}

std::string BaseHelper::weekdayStringFromDateWeekDayDisPlayType(const pf::Date& date, std::int64_t type) {
    // The weekday is that of Shanghai: 2024-01-06 17:00 UTC is already 01:00 on Sunday there, so
    // wd is 1 and the answer is "周日", or "星期天" for type 0.
    int wd = pf::Calendar::gregorian(kShanghai).weekday(date);
    // Guards the table index below; a number outside 1 to 7 gives an empty text.
    if (wd < 1 || wd > 7) return "";
    return type != 0 ? kShortWeekdays[wd - 1] : kLongWeekdays[wd - 1];
}

std::string BaseHelper::pastDateFormat(const std::optional<pf::Date>& date) {
    if (!date) return "";
    std::int64_t d = NSDateCategory::dayDifferenceFromNow(*date);
    // Kept for dates 30 or more days back and for future dates, whose difference is negative. 29
    // days back still shows month, day and time.
    std::string pattern = "yyyy-MM-dd";
    // The day words stand inside the pattern; they are no pattern letters, so the formatter copies
    // them as they are and fills in only the time.
    if (d == 0) pattern = "今天 HH:mm";
    else if (d == 1) pattern = "昨天 HH:mm";
    else if (d == 2) pattern = "前天 HH:mm";
    else if (d >= 3 && d <= 29) pattern = "MM-dd HH:mm";
    return pf::DateFormatter::format(*date, pattern);
}

std::string BaseHelper::homeworkFormDate(const std::optional<pf::Date>& date) {
    if (!date) return "";
    std::int64_t d = NSDateCategory::dayDifferenceFromNow(*date);
    if (d == 0) return "今天的作业";
    if (d == 1) return "昨天的作业";
    int wd = pf::Calendar::current().weekday(*date);
    // Joins the day and the short weekday, as in "2024-01-07 周日". The weekday comes from the
    // device's current calendar here, not from the one fixed to Shanghai.
    return stringFromDateFormat(*date, 2) + " " + (wd >= 1 && wd <= 7 ? kShortWeekdays[wd - 1] : "");
}

std::string BaseHelper::studyFormDate(const std::optional<pf::Date>& date) {
    if (!date) return "";
    std::int64_t d = NSDateCategory::dayDifferenceFromNow(*date);
    // Every difference other than 0 and 1 gets the last word.
    return d == 0 ? "今天" : d == 1 ? "昨天" : "以前";
}

std::string BaseHelper::studyStringWithDateIsTime(const pf::Date& date, bool isTime) {
    std::string text = pf::DateFormatter::format(date, "yyyy-MM-dd a hh:mm", "", "zh_CN");
    // The offsets rest on the fixed layout above. In "2024-03-05 上午 09:30" the day part starts at
    // 11, which gives "上午 09:30", and the five characters from 5 are "03-05". A change of the
    // pattern must change these numbers too.
    return isTime ? pf::Text::substringFromIndex(text, 11) : pf::Text::substring(text, 5, 5);
}

// ---- Numbers and texts ----

std::string BaseHelper::numberString(std::int64_t n) {
    char buffer[32];
    // Zero and negative counts both read "0".
    if (n <= 0) return "0";
    if (n <= 999) return std::to_string(n);
    if (n <= 9999) {
        // The single decimal is rounded, not cut: 1500 gives "1.5+千" and 1960 gives "2.0+千". The
        // next band does the same in steps of ten thousand, so 12345 gives "1.2+万".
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
    // Anything that is not an object, and an object without entries, gives no text at all rather
    // than an empty one.
    if (!dictionary.is_object() || dictionary.empty()) return std::nullopt;
    std::string out;
    // The JSON object is walked in key order, so equal dictionaries give equal texts: {"b": true,
    // "a": "x&y"} becomes "a=x%26y&b=1".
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
    // A permission that was not asked for yet counts as allowed, so that the screen goes on and
    // the system prompt can appear.
    auto notRefused = [](PermissionKind kind) {
        auto s = pf::Permissions::status(kind);
        return s != PermissionStatus::Restricted && s != PermissionStatus::Denied;
    };
    bool answer = false;
    switch (type) {
        case 0: answer = pf::Permissions::locationServicesEnabled(); break;
        case 1: answer = notRefused(PermissionKind::PhotoAlbum); break;
        // Stricter than album and camera: a microphone that was not asked for yet answers false
        // here.
        case 2: answer = pf::Permissions::status(PermissionKind::Microphone) == PermissionStatus::Authorized; break;
        case 3: answer = notRefused(PermissionKind::Camera); break;
        // Only the alert bit counts; an app allowed to show badges or play sounds alone answers
        // false.
        case 4: answer = (pf::Permissions::notificationTypes() & pf::NotificationTypeAlert) != 0; break;
        // An unknown type ends without running the block, so a caller must not wait for an answer
        // in that case.
        default: return;
    }
    // The block runs before this method returns, on the calling thread.
    if (block) block(answer);
}

float BaseHelper::freeDiskSpaceForBytes(std::uint64_t freeBytes) {
    // Whole megabytes, the remainder dropped, less 200 held back: 1073741824 bytes give 1024 - 200
    // = 824. The result is negative when less than 200 MB are free, so callers should compare it
    // with zero and not treat it as a size.
    std::uint64_t megabytes = freeBytes / 1024 / 1024;
    return static_cast<float>(megabytes) - 200.0f;
}

// An unknown amount of free space is taken as 0 bytes and so answers -200, which reads as a full
// disk.
float BaseHelper::getFreeDiskSpace() { return freeDiskSpaceForBytes(pf::Device::freeDiskBytes().value_or(0)); }

// ---- Month names, album grouping, image fitting, search matching ----

std::string BaseHelper::transNumberMothToHanz(const nlohmann::json& month) {
    static const char* const names[] = {"一月", "二月", "三月", "四月",   "五月",   "六月",
                                        "七月", "八月", "九月", "十月", "十一月", "十二月"};
    // Stays 0 for null, booleans, arrays and objects, which then end at the unknown-month text.
    std::int64_t value = 0;
    if (month.is_number()) {
        // A fraction is cut off, so 3.9 counts as March.
        value = month.is_number_float() ? static_cast<std::int64_t>(month.get<double>()) : month.get<std::int64_t>();
    } else if (month.is_string()) {
        // The text's integer value: leading blanks, a sign and the digits that follow.
        std::string text = month.get<std::string>();
        std::size_t i = 0;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
        bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        // Stops at the first character that is no digit, so " 07月" gives 7. The bound of 1000 ends
        // the loop long before a long run of digits could overflow; such a value is out of range
        // for a month anyway.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 1000; ++i) value = value * 10 + (text[i] - '0');
        if (negative) value = -value;
    }
    return value >= 1 && value <= 12 ? names[value - 1] : "未知月份";
}

std::optional<std::vector<PhotoAlbumGroup>> BaseHelper::photoAlbumGroupByIntervalTime(
    const std::vector<PhotoAlbumAsset>& assets, std::int64_t intervalTime) {
    // No assets gives no list, so a returned list holds at least one group, and each group at
    // least one asset.
    if (assets.empty()) return std::nullopt;
    std::vector<PhotoAlbumGroup> groups;
    // The group's key has two forms: the day as text when intervalTime is 0, otherwise the date of
    // the asset that opened the group. The std::get calls below rely on intervalTime choosing the
    // same form.
    auto keyOf = [&](const PhotoAlbumAsset& a) -> std::variant<std::string, pf::Date> {
        if (intervalTime == 0) return stringFromDateFormat(a.creationDate, 2);
        return a.creationDate;
    };
    // Only the key is taken from the first asset here; the loop adds the asset itself.
    PhotoAlbumGroup current{keyOf(assets.front()), {}};
    // Each asset is compared with the open group alone, so the assets have to come in ascending
    // order of creation date. With mixed days the same day would open a second group.
    for (const auto& asset : assets) {
        bool belongs = false;
        if (intervalTime == 0) {
            belongs = std::get<std::string>(current.datetime) == stringFromDateFormat(asset.creationDate, 2);
        } else {
            // The gap is measured from the asset that opened the group, not from the previous one.
            // With an interval of 60, assets at 0, 50 and 70 seconds form {0, 50} and {70}, though
            // only 20 seconds lie between the last two.
            double gap = asset.creationDate.timeIntervalSinceDate(std::get<pf::Date>(current.datetime));
            belongs = gap <= static_cast<double>(intervalTime);
        }
        if (!belongs) {
            // The finished group is moved out and current is filled anew at once, so the
            // moved-from value is never read.
            groups.push_back(std::move(current));
            current = PhotoAlbumGroup{keyOf(asset), {}};
        }
        current.groupPhoto.push_back(asset);
    }
    // The last group is still open when the loop ends and would be lost without this.
    groups.push_back(std::move(current));
    return groups;
}

ui::Size BaseHelper::compressedSizeForSizeTargetSize(ui::Size imageSize, ui::Size targetSize) {
    // Fractions are dropped before the comparison, so a width of 100.6 still fits a target of 100.
    // A size that fits is returned untouched, with its fractions.
    double w = std::trunc(imageSize.width), h = std::trunc(imageSize.height);
    if (w <= targetSize.width && h <= targetSize.height) return imageSize;
    // The longer side takes the target's length and the other follows the ratio: 4000 x 3000 for
    // 1000 x 1000 gives 1000 x 750. A square goes through the height branch below.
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
    // The same test as in the size calculation; an image that fits is handed back as the same
    // object, without drawing it again.
    if (w <= targetSize.width && h <= targetSize.height) return image;
    return image->scaledToSize(compressedSizeForSizeTargetSize(size, targetSize), 1);
}

// Tells whether the characters of the search text occur in the original in the same order, with
// gaps allowed: "ac" matches "abc", "ca" does not, because the search for "a" starts behind the
// "c". An empty search text matches everything. Upper and lower case differ.
bool BaseHelper::isMatchWithSeatchTextOriginalText(const std::string& searchText, const std::string& originalText) {
    std::u16string s = pf::Text::toUTF16(searchText), o = pf::Text::toUTF16(originalText);
    bool answer = true;
    std::size_t p = 0;
    for (char16_t c : s) {
        if (p >= o.size()) {
            answer = false;
            continue;
        }
        std::size_t k = o.find(c, p);
        if (k == std::u16string::npos) {
            answer = false;
            p = o.size();
        } else {
            // The next search starts behind the hit, so one character of the original cannot serve
            // twice: "aa" does not match "a".
            p = k + 1;
        }
    }
    return answer;
}

std::string BaseHelper::appVersionNum() { return pf::Device::appVersion(); }

// ---- Themed images ----

namespace {
// Written on the first themed lookup (main thread).
std::string gAppThemeName;

const char* const kPhoneBundle = "Resources_TAV_iPhone";
const char* const kPadBundle = "Resources_TAV_iPad";
const char* const kCommonBundle = "ResourcesNewCommon";
// The tag the image operations read as a picture's source.
const char* const kPathForResourceKey = "pathForResource";

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isPhone() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone; }

// The screen's mode in pixels is 768 x 1024 (a pad at 1x).
bool isPadAtXGA() {
    // The bounds are in points, so they are multiplied by the scale to get pixels; the smaller and
    // larger side are compared, which makes the answer the same in both orientations.
    const ui::Screen& screen = ui::Screen::mainScreen();
    ui::Size size = screen.bounds().size;
    double shorter = std::min(size.width, size.height) * screen.scale();
    double longer = std::max(size.width, size.height) * screen.scale();
    return shorter == 768 && longer == 1024;
}

// A file among the app's resources (where the named-image lookup looks); relative
// paths only, so a name cannot reach outside them.
std::optional<std::string> appResourceFile(const std::string& relative) {
    namespace fs = std::filesystem;
    if (relative.empty()) return std::nullopt;
    fs::path rel(relative);
    if (rel.is_absolute()) return std::nullopt;
    // Any ".." part is refused, even one that would lead back inside the folder.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    // The first root that holds the file wins, so the order of the roots decides between files of
    // equal name.
    for (const auto& root : ui::Image::resourcesRoots()) {
        fs::path full = fs::path(root) / rel;
        // With an error code the file test does not throw; a path that cannot be examined counts
        // as absent.
        std::error_code ec;
        if (fs::is_regular_file(full, ec)) return full.string();
    }
    return std::nullopt;
}

std::optional<std::string> appPNGFile(const std::string& relative) { return appResourceFile(relative + ".png"); }

void setPathForResource(ui::Image& image, const std::string& tag) {
    image.setAssociatedValue(kPathForResourceKey, tag);
}

// A 24 x 24 square of the colour (scale 1), rounded into a disc of radius 12.
std::shared_ptr<ui::Image> roundDisc(const ui::Color& color, const std::optional<std::string>& tag) {
    auto square = UIImageCategory::imageWithColorFrame(color, ui::Rect(0, 0, 24, 24));
    if (!square) return nullptr;
    if (tag) setPathForResource(*square, *tag);
    return UIImageCategory::createRoundedRectImageSizeRadius(square, ui::Size{24, 24}, 12);
}
}  // namespace

// Empty until the first bundle lookup has filled in the default.
std::string BaseHelper::appThemeName() { return gAppThemeName; }

// Builds the path of a themed picture relative to the resources, without ".png": bundle "B" and
// name "icon" give "B.bundle/default.theme/icon@3x" on a large phone. The file is looked for only
// to choose the suffix; the fallback paths at the end are returned unchecked, so callers have to
// test for the file themselves.
std::string BaseHelper::relativeBundlePathName(const std::string& bundle, const std::string& name) {
    std::string suffix;
    // A name that already carries its scale gets no second suffix.
    if (!endsWith(name, "@2x") && !endsWith(name, "@3x")) {
        const ui::Screen& screen = ui::Screen::mainScreen();
        ui::Size size = screen.bounds().size;
        double longer = std::max(size.width, size.height);
        // The 3x pictures are for phones 736 points long, and for those that report 667 points
        // with a native scale below their scale, which is a large screen in zoomed display mode.
        // An ordinary 667-point phone has equal scales and takes "@2x".
        if (isPhone() && (longer == 736 || (longer == 667 && screen.nativeScale() < screen.scale())))
            suffix = "@3x";
        else if (!isPhone() && isPadAtXGA())
            suffix = "";
        else
            suffix = "@2x";
    }
    // Filled once and kept, so all later lookups use the same theme folder.
    if (gAppThemeName.empty()) gAppThemeName = "default.theme";
    std::string themed = gAppThemeName + "/" + name;
    std::string candidate = bundle + ".bundle/" + themed + suffix;
    if (appPNGFile(candidate)) return candidate;
    // Only "@2x" (or the 1x pad) is a fallback: a missing "@3x" never falls back to itself.
    if (!isPhone() && isPadAtXGA()) return bundle + ".bundle/" + themed;
    return bundle + ".bundle/" + themed + "@2x";
}

std::shared_ptr<ui::Image> BaseHelper::themeImageWithBundleNameImageName(const std::string& bundle,
                                                                         const std::string& name) {
    if (name.empty()) return nullptr;
    // Without a bundle the theme plays no part; the name goes to the plain named-image lookup.
    if (bundle.empty()) return ui::Image::imageNamed(name);
    auto path = appPNGFile(relativeBundlePathName(bundle, name));
    if (!path) return nullptr;
    std::ifstream in(*path, std::ios::binary);
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = ui::Image::imageWithData(data, ui::Screen::mainScreen().scale());
    // The picture remembers the file it came from, which its pixels alone could not tell.
    if (image) setPathForResource(*image, *path);
    return image;
}

// Looks in the bundle for this kind of device first and in the common one only when that gives no
// picture, so a device bundle can override a common image by using its name.
std::shared_ptr<ui::Image> BaseHelper::themeImageWithImageName(const std::string& name) {
    auto image = themeImageWithBundleNameImageName(isPhone() ? kPhoneBundle : kPadBundle, name);
    if (!image) image = themeImageWithBundleNameImageName(kCommonBundle, name);
    return image;
}

// The bundle argument is ignored, here and in the next method; both go by the device's own bundle
// and then the common one.
std::shared_ptr<ui::Image> BaseHelper::imageFromBundleName(const std::string&, const std::string& name) {
    return themeImageWithImageName(name);
}

std::shared_ptr<ui::Image> BaseHelper::imageFromProjectBundleName(const std::string&, const std::string& name) {
    return themeImageWithImageName(name);
}

// Prefers the bundle named after the app. The common path is returned even when no file is there;
// bundleFullPathName makes that check and answers with nothing.
std::string BaseHelper::bundlePathWithName(const std::string& name) {
    std::string path = relativeBundlePathName("ResourcesFor" + pf::Device::bundleName(), name);
    if (appPNGFile(path)) return path;
    return relativeBundlePathName("ResourcesForCommon", name);
}

std::optional<std::string> BaseHelper::bundleFullPathName(const std::string& name) {
    return appPNGFile(bundlePathWithName(name));
}

std::shared_ptr<ui::Image> BaseHelper::getRoundRedColorImg() { return roundDisc(ui::Color::red(), "redImg24x24"); }

std::shared_ptr<ui::Image> BaseHelper::getRoundColorImgWithColor(const ui::Color& color) {
    auto image = roundDisc(color, std::nullopt);
    // Tagged after the rounding, on the picture that is returned, so that discs of different
    // colours can be told apart by their source.
    if (image) setPathForResource(*image, UIColorCategory::hexStringFromColor(color));
    return image;
}

// ---- Emoji faces ----

namespace {
// A name's position is its code: "笑" is f000 and the last, "足球", is f082. Texts carry these codes,
// so new names belong at the end; inserting or reordering would change the faces in existing
// texts.
const char* const kFaceNames[] = {
    "笑",   "可爱", "憨笑", "飞吻", "汗",   "泪",   "吐舌", "抓狂", "疑问", "困了",  // f000
    "发怒", "害羞", "鼓掌", "委屈", "好累", "偷笑", "很酷", "衰",   "惊讶", "囧了",  // f010
    "晕啊", "抠鼻", "动心", "思考", "尴尬", "怀疑", "吐了", "咪笑", "高兴", "土豪",  // f020
    "骂人", "左哼", "右哼", "小声", "鄙视", "哈欠", "压力", "眨眼", "难过", "拜拜",  // f030
    "很棒", "很弱", "给力", "赞",   "威武", "NO",   "OK",   "赞了", "来吧", "胜利",  // f040
    "爱你", "加油", "小气", "握手", "爱心", "熊猫", "粉兔", "玫瑰", "晚安", "太阳",  // f050
    "云彩", "很萌", "心碎", "红心", "飞机", "汽车", "单车", "机器", "照相", "猪头",  // f060
    "咖啡", "K歌",  "互粉", "礼物", "蛋糕", "钟表", "帽子", "围巾", "手套", "雪花",  // f070
    "雪人", "绿叶", "足球",                                                          // f080
};
constexpr long kFaceCount = static_cast<long>(std::size(kFaceNames));

std::string faceCode(long index) {
    char buf[16];
    // Pads the number to three digits: 7 gives "f007" and 42 gives "f042". That works up to index
    // 99; a table of more than 100 names would need another rule, as 100 would come out as
    // "f0100".
    std::snprintf(buf, sizeof buf, index < 10 ? "f00%ld" : "f0%ld", index);
    return buf;
}

struct FaceTable {
    std::unordered_map<std::string, long> byName;
    std::unordered_map<std::string, long> byCode;
};

// Both directions are built together on the first call and never change afterwards. The language
// runs the initializer of a local static once even if several threads arrive together, so reading
// needs no lock.
const FaceTable& faceTable() {
    static const FaceTable table = [] {
        FaceTable t;
        for (long i = 0; i < kFaceCount; ++i) {
            // emplace keeps an existing entry, so a name listed twice would keep its first code.
            t.byName.emplace(kFaceNames[i], i);
            t.byCode.emplace(faceCode(i), i);
        }
        return t;
    }();
    return table;
}

// A piece that runs from the begin mark to the end mark, with room for both.
bool isMarked(const std::string& piece, const std::string& begin, const std::string& end) {
    return piece.size() >= begin.size() + end.size() && piece.starts_with(begin) && piece.ends_with(end);
}

// The pieces joined again, each marked one whose inner text (less its first and last
// character) `replacement` knows given way to the replacement.
std::string joinReplacingMarked(const std::vector<std::string>& pieces, const std::string& begin,
                                const std::string& end,
                                const std::function<std::optional<std::string>(const std::string&)>& replacement) {
    std::string result;
    for (const auto& piece : pieces) {
        // One character is cut from each end whatever the length of the marks: "[笑]" gives "笑",
        // and "<f000>" gives "f000", whose "f" belongs to the begin mark and to the code. A piece
        // whose inner text is unknown is added unchanged, so "[abc]" stays as typed.
        if (isMarked(piece, begin, end))
            if (auto replaced = replacement(piece.substr(1, piece.size() - 2))) {
                result += *replaced;
                continue;
            }
        result += piece;
    }
    return result;
}

bool isEmojiSequence(std::u16string_view seq) {
    if (seq.empty()) return false;
    char16_t h = seq[0];
    if (h >= 0xD800 && h <= 0xDBFF) {
        if (seq.size() < 2) return false;
        // Joins the two halves of a surrogate pair: D83D DE00 gives 0x3D * 0x400 + 0x200 + 0x10000
        // = 0x1F600, which lies in the range below. Code points from 0x1F780 up answer false and
        // are then treated as ordinary characters.
        char32_t cp = ((h - 0xD800) * 0x400) + (seq[1] - 0xDC00) + 0x10000;
        return cp >= 0x1D000 && cp <= 0x1F77F;
    }
    // Of the longer sequences that do not start with a surrogate, only a character followed
    // directly by the enclosing keycap U+20E3 counts, such as a boxed digit.
    if (seq.size() >= 2) return seq[1] == 0x20E3;
    return (h >= 0x2100 && h <= 0x27FF) || (h >= 0x2B05 && h <= 0x2B07) || (h >= 0x2934 && h <= 0x2935) ||
           (h >= 0x3297 && h <= 0x3299) || h == 0x00A9 || h == 0x00AE || h == 0x303D || h == 0x3030 ||
           h == 0x2B55 || h == 0x2B1C || h == 0x2B1B || h == 0x2B50;
}
}  // namespace

std::vector<std::string> BaseHelper::loadEmojiHanz() { return {std::begin(kFaceNames), std::end(kFaceNames)}; }

std::vector<std::map<std::string, std::string>> BaseHelper::loadEmojiData() {
    std::vector<std::map<std::string, std::string>> data;
    data.reserve(kFaceCount);
    // One map per face with a single pair, code to name, so that the list keeps the table's order;
    // one map for all would be sorted by code alone.
    for (long i = 0; i < kFaceCount; ++i) data.push_back({{faceCode(i), kFaceNames[i]}});
    return data;
}

// Cuts the text into plain and marked pieces, in order: "a[笑]b" gives "a", "[笑]" and "b". Pieces
// are appended to the array, which is not cleared, and joined together they give the text again.
// Absent text adds nothing.
void BaseHelper::getImageRangeArrayBeginFlagEndFlag(const std::optional<std::string>& text,
                                                    std::vector<std::string>& array, const std::string& beginFlag,
                                                    const std::string& endFlag) {
    if (!text) return;
    const std::u16string all = pf::Text::toUTF16(*text);
    const std::u16string begin = pf::Text::toUTF16(beginFlag), end = pf::Text::toUTF16(endFlag);
    auto piece = [&](std::size_t from, std::size_t to) {
        array.push_back(pf::Text::fromUTF16(all.substr(from, to - from)));
    };
    std::size_t at = 0;
    while (true) {
        // An empty mark counts as not found, so the whole rest becomes one piece; find() would
        // otherwise report a hit at every position.
        std::size_t b = begin.empty() ? std::u16string::npos : all.find(begin, at);
        std::size_t e = end.empty() ? std::u16string::npos : all.find(end, at);
        // Without a further pair the rest is one piece. It may be empty: a text that ends with a
        // marked piece gets a last "", as does an empty text.
        if (b == std::u16string::npos || e == std::u16string::npos) {
            piece(at, all.size());
            return;
        }
        std::size_t afterEnd = e + end.size();
        if (afterEnd <= b) {
            // The end mark closes before the begin mark: plain text up to the begin mark
            // (with an empty candidate) when they touch, else up to the end mark only, so
            // no piece is repeated and no range runs backwards.
            if (afterEnd == b) {
                piece(at, b);
                array.emplace_back();
            } else {
                piece(at, afterEnd);
            }
            // The position moves forward on each pass, which is what ends the loop. In "]a[b]" the
            // stray "]" is one piece, then "a" and "[b]" follow.
            at = afterEnd;
            continue;
        }
        if (b > at) piece(at, b);
        // The piece runs from the first begin mark to the first end mark, so "[[笑]" is one piece;
        // its inner text "[笑" is no face name and the text stays as it is.
        piece(b, afterEnd);
        at = afterEnd;
    }
}

void BaseHelper::getImageRangeArray(const std::optional<std::string>& text, std::vector<std::string>& array) {
    getImageRangeArrayBeginFlagEndFlag(text, array, "<f", ">");
}

// Turns typed names into codes: "[笑]hi" becomes "<f000>hi". Names outside the table keep their
// brackets, so ordinary bracketed text survives.
std::string BaseHelper::changeFaceTextWithHanz(const std::string& text) {
    std::vector<std::string> pieces;
    getImageRangeArrayBeginFlagEndFlag(text, pieces, "[", "]");
    const auto& table = faceTable();
    return joinReplacingMarked(pieces, "[", "]", [&](const std::string& name) -> std::optional<std::string> {
        auto it = table.byName.find(name);
        if (it == table.byName.end()) return std::nullopt;
        return "<" + faceCode(it->second) + ">";
    });
}

// The way back, "<f000>hi" to "[笑]hi"; an unknown code stays as it is.
std::string BaseHelper::converFaceTextToHanz(const std::string& text) {
    std::vector<std::string> pieces;
    getImageRangeArray(text, pieces);
    if (pieces.empty()) return text;
    const auto& table = faceTable();
    return joinReplacingMarked(pieces, "<f", ">", [&](const std::string& code) -> std::optional<std::string> {
        auto it = table.byCode.find(code);
        if (it == table.byCode.end()) return std::nullopt;
        return std::string("[") + kFaceNames[it->second] + "]";
    });
}

// Acts as the backspace key: a known face name in brackets at the end goes as a whole, otherwise
// one character. The string is changed in place, and the reference returned is the one passed in.
std::string& BaseHelper::deleteFaceText(std::string& text) {
    if (text.empty()) return text;
    if (text.back() == ']') {
        std::size_t open = text.rfind('[');
        if (open != std::string::npos) {
            // The length leaves out both brackets: in "hi[NO]" open is 2 and the size 6, so 6 - 2
            // - 2 = 2 characters from 3 give "NO", and "hi" remains. An unknown name falls
            // through, and only the "]" is removed.
            std::string name = text.substr(open + 1, text.size() - open - 2);
            if (faceTable().byName.count(name)) {
                text.erase(open);
                return text;
            }
        }
    }
    // The last composed character whole, so no lone surrogate or bare combining mark stays.
    std::size_t length = pf::Text::length(text);
    pf::Range last = pf::Text::rangeOfComposedCharacterSequenceAtIndex(text, length - 1);
    std::size_t from = last.found() ? last.location : length - 1;
    // Positions so far count UTF-16 units, while the string holds UTF-8 bytes, so the index is
    // converted before the cut.
    text.erase(pf::Text::utf8OffsetForUTF16Index(text, from));
    return text;
}

// Gives the place of the first emoji in UTF-16 units, not in bytes, or -1. Whole composed
// characters are tested, so the second half of a pair is never taken for a character of its own.
std::int64_t BaseHelper::subRangeLocationWithEmoji(const std::string& text) {
    const std::u16string units = pf::Text::toUTF16(text);
    for (const pf::Range& r : pf::Text::composedCharacterRanges(text)) {
        if (isEmojiSequence(std::u16string_view(units).substr(r.location, r.length)))
            return static_cast<std::int64_t>(r.location);
    }
    return -1;
}

std::shared_ptr<ui::View> BaseHelper::assembleMessageMessageColorWidth(const std::string& message,
                                                                       const ui::Color& messageColor,
                                                                       ui::Float width) {
    std::vector<std::string> pieces;
    getImageRangeArray(message, pieces);
    auto container = ui::View::create();
    auto font = ui::Font::systemFontOfSize(15);
    ui::TextAttributes attributes;
    attributes.font = font;
    // x and y are where the next item goes, height is the top of the current line, and
    // contentWidth is the width used so far.
    ui::Float x = 0, y = 0, contentWidth = 0, height = 0;

    auto wrapIfNeeded = [&] {
        // The test comes before an item is placed and looks only at where it would start. An item
        // that starts inside the width may therefore reach beyond it, and the one after it opens
        // the next line, 20 points lower.
        if (x >= width) {
            y += 20;
            x = 0;
            contentWidth = width;
            height = y;
        }
    };
    auto placed = [&] {
        // Once a line has wrapped, contentWidth equals the full width, and a short last line no
        // longer reduces it.
        if (contentWidth < width) contentWidth = x;
    };
    auto placeLabel = [&](const std::string& text) {
        wrapIfNeeded();
        ui::Size size = ui::TextLayout::ceilSize(
            ui::TextLayout::boundingRectWithSizeOptionsAttributes(text, ui::Size{width, 40},
                                                                  ui::StringDrawingUsesLineFragmentOrigin, attributes)
                .size);
        // Text sits 4 points below the line's top, the 20-point faces directly at it.
        auto label = ui::Label::create(ui::Rect(x, y + 4, size.width, size.height));
        label->setFont(font);
        label->setNumberOfLines(0);
        label->setLineBreakMode(ui::LineBreakMode::CharWrap);
        label->setBackgroundColor(ui::Color::clear());
        label->setTextColor(messageColor);
        label->setText(text);
        container->addSubview(label);
        x += size.width;
        placed();
    };
    // Each character of a plain run is its own label, so lines can break anywhere; a
    // character is a composed sequence, never half of a surrogate pair.
    auto placeCharacters = [&](const std::string& run) {
        for (const pf::Range& r : pf::Text::composedCharacterRanges(run)) placeLabel(pf::Text::substring(run, r));
    };

    for (const auto& piece : pieces) {
        if (isMarked(piece, "<f", ">")) {
            wrapIfNeeded();
            auto face = ui::ImageView::create(ui::Rect(x, y, 20, 20));
            // The inner text of the piece is the picture's name: "<f012>" loads "f012.png".
            face->setImage(ui::Image::imageNamed(piece.substr(1, piece.size() - 2) + ".png"));
            container->addSubview(face);
            x += 20;
            placed();
            continue;
        }
        std::string rest = piece;
        // Each pass handles the text up to and including the next emoji: the characters before it,
        // then the emoji in a label of its own. The rest is shorter every time, until no emoji is
        // left.
        while (!rest.empty()) {
            std::int64_t at = subRangeLocationWithEmoji(rest);
            if (at < 0) {
                placeCharacters(rest);
                break;
            }
            pf::Range emoji = pf::Text::rangeOfComposedCharacterSequenceAtIndex(rest, static_cast<std::size_t>(at));
            placeCharacters(pf::Text::substringToIndex(rest, emoji.location));
            placeLabel(pf::Text::substring(rest, emoji));
            rest = pf::Text::substringFromIndex(rest, emoji.end());
        }
    }
    // height was the top of the last line, so this adds the room for that line: 25 for one line,
    // 20 + 25 = 45 for two.
    height += 25;
    container->setFrame(ui::Rect(15, 1, contentWidth, height));
    return container;
}

std::shared_ptr<BaseHelper> BaseHelper::sharedBaseHelper() {
    static std::mutex lock;
    static std::shared_ptr<BaseHelper> instance;
    // The lock covers both the test and the creation, so two threads calling for the first time
    // get the same object.
    std::lock_guard guard(lock);
    if (!instance) instance.reset(new BaseHelper());
    return instance;
}

// Hands out the map itself, not a copy: entries added by one caller are seen by all, and no lock
// guards it.
std::map<std::string, std::shared_ptr<ui::Image>>& BaseHelper::emojiImagesDictionary() { return emojiImages_; }

// ---- Picture addresses ----

namespace {
// The position is the thumbnail type that callers pass, so the order must stay.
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
    // An address outside the app's own storage is returned unchanged, because the style suffix
    // means something only to that service.
    if (!containsKsYunPicUrlHeaderWithUrl(*url)) return url;
    // An unknown type takes the first style, 100x100. For type 2 the address gets
    // "@style@ksyunstyle400x400" appended.
    bool known = type >= 0 && type < static_cast<std::int64_t>(std::size(kThumbStyles));
    return *url + "@style" + kThumbStyles[known ? type : 0];
}

std::string BaseHelper::comboHeadImage(const std::string& path) {
    if (path.empty()) return path;
    // Any text that starts with "http", in upper or lower case, counts as a full address and is
    // returned as it is.
    if (pf::Text::lowercase(path).starts_with("http")) return path;
    // One leading slash is dropped here and one is added to the base when it lacks it, so "/a.png"
    // and "a.png" give the same address, with a single slash at the joint.
    std::string relative = path.front() == '/' ? path.substr(1) : path;
    std::string base = pictureCdnBase();
    if (!base.ends_with("/")) base += "/";
    return base + relative;
}

bool BaseHelper::hasDownLoadImageWithUrl(const std::string& url) {
    return ui::ImageDownloader::sharedDownloader().cachedImageExistsForURL(url);
}

}  // namespace kvr

// ==== Toasts, progress overlays, dot indicators and the plain alerts ====

#include "Base/Helper/ThemeColorHelper.h"
#include "Base/View/DotIndicatorView.h"
#include "Base/View/ProgressHUD.h"
#include "Base/View/SystemAlertView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {
constexpr double kWindowToastDelay = 2.5;
constexpr double kViewToastDelay = 1.5;
// A failure with this response type is not shown; both fail-text methods return before they touch
// an overlay.
constexpr std::int64_t kSilentResponseType = -99;
// Mask and dot views are kept in no field; these tags are the only way back to them. Another view
// with the same number could be taken for one of them.
constexpr long kMaskViewTag = -9999;
constexpr long kDotIndicatorTag = 1001;
const char* const kDefaultErrorText = "获取数据失败";
}  // namespace

void BaseHelper::showProgressHudWithText(const std::string& text) {
    if (NSStringCategory::isNullOrEmpty(text)) return;
    showProgressHudDetailsLabelShowLoadingCanHide("", text, false, true);
}

void BaseHelper::showProgressHudWithTextUserInteractionEnabled(const std::string& text, bool userInteractionEnabled) {
    if (NSStringCategory::isNullOrEmpty(text)) return;
    showProgressHudDetailsLabelShowLoadingCanHideUserInteractionEnabled("", text, false, true, userInteractionEnabled);
}

void BaseHelper::showProgressHudShowLoadingCanHide(const std::string& title, bool showLoading, bool canHide) {
    showProgressHudDetailsLabelShowLoadingCanHide(title, "", showLoading, canHide);
}

void BaseHelper::showProgressHudDetailsLabelShowLoadingCanHide(const std::string& title, const std::string& details,
                                                               bool showLoading, bool canHide) {
    // Without the extra argument a text overlay lets touches through to the screen below.
    showProgressHudDetailsLabelShowLoadingCanHideUserInteractionEnabled(title, details, showLoading, canHide, false);
}

void BaseHelper::showProgressHudDetailsLabelShowLoadingCanHideUserInteractionEnabled(
    const std::string& title, const std::string& details, bool showLoading, bool canHide,
    bool userInteractionEnabled) {
    auto window = progressShowToWindow();
    if (!window) return;
    // Removes the previous overlay first, so that two messages do not lie on top of each other.
    hideProgressHud();
    auto hud = ProgressHUD::showHUDAddedToAnimated(window, true);
    hud->setMode(ProgressHUDMode::Text);
    hud->setDetailsLabelText(details);
    // A spinner keeps the overlay's own setting: it takes touches.
    if (showLoading)
        hud->setMode(ProgressHUDMode::Indeterminate);
    else
        hud->setUserInteractionEnabled(userInteractionEnabled);
    hud->setLabelText(title);
    // With canHide false the overlay stays until hideProgressHud is called.
    if (canHide) hud->hideAnimatedAfterDelay(true, kWindowToastDelay);
}

// A spinner without a timer: each call needs a later hideProgressHud on every path, failures
// included.
void BaseHelper::showProgressLoading() { showProgressHudDetailsLabelShowLoadingCanHide("", "", true, false); }

void BaseHelper::showProgressHudWithFailTextResponseType(const std::string& text, std::int64_t responseType) {
    if (responseType == kSilentResponseType) return;
    showProgressHudDetailsLabelShowLoadingCanHide("", text.empty() ? kDefaultErrorText : text, false, true);
}

// Differs from the ordinary toast in its 16-point text, and it does not drop an empty message.
void BaseHelper::showMultiLineProgressHub(const std::string& text) {
    auto window = progressShowToWindow();
    if (!window) return;
    hideProgressHud();
    auto hud = ProgressHUD::showHUDAddedToAnimated(window, true);
    hud->setMode(ProgressHUDMode::Text);
    hud->setDetailsLabelText(text);
    hud->setUserInteractionEnabled(false);
    hud->setDetailsLabelFont(ui::Font::systemFontOfSize(16));
    hud->hideAnimatedAfterDelay(true, kWindowToastDelay);
}

void BaseHelper::hideProgressHud() { ProgressHUD::hideHUDForViewAnimated(progressShowToWindow(), true); }

// Takes the last window of normal level, which passes over windows raised above the app such as
// alerts. Without a normal one it takes the last of all, and without windows it gives null. Show
// and hide both ask here, so they meet on the same overlay as long as the window list gives the
// same answer.
std::shared_ptr<ui::Window> BaseHelper::progressShowToWindow() {
    auto windows = ui::Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->windowLevel() == ui::WindowLevelNormal) return *it;
    return windows.empty() ? nullptr : windows.back();
}

void BaseHelper::showProgressHudOnKeyBorderWithText(const std::string& text) {
    if (NSStringCategory::isNullOrEmpty(text)) return;
    auto windows = ui::Application::shared().windows();
    if (windows.empty()) return;
    showProgressHudInViewLabelTextDetailsLabelShowLoadingCanHide(windows.back(), "", text, false, false);
    // The last window is used whatever its level, so the message can lie above a keyboard window.
    // hideProgressHud may look at a different window, so the overlay gets its own timer here.
    if (auto hud = ProgressHUD::HUDForView(windows.back())) hud->hideAnimatedAfterDelay(true, kViewToastDelay);
}

void BaseHelper::showProgressHudInViewLabelTextDetailsLabelShowLoadingCanHide(const std::shared_ptr<ui::View>& view,
                                                                              const std::string& title,
                                                                              const std::string& details,
                                                                              bool showLoading, bool canHide) {
    if (!view) return;
    // The old overlay goes without animation, so it does not fade out beneath the new one.
    ProgressHUD::hideHUDForViewAnimated(view, false);
    auto hud = ProgressHUD::showHUDAddedToAnimated(view, true);
    // Keeps the overlay above subviews that were brought forward earlier.
    view->bringSubviewToFront(hud);
    hud->setMode(showLoading ? ProgressHUDMode::Indeterminate : ProgressHUDMode::Text);
    hud->setDetailsLabelText(details);
    hud->setLabelText(title);
    if (canHide) hud->hideAnimatedAfterDelay(true, kViewToastDelay);
}

void BaseHelper::showProgressHudInViewShowLoadingCanHide(const std::shared_ptr<ui::View>& view, bool showLoading,
                                                         bool canHide) {
    showProgressHudInViewLabelTextDetailsLabelShowLoadingCanHide(view, "", "", showLoading, canHide);
}

void BaseHelper::showProgressLoadingInView(const std::shared_ptr<ui::View>& view) {
    showProgressHudInViewLabelTextDetailsLabelShowLoadingCanHide(view, "", "", true, false);
}

void BaseHelper::showProgressHudInViewText(const std::shared_ptr<ui::View>& view, const std::string& text) {
    if (!view) return;
    ProgressHUD::hideHUDForViewAnimated(view, false);
    auto hud = ProgressHUD::showHUDAddedToAnimated(view, true);
    hud->setMode(ProgressHUDMode::Text);
    hud->setDetailsLabelText(text);
    // Unlike the general view overlay above, this one lets touches through while the text is
    // shown.
    hud->setUserInteractionEnabled(false);
    view->bringSubviewToFront(hud);
    hud->hideAnimatedAfterDelay(true, kViewToastDelay);
}

void BaseHelper::showProgressHudInViewFailTextResponseType(const std::shared_ptr<ui::View>& view,
                                                           const std::string& text, std::int64_t responseType) {
    if (responseType == kSilentResponseType) return;
    showProgressHudInViewLabelTextDetailsLabelShowLoadingCanHide(view, "", text.empty() ? kDefaultErrorText : text,
                                                                 false, true);
}

void BaseHelper::hideProgressHudInView(const std::shared_ptr<ui::View>& view) {
    ProgressHUD::hideHUDForViewAnimated(view, true);
}

void BaseHelper::showProgressHudInViewImageNameTextAction(const std::shared_ptr<ui::View>& view,
                                                          const std::string& imageName, const std::string& text,
                                                          const std::function<void()>& action) {
    showProgressHudInViewDelayEdgeImageNameTextAction(view, kViewToastDelay, 1, imageName, text, action);
}

void BaseHelper::showProgressHudInViewDelayEdgeImageNameTextAction(const std::shared_ptr<ui::View>& view,
                                                                   double delay, std::int64_t edge,
                                                                   const std::string& imageName,
                                                                   const std::string& text,
                                                                   const std::function<void()>& action) {
    if (!view) return;
    auto image = imageName.empty() ? nullptr : themeImageWithImageName(imageName);
    // Without a picture its size counts as 0 x 0, and the formulas below then leave room for the
    // text alone.
    const ui::Size img = image ? image->size() : ui::Size{0, 0};
    auto font = ui::Font::systemFontOfSize(15);
    auto probe = ui::Label::create();
    probe->setFont(font);
    probe->setText(text);
    // The box is practically unlimited, so this is the width of the text on one line.
    const ui::Float textW = probe->sizeThatFits({1e7, 1e7}).width;
    // Text, picture and 40 points of margin, at most the screen less 40: a text of 100 and a
    // picture of 30 give 170, and on a screen 375 wide the limit is 335.
    const ui::Float w =
        std::min<ui::Float>(textW + img.width + 40, ui::Screen::mainScreen().bounds().size.width - 40);

    auto button = ui::Button::create(ui::Rect((view->frame().size.width - w) / 2, 0, w, 40));
    button->setClipsToBounds(true);
    button->layer()->setCornerRadius(4);
    button->setBackgroundColor(ui::Color::black().withAlpha(0.6));
    // The button only serves to show a picture beside a text; it takes no touches.
    button->setUserInteractionEnabled(false);
    button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(font);
    button->setImageForState(image, ui::ControlStateNormal);
    button->setTitleForState(text, ui::ControlStateNormal);

    ui::Rect f = button->frame();
    // The value names the side of the text on which the picture sits: 1 above, 2 left, 4 below, 8
    // right. Any other value keeps the height of 40 and the button's own arrangement.
    switch (edge) {
        case 1:
            button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Center);
            f.size.height = img.height + 60;
            // Equal insets left and right centre the picture: with w 170 and a width of 30 they
            // are 70 each. Top and bottom take 60 together, which leaves the picture its full
            // height.
            button->setImageEdgeInsets({10, (w - img.width) / 2, 50, (w - img.width) / 2});
            button->setTitleEdgeInsets({img.width + 15, -(w - textW) / 2, 0, 0});
            break;
        case 2:
            f.size.height = img.height + 20;
            button->setImageEdgeInsets({0, -10, 0, 0});
            button->setTitleEdgeInsets({0, 0, 0, -10});
            break;
        case 4:
            button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Center);
            f.size.height = img.height + 60;
            button->setImageEdgeInsets({50, (w - img.width) / 2, 10, (w - img.width) / 2});
            button->setTitleEdgeInsets({0, -(w - textW) / 2, img.width + 15, 0});
            break;
        case 8:
            f.size.height = img.height + 20;
            button->setImageEdgeInsets({0, w - img.width - 20, 0, 0});
            button->setTitleEdgeInsets({0, -(img.width + 50), 0, 0});
            break;
        default:
            break;
    }
    button->setFrame(f);

    auto hud = ProgressHUD::showHUDAddedToAnimated(view, true);
    hud->setColor(ui::Color::clear());
    hud->setCustomView(button);
    hud->setMode(ProgressHUDMode::CustomView);
    // Runs as soon as the overlay is up, not when it disappears.
    if (action) action();
    hud->hideAnimatedAfterDelay(true, delay);
}

std::shared_ptr<ui::View>
BaseHelper::showProgressHudInMaskViewFrameInViewLabelTextDetailsLabelShowLoadingCanHideHudIsCenterView(
    const ui::Rect& frame, const std::shared_ptr<ui::View>& view, const std::string& title,
    const std::string& details, bool showLoading, bool canHide, bool hudIsCenterView) {
    if (!view) return nullptr;
    std::shared_ptr<ui::View> mask;
    for (auto& sub : view->subviews())
        if (sub->tag() == kMaskViewTag) {
            mask = sub;
            break;
        }
    // A mask left from an earlier call is used again after its overlay is removed, so masks do not
    // pile up. It keeps the frame it was created with.
    if (mask) {
        ProgressHUD::hideHUDForViewAnimated(mask, false);
    } else {
        mask = ui::View::create(frame);
        mask->setTag(kMaskViewTag);
        view->addSubview(mask);
    }
    auto hud = ProgressHUD::showHUDAddedToAnimated(mask, true);
    const ui::Point c = view->center();
    // Shifts the overlay from the middle of the mask to the given centre. For a mask at y 64 with
    // height 416 and a centre at y 240 the shift is (240 - 64) - 208 = -32. A centre outside the
    // frame leaves the overlay in the mask's middle.
    if (hudIsCenterView && frame.containsPoint(c)) {
        hud->setXOffset((c.x - frame.origin.x) - frame.size.width / 2);
        hud->setYOffset((c.y - frame.origin.y) - frame.size.height / 2);
    }
    hud->setMode(showLoading ? ProgressHUDMode::Indeterminate : ProgressHUDMode::Text);
    hud->setDetailsLabelText(details);
    hud->setLabelText(title);
    // The timer concerns the overlay only; the mask stays in the view until
    // hiddenProgressHudMaskViewInView removes it.
    if (canHide) hud->hideAnimatedAfterDelay(true, kViewToastDelay);
    return mask;
}

void BaseHelper::hiddenProgressHudMaskViewInView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    for (auto& sub : view->subviews())
        if (sub->tag() == kMaskViewTag) {
            // The copy keeps the mask alive through its removal, and the return follows at once
            // because removing it changes the list being walked.
            auto mask = sub;
            ProgressHUD::hideHUDForViewAnimated(mask, true);
            mask->removeFromSuperview();
            return;
        }
}

void BaseHelper::showDotIndicatorWithTitle(const std::optional<std::string>& title) {
    showDotIndicatorViewTitle(progressShowToWindow(), title);
}

void BaseHelper::showDotIndicatorViewTitle(const std::shared_ptr<ui::View>& view,
                                           const std::optional<std::string>& title) {
    if (!view) return;
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    // Centred by the screen, not by the view: 375 x 667 gives an origin of 77.5, 263.5. The view
    // should therefore fill the screen.
    const ui::Rect frame((screen.size.width - 220) / 2, (screen.size.height - 140) / 2, 220, 140);
    auto dots = DotIndicatorView::initWithFrameDotTitleDotStyleDotColorDotSize(
        frame, title, 2, ThemeColorHelper::currentThemeColor(), ui::Size{10, 10});
    // Lets hideDoctIndicatorView find the view again. Each show adds one and each hide removes
    // one, so the calls have to come in pairs.
    dots->setTag(kDotIndicatorTag);
    dots->layer()->setCornerRadius(5);
    dots->setBackgroundColor(ui::Color::white(0.33, 0.9));
    view->addSubview(dots);
    dots->startAnimating();
}

std::shared_ptr<DotIndicatorView> BaseHelper::DotForView(const std::shared_ptr<ui::View>& view) {
    if (!view) return nullptr;
    // The cast gives null when the tag belongs to a view of another type, so hiding leaves such a
    // view alone.
    return std::dynamic_pointer_cast<DotIndicatorView>(view->viewWithTag(kDotIndicatorTag));
}

void BaseHelper::hideDoctIndicatorView(const std::shared_ptr<ui::View>& view) {
    if (auto dots = DotForView(view)) {
        dots->stopAnimating();
        dots->removeFromSuperview();
    }
}

void BaseHelper::hideDoctIndicator() { hideDoctIndicatorView(progressShowToWindow()); }

std::string BaseHelper::getStringDefaultBackupString(const std::optional<std::string>& text,
                                                     const std::string& backupString) {
    return text && !text->empty() ? *text : backupString;
}

std::string BaseHelper::getErrorDefault(const std::optional<std::string>& text) {
    return getStringDefaultBackupString(text, kDefaultErrorText);
}

std::shared_ptr<SystemAlertView> BaseHelper::showAlertViewWithTitleWithMessage(const std::string& title,
                                                                               const std::string& message) {
    // The alert is only created; the caller has to show it, unlike cameraAccessPrompt, which shows
    // its own.
    return SystemAlertView::create(title, message, "好的");
}

void BaseHelper::cameraAccessPrompt(const std::optional<std::string>& message) {
    const std::string text =
        NSStringCategory::isNullOrEmpty(message) ? "请在设备的\"设置-隐私-相机\"中允许访问相机" : *message;
    SystemAlertView::create("提示", text, "好的")->show();
}

}  // namespace kvr

// ---- Widget factories and text measurement ----

#include <cfloat>

#include "Base/View/RVTextField.h"
#include "Platform/Foundation/Regex.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"

namespace kvr {

namespace {

// These three builders set only the attributes they are given, so a colour laid over a range later
// leaves the font set earlier in place.
ui::TextAttributes fontAttributes(const ui::FontPtr& font) {
    ui::TextAttributes attributes;
    attributes.font = font;
    return attributes;
}

ui::TextAttributes colorAttributes(const ui::Color& color) {
    ui::TextAttributes attributes;
    attributes.foregroundColor = color;
    return attributes;
}

ui::TextAttributes fontColorAttributes(const ui::FontPtr& font, const ui::Color& color) {
    ui::TextAttributes attributes = fontAttributes(font);
    attributes.foregroundColor = color;
    return attributes;
}

bool matchesWhole(const std::string& pattern, const std::string& text) {
    auto regex = pf::Regex::create(pattern);
    // A pattern that cannot be compiled matches nothing.
    return regex && regex->matchesEntirely(text);
}

// The measuring shared by the box-size operations: 0 x 0 for blank text.
ui::Size measureInBox(const std::string& text, const ui::FontPtr& font, ui::Float width, ui::Float height,
                      const ui::ParagraphStyle& style) {
    if (pf::Text::isBlank(text)) return {0, 0};
    ui::TextAttributes attributes = fontAttributes(font);
    attributes.paragraphStyle = style;
    // A side of 0 means no limit in that direction.
    ui::Size box{width == 0 ? FLT_MAX : width, height == 0 ? FLT_MAX : height};
    ui::Rect rect =
        ui::TextLayout::boundingRectWithSizeOptionsAttributes(text, box, ui::StringDrawingUsesLineFragmentOrigin,
                                                              attributes);
    // Rounded up to whole points, so a label of this size does not cut off the text for a missing
    // fraction.
    return ui::TextLayout::ceilSize(rect.size);
}

}  // namespace

void BaseHelper::setExtraCellLineHidden(const std::shared_ptr<ui::TableView>& tableView) {
    if (!tableView) return;
    // With a footer view present the table stops drawing separator lines for the empty rows below
    // its last cell.
    auto footer = ui::View::create();
    footer->setBackgroundColor(ui::Color::whiteColor());
    tableView->setTableFooterView(footer);
}

std::shared_ptr<RVTextField> BaseHelper::textFieldWithFrameHolderTextColorFontSize(const ui::Rect& frame,
                                                                                   const std::string& holder,
                                                                                   const ui::Color& textColor,
                                                                                   ui::Float fontSize) {
    auto field = RVTextField::create(frame);
    field->setPlaceholder(holder);
    field->setTextColor(textColor);
    field->setFont(ui::Font::systemFontOfSize(fontSize));
    field->setTextAlignment(ui::TextAlignment::Left);
    return field;
}

std::shared_ptr<ui::Label> BaseHelper::labelWithFrameTextFontSizeTextColorIsMultiLineWidth(
    const ui::Rect& frame, const std::string& text, ui::Float fontSize, const ui::Color& textColor,
    bool isMultiLine, std::int32_t* width) {
    auto label = ui::Label::create(frame);
    label->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    label->setBackgroundColor(ui::Color::clear());
    auto font = ui::Font::systemFontOfSize(fontSize);
    ui::Rect measured = ui::TextLayout::boundingRectWithSizeOptionsAttributes(
        text, {frame.size.width, 0},
        ui::StringDrawingUsesLineFragmentOrigin | ui::StringDrawingUsesFontLeading |
            ui::StringDrawingTruncatesLastVisibleLine,
        fontAttributes(font));
    // Only a multi-line label takes the measured size, at its given origin; a single-line one
    // keeps its frame and ends a long text with dots.
    if (isMultiLine) {
        label->setNumberOfLines(0);
        label->setLineBreakMode(ui::LineBreakMode::CharWrap);
        label->setFrame({frame.origin, measured.size});
    }
    // Reports the measured text width, cut to a whole number, for single-line labels too; null
    // means the caller does not want it.
    if (width) *width = static_cast<std::int32_t>(measured.size.width);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(textColor);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

void BaseHelper::handleURLWithStringError(const std::string& url, const std::string& error) {
    auto& app = ui::Application::shared();
    // The address is opened only if the system says it can be; a refusal and a failed opening both
    // lead to the alert.
    if (app.canOpenURL(url) && app.openURL(url)) return;
    SystemAlertView::create("警告", error, "确定")->show();
}

std::shared_ptr<ui::Image> BaseHelper::createImageWithColorIsCircle(const ui::Color& color, bool isCircle) {
    auto ctx = ui::GraphicsContext::createBitmap({1, 1}, 1);
    ctx->setFillColor(color);
    if (isCircle)
        ctx->fillEllipseInRect({0, 0, 1, 1});
    else
        ctx->fillRect({0, 0, 1, 1});
    return ctx->makeImage();
}

std::shared_ptr<ui::Button> BaseHelper::cellForAccessViewWithSelected(bool selected) {
    auto button = ui::Button::create({0, 0, 25, 25});
    button->setBackgroundImageForState(themeImageWithImageName(selected ? "choose_icon" : "choose_no_icon"),
                                       ui::ControlStateNormal);
    return button;
}

std::shared_ptr<ui::View> BaseHelper::drawOnePointLineWithOriginWidth(ui::Point origin, ui::Float width) {
    // One device pixel in points, a third of a point at scale 3. The line lies directly above
    // origin.y, so that coordinate is its lower edge.
    const ui::Float pixel = 1 / ui::Screen::mainScreen().scale();
    auto line = ui::View::create({origin.x, origin.y - pixel, width, pixel});
    line->setBackgroundColor(ui::Color::rgb255(197, 197, 197));
    return line;
}

std::shared_ptr<ui::ImageView> BaseHelper::creatCellLine(const ui::Rect& rect) {
    auto line = ui::ImageView::create(rect);
    line->setBackgroundColor(ui::Color::gray());
    return line;
}

std::shared_ptr<ui::Label> BaseHelper::createUnreadLabelCount(std::int32_t count) {
    // Stays empty for a count of 0; the measured height is then 0 too, so the badge takes up no
    // visible area.
    std::string text;
    if (count >= 100)
        text = "99+";
    else if (count != 0)
        text = std::to_string(count);
    ui::Size size = sizeOfStringWithFont(text, ui::Font::systemFontOfSize(11));
    // At least 15 points wide, so a single digit still gets a rounded badge; half the height as
    // corner radius makes the ends round.
    auto label = ui::Label::create({0, 0, std::max<ui::Float>(size.width, 15), size.height});
    if (!text.empty()) label->setText(text);
    label->setBackgroundColor(ui::Color::red());
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setContentMode(ui::ContentMode::Top);
    label->layer()->setCornerRadius(size.height / 2);
    label->setClipsToBounds(true);
    return label;
}

void BaseHelper::animationWithViewScale(const std::shared_ptr<ui::View>& view, ui::Float scale) {
    if (!view) return;
    // The completion holds the view weakly, so waiting for it does not keep a closed view alive.
    // The way back to normal size starts only if the first animation finished and the view still
    // exists.
    std::weak_ptr<ui::View> weak = view;
    ui::View::animateWithDurationAnimationsCompletion(
        0.3, [view, scale] { view->setTransform(ui::AffineTransform::makeScale(scale, scale)); },
        [weak](bool finished) {
            auto shown = weak.lock();
            if (!finished || !shown) return;
            ui::View::animateWithDurationAnimations(0.3,
                                                    [shown] { shown->setTransform(ui::AffineTransform::identity()); });
        });
}

std::shared_ptr<ui::Image> BaseHelper::fixOrientation(const std::shared_ptr<ui::Image>& image) { return image; }

ui::Size BaseHelper::setImageToSize(const std::shared_ptr<ui::Image>& image, ui::Size size) {
    if (!image) return {0, 0};
    return displaySizeForImageSizeInBox(image->size(), size);
}

ui::Size BaseHelper::displaySizeForImageSizeInBox(ui::Size imageSize, ui::Size size) {
    const double w = imageSize.width, h = imageSize.height, W = size.width, H = size.height;
    // A size that fits is returned as it is. So is any zero or negative side, which would break
    // the ratio below or keep the loop from ever fitting the box.
    if ((h <= H && w <= W) || W <= 0 || H <= 0 || w <= 0 || h <= 0) return imageSize;
    double r = h > w ? w / h : h / w;
    // The ratio of a square is 1 and would never shrink it, so 0.9 takes its place.
    if (w == h) r = 0.9;
    double cw = w, ch = h;
    // Shrinks step by step until both sides fit, using the image's own ratio while a side is at
    // least 1.5 times a box side, then 0.7. 400 x 300 for 200 x 200 goes by 0.75 to 300 x 225, by
    // 0.75 to 225 x 168.75 and by 0.7 to 157.5 x 118.125. Both sides take the same factor, so the
    // shape holds, but the result may be well below the box.
    while (cw > W || ch > H) {
        double m = (cw >= 1.5 * H || cw >= 1.5 * W) ? r : 0.7;
        // A tall, narrow image takes the complement: with 100 x 1000 the ratio 0.1 would cut it to
        // a tenth in one step, while 0.9 shrinks it gently.
        double factor = (r < 0.3 && h > w) ? 1 - m : m;
        cw *= factor;
        ch *= factor;
    }
    return {cw, ch};
}

ui::Size BaseHelper::getSizeOfImage(const std::shared_ptr<ui::Image>& image) {
    if (!image) return {0, 0};
    // Counts pixels, while setImageToSize starts from the image's size in points.
    return {static_cast<ui::Float>(image->pixelWidth()), static_cast<ui::Float>(image->pixelHeight())};
}

ui::Size BaseHelper::getSizeWithStringFontContentWidthContentHight(const std::string& text, const ui::FontPtr& font,
                                                                   ui::Float contentWidth, ui::Float contentHight) {
    return getSizeWithStringFontContentWidthContentHightLineSpacing(text, font, contentWidth, contentHight, 0);
}

ui::Size BaseHelper::getSizeWithStringFontContentWidthContentHightLineSpacing(const std::string& text,
                                                                              const ui::FontPtr& font,
                                                                              ui::Float contentWidth,
                                                                              ui::Float contentHight,
                                                                              ui::Float lineSpacing) {
    ui::ParagraphStyle style;
    style.lineBreakMode = ui::LineBreakMode::WordWrap;
    // Zero or a negative spacing leaves the style's default, which is how the overload without
    // spacing gets its result.
    if (lineSpacing > 0) style.lineSpacing = lineSpacing;
    return measureInBox(text, font, contentWidth, contentHight, style);
}

ui::Size BaseHelper::getSizeWithStringFontContentWidthContentHightBreakMode(const std::string& text,
                                                                            const ui::FontPtr& font,
                                                                            ui::Float contentWidth,
                                                                            ui::Float contentHight,
                                                                            ui::LineBreakMode breakMode) {
    ui::ParagraphStyle style;
    style.lineBreakMode = breakMode;
    return measureInBox(text, font, contentWidth, contentHight, style);
}

ui::Size BaseHelper::sizeOfStringWithFont(const std::string& text, const ui::FontPtr& font) {
    // Only an empty text is 0 x 0 here; spaces are measured, unlike in the box measuring above.
    if (text.empty()) return {0, 0};
    return ui::TextLayout::sizeWithFont(text, font);
}

bool BaseHelper::isValidateMobile(const std::string& mobile) { return matchesWhole("^1\\d{10}$", mobile); }

std::int32_t BaseHelper::getPhoneNumType(const std::optional<std::string>& phoneNum) {
    if (!phoneNum || phoneNum->empty()) return -1;
    const std::string& n = *phoneNum;
    // The first pattern decides whether the number is accepted at all; the next three sort it by
    // its first three digits. 13812345678 gives 1, a number starting with 186 gives 2 and one with
    // 189 gives 3. In 15[^4,\D] the class stands for any digit but 4.
    if (!matchesWhole("^((13[0-9])|(147)|(15[^4,\\D])|(18[0,5-9]))\\d{8}$", n)) return -1;
    if (matchesWhole("^((13[4-9])|(147)|(15[0-2])|(15[7-9])|(18[2|7|8]))\\d{8}$", n)) return 1;
    if (matchesWhole("^((13[0-2])|(15[5-6])|(18[5-6]))\\d{8}$", n)) return 2;
    if (matchesWhole("^((133)|(153)|(180)|(189))\\d{8}$", n)) return 3;
    return -1;
}

ui::MutableAttributedString BaseHelper::setRangeStringStringLocation(const std::string& text, std::int32_t location) {
    return setRangeStringStringLocationPart1ColorPart2Color(text, location, ui::Color::rgba(0.929, 0.498, 0.31),
                                                            ui::Color::rgb255(124, 124, 124));
}

ui::MutableAttributedString BaseHelper::setRangeStringStringLocationPart1ColorPart2Color(const std::string& text,
                                                                                        std::int32_t location,
                                                                                        const ui::Color& part1Color,
                                                                                        const ui::Color& part2Color) {
    ui::MutableAttributedString result(text);
    const std::size_t length = result.length();
    // A location beyond the text colours all of it as the first part, a negative one colours it
    // all as the second, so neither range can leave the text.
    const std::size_t split = static_cast<std::size_t>(std::clamp<std::int64_t>(location, 0, length));
    // Only the first part gets the 15-point font; the second receives just its colour.
    result.addAttributesRange(fontColorAttributes(ui::Font::systemFontOfSize(15), part1Color), {0, split});
    result.addAttributesRange(colorAttributes(part2Color), {split, length - split});
    return result;
}

ui::MutableAttributedString BaseHelper::getAttributeStringWithSourceWithFontColorRangeOtherTextColor(
    const std::string& text, const ui::FontPtr& font, const ui::Color& color, ui::TextRange range,
    const ui::Color& otherTextColor) {
    ui::MutableAttributedString result(text);
    const std::size_t length = result.length();
    range = result.clampRange(range);
    // A range outside the text becomes an empty one at the end, so the whole text gets
    // otherTextColor and the two calls after that cover nothing.
    if (!range.found()) range = {length, 0};
    result.addAttributesRange(fontAttributes(font), {0, length});
    result.addAttributesRange(colorAttributes(otherTextColor), {0, range.location});
    result.addAttributesRange(colorAttributes(color), range);
    result.addAttributesRange(colorAttributes(otherTextColor), {range.end(), length - range.end()});
    return result;
}

ui::MutableAttributedString BaseHelper::setSourceStringTargetStringForFontColorCustomFontCustomColor(
    const std::string& text, const std::string& target, const ui::FontPtr& font, const ui::Color& color,
    const ui::FontPtr& customFont, const ui::Color& customColor) {
    ui::MutableAttributedString result(text);
    pf::Range found = pf::Text::find(text, target);
    // Without a hit the string goes back plain, without even the custom font.
    if (!found.found()) return result;
    const std::size_t length = result.length();
    // The custom font is laid over the whole text first and the hit gets its own afterwards; the
    // other way round it would be overwritten. font and color belong to the hit, the custom pair
    // to the text around it.
    result.addAttributesRange(fontAttributes(customFont), {0, length});
    result.addAttributesRange(colorAttributes(customColor), {0, found.location});
    result.addAttributesRange(fontColorAttributes(font, color), found);
    result.addAttributesRange(colorAttributes(customColor), {found.end(), length - found.end()});
    return result;
}

ui::MutableAttributedString
BaseHelper::setSourceStringFirstTargetStringSecondTargetStringForFontColorCustomFontCustomColor(
    const std::string& text, const std::string& firstTarget, const std::string& secondTarget, const ui::FontPtr& font,
    const ui::Color& color, const ui::FontPtr& customFont, const ui::Color& customColor) {
    ui::MutableAttributedString result(text);
    pf::Range first = pf::Text::find(text, firstTarget);
    // The second target is searched from the end, so both may be the same text: in "3/3" with "3"
    // twice, the hits are at 0 and 2.
    pf::Range second = pf::Text::findLast(text, secondTarget);
    // The second hit must start at or behind the end of the first. Otherwise the unsigned length
    // of the stretch between them would wrap around to a huge number. A single "3" is found twice
    // at 0 and therefore comes back plain.
    if (!first.found() || !second.found() || second.location < first.end()) return result;
    const std::size_t length = result.length();
    result.addAttributesRange(fontAttributes(customFont), {0, length});
    result.addAttributesRange(colorAttributes(customColor), {0, first.location});
    result.addAttributesRange(fontColorAttributes(font, color), first);
    result.addAttributesRange(colorAttributes(customColor), {first.end(), second.location - first.end()});
    result.addAttributesRange(fontColorAttributes(font, color), second);
    result.addAttributesRange(colorAttributes(customColor), {second.end(), length - second.end()});
    return result;
}

}  // namespace kvr
