// The HTTP client against Debian's nginx: redirects followed only when asked for and only
// to addresses the request's rule lets pass, at most the hops asked for; a file's own bytes
// asked for in the identity encoding, and a body the server codes anyway refused rather
// than taken as the file.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Platform/Foundation/HttpClient.h"
#include "Platform/Testing/NginxServer.h"
#include "Platform/Testing/Testing.h"

namespace {

std::string nginxBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 509) & 0xFF);
    return bytes;
}

class HttpClientNginx : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(nginx_.start()) << nginx_.why(); }
    pf::testing::NginxServer nginx_;
};

TEST_F(HttpClientNginx, RedirectsAreFollowedOnlyWhereTheRuleLetsThemGo) {
    const std::string bytes = nginxBytes(5000);
    ASSERT_TRUE(nginx_.put("a.bin", bytes));
    auto client = pf::HttpClient::create();
    const std::string port = ":" + std::to_string(nginx_.secondPort()) + "/";
    struct Case {
        const char* location;
        int hops;
        bool withRule;
        int status;  // 0: failed
        bool refused;
    };
    const Case cases[] = {
        {"moved", 0, false, 302, false},  // not asked for: the 302 is the answer
        {"moved", 3, true, 200, false},   // the same host on another port passes
        {"away", 3, true, 0, true},       // "localhost" does not
        {"away", 3, false, 200, false},   // no rule: any hop
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.location) + " " + std::to_string(c.hops));
        auto request = pf::HttpRequest::get(nginx_.url(c.location, "a.bin"));
        request.maxRedirects = c.hops;
        std::vector<std::string> asked;
        if (c.withRule)
            request.redirectAllowed = [&](const std::string& url) {
                asked.push_back(url);
                return url.rfind("http://127.0.0.1" + port, 0) == 0;
            };
        const auto answer = client->sendSync(request);
        EXPECT_EQ(answer.statusCode, c.status) << answer.errorText;
        EXPECT_EQ(answer.answerRefused, c.refused);
        if (c.status == 200) EXPECT_TRUE(answer.body == bytes);
        if (c.withRule) EXPECT_EQ(asked.size(), 1u);
    }
}

TEST_F(HttpClientNginx, AFileIsAskedForUncodedAndACodedBodyIsRefused) {
    const std::string bytes = nginxBytes(200000);
    ASSERT_TRUE(nginx_.put("page.bin", bytes, true));
    auto client = pf::HttpClient::create();
    const std::string file = pf::testing::freshDirectory("HttpClientNginx") + "/page.bin";
    // Into a file, and a range: refused, nothing coded kept as the bytes.
    auto toFile = pf::HttpRequest::get(nginx_.url("gzip", "page.bin"));
    toFile.bodyFilePath = file;
    auto ranged = pf::HttpRequest::get(nginx_.url("gzip", "page.bin"));
    ranged.setRange(0, 999);
    for (const auto* request : {&toFile, &ranged}) {
        const auto answer = client->sendSync(*request);
        EXPECT_FALSE(answer.ok());
        EXPECT_TRUE(answer.answerRefused);
        EXPECT_NE(answer.errorText.find("gzip"), std::string::npos) << answer.errorText;
        EXPECT_TRUE(answer.body.empty());
    }
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).size(), 0u);
    for (const auto& line : nginx_.accessLog()) EXPECT_NE(line.find("accept-encoding=identity"), std::string::npos) << line;
    // The same file uncoded, and a plain request (neither a file nor a range) as before.
    auto plain = pf::HttpRequest::get(nginx_.url("files", "page.bin"));
    plain.bodyFilePath = file;
    EXPECT_EQ(client->sendSync(plain).statusCode, 200);
    std::ifstream again(file, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(again), {}) == bytes);
    const auto page = client->sendSync(pf::HttpRequest::get(nginx_.url("gzip", "page.bin")));
    EXPECT_EQ(page.statusCode, 200);
    EXPECT_EQ(page.header("Content-Encoding"), "gzip");
}

}  // namespace
