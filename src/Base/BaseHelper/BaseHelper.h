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
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
class TableView;
class View;
class Window;
}

namespace kvr {
class DotIndicatorView;
class RVTextField;
class SystemAlertView;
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
    // Discs of 24 x 24 points drawn at the screen's scale into a scale-1 image by the
    // rounded-image operation; the red one is cached under its tag "redImg24x24".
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

    // ---- Toasts, progress overlays and dot indicators (main thread) ----
    // Window forms: on progressShowToWindow, replacing its topmost overlay; toasts hide
    // after 2.5 s. A blank text (isNullOrEmpty) shows nothing in the plain text forms.
    static void showProgressHudWithText(const std::string& text);
    static void showProgressHudWithTextUserInteractionEnabled(const std::string& text, bool userInteractionEnabled);
    static void showProgressHudShowLoadingCanHide(const std::string& title, bool showLoading, bool canHide);
    static void showProgressHudDetailsLabelShowLoadingCanHide(const std::string& title, const std::string& details,
                                                              bool showLoading, bool canHide);
    static void showProgressHudDetailsLabelShowLoadingCanHideUserInteractionEnabled(
        const std::string& title, const std::string& details, bool showLoading, bool canHide,
        bool userInteractionEnabled);
    static void showProgressLoading();
    // Nothing for response type -99; an empty text shows "获取数据失败".
    static void showProgressHudWithFailTextResponseType(const std::string& text, std::int64_t responseType);
    static void showMultiLineProgressHub(const std::string& text);
    static void hideProgressHud();
    // The topmost window of normal level, else the last window.
    static std::shared_ptr<ui::Window> progressShowToWindow();
    // On the application's last window, hidden after 1.5 s.
    static void showProgressHudOnKeyBorderWithText(const std::string& text);
    // View forms: replace the view's topmost overlay at once; toasts hide after 1.5 s.
    static void showProgressHudInViewLabelTextDetailsLabelShowLoadingCanHide(const std::shared_ptr<ui::View>& view,
                                                                             const std::string& title,
                                                                             const std::string& details,
                                                                             bool showLoading, bool canHide);
    static void showProgressHudInViewShowLoadingCanHide(const std::shared_ptr<ui::View>& view, bool showLoading,
                                                        bool canHide);
    static void showProgressLoadingInView(const std::shared_ptr<ui::View>& view);
    static void showProgressHudInViewText(const std::shared_ptr<ui::View>& view, const std::string& text);
    static void showProgressHudInViewFailTextResponseType(const std::shared_ptr<ui::View>& view,
                                                          const std::string& text, std::int64_t responseType);
    static void hideProgressHudInView(const std::shared_ptr<ui::View>& view);
    // Picture toasts: edge 1 above, 2 left, 4 below, 8 right of the text. The action runs
    // once, before returning.
    static void showProgressHudInViewImageNameTextAction(const std::shared_ptr<ui::View>& view,
                                                         const std::string& imageName, const std::string& text,
                                                         const std::function<void()>& action);
    static void showProgressHudInViewDelayEdgeImageNameTextAction(const std::shared_ptr<ui::View>& view,
                                                                  double delay, std::int64_t edge,
                                                                  const std::string& imageName,
                                                                  const std::string& text,
                                                                  const std::function<void()>& action);
    // Mask overlays: inside a plain view tagged -9999 (kept, with its first rectangle).
    static std::shared_ptr<ui::View> showProgressHudInMaskViewFrameInViewLabelTextDetailsLabelShowLoadingCanHideHudIsCenterView(
        const ui::Rect& frame, const std::shared_ptr<ui::View>& view, const std::string& title,
        const std::string& details, bool showLoading, bool canHide, bool hudIsCenterView);
    static void hiddenProgressHudMaskViewInView(const std::shared_ptr<ui::View>& view);
    // Dot indicators: tagged 1001, 220 x 140 in the middle of the screen; found by type among
    // the view's direct subviews.
    static void showDotIndicatorWithTitle(const std::optional<std::string>& title);
    static void showDotIndicatorViewTitle(const std::shared_ptr<ui::View>& view,
                                          const std::optional<std::string>& title);
    static std::shared_ptr<DotIndicatorView> DotForView(const std::shared_ptr<ui::View>& view);
    static void hideDoctIndicatorView(const std::shared_ptr<ui::View>& view);
    static void hideDoctIndicator();
    // The text when its length is not 0, else the fallback.
    static std::string getStringDefaultBackupString(const std::optional<std::string>& text,
                                                    const std::string& backupString);
    static std::string getErrorDefault(const std::optional<std::string>& text);
    // A plain alert with the single cancel button "好的", not shown.
    static std::shared_ptr<SystemAlertView> showAlertViewWithTitleWithMessage(const std::string& title,
                                                                              const std::string& message);
    // Shows the camera-permission hint at once; a blank message gives the default one.
    static void cameraAccessPrompt(const std::optional<std::string>& message);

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
    // The image cache holds the address's picture in memory or on disk.
    static bool hasDownLoadImageWithUrl(const std::string& url);

