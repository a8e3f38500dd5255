#pragma once
// The app's shared helper: a facade of stateless class operations. Sections below
// group them by concern; each section's operations live in BaseHelper.cpp in the
// same order.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Image;
class View;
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

    // ---- Themed images ----
    // Pictures live in "<bundle>.bundle/default.theme/<name><@3x|@2x|>.png" among the
    // app's resources; the device kind and the screen pick the bundle and the suffix.
    // The device's bundle, then "ResourcesNewCommon"; nullptr when neither has it.
    static std::shared_ptr<ui::Image> themeImageWithImageName(const std::string& name);
    // Decoded at the screen's scale whatever the file's suffix, tagged with its full
    // path. An empty bundle name asks the plain named-image lookup.
    static std::shared_ptr<ui::Image> themeImageWithBundleNameImageName(const std::string& bundle,
                                                                        const std::string& name);
    // The bundle argument is ignored: both are themeImageWithImageName.
    static std::shared_ptr<ui::Image> imageFromBundleName(const std::string& bundle, const std::string& name);
    static std::shared_ptr<ui::Image> imageFromProjectBundleName(const std::string& bundle, const std::string& name);
    // The relative path (no extension) to load; when the suffixed file is missing, the
    // "@2x" path (a 768 x 1024-pixel pad: no suffix) without looking it up.
    static std::string relativeBundlePathName(const std::string& bundle, const std::string& name);
    // The path in "ResourcesFor<bundle name>", else in "ResourcesForCommon" unchecked.
    static std::string bundlePathWithName(const std::string& name);
    static std::optional<std::string> bundleFullPathName(const std::string& name);
    // Discs of 24 x 24 points drawn at the screen's scale into a scale-1 image.
    static std::shared_ptr<ui::Image> getRoundRedColorImg();
    // Tagged with hexStringFromColor of the colour.
    static std::shared_ptr<ui::Image> getRoundColorImgWithColor(const ui::Color& color);
    // The theme folder; "default.theme" from the first themed lookup on.
    static std::string appThemeName();

    // ---- Emoji faces ----
    // The 83 faces: typed as "[name]", stored and sent as "<code>" ("<f000>").
    static std::vector<std::string> loadEmojiHanz();
    // {code: name} per face, in table order.
    static std::vector<std::map<std::string, std::string>> loadEmojiData();
    // "[name]" of a known face -> "<code>"; everything else is kept.
    static std::string changeFaceTextWithHanz(const std::string& text);
    // "<code>" of a known face -> "[name]"; everything else is kept.
    static std::string converFaceTextToHanz(const std::string& text);
    // One backspace on `text` (changed in place and returned): a whole typed face, else
    // the last composed character.
    static std::string& deleteFaceText(std::string& text);
    // Appends the pieces of the text (plain runs and begin..end candidates) so that
    // they join back to it; an absent text appends nothing.
    static void getImageRangeArrayBeginFlagEndFlag(const std::optional<std::string>& text,
                                                   std::vector<std::string>& array, const std::string& beginFlag,
                                                   const std::string& endFlag);
    // With the stored marks "<f" and ">".
    static void getImageRangeArray(const std::optional<std::string>& text, std::vector<std::string>& array);
    // UTF-16 position of the first system emoji, -1 when none.
    static std::int64_t subRangeLocationWithEmoji(const std::string& text);
    // A container at (15, 1) of labels and 20 x 20 face pictures flowing in lines 20
    // points apart within `width`.
    static std::shared_ptr<ui::View> assembleMessageMessageColorWidth(const std::string& message,
                                                                      const ui::Color& messageColor,
                                                                      ui::Float width);

    // The one instance; it holds the face-image cache (main thread only).
    static std::shared_ptr<BaseHelper> sharedBaseHelper();
    std::map<std::string, std::shared_ptr<ui::Image>>& emojiImagesDictionary();

    // ---- Picture addresses ----
    // Address prefixes of the picture hosts: settings "picture.storageBucketHost" and
    // "picture.cdnBase".
    static std::string storageBucketHost();
    static std::string pictureCdnBase();
    static bool containsKsYunPicUrlHeaderWithUrl(const std::string& url);
    // Appends "@style" and the host's style of the type; a foreign address unchanged;
    // none for an empty one.
    static std::optional<std::string> getThumImageUrlWithType(const std::optional<std::string>& url,
                                                              std::int64_t type);
    // A relative path under pictureCdnBase; an http(s) address or an empty text unchanged.
    static std::string comboHeadImage(const std::string& path);

    BaseHelper(const BaseHelper&) = delete;
    BaseHelper& operator=(const BaseHelper&) = delete;

private:
    BaseHelper() = default;
    std::map<std::string, std::shared_ptr<ui::Image>> emojiImages_;
};

}  // namespace kvr
