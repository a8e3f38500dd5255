/*
 * Sends device reports, file uploads and picture requests to a running sandbox, then compares the
 * replies with what the server kept. Requests go out through the fixture's helpers, and results
 * are read back two ways: over HTTP from addresses found in replies, and directly from server_,
 * through its rows, stored names and request log. Several checks count entries or take the first
 * or last one, so they depend on the requests made before them in the same test. Pictures are
 * decoded and not just fetched, which catches a file served under the right name with the wrong
 * content.
 */
#include <filesystem>

#include "Platform/UI/Image.h"
#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

TEST_F(SandboxTest, ReportServerRegistersDevicesAndStoresPushedRows) {
    json device = {{"os", "ios"},    {"osVer", "12.0"},   {"deviceType", "phone"}, {"deviceId", "D-1"},
                   {"brand", "ios"}, {"model", "iPhone"}, {"verCode", "1.2.1"}};
    Reply init = postJson("/rest/report/init", device);
    // This server reports success as a status of "200" in the body, not as the code of the app
    // server.
    ASSERT_EQ(init.body.value("status", ""), "200") << init.raw;
    const std::string guid = init.body.value("guid", "");
    EXPECT_FALSE(guid.empty());
    // The call inside the check is a second registration. The same device gets a new guid, and the
    // two rows expected next are the result of both calls.
    EXPECT_NE(postJson("/rest/report/init", device).body.value("guid", ""), guid);
    EXPECT_EQ(server_->reportRows("device").size(), 2u);

    json log = {{"logId", 1}, {"level", 0}, {"module", 9}, {"platform", 2}, {"guid", guid}, {"createTime", 1}};
    json report = {{"logId", 2}, {"level", 999}, {"reportId", 2000001}, {"platform", 2}, {"guid", guid}};
    // The inner braces make arrays, so each list holds one row.
    Reply push = postJson("/rest/report/push", {{"logs", {log}}, {"reports", {report}}});
    EXPECT_EQ(push.body.value("status", ""), "200") << push.raw;
    ASSERT_EQ(server_->reportRows("log").size(), 1u);
    // Rows are kept as JSON text and have to be parsed before a field can be compared.
    EXPECT_EQ(json::parse(server_->reportRows("log")[0])["logId"], 1);
    ASSERT_EQ(server_->reportRows("report").size(), 1u);
    EXPECT_EQ(json::parse(server_->reportRows("report")[0])["reportId"], 2000001);

    // A batch with one row lacking its device id is refused whole.
    json orphan = log;
    // The batch pairs this row with one that was accepted before, so the count staying at 1 shows
    // that the good row was dropped with it.
    orphan.erase("guid");
    EXPECT_EQ(postJson("/rest/report/push", {{"logs", {log, orphan}}}).body.value("status", ""), "400");
    EXPECT_EQ(server_->reportRows("log").size(), 1u);
    // Valid JSON, but an array where an object is expected.
    EXPECT_EQ(postJson("/rest/report/push", json::array()).body.value("status", ""), "400");

    auto pushes = server_->requestsTo("report/push");
    // One push accepted and two refused; refusals are logged as well. For this server the log's
    // rtnCode holds the status of the reply.
    ASSERT_EQ(pushes.size(), 3u);
    EXPECT_EQ(pushes[0].server, "report");
    EXPECT_EQ(pushes[0].rtnCode, "200");
    EXPECT_EQ(pushes[1].rtnCode, "400");
}

// An empty user id or empty content leaves the whole part out of the form, which is how the two
// refusals at the end of the next test are made.
std::vector<pf::HttpFormPart> fileServerForm(const std::string& userId, int randomName, const std::string& name,
                                             const std::string& content) {
    std::vector<pf::HttpFormPart> parts;
    if (!userId.empty()) parts.push_back(pf::HttpFormPart::field("userId", userId));
    parts.push_back(pf::HttpFormPart::field("dirId", "0"));
    parts.push_back(pf::HttpFormPart::field("productCode", "kvr"));
    parts.push_back(pf::HttpFormPart::field("bizSystem", "kvr"));
    parts.push_back(pf::HttpFormPart::field("isRandomName", std::to_string(randomName)));
    if (!content.empty()) parts.push_back(pf::HttpFormPart::fileData("file", content, name, "text/plain"));
    return parts;
}

