// The file-transfer page's server as a browser resuming a cut download meets it: a strong
// tag and a date per version of each file, a range taken only under an If-Range of the
// version served (else the file whole), and a body read from the file as it is sent, so that
// a file of any size is never held in memory (a recorded lesson can be a gigabyte).

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CoupleBase/FileTransfer/FileTransferWebServer.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Testing/Testing.h"

namespace kvr {
namespace {

class FileTransferServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Config::shared().mergeText(R"({"fileTransfer": {"host": "127.0.0.1"}})");
        folder_ = pf::testing::freshDirectory("FileTransferServer");
        server_ = FileTransferWebServer::create(folder_);
        std::string error;
        ASSERT_TRUE(server_->startWithPort(0, &error)) << error;
    }
    void TearDown() override { server_->stop(); }

    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(server_->port()) + "/" + server_->pathPrefix() + name;
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
    }
    pf::HttpResponse get(const std::string& name, const std::string& range = "", const std::string& ifRange = "",
                         const std::string& method = "GET") {
        auto request = pf::HttpRequest::get(url(name));
        request.method = method;
        if (!range.empty()) request.headers.set("Range", range);
        if (!ifRange.empty()) request.headers.set("If-Range", ifRange);
        return pf::HttpClient::shared()->sendSync(request);
    }

    std::string folder_;
    std::shared_ptr<FileTransferWebServer> server_;
};

TEST_F(FileTransferServerTest, EachVersionHasAStrongTagAndARangeNeedsItsOwn) {
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 300);
    write("lesson.mp4", bytes);
    const auto first = get("lesson.mp4");
    ASSERT_EQ(first.statusCode, 200);
    EXPECT_TRUE(first.body == bytes);
    const std::string tag = first.header("ETag");
    ASSERT_FALSE(tag.empty());
    EXPECT_NE(tag.rfind("W/", 0), 0u) << "a weak tag cannot go in If-Range";
    ASSERT_FALSE(first.header("Last-Modified").empty());
    EXPECT_EQ(get("lesson.mp4", "", "", "HEAD").header("ETag"), tag);

    struct Case {
        const char* what;
        std::string ifRange;
        int status;
        std::string body;
    } cases[] = {
        {"the version served", tag, 206, bytes.substr(150000)},
        {"no If-Range", "", 206, bytes.substr(150000)},
        {"another tag", "\"0-0-0-0\"", 200, bytes},
        {"a weak tag", "W/" + tag, 200, bytes},
        {"another date", "Tue, 01 Dec 2020 10:00:00 GMT", 200, bytes},
    };
    for (const auto& c : cases) {
        const auto answer = get("lesson.mp4", "bytes=150000-", c.ifRange);
        EXPECT_EQ(answer.statusCode, c.status) << c.what;
        EXPECT_TRUE(answer.body == c.body) << c.what;
    }
    // Replaced by another file of the same size: another tag, and the old one takes no range.
    std::string other = bytes;
    other[0] ^= 1;
    write("lesson.mp4", other);
    struct timespec times[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder_ + "/lesson.mp4").c_str(), times, 0), 0);
    const auto replaced = get("lesson.mp4", "bytes=150000-", tag);
    EXPECT_EQ(replaced.statusCode, 200);
    EXPECT_NE(replaced.header("ETag"), tag);
    EXPECT_TRUE(replaced.body == other);
}

// A file replaced between the look at it and its sending: the bytes sent are those of the
// version the tag names (the old file, still open), never the new file under the old tag,
// which a later If-Range would join to the old one.
TEST_F(FileTransferServerTest, TheTagSentIsOfTheBytesSent) {
    const std::string before(100000, 'a'), after(100000, 'b');
    write("lesson.mp4", before);
    write("next.mp4", after);
    const std::string path = folder_ + "/lesson.mp4";
    server_->stop();
    // The observer runs after the file is looked at and before it is sent.
    bool replaced = false;
    server_->setDownloadObserver([&](const std::string& seen) {
        if (!replaced && seen == path) replaced = ::rename((folder_ + "/next.mp4").c_str(), path.c_str()) == 0;
    });
    std::string error;
    ASSERT_TRUE(server_->startWithPort(0, &error)) << error;
    const auto first = get("lesson.mp4");
    ASSERT_TRUE(replaced);
    ASSERT_EQ(first.statusCode, 200);
    EXPECT_TRUE(first.body == before) << "sent " << first.body.substr(0, 8) << "... under the old file's tag";
    const auto now = get("lesson.mp4");
    EXPECT_TRUE(now.body == after);
    EXPECT_NE(now.header("ETag"), first.header("ETag"));
    // The old tag takes no range of the new file.
    const auto resumed = get("lesson.mp4", "bytes=50000-", first.header("ETag"));
    EXPECT_EQ(resumed.statusCode, 200);
    EXPECT_TRUE(resumed.body == after);
}

