// BaseHelper: Themed pictures from the resource bundles, and coloured discs.
#include "Base/BaseHelper/BaseHelper.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "Base/Theme/UIColorCategory.h"
#include "Base/Images/UIImageCategory.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Screen.h"

namespace kvr {

// ---- Themed images ----

namespace {
// Written on the first themed lookup (main thread).
std::string gAppThemeName;

// The first two are searched according to the device; the common bundle is the fallback for
// pictures they lack.
const char* const kPhoneBundle = "Resources_TAV_iPhone";
const char* const kPadBundle = "Resources_TAV_iPad";
const char* const kCommonBundle = "ResourcesNewCommon";
// The tag the image operations read as a picture's source.
const char* const kPathForResourceKey = "pathForResource";

bool endsWith(const std::string& text, const std::string& suffix) {
    // The length test comes first because the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Any idiom other than Phone is handled as a pad by the callers below.
bool isPhone() { return ui::Screen::mainScreen().idiom() == ui::UserInterfaceIdiom::Phone; }

// The screen's mode in pixels is 768 x 1024 (a pad at 1x).
bool isPadAtXGA() {
    const ui::Screen& screen = ui::Screen::mainScreen();
    ui::Size size = screen.bounds().size;
    // Sorting the sides makes the answer the same in portrait and landscape. Bounds of 768 x 1024
    // match at scale 1, but at scale 2 they give 1536 x 2048 and do not.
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
    // A ".." is refused anywhere in the path, even where it would still end up inside, as in
    // "a/../b".
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    // The roots are tried in order and the first that has the file wins.
    for (const auto& root : ui::Image::resourcesRoots()) {
        fs::path full = fs::path(root) / rel;
        // With an error code, a path that cannot be examined counts as not found instead of
        // throwing.
        std::error_code ec;
        if (fs::is_regular_file(full, ec)) return full.string();
    }
    return std::nullopt;
}

// Takes the path without its extension, which is the form relativeBundlePathName returns.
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

// Empty until the first themed lookup settles it on "default.theme".
std::string BaseHelper::appThemeName() { return gAppThemeName; }

// Builds a path such as "ResourcesNewCommon.bundle/default.theme/choose_icon@2x", without ".png".
// The result is not a promise that the file exists: the first choice is checked, the fallback is
// not, so callers test it with appPNGFile.
std::string BaseHelper::relativeBundlePathName(const std::string& bundle, const std::string& name) {
    std::string suffix;
    if (!endsWith(name, "@2x") && !endsWith(name, "@3x")) {
        const ui::Screen& screen = ui::Screen::mainScreen();
        ui::Size size = screen.bounds().size;
        double longer = std::max(size.width, size.height);
        // The long side is in points. 736 takes "@3x", and so does 667 when nativeScale is below
        // scale, say 2.6 against 3; other phones take "@2x".
        if (isPhone() && (longer == 736 || (longer == 667 && screen.nativeScale() < screen.scale())))
            suffix = "@3x";
        else if (!isPhone() && isPadAtXGA())
            suffix = "";
        else
            suffix = "@2x";
    }
    // Has to come before the path is put together, or the theme folder in it would be empty.
    if (gAppThemeName.empty()) gAppThemeName = "default.theme";
    std::string themed = gAppThemeName + "/" + name;
    std::string candidate = bundle + ".bundle/" + themed + suffix;
    if (appPNGFile(candidate)) return candidate;
    // Only "@2x" (or the 1x pad) is a fallback: a missing "@3x" never falls back to itself.
    if (!isPhone() && isPadAtXGA()) return bundle + ".bundle/" + themed;
    return bundle + ".bundle/" + themed + "@2x";
}

namespace {
// Everything that picks the file: bundle, name, theme and screen.
std::string themedKey(const std::string& bundle, const std::string& name) {
    const ui::Screen& screen = ui::Screen::mainScreen();
    // The line breaks keep neighbouring parts from running together, so "ab" with "c" and "a" with
    // "bc" give different keys. With the theme in the key, a change of theme does not bring back
    // the old theme's picture.
    return "theme\n" + bundle + "\n" + name + "\n" + gAppThemeName + "\n" + std::to_string(screen.scale()) + " " +
           std::to_string(screen.nativeScale()) + " " + std::to_string(screen.bounds().size.width) + " " +
           std::to_string(screen.bounds().size.height) + (isPhone() ? " phone" : " pad");
}
}  // namespace

std::shared_ptr<ui::Image> BaseHelper::themeImageWithBundleNameImageName(const std::string& bundle,
                                                                         const std::string& name) {
    if (name.empty()) return nullptr;
    // Without a bundle the plain named lookup is used, which goes around the theme folders.
    if (bundle.empty()) return ui::Image::imageNamed(name);
    // relativeBundlePathName sets this too, but the key below is made before the loader calls it.
    // Left to that, the first picture would be stored under an empty theme name and the next
    // lookup would miss it.
    if (gAppThemeName.empty()) gAppThemeName = "default.theme";
    // Kept decoded, as named images are.
    return ui::Image::cachedResourceImage(themedKey(bundle, name), [&]() -> std::shared_ptr<ui::Image> {
        auto path = appPNGFile(relativeBundlePathName(bundle, name));
        if (!path) return nullptr;
        std::ifstream in(*path, std::ios::binary);
        std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The picture takes the screen's scale, whichever suffix its file has: 60 pixels across on
        // a 3x screen make 20 points, even from an "@2x" file.
        auto image = ui::Image::imageWithData(data, ui::Screen::mainScreen().scale());
        if (image) setPathForResource(*image, *path);
        return image;
    });
}

std::shared_ptr<ui::Image> BaseHelper::themeImageWithImageName(const std::string& name) {
    auto image = themeImageWithBundleNameImageName(isPhone() ? kPhoneBundle : kPadBundle, name);
    // Reached when the device's bundle has no such picture or its data did not decode.
    if (!image) image = themeImageWithBundleNameImageName(kCommonBundle, name);
    return image;
}

// The bundle argument is ignored; the search runs as in themeImageWithImageName. The next method
// does the same.
std::shared_ptr<ui::Image> BaseHelper::imageFromBundleName(const std::string&, const std::string& name) {
    return themeImageWithImageName(name);
}

std::shared_ptr<ui::Image> BaseHelper::imageFromProjectBundleName(const std::string&, const std::string& name) {
    return themeImageWithImageName(name);
}

std::string BaseHelper::bundlePathWithName(const std::string& name) {
    std::string path = relativeBundlePathName("ResourcesFor" + pf::Device::bundleName(), name);
    // relativeBundlePathName returns a path in any case, so the file is checked here before the
    // app's own bundle is preferred to the common one. The common path goes back unchecked.
    if (appPNGFile(path)) return path;
    return relativeBundlePathName("ResourcesForCommon", name);
}

// Null when neither bundle has the picture, which bundlePathWithName alone does not tell.
std::optional<std::string> BaseHelper::bundleFullPathName(const std::string& name) {
    return appPNGFile(bundlePathWithName(name));
}

std::shared_ptr<ui::Image> BaseHelper::getRoundRedColorImg() { return roundDisc(ui::Color::red(), "redImg24x24"); }

std::shared_ptr<ui::Image> BaseHelper::getRoundColorImgWithColor(const ui::Color& color) {
    auto image = roundDisc(color, std::nullopt);
    // Tagged by its hex colour, so discs of different colours can be told apart; the red disc has
    // a fixed tag instead.
    if (image) setPathForResource(*image, UIColorCategory::hexStringFromColor(color));
    return image;
}

}  // namespace kvr
