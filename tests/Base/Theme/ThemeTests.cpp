/*
 * Checks theme colours, the choice of themed picture files and the making of views from interface
 * files, using small files written into fresh folders. The image tests share a fixture: a test
 * describes the main screen, adds PNGs under the resources root and then asks the helpers for
 * paths or images, because the screen decides which bundle and suffix are looked up. Loaded images
 * carry their full path as a tag, so a test can tell which file was chosen without comparing
 * pixels. Screen, resources root and device overrides are shared by the whole process, so the
 * fixture's teardown puts them back.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Resources/ResourcesHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"

using kvr::BaseHelper;
using kvr::ThemeColorHelper;
using kvr::UIColorCategory;
using ui::Color;

namespace {

// Turns the floating channels back into bytes, as 127 / 255.0 * 255 need not come out as exactly
// 127 and truncation could then give 126. Alpha is dropped, so a test that cares about it compares
// whole Colors or reads `a`.
std::array<int, 3> rgb(const Color& c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

// The tag must hold exactly a std::string: any_cast throws for any other type, a const char*
// included, and the test then fails. An image without the tag gives an empty text, which matches
// none of the expected paths.
std::string tagOf(const ui::Image& image) {
    const std::any* tag = image.associatedValue("pathForResource");
    return tag ? std::any_cast<std::string>(*tag) : std::string();
}

// Writes a square PNG of `pixels` x `pixels` in one colour.
void writePNG(const std::filesystem::path& path, int pixels, const Color& color) {
    // A fresh root has no bundle folders yet. The whole chain is made here, and folders that
    // already exist are accepted, so several pictures can share a bundle.
    std::filesystem::create_directories(path.parent_path());
    // At scale 1 a point is a pixel, so the file is exactly `pixels` wide whatever screen the test
    // has set.
    auto ctx = ui::GraphicsContext::createBitmap(ui::Size{double(pixels), double(pixels)}, 1);
    ctx->setFillColor(color);
    ctx->fillRect(ui::Rect(0, 0, pixels, pixels));
    // A failed ASSERT leaves this helper, not the test that called it; the test goes on with the
    // failure recorded.
    ASSERT_TRUE(ctx->makeImage()->writePNGToFile(path.string()));
}

// A resources folder of our own and a screen set per test; both put back afterwards.
class ThemedImages : public ::testing::Test {
protected:
    // The screen is not set here: a test that looks up themed images calls phone() or pad() itself
    // before the lookup.
    void SetUp() override {
        root_ = pf::testing::freshDirectory("theme-images");
        ui::Image::setResourcesRoot(root_);
    }
    void TearDown() override {
        ui::Image::setResourcesRoot("");
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
    }

    // The configure call comes first so that the size and scale given here have the last word. The
    // native scale is written on every call, so the 2.608 of the zoomed case cannot linger into a
    // later phone case.
    void phone(double w, double h, double scale, double nativeScale = 0) {
        auto& s = ui::Screen::mainScreen();
        s.configureAsPhone();
        s.setBounds(ui::Rect(0, 0, w, h));
        s.setScale(scale);
        s.setNativeScale(nativeScale);
    }
    void pad(double w, double h, double scale) {
        auto& s = ui::Screen::mainScreen();
        s.configureAsPad();
        s.setBounds(ui::Rect(0, 0, w, h));
        s.setScale(scale);
    }
    // `relative` without ".png".
    void add(const std::string& relative, int pixels = 6, Color color = Color::red()) {
        // `relative` must not start with a slash, or path's operator/ would drop the root and
        // write elsewhere. Adding the same name again overwrites the file, which the caching test
        // uses to change a picture's size.
        writePNG(std::filesystem::path(root_) / (relative + ".png"), pixels, color);
    }

    std::string root_;
};

}  // namespace

TEST(ThemeColors, HexTextsBothWays) {
    // By hand: e4 is 14 * 16 + 4 = 228, 7f is 7 * 16 + 15 = 127 and 11 is 16 + 1 = 17.
    EXPECT_EQ(rgb(UIColorCategory::colorWithHexadecimal("e47f11")), (std::array<int, 3>{228, 127, 17}));
    EXPECT_EQ(UIColorCategory::colorWithHexadecimal("E47F11"), UIColorCategory::colorWithHexadecimal("e47f11"));
    EXPECT_EQ(UIColorCategory::colorWithHexadecimal("e47f11").a, 1);
    EXPECT_EQ(UIColorCategory::hexStringFromColor(UIColorCategory::colorWithHexadecimal("e47f11")), "#E47F11");
    EXPECT_EQ(UIColorCategory::hexStringFromColor(Color::rgba(0, 0.5, 1)), "#0080FF");  // 127.5 rounds up
    // Short texts read what they have; components out of range are clamped when written.
    EXPECT_EQ(rgb(UIColorCategory::colorWithHexadecimal("ff")), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(UIColorCategory::hexStringFromColor(Color::rgba(1.5, -1, 0)), "#FF0000");
}

TEST(ThemeColors, FixedThemeAndRules) {
    EXPECT_EQ(rgb(ThemeColorHelper::currentThemeColor()), (std::array<int, 3>{228, 127, 17}));
    EXPECT_EQ(rgb(ThemeColorHelper::baseBlackTitleTextColor()), (std::array<int, 3>{0x33, 0x33, 0x33}));
    // Compared as whole Colors because the point is the alpha of 0.1, which rgb() would lose.
    EXPECT_EQ(ThemeColorHelper::leftMenuCellSelectedColor(), Color::rgba(0, 0, 0, 0.1));

    // No text and an empty text give the same fallback from both helpers. The rows "高" and "高中"
    // belong together: the first gives the highlighted subject colour, the second the theme
    // colour, so testing for a leading 高 alone would break the second. Sections have their own
    // colours for 小学, 初中 and 高中; the other rows share the fallback.
    struct Case {
        std::optional<std::string> text;
        std::array<int, 3> subject, section;
    } cases[] = {
        {std::nullopt, {125, 154, 164}, {125, 154, 164}},
        {"", {125, 154, 164}, {125, 154, 164}},
        {"优,数学", {252, 117, 123}, {125, 154, 164}},
        {"荐", {252, 117, 123}, {125, 154, 164}},
        {"高", {252, 117, 123}, {125, 154, 164}},
        {"数学", {228, 127, 17}, {125, 154, 164}},
        {"小学", {228, 127, 17}, {144, 211, 117}},
        {"初中", {228, 127, 17}, {135, 197, 223}},
        {"高中", {228, 127, 17}, {244, 170, 115}},
        {"大学", {228, 127, 17}, {125, 154, 164}},
    };
    for (const auto& c : cases) {
        // A missing text is traced as "(none)" so that its failure cannot be mistaken for that of
        // the empty text.
        SCOPED_TRACE(c.text.value_or("(none)"));
        EXPECT_EQ(rgb(ThemeColorHelper::subjectColor(c.text)), c.subject);
        EXPECT_EQ(rgb(ThemeColorHelper::sectionBackgroundColor(c.text)), c.section);
    }
}

// The pictures share one base name, so the path alone shows which bundle and suffix won. The two
// phones of 375x667 have the same bounds but different suffixes, so bounds cannot be the whole
// rule: the zoomed one, with scale 3 and native scale 2.608, takes "@3x". A pad takes the bare
// name at 1x and "@2x" at 2x and 3x.
TEST_F(ThemedImages, SuffixByScreen) {
    add("Resources_TAV_iPhone.bundle/default.theme/icon@3x");
    add("Resources_TAV_iPhone.bundle/default.theme/icon@2x");
    add("Resources_TAV_iPad.bundle/default.theme/icon@2x");
    add("Resources_TAV_iPad.bundle/default.theme/icon");
    struct Case {
        const char* what;
        // A function rather than a direct call, because the table is built completely before the
        // loop starts; screens set while building it would leave just the last one in force for
        // all rows.
        std::function<void()> screen;
        const char* bundle;
        std::string path;
    } cases[] = {
        {"phone 414x736", [&] { phone(414, 736, 3); }, "Resources_TAV_iPhone",
         "Resources_TAV_iPhone.bundle/default.theme/icon@3x"},
        {"phone 736x414 landscape", [&] { phone(736, 414, 3); }, "Resources_TAV_iPhone",
         "Resources_TAV_iPhone.bundle/default.theme/icon@3x"},
        {"phone 375x667 normal", [&] { phone(375, 667, 2); }, "Resources_TAV_iPhone",
         "Resources_TAV_iPhone.bundle/default.theme/icon@2x"},
        {"phone 375x667 zoomed", [&] { phone(375, 667, 3, 2.608); }, "Resources_TAV_iPhone",
         "Resources_TAV_iPhone.bundle/default.theme/icon@3x"},
        {"phone 320x568", [&] { phone(320, 568, 2); }, "Resources_TAV_iPhone",
         "Resources_TAV_iPhone.bundle/default.theme/icon@2x"},
        {"pad 768x1024 at 1x", [&] { pad(768, 1024, 1); }, "Resources_TAV_iPad",
         "Resources_TAV_iPad.bundle/default.theme/icon"},
        {"pad 1024x768 at 1x", [&] { pad(1024, 768, 1); }, "Resources_TAV_iPad",
         "Resources_TAV_iPad.bundle/default.theme/icon"},
        {"pad 768x1024 at 2x", [&] { pad(768, 1024, 2); }, "Resources_TAV_iPad",
         "Resources_TAV_iPad.bundle/default.theme/icon@2x"},
        // A pad never gets "@3x", even with a 736-point side.
        {"pad 414x736 at 3x", [&] { pad(414, 736, 3); }, "Resources_TAV_iPad",
         "Resources_TAV_iPad.bundle/default.theme/icon@2x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.screen();
        EXPECT_EQ(BaseHelper::relativeBundlePathName(c.bundle, "icon"), c.path);
        auto image = BaseHelper::themeImageWithImageName("icon");
        ASSERT_TRUE(image);
        // The path helper gives a path relative to the root and without extension, while the tag
        // is the full file name. Comparing the two shows that naming and loading settle on the
        // same file.
        EXPECT_EQ(tagOf(*image), (std::filesystem::path(root_) / (c.path + ".png")).string());
        // The pad at 3x makes this telling: it loads the "@2x" file, yet the image has scale 3.
        EXPECT_EQ(image->scale(), ui::Screen::mainScreen().scale());
    }
    EXPECT_EQ(BaseHelper::appThemeName(), "default.theme");
}

TEST_F(ThemedImages, MissingSuffixFallsBackToTwoX) {
    phone(414, 736, 3);
    add("Resources_TAV_iPhone.bundle/default.theme/icon@2x", 6);
    EXPECT_EQ(BaseHelper::relativeBundlePathName("Resources_TAV_iPhone", "icon"),
              "Resources_TAV_iPhone.bundle/default.theme/icon@2x");
    auto image = BaseHelper::themeImageWithImageName("icon");
    ASSERT_TRUE(image);
    // Decoded at the screen's scale, not the file's.
    EXPECT_EQ(image->scale(), 3);
    // 6 pixels / 3 = 2 points a side. Taken at the "@2x" of its name, the picture would measure 3.
    EXPECT_EQ(image->size(), (ui::Size{2, 2}));

    // Nothing falls back to "@3x": only a "@3x" file on a 2x phone gives no image.
    add("Resources_TAV_iPhone.bundle/default.theme/big@3x");
    phone(375, 667, 2);
    EXPECT_FALSE(BaseHelper::themeImageWithImageName("big"));

    // The 1x pad falls back to the bare name.
    pad(768, 1024, 1);
    // No picture called "none" exists in any form, and a path still comes back. A path from this
    // helper is therefore no proof of a file; callers find out by loading the image.
    EXPECT_EQ(BaseHelper::relativeBundlePathName("Resources_TAV_iPad", "none"),
              "Resources_TAV_iPad.bundle/default.theme/none");
}

// Comparing the results themselves shows whether an image was kept or decoded anew: the same
// object means no second decoding.
TEST_F(ThemedImages, DecodedOnceUntilTheResourcesChange) {
    phone(375, 667, 2);
    add("Resources_TAV_iPhone.bundle/default.theme/icon@2x", 6);
    auto first = BaseHelper::themeImageWithImageName("icon");
    ASSERT_TRUE(first);
    // The file is not read again: a changed file shows only after the folders change.
    add("Resources_TAV_iPhone.bundle/default.theme/icon@2x", 8);
    EXPECT_EQ(BaseHelper::themeImageWithImageName("icon"), first);
    // Another screen picks its own file.
    phone(414, 736, 3);
    // With just the "@2x" file present, this phone falls back to the same file as the first one
    // but needs it at scale 3. The image kept for scale 2 must not be handed out here.
    EXPECT_NE(BaseHelper::themeImageWithImageName("icon"), first);
    phone(375, 667, 2);
    // Setting the root again drops the kept images even though the folder is the same one.
    ui::Image::setResourcesRoot(root_);
    auto again = BaseHelper::themeImageWithImageName("icon");
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    // 8 pixels / 2 = 4 points, so this is the rewritten file; the old 6 pixels would give 3.
    EXPECT_EQ(again->size(), (ui::Size{4, 4}));
    // A miss is not kept.
    EXPECT_FALSE(BaseHelper::themeImageWithImageName("later"));
    add("Resources_TAV_iPhone.bundle/default.theme/later@2x");
    EXPECT_TRUE(BaseHelper::themeImageWithImageName("later"));
}

TEST_F(ThemedImages, NamesWithSuffixAndMissingPictures) {
    phone(414, 736, 3);
    add("Resources_TAV_iPhone.bundle/default.theme/tab@2x");
    // This screen would prefer "@3x", yet the name comes back unchanged because a file of exactly
    // that name exists.
    EXPECT_EQ(BaseHelper::relativeBundlePathName("Resources_TAV_iPhone", "tab@2x"),
              "Resources_TAV_iPhone.bundle/default.theme/tab@2x");
    EXPECT_TRUE(BaseHelper::themeImageWithImageName("tab@2x"));
    // With no file of that name, the usual fallback adds "@2x" to the text as given, so the suffix
    // appears twice. Nothing is stored under that path and the lookup gives no image.
    EXPECT_EQ(BaseHelper::relativeBundlePathName("Resources_TAV_iPhone", "gone@2x"),
              "Resources_TAV_iPhone.bundle/default.theme/gone@2x@2x");
    EXPECT_FALSE(BaseHelper::themeImageWithImageName("gone@2x"));

    EXPECT_FALSE(BaseHelper::themeImageWithImageName(""));
    EXPECT_FALSE(BaseHelper::themeImageWithImageName("nowhere"));
    EXPECT_FALSE(BaseHelper::themeImageWithBundleNameImageName("Resources_TAV_iPhone", ""));
    // Names never reach outside the resources.
    EXPECT_FALSE(BaseHelper::themeImageWithImageName("../../etc/passwd"));
}

TEST_F(ThemedImages, CommonBundleAndPlainNames) {
    phone(375, 667, 2);
    add("ResourcesNewCommon.bundle/default.theme/logo@2x", 4, Color::blue());
    add("Resources_TAV_iPad.bundle/default.theme/padOnly@2x");
    // There is no bundle called "ignored", so the picture can come from the common bundle alone.
    // The blue fill checked below confirms it, as add() paints red by default.
    auto logo = BaseHelper::imageFromBundleName("ignored", "logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->rgbaAtPixel(1, 1), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_TRUE(BaseHelper::imageFromProjectBundleName("", "logo"));
    // A phone does not look in the pad's bundle.
    EXPECT_FALSE(BaseHelper::themeImageWithImageName("padOnly"));
    pad(1024, 768, 2);
    EXPECT_TRUE(BaseHelper::themeImageWithImageName("padOnly"));

    // An empty bundle name is the plain named-image lookup.
    add("plain@2x");
    EXPECT_TRUE(BaseHelper::themeImageWithBundleNameImageName("", "plain"));
}

TEST_F(ThemedImages, AppBundlePaths) {
    phone(375, 667, 2);
    // The device's bundle name becomes part of the folder name, so it has to be set before the
    // paths are asked for. TearDown's resetOverrides() removes it again.
    pf::Device::setBundleName("Kivora");
    add("ResourcesForKivora.bundle/default.theme/own@2x");
    EXPECT_EQ(BaseHelper::bundlePathWithName("own"), "ResourcesForKivora.bundle/default.theme/own@2x");
    EXPECT_EQ(BaseHelper::bundleFullPathName("own"),
              (std::filesystem::path(root_) / "ResourcesForKivora.bundle/default.theme/own@2x.png").string());
    // With no such picture in the app's own bundle the answer names the common one, unchecked. The
    // full path is the strict variant: it gives nullopt when no file is there.
    EXPECT_EQ(BaseHelper::bundlePathWithName("other"), "ResourcesForCommon.bundle/default.theme/other@2x");
    EXPECT_EQ(BaseHelper::bundleFullPathName("other"), std::nullopt);
}

TEST_F(ThemedImages, Discs) {
    phone(375, 667, 2);
    auto red = BaseHelper::getRoundRedColorImg();
    ASSERT_TRUE(red);
    // The disc is 48 real pixels at scale 1 although the phone is set to 2x.
    EXPECT_EQ(red->scale(), 1);
    EXPECT_EQ(red->pixelWidth(), 48);
    EXPECT_EQ(red->pixelHeight(), 48);
    EXPECT_EQ(red->rgbaAtPixel(24, 24), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(red->rgbaAtPixel(0, 0)[3], 0);
    EXPECT_EQ(red->rgbaAtPixel(47, 47)[3], 0);

    auto accent = BaseHelper::getRoundColorImgWithColor(ThemeColorHelper::currentThemeColor());
    ASSERT_TRUE(accent);
    EXPECT_EQ(tagOf(*accent), "#E47F11");
    // For a disc of radius 24 around (24, 24), the middle of pixel (24, 2) lies about 21.5 from
    // the centre and is filled, while that of (2, 2) lies about 30.4 away and stays transparent.
    EXPECT_EQ(accent->rgbaAtPixel(24, 2), (std::array<std::uint8_t, 4>{228, 127, 17, 255}));
    EXPECT_EQ(accent->rgbaAtPixel(2, 2)[3], 0);
}

TEST_F(ThemedImages, PatternTile) {
    add("stripe@2x", 8, Color::green());
    auto tile = UIColorCategory::ImageToColorWithNameFrame("stripe", ui::Rect(0, 0, 10, 6));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->scale(), 1);
    // The tile takes its size from the frame, not from the picture, which is 8 pixels square.
    EXPECT_EQ(tile->size(), (ui::Size{10, 6}));
    EXPECT_EQ(tile->rgbaAtPixel(5, 3), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    // An unknown name draws nothing into the tile.
    auto empty = UIColorCategory::ImageToColorWithNameFrame("missing", ui::Rect(0, 0, 4, 4));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->rgbaAtPixel(1, 1)[3], 0);
    // A frame without width gives no tile at all, unlike an unknown picture, which gives a
    // transparent one.
    EXPECT_FALSE(UIColorCategory::ImageToColorWithNameFrame("stripe", ui::Rect(0, 0, 0, 4)));
}

TEST(ThemeInterfaceFiles, FirstTopLevelObject) {
    // The config belongs to the whole process, so its text is kept here and loaded back at the end
    // of the test.
    std::string saved = pf::Config::shared().text();
    std::string root = pf::testing::freshDirectory("theme-nibs");
    pf::Config::shared().setString("resources.dir", root);
    std::filesystem::create_directories(std::filesystem::path(root) / "Course.bundle");
    // The comment and the blank line are skipped; the first remaining line names the class to
    // build and "Other" is passed over. Empty.xib has no such line, and Stranger.xib names a class
    // that nobody registers, so both load nothing.
    std::ofstream(std::filesystem::path(root) / "Course.bundle/Header.xib") << "# header\n\nKVRHeaderView\nOther\n";
    std::ofstream(std::filesystem::path(root) / "Course.bundle/Empty.xib") << "# nothing\n";
    std::ofstream(std::filesystem::path(root) / "Course.bundle/Stranger.xib") << "NobodyView\n";

    // The tag of 7 is the proof that the view came from this factory.
    kvr::ResourcesHelper::registerNibClass("KVRHeaderView", [] {
        auto view = ui::View::create(ui::Rect(0, 0, 320, 44));
        view->setTag(7);
        return view;
    });
    auto view = kvr::ResourcesHelper::loadNibWithModuleXibName("Course", "Header");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->tag(), 7);
    EXPECT_FALSE(kvr::ResourcesHelper::loadNibWithModuleXibName("Course", "Empty"));
    EXPECT_FALSE(kvr::ResourcesHelper::loadNibWithModuleXibName("Course", "Stranger"));
    EXPECT_FALSE(kvr::ResourcesHelper::loadNibWithModuleXibName("Course", "Missing"));
    EXPECT_FALSE(kvr::ResourcesHelper::loadNibWithModuleXibName("..", "Header"));

    // A null factory takes the class out of the registry. The same file that loaded above now
    // gives nothing, and later tests do not inherit the registration.
    kvr::ResourcesHelper::registerNibClass("KVRHeaderView", nullptr);
    EXPECT_FALSE(kvr::ResourcesHelper::loadNibWithModuleXibName("Course", "Header"));
    pf::Config::shared().loadText(saved);
}

// Runs without the fixture's temporary folder, so it looks at the resources the tests are run with
// rather than at pictures drawn for the occasion.
TEST(ThemedMasks, CourseStatusMasksAreInTheCommonBundle) {
    ui::Screen::mainScreen().configureAsPhone();
    for (const char* name : {"courseFullMask", "courseStopSoldMask", "courseApplyMask"}) {
        auto image = BaseHelper::themeImageWithImageName(name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->size(), (ui::Size{120, 68})) << name;
        // A half-transparent tint over the cover.
        EXPECT_NEAR(image->rgbaAtPixel(1, 1)[3], 128, 2) << name;
    }
}