TEST_F(SandboxTest, FileServerKeepsUploadsUnderItsOwnNames) {
    struct Case {
        const char* fileName;
        int randomName;
        const char* shownName;  // nullptr: the server's name
        const char* fileType;
    };
    // Of a name with a path in it only the last piece is shown, and a name without an extension
    // gets the type txt.
    const Case cases[] = {
        {"notes.txt", 0, "notes.txt", "txt"},
        {"notes.txt", 1, nullptr, "txt"},
        {"../../escape.sh", 0, "escape.sh", "sh"},
        {"noext", 0, "noext", "txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        auto request = pf::HttpRequest::multipart(url("/rest/v1/uploadFile"),
                                                  fileServerForm("40001", c.randomName, c.fileName, "课件内容"));
        Reply r = send(std::move(request));
        ASSERT_EQ(r.code(), "0000000") << r.raw;
        const json& file = r.biz()["file"];
        for (const char* key : {"fileName", "fileSize", "fileType", "fileUrl", "userId"})
            EXPECT_TRUE(file.contains(key)) << key;
        EXPECT_EQ(file["userId"], "40001");
        // The size is in bytes: the four characters take three each in UTF-8, so it is 12.
        EXPECT_EQ(file["fileSize"], std::string("课件内容").size());
        EXPECT_EQ(file["fileType"], c.fileType);
        // The newest entry is the file just uploaded, as nothing else stores files in between. The
        // address uses this name even when the reply shows the uploader's own.
        const std::string stored = server_->storedFiles().back();
        // The null pointer is tested before a string is made from it, as a string cannot be built
        // from null.
        EXPECT_EQ(file["fileName"], c.shownName ? std::string(c.shownName) : stored);
        EXPECT_EQ(file["fileUrl"], server_->baseUrl() + "/files/" + stored);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(server_->dataDirectory()) / "files" / stored));
        Reply fetched = send(pf::HttpRequest::get(file["fileUrl"]));
        EXPECT_EQ(fetched.raw, "课件内容");
    }
    // Nothing was written outside the files folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(server_->dataDirectory()).parent_path() / "escape.sh"));
    // "%2F" decodes to a slash, which would make this a path to the database one level above the
    // files folder.
    EXPECT_EQ(send(pf::HttpRequest::get(url("/files/..%2Fsandbox.db"))).status, 404);

    auto refused = [&](std::vector<pf::HttpFormPart> parts) {
        return send(pf::HttpRequest::multipart(url("/rest/v1/uploadFile"), std::move(parts))).code();
    };
    // The first form lacks the user id, the second the file; both get the same code.
    EXPECT_EQ(refused(fileServerForm("", 1, "a.txt", "x")), "2000001");
    EXPECT_EQ(refused(fileServerForm("40001", 1, "a.txt", "")), "2000001");
    EXPECT_EQ(server_->requestsTo("rest/v1/uploadFile").front().fileNames, std::vector<std::string>{"notes.txt"});
}

TEST_F(SandboxTest, PictureUploadToTheAppServerWorksSignedInOrOut) {
    // An empty token stands for a client that is not signed in.
    auto upload = [&](const std::string& token) {
        std::vector<pf::HttpFormPart> parts = {
            pf::HttpFormPart::field("orderNum", "1"), pf::HttpFormPart::field("scheduleId", "C100"),
            pf::HttpFormPart::fileData("file", "\xFF\xD8jpeg", "image.jpg", "image/jpeg")};
        return send(pf::HttpRequest::multipart(url("/v1.0.3/rest/upload/image", token), std::move(parts)));
    };
    Reply signedOut = upload("");
    ASSERT_EQ(signedOut.code(), "0000000") << signedOut.raw;
    // The stored picture comes back byte for byte, although these few bytes are no complete JPEG.
    EXPECT_EQ(send(pf::HttpRequest::get(signedOut.biz()["originalUrl"])).raw, "\xFF\xD8jpeg");
    EXPECT_TRUE(signedOut.biz()["thumbUrl"].is_string());

    const std::string token = signIn("teacher01", "10001");
    EXPECT_EQ(upload(token).code(), "0000000");
    server_->expireAccessTokens();
    // An expired token is refused even though sending none at all is accepted, so the token is
    // checked whenever there is one.
    EXPECT_EQ(upload(token).code(), "0000008");
    // The last entry is the upload just refused, and its form fields are in the log all the same.
    EXPECT_EQ(server_->requestsTo("upload/image").back().field("scheduleId"), "C100");
}

