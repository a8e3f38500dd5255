/*
 * Checks how NSStringRVUrl splits a URL text into query pairs, extension and file name, chiefly
 * for input that is incomplete or malformed.
 */
#include <gtest/gtest.h>

#include "RVUtils/NSCategory/NSStringRVUrl.h"

using kvr::NSStringRVUrl;

TEST(NSStringRVUrl, QueryToDictionary) {
    using Map = std::map<std::string, std::string>;
    EXPECT_EQ(NSStringRVUrl::UrlParametersToDictionary("http://h/p"), std::nullopt);
    // A part with no "=" gets an empty value, but "c=x=y" has two and is dropped.
    EXPECT_EQ(NSStringRVUrl::UrlParametersToDictionary("http://h/p?a=1&b&c=x=y"), (Map{{"a", "1"}, {"b", ""}}));
    // The later of two equal keys wins.
    EXPECT_EQ(NSStringRVUrl::UrlParametersToDictionary("?a=1&a=2"), (Map{{"a", "2"}}));
    // Only values are percent-decoded; the key stays "k%20".
    EXPECT_EQ(NSStringRVUrl::UrlParametersToDictionary("?n=%E4%B8%AD%20x&k%20=v"), (Map{{"n", "中 x"}, {"k%20", "v"}}));
    // An undecodable value gives no text: its pair adds nothing.
    EXPECT_EQ(NSStringRVUrl::UrlParametersToDictionary("?bad=%zz&ok=1"), (Map{{"ok", "1"}}));
    // A "?" with nothing after it still yields one pair, unlike a URL without "?", which yields
    // nullopt.
    EXPECT_EQ(NSStringRVUrl::UrlParametersToDictionary("x?"), (Map{{"", ""}}));
}

TEST(NSStringRVUrl, ExtensionAndFileName) {
    EXPECT_EQ(NSStringRVUrl::getUrlExtension("http://h/v/a.b.mp4"), ".mp4");
    EXPECT_EQ(NSStringRVUrl::getUrlExtension("http://h/v/photo.jpg?x=1"), ".jpg");
    EXPECT_EQ(NSStringRVUrl::getUrlExtension("http://h/v/readme"), "");
    EXPECT_EQ(NSStringRVUrl::getUrlExtension(""), "");
    // The default stands in only for a blank URL. A real URL without an extension gives "", as the
    // readme case shows.
    EXPECT_EQ(NSStringRVUrl::getUrlExtensionDefaultExtension("", std::string(".png")), ".png");
    EXPECT_EQ(NSStringRVUrl::getUrlExtensionDefaultExtension(" ", std::nullopt), std::nullopt);
    EXPECT_EQ(NSStringRVUrl::getUrlExtensionDefaultExtension("http://h/readme", std::string(".png")), "");

    EXPECT_EQ(NSStringRVUrl::getUrlLastPathComponent("http://h/v/clip-1.mp4"), "clip-1.mp4");
    // The name ends after one extension, so the ".c" is left out.
    EXPECT_EQ(NSStringRVUrl::getUrlLastPathComponent("/a.b.c"), "a.b");
    EXPECT_EQ(NSStringRVUrl::getUrlLastPathComponent("  "), "");
    EXPECT_EQ(NSStringRVUrl::getUrlLastPathComponent("nothing"), "");
}