    // ---- Widget factories and text measurement (main thread) ----
    // A white empty footer, so no separators show under the last row.
    static void setExtraCellLineHidden(const std::shared_ptr<ui::TableView>& tableView);
    // Left-aligned, in the system font of `fontSize`.
    static std::shared_ptr<RVTextField> textFieldWithFrameHolderTextColorFontSize(const ui::Rect& frame,
                                                                                  const std::string& holder,
                                                                                  const ui::Color& textColor,
                                                                                  ui::Float fontSize);
    // Multi-line: unlimited lines wrapped by character, the frame resized to the text.
    // `width` (when given) receives the measured width, truncated.
    static std::shared_ptr<ui::Label> labelWithFrameTextFontSizeTextColorIsMultiLineWidth(
        const ui::Rect& frame, const std::string& text, ui::Float fontSize, const ui::Color& textColor,
        bool isMultiLine, std::int32_t* width = nullptr);
    // Opens the address; when that cannot be done, an alert "警告" with the message.
    static void handleURLWithStringError(const std::string& url, const std::string& error);
    // 1 x 1 point at scale 1: a filled disc or square.
    static std::shared_ptr<ui::Image> createImageWithColorIsCircle(const ui::Color& color, bool isCircle);
    // 25 x 25, background "choose_icon" / "choose_no_icon".
    static std::shared_ptr<ui::Button> cellForAccessViewWithSelected(bool selected);
    // One physical pixel high, its top one pixel above the point.
    static std::shared_ptr<ui::View> drawOnePointLineWithOriginWidth(ui::Point origin, ui::Float width);
    static std::shared_ptr<ui::ImageView> creatCellLine(const ui::Rect& rect);
    // Red rounded badge: no text for 0, "99+" from 100.
    static std::shared_ptr<ui::Label> createUnreadLabelCount(std::int32_t count);
    // 0.3 s to the scale, then 0.3 s back.
    static void animationWithViewScale(const std::shared_ptr<ui::View>& view, ui::Float scale);

    // Images here are always stored upright, so this gives the image itself.
    static std::shared_ptr<ui::Image> fixOrientation(const std::shared_ptr<ui::Image>& image);
    // A display size for the image inside the box (the image is not changed).
    static ui::Size setImageToSize(const std::shared_ptr<ui::Image>& image, ui::Size size);
    // The stepping of setImageToSize for an image of `imageSize` points.
    static ui::Size displaySizeForImageSizeInBox(ui::Size imageSize, ui::Size size);
    // Pixels of the bitmap.
    static ui::Size getSizeOfImage(const std::shared_ptr<ui::Image>& image);

    // Word-wrapped size in a box (0 = no limit), rounded up to whole points; 0 x 0 for
    // blank text.
    static ui::Size getSizeWithStringFontContentWidthContentHight(const std::string& text, const ui::FontPtr& font,
                                                                  ui::Float contentWidth, ui::Float contentHight);
    static ui::Size getSizeWithStringFontContentWidthContentHightLineSpacing(const std::string& text,
                                                                             const ui::FontPtr& font,
                                                                             ui::Float contentWidth,
                                                                             ui::Float contentHight,
                                                                             ui::Float lineSpacing);
    static ui::Size getSizeWithStringFontContentWidthContentHightBreakMode(const std::string& text,
                                                                           const ui::FontPtr& font,
                                                                           ui::Float contentWidth,
                                                                           ui::Float contentHight,
                                                                           ui::LineBreakMode breakMode);
    // One line, not rounded.
    static ui::Size sizeOfStringWithFont(const std::string& text, const ui::FontPtr& font);

    static bool isValidateMobile(const std::string& mobile);
    // 1, 2 or 3 by the number's operator group; -1 for anything else.
    static std::int32_t getPhoneNumType(const std::optional<std::string>& phoneNum);

    // Coloured texts. Positions and ranges count UTF-16 units and are clipped to the text.
    static ui::MutableAttributedString setRangeStringStringLocation(const std::string& text, std::int32_t location);
    static ui::MutableAttributedString setRangeStringStringLocationPart1ColorPart2Color(const std::string& text,
                                                                                       std::int32_t location,
                                                                                       const ui::Color& part1Color,
                                                                                       const ui::Color& part2Color);
    static ui::MutableAttributedString getAttributeStringWithSourceWithFontColorRangeOtherTextColor(
        const std::string& text, const ui::FontPtr& font, const ui::Color& color, ui::TextRange range,
        const ui::Color& otherTextColor);
    // Without attributes when the target is not found.
    static ui::MutableAttributedString setSourceStringTargetStringForFontColorCustomFontCustomColor(
        const std::string& text, const std::string& target, const ui::FontPtr& font, const ui::Color& color,
        const ui::FontPtr& customFont, const ui::Color& customColor);
    // The first occurrence of the first target and the last of the second; without
    // attributes unless both are found in that order.
    static ui::MutableAttributedString setSourceStringFirstTargetStringSecondTargetStringForFontColorCustomFontCustomColor(
        const std::string& text, const std::string& firstTarget, const std::string& secondTarget,
        const ui::FontPtr& font, const ui::Color& color, const ui::FontPtr& customFont,
        const ui::Color& customColor);

    BaseHelper(const BaseHelper&) = delete;
    BaseHelper& operator=(const BaseHelper&) = delete;

private:
    BaseHelper() = default;
    std::map<std::string, std::shared_ptr<ui::Image>> emojiImages_;
};

}  // namespace kvr