// Ranges as a browser or a block-wise downloader asks them of a file sent from disk: a last
// byte past the end is the end, a range starting past it is a 416 naming the length, and
// more than one range (overlapping, many, or a few apart) gets the file once, whole.
TEST_F(FileTransferServerTest, RangesPastTheEndOrTooManyAreAnsweredSoundly) {
    std::string bytes(200000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + i / 500);
    write("board.mp4", bytes);
    std::string overlapping = "bytes=0-";
    for (int i = 0; i < 10; ++i) overlapping += ",0-";
    std::string many = "bytes=0-0";
    for (int i = 1; i < 40; ++i) many += "," + std::to_string(i * 10) + "-" + std::to_string(i * 10);
    struct Case {
        const char* what;
        std::string range;
        int status;
        std::string contentRange, body;
    } cases[] = {
        {"a block reaching past the end", "bytes=150000-1198575", 206, "bytes 150000-199999/200000", bytes.substr(150000)},
        {"the last byte and beyond", "bytes=199999-300000", 206, "bytes 199999-199999/200000", bytes.substr(199999)},
        {"a suffix longer than the file", "bytes=-300000", 206, "bytes 0-199999/200000", bytes},
        {"a start past the end", "bytes=300000-", 416, "bytes */200000", ""},
        {"a start at the end", "bytes=200000-200010", 416, "bytes */200000", ""},
        {"overlapping ranges", overlapping, 200, "", bytes},
        {"many ranges", many, 200, "", bytes},
    };
    for (const auto& c : cases) {
        const auto answer = get("board.mp4", c.range);
        EXPECT_TRUE(answer.ok()) << c.what << ": " << answer.errorText;
        EXPECT_EQ(answer.statusCode, c.status) << c.what;
        EXPECT_EQ(answer.header("Content-Range"), c.contentRange) << c.what;
        if (c.status != 416) EXPECT_TRUE(answer.body == c.body) << c.what;
    }
    // Ranges apart come as the file whole too: parts sent from the file would name no total.
    const auto parts = get("board.mp4", "bytes=0-0,100-101");
    EXPECT_EQ(parts.statusCode, 200);
    EXPECT_TRUE(parts.body == bytes);
}

long transferResidentKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// A file far larger than the server's pieces: asking for a byte of it, its head and a
// middle range raise this process's peak memory by little (the client keeps each answer
// small; the server sends from the file).
TEST_F(FileTransferServerTest, ALargeFileIsSentFromDiskInPieces) {
    constexpr off_t kSize = off_t(256) << 20;
    const std::string path = folder_ + "/recording.mp4";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, kSize), 0);  // sparse: nothing of it on disk
    ASSERT_EQ(::pwrite(fd, "kivora", 6, kSize - 6), 6);
    ::close(fd);
    // The peak is counted from here.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = transferResidentKiB("VmRSS:");
    ASSERT_GT(before, 0);
    const auto tail = get("recording.mp4", "bytes=" + std::to_string(kSize - 6) + "-");
    EXPECT_EQ(tail.statusCode, 206);
    EXPECT_EQ(tail.body, "kivora");
    const auto head = get("recording.mp4", "", "", "HEAD");
    EXPECT_EQ(head.header("Content-Length"), std::to_string(kSize));
    const auto middle = get("recording.mp4", "bytes=100000000-103999999");
    EXPECT_EQ(middle.statusCode, 206);
    EXPECT_EQ(middle.body.size(), 4000000u);
    const long peak = transferResidentKiB("VmHWM:");
    EXPECT_LT(peak - before, 64 * 1024) << "the server held the file in memory (KiB)";
}


// Every step of a path is opened below the one before it and never through a link: a folder
// listed a moment ago and then swapped for a link to somewhere else gives nothing from
// there, and a named pipe in the folder is refused at once instead of holding the server.
TEST_F(FileTransferServerTest, AFolderSwappedForALinkOrAPipeGivesNothing) {
    const std::string outside = pf::testing::freshDirectory("FileTransferOutside");
    std::ofstream(outside + "/secret.txt") << "secret";
    std::filesystem::create_directory(folder_ + "/lesson");
    std::ofstream(folder_ + "/lesson/notes.txt") << "notes";
    ASSERT_EQ(get("lesson/").statusCode, 200);
    ASSERT_EQ(get("lesson/notes.txt").body, "notes");
    std::filesystem::rename(folder_ + "/lesson", folder_ + "/kept");
    std::filesystem::create_directory_symlink(outside, folder_ + "/lesson");
    std::filesystem::copy_file(outside + "/secret.txt", outside + "/notes.txt");
    for (const char* name : {"lesson/notes.txt", "lesson/secret.txt", "lesson/"}) {
        SCOPED_TRACE(name);
        const auto r = get(name);
        EXPECT_EQ(r.statusCode, 404);
        EXPECT_EQ(r.body.find("secret"), std::string::npos);
    }
    const auto listing = get("");
    EXPECT_EQ(listing.statusCode, 200);
    EXPECT_NE(listing.body.find("kept"), std::string::npos);
    EXPECT_EQ(listing.body.find(">lesson"), std::string::npos) << "a link is not listed";
    ASSERT_EQ(::mkfifo((folder_ + "/pipe").c_str(), 0600), 0);
    EXPECT_EQ(get("pipe").statusCode, 404);
}

}  // namespace
}  // namespace kvr
