// Cloud-storage signatures without their key settings: no authorization at all (not
// one made with an empty key), and the console names the missing setting, never a key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/CloudStorage/KS3Client.h"
#include "Base/CloudStorage/KS3Util.h"
#include "Platform/Foundation/Config.h"

using kvr::KS3Util;

namespace {

const char* kKeyTestAccess = "AKLTkvrKeyTestAccess";
const char* kKeyTestSecret = "keyTestSecret0123456789abcdefghijABCDEFG";

// Puts a known key pair into the shared configuration for each test and writes the earlier values
// back afterwards, so tests elsewhere in the same process find their own settings.
class KS3UtilKeys : public ::testing::Test {
protected:
    void SetUp() override {
        auto& config = pf::Config::shared();
        // Read before restore() overwrites the settings, as accessKey first and secretKey second,
        // the order TearDown relies on.
        before_ = {config.string("cloudStorage.accessKey"), config.string("cloudStorage.secretKey")};
        restore();
    }
    void TearDown() override {
        auto& config = pf::Config::shared();
        config.setString("cloudStorage.accessKey", before_[0]);
        config.setString("cloudStorage.secretKey", before_[1]);
    }
    static void restore() {
        auto& config = pf::Config::shared();
        config.setString("cloudStorage.accessKey", kKeyTestAccess);
        config.setString("cloudStorage.secretKey", kKeyTestSecret);
    }
    // A JSON null in a merge removes the setting.
    static void remove(const std::string& name) {
        // For "accessKey" the merged text is {"cloudStorage":{"accessKey":null}}, which leaves the
        // other key in place. A failed ASSERT here returns from this helper only, and the test
        // carries on.
        ASSERT_TRUE(pf::Config::shared().mergeText(R"({"cloudStorage":{")" + name + R"(":null}})"));
    }
    static kvr::KS3Request request() {
        kvr::KS3Request r;
        r.method = "PUT";
        r.contentType = "binary/octet-stream";
        // A fixed date keeps the signed text the same on each call.
        r.date = "Sat, 5 Dec 2026 10:00:00 GMT";
        r.canonicalizedResource = "/kvr2/replay/a.zip";
        return r;
    }

private:
    std::vector<std::string> before_;
};

TEST_F(KS3UtilKeys, MissingKeyGivesNoAuthorizationAndNamesOnlyTheSetting) {
    struct Case {
        std::vector<const char*> removed;  // settings removed
        std::vector<const char*> emptied;  // settings set to ""
    };
    // A removed setting and one set to an empty string are separate cases, because both must count
    // as missing.
    for (const auto& c : std::vector<Case>{{{"accessKey"}, {}},
                                           {{"secretKey"}, {}},
                                           {{}, {"secretKey"}},
                                           {{}, {"accessKey", "secretKey"}}}) {
        restore();
        // Holds the last setting taken away. When both are emptied that is secretKey, so the
        // console has to name at least that one.
        std::string missing;
        for (const char* name : c.removed) {
            remove(name);
            missing = std::string("cloudStorage.") + name;
        }
        for (const char* name : c.emptied) {
            pf::Config::shared().setString(std::string("cloudStorage.") + name, "");
            missing = std::string("cloudStorage.") + name;
        }
        SCOPED_TRACE(missing);
        ::testing::internal::CaptureStderr();
        // Standard error is captured around this call alone, so the text searched below comes from
        // the signing attempt.
        EXPECT_EQ(KS3Util::getAuthorization(request()), "");
        const std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(console.find(missing), std::string::npos) << console;
        // Checked even when this key is the one still set: the message about a missing setting
        // must not reveal the other value.
        EXPECT_EQ(console.find(kKeyTestAccess), std::string::npos) << console;
        EXPECT_EQ(console.find(kKeyTestSecret), std::string::npos) << console;
    }

    // Keys given by the caller: an empty one signs nothing either.
    EXPECT_EQ(KS3Util::
                  KSYAuthorizationWithAccessKeySecretKeyHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
                      kKeyTestAccess, "", "PUT", "", "", "date", "", "/b/k"),
              "");
    EXPECT_EQ(KS3Util::
                  KSYAuthorizationWithAccessKeySecretKeyHttpVerbContentMd5ContentTypeDateCanonicalizedKssHeaderCanonicalizedResource(
                      "", kKeyTestSecret, "PUT", "", "", "date", "", "/b/k"),
              "");

    restore();
    // With both keys back, signing works again, which shows that the empty results above came from
    // the missing keys and not from the request. rfind with position 0 matches only at the start,
    // so this is a prefix test and the signature after the colon is not compared.
    EXPECT_EQ(KS3Util::getAuthorization(request()).rfind(std::string("KSS ") + kKeyTestAccess + ":", 0), 0u);
}

}  // namespace
