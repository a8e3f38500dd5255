/*
 * Exercises RVStaticHelper in four areas: device identifiers, text validators, defaults access and
 * the two throttles that limit how often a block runs. Identifiers and throttle times are stored
 * under the application home, so the fixture gives each test a home of its own. Throttle tests run
 * on a virtual clock, which runFor moves forward, so no real waiting is involved. A new launch is
 * imitated by resetCachedUDID(), which forgets the identifier in memory but leaves the stored one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Regex.h"
#include "Platform/Foundation/SecureStore.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/Testing.h"
#include "RVUtils/RVKeyChainStore.h"
#include "RVUtils/RVStaticHelper.h"

using kvr::RVStaticHelper;
using nlohmann::json;

namespace {

// Home, device zone, overrides and cached identifier are process-wide, so each is restored or
// cleared after the test.
class RVStaticHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousHome_ = pf::AppFolders::home();
        previousZone_ = pf::TimeZone::deviceZoneId();
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory(
            std::string("RVStaticHelper/") + ::testing::UnitTest::GetInstance()->current_test_info()->name())));
        // An identifier cached by an earlier test would be returned without looking into the new
        // home.
        RVStaticHelper::resetCachedUDID();
    }
    void TearDown() override {
        RVStaticHelper::resetCachedUDID();
        pf::Device::resetOverrides();
        pf::TimeZone::setDeviceZoneId(previousZone_);
        pf::AppFolders::setHome(previousHome_);
    }
    std::string previousHome_, previousZone_;
};

TEST_F(RVStaticHelperTest, DeviceIdentifierIsStableAndRecoveredAfterDeletion) {
    pf::Device::setIdentifierForVendor("11111111-2222-4333-8444-555555555555");
    // The first request takes the vendor id and also stores it, which the keychain check below
    // confirms.
    const std::string udid = RVStaticHelper::getUDID();
    EXPECT_EQ(udid, "11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(kvr::RVKeyChainStore::load(RVStaticHelper::kUDIDService), json(udid));

    // A later launch reads the stored one, whatever the vendor id says now.
    pf::Device::setIdentifierForVendor("AAAAAAAA-2222-4333-8444-555555555555");
    RVStaticHelper::resetCachedUDID();
    // The stored identifier has priority over the vendor id, so it stays the same although the
    // vendor id has changed.
    EXPECT_EQ(RVStaticHelper::getUDID(), udid);

    // Deleted from the store: the cached one holds for this process, the next takes the
    // vendor id again and stores it.
    kvr::RVKeyChainStore::deleteKeyData(RVStaticHelper::kUDIDService);
    EXPECT_EQ(RVStaticHelper::getUDID(), udid);
    RVStaticHelper::resetCachedUDID();
    EXPECT_EQ(RVStaticHelper::getUDID(), "AAAAAAAA-2222-4333-8444-555555555555");
    EXPECT_EQ(kvr::RVKeyChainStore::load(RVStaticHelper::kUDIDService), json("AAAAAAAA-2222-4333-8444-555555555555"));
}

TEST_F(RVStaticHelperTest, DeviceWithoutVendorIdStillGetsAStableId) {
    pf::Device::setIdentifierForVendor("");
    const std::string udid = RVStaticHelper::getUDID();
    // 32 hexadecimal digits and 4 hyphens make 36 characters, the length of a UUID text.
    EXPECT_EQ(udid.size(), 36u);
    RVStaticHelper::resetCachedUDID();
    // The cache is gone, so equality proves that the generated identifier was stored; a freshly
    // made one would differ.
    EXPECT_EQ(RVStaticHelper::getUDID(), udid);
}

TEST_F(RVStaticHelperTest, RandomUUIDsAreNewAndWellFormed) {
    // The fixed 4 is the version digit of a random UUID, and [89AB] covers its variant bits.
    // Lower-case letters would not match.
    auto form = pf::Regex::create("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    ASSERT_TRUE(form);
    const std::string a = RVStaticHelper::randomUUID();
    const std::string b = RVStaticHelper::randomUUID();
    EXPECT_TRUE(form->matchesEntirely(a)) << a;
    EXPECT_NE(a, b);
}

TEST_F(RVStaticHelperTest, KeychainValueIsAddedButNeverReplaced) {
    RVStaticHelper::setValueForKeyInService("first", "acct", "svc");
    // The second call is ignored without an error. To change the value, the old item has to be
    // removed first.
    RVStaticHelper::setValueForKeyInService("second", "acct", "svc");
    EXPECT_EQ(pf::SecureStore::shared().stringItem("svc", "acct"), "first");
}

// A leading "#" or "0x" is optional, and reading stops at the first character that is not
// hexadecimal, so "12zz" gives 0x12. Ten F digits do not fit into 32 bits and end at the maximum
// instead of wrapping.
TEST_F(RVStaticHelperTest, StringToHex) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"", 0},           {"#", 0},          {"#ff8800", 0xff8800}, {"ff8800", 0xff8800},
        {"0x1A", 0x1a},    {"zz", 0},         {"12zz", 0x12},        {"#FFFFFFFFFF", 0xffffffff},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(RVStaticHelper::stringToHex(text), value) << text;
}

// Phone numbers need 1 to 20 digits and nothing else. For the tel URL, hyphens are dropped, but
// any other extra character means no URL at all. isEmpty counts spaces and tabs as blank but not a
// newline, in contrast to NSStringCategory::isEmpty.
TEST_F(RVStaticHelperTest, Validators) {
    struct Case {
        // A plain function pointer lets one table hold static member functions and lambdas; the
        // lambdas must therefore capture nothing.
        bool (*check)(const std::string&);
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {RVStaticHelper::isValidateTelNumber, "7", true},
        {RVStaticHelper::isValidateTelNumber, "12345678901234567890", true},
        {RVStaticHelper::isValidateTelNumber, "123456789012345678901", false},
        {RVStaticHelper::isValidateTelNumber, "", false},
        {RVStaticHelper::isValidateTelNumber, "+8613800000000", false},
        {RVStaticHelper::isValidateTelNumber, "138 0000", false},
        {[](const std::string& t) { return RVStaticHelper::telURLOfNumber(t) == "tel://13800000000"; },
         "138-0000-0000", true},
        // Dropping the plus or the spaces would dial another number.
        {[](const std::string& t) { return RVStaticHelper::telURLOfNumber(t).has_value(); }, "+8613800138000", false},
        {[](const std::string& t) { return RVStaticHelper::telURLOfNumber(t).has_value(); }, "+86 10 8888 0000", false},
        {[](const std::string& t) { return RVStaticHelper::telURLOfNumber(t).has_value(); }, "+86 138-0000-0000", false},
        {[](const std::string& t) { return RVStaticHelper::telURLOfNumber(t).has_value(); }, "10086;reboot", false},
        {[](const std::string& t) { return RVStaticHelper::telURLOfNumber(t).has_value(); }, "10086?body=x", false},
        {[](const std::string& t) { return RVStaticHelper::telURLOfNumber(t).has_value(); }, "//evil.example/x", false},
        {[](const std::string& t) { return RVStaticHelper::telURLOfNumber(t).has_value(); }, "+ -", false},
        {RVStaticHelper::isValidEmail, "a.b+c@example.com", true},
        {RVStaticHelper::isValidEmail, "a@b.co", true},
        {RVStaticHelper::isValidEmail, "a@b.museum", false},
        {RVStaticHelper::isValidEmail, "no-at.example.com", false},
        {RVStaticHelper::isValidEmail, "x a@b.com", false},
        {RVStaticHelper::isValidateHttp, "HTTPS://EXAMPLE.COM/A", true},
        {RVStaticHelper::isValidateHttp, "http://x", true},
        {RVStaticHelper::isValidateHttp, "ftp://example.com", false},
        {RVStaticHelper::isValidateHttp, "https://", false},
        {RVStaticHelper::isValidateHttp, "", false},
        {RVStaticHelper::isEmpty, "", true},
        {RVStaticHelper::isEmpty, "  \t ", true},
        {RVStaticHelper::isEmpty, "\n", false},
        {RVStaticHelper::isEmpty, " a ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.check(c.text), c.valid) << '"' << c.text << '"';
}

TEST_F(RVStaticHelperTest, PlainDefaultsAccess) {
    // A key that was never saved gives a JSON null, so a stored null looks the same as no value.
    EXPECT_TRUE(RVStaticHelper::userDefaultWithKey("k").is_null());
    RVStaticHelper::saveValueWithDefaultKey(json{{"a", 1}}, "k");
    EXPECT_EQ(RVStaticHelper::userDefaultWithKey("k"), (json{{"a", 1}}));
    // Written through to the file.
    EXPECT_EQ(pf::UserDefaults(pf::UserDefaults::standardUserDefaults().filePath()).objectForKey("k"), (json{{"a", 1}}));
}

// A block runs only when strictly more than the given seconds have passed since the last call,
// whether or not that call ran it. In the first case the call at 5 is held back but renews the
// time, so at 12 only 7 seconds have passed and the block is held back again.
TEST_F(RVStaticHelperTest, SecondsThrottle) {
    struct Case {
        std::vector<double> callsAt;
        std::vector<double> runsAt;
    };
    const std::vector<Case> cases = {
        {{0, 5, 12}, {0}},      // the call at 5 renews the time
        {{0, 11}, {0, 11}},
        {{0, 10}, {0}},         // exactly the seconds is not enough
        {{0, 10.5, 21}, {0, 10.5, 21}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        pf::testing::VirtualClockScope clock;
        // The stored times outlive each clock, so every case needs its own key or it would see the
        // calls of the case before.
        const std::string key = "seconds" + std::to_string(i);
        std::vector<double> ran;
        double at = 0;
        for (double t : cases[i].callsAt) {
            // runFor takes a duration, while callsAt holds absolute times, so the difference is
            // passed.
            pf::testing::runFor(t - at);
            at = t;
            RVStaticHelper::invokeOnceOverWithKeyTimeWithSecondsBlock(key, 10, [&] { ran.push_back(at); });
        }
        EXPECT_EQ(ran, cases[i].runsAt) << "case " << i;
    }
    EXPECT_TRUE(pf::UserDefaults::standardUserDefaults().hasKey(
        "com.marloph.invokeOnceOverTimeWithSeconds_seconds0"));
}

TEST_F(RVStaticHelperTest, DayThrottleRunsOnTheFirstCallOfEachDay) {
    pf::TimeZone::setDeviceZoneId("Asia/Shanghai");
    pf::testing::VirtualClockScope clock;  // 18:00 in Shanghai
    int runs = 0;
    auto call = [&] { RVStaticHelper::invokeEveryDayWithKeyBlock("daily", [&] { ++runs; }); };

    call();
    EXPECT_EQ(runs, 1);
    // The clock moves from 18:00 to 23:00 and then to 01:00. At that last point it is still 17:00
    // of the previous day in UTC, so the second run proves that the day is taken from the device
    // zone.
    pf::testing::runFor(5 * 3600);  // 23:00, same day
    call();
    EXPECT_EQ(runs, 1);
    pf::testing::runFor(2 * 3600);  // 01:00 the next day
    call();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(RVStaticHelper::userDefaultWithKey("com.marloph.invokeOnceOverTimeWithSeconds_daily"), json("2026-12-16"));

    // Clearing the key forgets the day, so the block runs again although the date has not changed.
    RVStaticHelper::clearInvokeOnceOverWithKey("daily");
    call();
    EXPECT_EQ(runs, 3);

    // A blank stored text counts as no day.
    RVStaticHelper::saveValueWithDefaultKey(json("  "), "com.marloph.invokeOnceOverTimeWithSeconds_daily");
    call();
    EXPECT_EQ(runs, 4);
    // A null block must be accepted without being called.
    RVStaticHelper::invokeEveryDayWithKeyBlock("daily", nullptr);  // no block: just renews
}

// Both throttles store under the same prefix and key but in different forms, a date for the
// seconds and a text for the day. Using one key for both makes them affect each other.
TEST_F(RVStaticHelperTest, ThrottlesShareTheKey) {
    pf::testing::VirtualClockScope clock;
    int runs = 0;
    // A date stored by the seconds throttle keeps the day throttle from running.
    RVStaticHelper::invokeOnceOverWithKeyTimeWithSecondsBlock("shared", 60, [&] { ++runs; });
    // The block does not run, yet the call replaces the stored date with the day's text. That is
    // why the seconds throttle below runs although no time has passed.
    RVStaticHelper::invokeEveryDayWithKeyBlock("shared", [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    // The day's text is no date: the seconds throttle runs.
    RVStaticHelper::invokeOnceOverWithKeyTimeWithSecondsBlock("shared", 60, [&] { ++runs; });
    EXPECT_EQ(runs, 2);
}

}  // namespace
