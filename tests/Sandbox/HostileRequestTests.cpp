// Requests no client would send: deep nesting, numbers past 64 bits, form fields that
// are not text, uploads that claim to be pages. The sandbox refuses them and lives on.

#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <limits>

#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

// The largest signed 64-bit value, 9223372036854775807. As a page number it parses without
// trouble, but the offset (page - 1) * size, with a size of 20, no longer fits in 64 bits.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Brackets that balance, so nested(2) is "[[]]". The text is valid JSON at whatever depth, which
// leaves the depth itself as the ground for refusing it.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(SandboxTest, DeeplyNestedJsonIsRefusedOnEveryServer) {
    const std::string deep = nested(100000);
    // The array sits inside an otherwise ordinary envelope, so the parser meets about 200000
    // brackets before the request can be looked at as a call.
    const std::string envelope = R"({"style":"PLAIN","data":{"a":)" + deep + "}}";
    for (const char* path : {"/v1.0.3/rest/system/time", "/v1.0.3/rest/user/login", "/rest/report/push"}) {
        SCOPED_TRACE(path);
        Reply r = send(pf::HttpRequest::post(url(path), envelope, "application/json"));
        EXPECT_EQ(r.status, 200);
        // The app and report servers answer in different forms: an app reply carries the code
        // 1000002, a report reply the status "400". Either one passes, and the raw text is cut to
        // 200 characters for the failure message.
        EXPECT_TRUE(r.code() == "1000002" || r.body.value("status", "") == "400") << r.raw.substr(0, 200);
    }
    // An ordinary call has to succeed afterwards, which shows that the refusals left the server
    // working.
    EXPECT_EQ(app("system/time", plain(json::object())).code(), "0000000");
}

TEST_F(SandboxTest, PagingAndDateNumbersOutsideSixtyFourBitsAreBadRequests) {
    const std::string student = signIn("student01", "40001");
    const std::string assistant = signIn("assistant01", "30001");
    // Sent by the course/coursewares case alone. It is the digest of the prefix and the secret,
    // with none of the request's fields mixed in.
    const std::string sign = md5(std::string(kPrefix) + kSecret);
    // The token is a pointer to one of the strings above, so those must outlive the table. The
    // adminAll case goes out as the assistant, the others as the student.
    struct Case {
        const char* endpoint;
        json fields;
        const std::string* token;
    };
    const json hugePage = {{"pageNo", kMax}, {"pageSize", 20}};
    // Besides kMax there are 9223372036854775808, one past the range and sent as text, a
    // floating-point 1e300, a word in place of a number, and the smallest 64-bit month, from which
    // not even 1 can be subtracted without overflow.
    const std::vector<Case> cases = {
        {"course/stay", hugePage, &student},
        {"course/all", hugePage, &student},
        {"course/adminAll", hugePage, &assistant},
        {"homework/list", hugePage, &student},
        {"baseData/getSchoolByName", hugePage, &student},
        {"user/payLogs", hugePage, &student},
        {"course/coursewares", {{"courseId", "CR1004"}, {"pageNo", kMax}, {"pageSize", 10000}, {"sign", sign}}, &student},
        {"course/stay", {{"pageNo", "9223372036854775808"}}, &student},
        {"course/stay", {{"pageNo", 1e300}}, &student},
        {"course/stay", {{"pageSize", "ten"}}, &student},
        {"course/detailList", {{"date", kMax}}, &student},
        {"course/calander", {{"month", kMax}}, &student},
        {"course/calander", {{"month", std::numeric_limits<std::int64_t>::min()}}, &student},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.endpoint) + " " + c.fields.dump());
        // The calls carry the token of a signed-in account, and the code expected is the one for a
        // bad request, so a refusal over the session would fail here.
        EXPECT_EQ(app(c.endpoint, plain(c.fields), *c.token).code(), "1000002");
    }
    // Page numbers below 1 still read as the first page.
    Reply first = app("course/stay", plain({{"pageNo", 0}, {"pageSize", 10}}), student);
    ASSERT_EQ(first.code(), "0000000") << first.raw;
    EXPECT_FALSE(first.biz()["items"].empty());
}

// The strings go into the form as the bytes they are, which lets a caller spoil the user id, the
// file name or the content type one at a time.
std::vector<pf::HttpFormPart> uploadForm(const std::string& userId, const std::string& fileName,
                                         const std::string& type, const std::string& content) {
    return {pf::HttpFormPart::field("userId", userId), pf::HttpFormPart::field("isRandomName", "0"),
            pf::HttpFormPart::fileData("file", content, fileName, type)};
}