TEST_F(SandboxTest, SamplePicturesAreServedByTheirNames) {
    // Width and height matter only for status 200; the refused paths carry zeros that are not
    // compared.
    struct Case {
        const char* path;
        int status;
        double width, height;
    } cases[] = {
        {"/sample/ads/banner-summer.jpg", 200, 750, 200},
        {"/sample/ads/booking-trial.jpg", 200, 750, 200},
        {"/static/avatar/10001.png", 200, 120, 120},
        {"/static/cover/SK1001.png", 200, 320, 180},
        {"/static/notice-2001.png", 200, 750, 200},
        {"/sample/ads/unknown.jpg", 404, 0, 0},
        {"/static/avatar/..%2Fsandbox.db.png", 404, 0, 0},
        {"/static/avatar/10001.svg", 404, 0, 0},
    };
    for (const auto& c : cases) {
        Reply r = send(pf::HttpRequest::get(url(c.path)));
        EXPECT_EQ(r.status, c.status) << c.path;
        // The body of a refusal is no picture, so decoding is skipped.
        if (c.status != 200) continue;
        auto image = ui::Image::imageWithData(r.raw);
        ASSERT_TRUE(image) << c.path;
        // The extra parentheses keep the preprocessor from taking the comma inside the braces as
        // one between macro arguments.
        EXPECT_EQ(image->size(), (ui::Size{c.width, c.height})) << c.path;
    }
}

// Every ad of the sample data, of each type and section, has its picture and its page.
TEST_F(SandboxTest, EverySampleAdsPictureAndPageAreServed) {
    // Counts the ads over the nine combinations of type and section. Without the minimum checked
    // at the end, empty lists would pass without a single picture being looked at.
    std::size_t ads = 0;
    for (int type = 1; type <= 3; ++type)
        for (int section : {0, 1, 2}) {
            Reply list = app("baseData/adlist", plain({{"type", type}, {"sectionId", section}}));
            ASSERT_EQ(list.code(), "0000000") << list.raw;
            for (const auto& ad : list.biz()["items"]) {
                ++ads;
                const std::string picture = ad.value("imgUrl", "");
                Reply image = send(pf::HttpRequest::get(picture));
                EXPECT_EQ(image.status, 200) << picture;
                EXPECT_TRUE(ui::Image::imageWithData(image.raw)) << picture;
                const std::string page = ad.value("adUrl", "");
                // An ad may have no page; its picture has been checked by then.
                if (page.empty()) continue;
                Reply html = send(pf::HttpRequest::get(page));
                EXPECT_EQ(html.status, 200) << page;
                // An activity page: its buttons call the app through the bridge.
                EXPECT_NE(html.raw.find("KVRJsHandler"), std::string::npos) << page;
            }
        }
    EXPECT_GE(ads, 6u);
}

// The launch ad is drawn for the asking device's screen: a pad's fills its landscape screen
// instead of the phone's portrait picture shown pillar-boxed.
TEST_F(SandboxTest, TheLaunchAdsPictureIsTheDevicesOwn) {
    struct Case {
        const char* model;
        bool landscape;
    };
    // The requests differ in the model alone, so a difference in the picture's shape comes from
    // it.
    for (const Case& c : {Case{"phone", false}, Case{"pad", true}}) {
        Reply list = app("baseData/adlist", plain({{"type", 3}, {"model", c.model}}));
        ASSERT_EQ(list.code(), "0000000") << list.raw;
        // Stops here on an empty list, as the first item is read next.
        ASSERT_FALSE(list.biz()["items"].empty()) << c.model;
        const std::string picture = list.biz()["items"][0].value("imgUrl", "");
        Reply image = send(pf::HttpRequest::get(picture));
        ASSERT_EQ(image.status, 200) << picture;
        auto decoded = ui::Image::imageWithData(image.raw);
        ASSERT_TRUE(decoded) << picture;
        // Checks the orientation and not exact sizes: wider than high for the pad, not so for the
        // phone.
        EXPECT_EQ(decoded->size().width > decoded->size().height, c.landscape) << c.model << " " << picture;
    }
}

}  // namespace
}  // namespace sandboxtest
