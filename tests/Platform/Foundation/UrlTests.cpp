/*
 * Checks how addresses are taken apart and which of them a router accepts. Most tests feed text to
 * Url::parse, which gives either a normalised address or nothing, and then compare its parts or
 * ask about origin and domain. The host matters most, since a host read differently from the way a
 * browser reads it would make domain checks worthless. The router test builds on the same ground:
 * whole addresses are reduced to their path before a route is matched.
 */
#include <gtest/gtest.h>

#include <any>

#include "Platform/Foundation/Sanitizers.h"
#include "Platform/Foundation/URLRouter.h"
#include "Platform/Foundation/Url.h"

#if KVR_ASAN
#include <sanitizer/lsan_interface.h>
#endif

using pf::Url;

// Every entry must come out with the scheme "https", also the one in capitals, and an address
// without a path gets "/".
TEST(Url, HostIsTheOneABrowserConnectsTo) {
    struct Case {
        const char* text;
        const char* host;
        const char* path;
    };
    const Case cases[] = {
        {"https://kivora.example/a/b?x=1#top", "kivora.example", "/a/b"},
        {"HTTPS://KIVORA.Example", "kivora.example", "/"},
        // A backslash ends the authority: what follows is the path, not user info.
        {"https://evil.example\\@kivora.example/", "evil.example", "/@kivora.example/"},
        {"https://evil.example\\\\kivora.example", "evil.example", "//kivora.example"},
        // User info ends at the last "@" before the path.
        {"https://kivora.example@evil.example/", "evil.example", "/"},
        // Any run of slashes (or none) starts the authority.
        {"https:////evil.example/x", "evil.example", "/x"},
        {"https:evil.example/x", "evil.example", "/x"},
        // Tabs and line breaks inside are dropped, blanks around are trimmed.
        {"  https://kiv\tora.exa\nmple/p \n", "kivora.example", "/p"},
        {"https://kivora.example:8443/p", "kivora.example", "/p"},
        {"https://[::1]:9/", "[::1]", "/"},
    };
    for (const auto& c : cases) {
        auto url = Url::parse(c.text);
        // The assertion ends the test at the first refused address, because the lines after it
        // read through the result.
        ASSERT_TRUE(url) << c.text;
        EXPECT_EQ(url->scheme, "https") << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->path, c.path) << c.text;
    }
    auto full = Url::parse("https://kivora.example:8443/a?x=1#top");
    EXPECT_EQ(full->port, 8443);
    EXPECT_EQ(full->query, "x=1");
    EXPECT_EQ(full->fragment, "top");
    // In the query a backslash is only a character.
    EXPECT_EQ(Url::parse("https://a.example/p?q=\\@b.example")->host, "a.example");
}

TEST(Url, RefusesWhatIsNoAbsoluteAddress) {
    // Among these, 99999 is above 65535, the highest port there is, and "1http" fails because a
    // scheme has to begin with a letter.
    const char* bad[] = {
        "",
        "kivora.example/path",
        "/course/list",
        "://kivora.example",
        "https://",
        "https:///",
        "https://bad host.example/",
        "https://kivora.example:99999/",
        "https://kivora.example:port/",
        "1http://kivora.example/",
    };
    for (const char* text : bad) EXPECT_FALSE(Url::parse(text)) << text;
    // The 18 characters before the run push the text past kMaxLength.
    EXPECT_FALSE(Url::parse("https://a.example/" + std::string(Url::kMaxLength, 'a')));
}

// Refusing the address and parsing it are both accepted, but a parsed one must have a host. What
// counts is that the failure path frees its memory, which builds with the address sanitizer
// verify.
TEST(Url, AHostLibcurlCannotWriteInPunycodeLeavesNothingBehind) {
    // Characters the punycode conversion refuses: libcurl fails and may keep its copy.
    const char* hosts[] = {"http://ex\u200Bample.com/", "http://\u212A.com/", "http://a\u00AD.test/p?q=1"};
    for (const char* text : hosts) {
        auto url = Url::parse(text);
        if (url) EXPECT_FALSE(url->host.empty()) << text;
    }
#if KVR_ASAN
    // This check returns 0 when nothing has leaked and lets the program go on, so the leak is
    // reported against this test.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

// A blank becomes %20 in the path and in the query alike, and 课 becomes its three UTF-8 bytes, E8
// AF BE.
TEST(Url, EscapesWhatBrowsersEscapeInThePath) {
    auto url = Url::parse("https://kivora.example/课 程?a=b c");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->path, "/%E8%AF%BE%20%E7%A8%8B");
    EXPECT_EQ(url->query, "a=b%20c");
}

TEST(Url, FileAndOtherSchemes) {
    auto file = Url::parse("file:///home/a%20b/index.html");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->scheme, "file");
    EXPECT_EQ(file->host, "");
    EXPECT_EQ(file->path, "/home/a%20b/index.html");
    // "localhost" in a file address means this machine, so it gives the same empty host as none at
    // all.
    EXPECT_EQ(Url::parse("file://localhost/x")->host, "");

    auto app = Url::parse("kvr://course/detail?id=3");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->scheme, "kvr");
    EXPECT_EQ(app->host, "course");
    EXPECT_EQ(app->path, "/detail");
}

TEST(Url, OriginsAndDomains) {
    auto a = *Url::parse("https://kivora.example/x");
    // 443 is the default port of https, so naming it changes nothing. Another scheme or port makes
    // another origin.
    EXPECT_TRUE(a.sameOrigin(*Url::parse("https://kivora.example:443/y")));
    EXPECT_FALSE(a.sameOrigin(*Url::parse("http://kivora.example/x")));
    EXPECT_FALSE(a.sameOrigin(*Url::parse("https://kivora.example:8443/x")));

    EXPECT_TRUE(Url::parse("https://m.kivora.example/")->hostIsOrIsUnder("kivora.example"));
    EXPECT_TRUE(a.hostIsOrIsUnder("kivora.example"));
    // The match must begin at a dot, or any name that merely ends in the same letters would pass.
    // A numeric address has no parent domains, so its tail does not count either.
    EXPECT_FALSE(Url::parse("https://evilkivora.example/")->hostIsOrIsUnder("kivora.example"));
    EXPECT_FALSE(Url::parse("https://10.0.0.1/")->hostIsOrIsUnder("0.1"));
}

TEST(UrlRouter, RoutesPathsAndThePathOfWholeAddresses) {
    pf::URLRouter router;
    std::vector<std::string> objects;
    // The pattern takes exactly one path segment and hands it over as a std::string inside
    // std::any; any_cast throws if the type differs.
    router.addRouteHandler("/:object", [&](const pf::URLRouter::Parameters& p) {
        objects.push_back(std::any_cast<std::string>(p.at("object")));
        return true;
    });
    for (const char* url : {"/course", "kvr://app/course?x=1", "https://a.example/x/../course"})
        EXPECT_TRUE(router.routeURLWithParameters(url)) << url;
    // The last address has the path /b/c/d, since the backslash ends the host, and three segments
    // do not fit the route.
    for (const char* url : {"", "/a b", "/x/y", "https://", "https://a.example\\b/c/d"})
        EXPECT_FALSE(router.routeURLWithParameters(url)) << url;
    // Exactly three entries show that the handler did not run for a refused address.
    EXPECT_EQ(objects, (std::vector<std::string>{"course", "course", "course"}));
}
