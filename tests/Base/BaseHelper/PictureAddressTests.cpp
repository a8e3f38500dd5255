/*
 * Checks how BaseHelper recognises the configured picture hosts, adds thumbnail styles to their
 * addresses and turns relative paths into full ones. Both hosts live in the shared pf::Config, so
 * the fixture writes known values before each test and restores the former text afterwards. The
 * helpers must read the settings at each call, because two tests change a host midway and expect
 * the next call to follow.
 */
#include <gtest/gtest.h>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Config.h"

using kvr::BaseHelper;

namespace {

const char* kBucket = "https://kvr-pictures.storage.example.test";
const char* kCdn = "https://img.kvr.example.test";

class PictureAddresses : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the two keys are set; saved later, the text would carry the test hosts into
        // whatever runs next.
        saved_ = pf::Config::shared().text();
        pf::Config::shared().setString("picture.storageBucketHost", kBucket);
        pf::Config::shared().setString("picture.cdnBase", kCdn);
    }
    void TearDown() override { pf::Config::shared().loadText(saved_); }
    std::string saved_;
};

}  // namespace

TEST_F(PictureAddresses, HostsComeFromSettings) {
    EXPECT_EQ(BaseHelper::storageBucketHost(), kBucket);
    EXPECT_EQ(BaseHelper::pictureCdnBase(), kCdn);
    EXPECT_TRUE(BaseHelper::containsKsYunPicUrlHeaderWithUrl(std::string(kBucket) + "/a/1.jpg"));
    EXPECT_TRUE(BaseHelper::containsKsYunPicUrlHeaderWithUrl(std::string(kCdn) + "/a/1.jpg"));
    EXPECT_FALSE(BaseHelper::containsKsYunPicUrlHeaderWithUrl("https://elsewhere.test/a/1.jpg"));
    EXPECT_FALSE(BaseHelper::containsKsYunPicUrlHeaderWithUrl(""));

    // Unset hosts match nothing, not everything.
    pf::Config::shared().setString("picture.storageBucketHost", "");
    pf::Config::shared().setString("picture.cdnBase", "");
    // Every text begins with the empty string, so a plain prefix comparison would accept any
    // address here. The thumbnail call below depends on the same check and must return its address
    // unchanged.
    EXPECT_FALSE(BaseHelper::containsKsYunPicUrlHeaderWithUrl("https://elsewhere.test/a/1.jpg"));
    EXPECT_EQ(BaseHelper::getThumImageUrlWithType("https://elsewhere.test/a/1.jpg", 1),
              "https://elsewhere.test/a/1.jpg");
}

// Types 0 to 6 have their own sizes and any other, such as 7, 9 or -1, falls back to 100x100. Type
// 1 turns ".../1.jpg" into ".../1.jpg@style@ksyunstyle200x200". An address on a foreign host stays
// as it is for each type.
TEST_F(PictureAddresses, ThumbnailStyles) {
    const std::string cloud = std::string(kCdn) + "/avatar/1.jpg";
    struct Case {
        std::int64_t type;
        const char* style;
    } cases[] = {
        {0, "@ksyunstyle100x100"}, {1, "@ksyunstyle200x200"}, {2, "@ksyunstyle400x400"},
        {3, "@ksyunstyle300x200"}, {4, "@ksyunstyle400x300"}, {5, "@ksyunstyle400x224"},
        {6, "@ksyunstyle474x356"}, {7, "@ksyunstyle100x100"}, {9, "@ksyunstyle100x100"},
        {-1, "@ksyunstyle100x100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(BaseHelper::getThumImageUrlWithType(cloud, c.type), cloud + "@style" + c.style);
        EXPECT_EQ(BaseHelper::getThumImageUrlWithType("https://elsewhere.test/1.jpg", c.type),
                  "https://elsewhere.test/1.jpg");
    }
    EXPECT_EQ(BaseHelper::getThumImageUrlWithType(std::string(kBucket) + "/x.png", 2),
              std::string(kBucket) + "/x.png@style@ksyunstyle400x400");
    // Blank input, including bare whitespace, gives no address at all, not an empty one.
    EXPECT_EQ(BaseHelper::getThumImageUrlWithType("", 1), std::nullopt);
    EXPECT_EQ(BaseHelper::getThumImageUrlWithType(" \n", 1), std::nullopt);
    EXPECT_EQ(BaseHelper::getThumImageUrlWithType(std::nullopt, 1), std::nullopt);
}

TEST_F(PictureAddresses, RelativePathsHangUnderTheDeliveryBase) {
    const std::string expected = std::string(kCdn) + "/avatar/1.jpg";
    EXPECT_EQ(BaseHelper::comboHeadImage("/avatar/1.jpg"), expected);
    EXPECT_EQ(BaseHelper::comboHeadImage("avatar/1.jpg"), expected);
    // The scheme is recognised in either case, and the address keeps its own spelling. An empty
    // path stays empty and does not become the bare base.
    EXPECT_EQ(BaseHelper::comboHeadImage("HTTPS://Other.test/A.jpg"), "HTTPS://Other.test/A.jpg");
    EXPECT_EQ(BaseHelper::comboHeadImage("http://other.test/a.jpg"), "http://other.test/a.jpg");
    EXPECT_EQ(BaseHelper::comboHeadImage(""), "");

    // A base written with its slash gets no second one.
    pf::Config::shared().setString("picture.cdnBase", std::string(kCdn) + "/");
    EXPECT_EQ(BaseHelper::comboHeadImage("/avatar/1.jpg"), expected);
}