TEST_F(SandboxTest, FormsThatAreNotTextAreRefusedBeforeAnythingIsStored) {
    // None of these three bytes can occur in valid UTF-8, so no reading of the string as text
    // succeeds.
    const std::string bad = "\xFF\xFE\xC0";
    // Each form has the bad bytes in one place and is sound elsewhere: first the user id, then the
    // file name, then the declared type of the file.
    for (const auto& form : {uploadForm(bad, "a.txt", "text/plain", "x"), uploadForm("40001", bad + ".txt", "text/plain", "x"),
                             uploadForm("40001", "a.txt", bad, "x")}) {
        Reply r = send(pf::HttpRequest::multipart(url("/rest/v1/uploadFile"), form));
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.code(), "1000002") << r.raw;
    }
    // The same check on the app server's picture upload. The picture's bytes are not text either,
    // but file content may be binary; the fault is in the uid field.
    std::vector<pf::HttpFormPart> picture = {pf::HttpFormPart::field("uid", bad),
                                             pf::HttpFormPart::fileData("file", "\xFF\xD8jpeg", "a.jpg", "image/jpeg")};
    Reply r = send(pf::HttpRequest::multipart(url("/v1.0.3/rest/upload/image"), picture));
    EXPECT_EQ(r.code(), "1000002") << r.raw;

    EXPECT_TRUE(server_->storedFiles().empty());
    // The folder has to exist already, because is_empty throws for a path that is not there.
    // Looking on disk also catches a file written but not listed by storedFiles().
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(server_->dataDirectory()) / "files"));
    // Refused requests are still logged. The picture went to another path, so the count is three
    // and not four.
    EXPECT_EQ(server_->requestsTo("rest/v1/uploadFile").size(), 3u);
}

TEST_F(SandboxTest, StoredFilesAreServedByTheirStoredNameNeverTheUploadersType) {
    struct Case {
        const char* fileName;
        const char* claimedType;
        const char* servedType;
    };
    // The served type follows the extension of the name and not the claim: photo.jpg claimed as
    // text/html comes back as image/jpeg. Names ending in html or svg, which a browser could run
    // script from, become plain octet streams.
    const Case cases[] = {
        {"notes.txt", "text/html", "text/plain"},
        {"page.html", "text/html", "application/octet-stream"},
        {"image.svg", "image/svg+xml", "application/octet-stream"},
        {"photo.jpg", "text/html", "image/jpeg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        Reply r = send(pf::HttpRequest::multipart(url("/rest/v1/uploadFile"),
                                                  uploadForm("40001", c.fileName, c.claimedType, "<script>1</script>")));
        ASSERT_EQ(r.code(), "0000000") << r.raw;
        std::optional<pf::HttpResponse> got;
        pf::HttpClient::create()->send(pf::HttpRequest::get(r.biz()["file"]["fileUrl"]),
                                       [&](const pf::HttpResponse& response) { got = response; });
        // The answer arrives through the callback, so the test waits here until got is filled
        // before reading its headers.
        ASSERT_TRUE(pf::testing::runUntil([&] { return got.has_value(); }, 20));
        EXPECT_EQ(got->header("Content-Type"), c.servedType);
        // Tells a browser to keep to the given type and not to guess HTML from the script in the
        // content.
        EXPECT_EQ(got->header("X-Content-Type-Options"), "nosniff");
    }
}

TEST_F(SandboxTest, PasswordsAreKeptAsSaltedHashes) {
    // Opens the database file anew on each call, beside the running server, so a second call sees
    // the change of password made in between.
    auto storedPasswords = [&] {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        const std::string path = (std::filesystem::path(server_->dataDirectory()) / "sandbox.db").string();
        // An EXPECT because the lambda returns a value, and ASSERT needs a function returning
        // void. If opening or preparing fails, stmt stays null, the loop is skipped and the list
        // comes back empty.
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT password FROM accounts WHERE password IS NOT NULL ORDER BY id", -1, &stmt,
                           nullptr);
        // The text pointer is good only until the next step, so each value is copied into out. The
        // query's NOT NULL keeps a null pointer from reaching the string constructor.
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    };
    auto stored = storedPasswords();
    // Guards the two index reads below and keeps the loop from passing over an empty list.
    ASSERT_GE(stored.size(), 2u);
    // Looks for the password anywhere in the stored text, so one kept beside a salt or behind a
    // prefix would be found too.
    for (const auto& text : stored) EXPECT_EQ(text.find(kPassword), std::string::npos);
    EXPECT_NE(stored[0], stored[1]) << "the same password under different salts";

    // Sign-in and a change of password work on the hashes.
    EXPECT_EQ(passwordLogin("teacher01").code(), "0000000");
    EXPECT_EQ(passwordLogin("teacher01", "wrong").code(), "2000001");
    const std::string token = signIn("teacher01", "10001");
    Reply changed = app("user/changePwd", plain({{"oldPassword", kPassword}, {"password", "new-pass-2"}}), token);
    ASSERT_EQ(changed.code(), "0000000") << changed.raw;
    EXPECT_EQ(passwordLogin("teacher01", "new-pass-2").code(), "0000000");
    // The old password now gets the same code as a wrong one.
    EXPECT_EQ(passwordLogin("teacher01").code(), "2000001");
    for (const auto& text : storedPasswords()) EXPECT_EQ(text.find("new-pass-2"), std::string::npos);
}

}  // namespace
}  // namespace sandboxtest
