/*
 * Builds a recorded lesson's files in memory and serves them over HTTP, or serves the voice
 * recorded for a lesson. makeSampleReplay writes board and chat as index files of fixed-size
 * records that point into body files. sampleReplayBytes hands out these files and the sound; each
 * is made on first use and kept for the process, so its pointers stay valid. serveRecordedVoice
 * returns false with the response untouched when it has no recording to send, so the same path can
 * still go to serveSampleReplay.
 */
#include "SampleReplay.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/HttpServer.h"
#include "MediaRelay.h"
#include "Platform/Foundation/Resources.h"
#include "SampleVideos.h"
#include "SandboxEndpoints.h"

namespace kvr::sandbox {

namespace {

using json = nlohmann::json;

constexpr const char* kSampleReplaySound = "voice.mp4";

// Little-endian, as the recorder writes its indexes.
void sampleReplayPut(std::string& out, std::uint64_t value, int bytes) {
    // Lowest byte first: 800 is 0x320, so an 8 byte field holds 20 03 and six zeros.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

json sampleReplayStroke(int page, double x0, double y0, double x1, double y1) {
    json points = json::array();
    // Nine points with both ends included: from -0.35 to 0.1 the middle one has t = 0.5 and x =
    // -0.125.
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        points.push_back({{"x", x0 + (x1 - x0) * t}, {"y", y0 + (y1 - y0) * t}});
    }
    return {{"ActionTypeKey", "data_name_action"},
            {"data", {{"actionType", 0}, {"width", 0.008}, {"pageId", page}, {"type", 4 + 2048}, {"pointsArr", points}}}};
}

json sampleReplayChat(const std::string& uid, int role, const std::string& name, const std::string& text) {
    return {{"userid", uid}, {"role", role}, {"content", text}, {"msgtype", 1}, {"username", name}};
}

std::map<std::string, std::string> makeSampleReplay() {
    struct BoardRecord {
        std::uint64_t ms;
        int page;
        int kind;  // 1 stroke, 2 clear, 3 page selection
        json envelope;
    };
    // Board positions run from -0.5 to 0.5 around the page's centre.
    const BoardRecord board[] = {
        {800, 0, 1, sampleReplayStroke(0, -0.35, -0.2, 0.1, -0.15)},
        {1800, 0, 1, sampleReplayStroke(0, -0.3, 0.05, 0.25, 0.2)},
        {3500, 1, 3, {{"ActionTypeKey", "data_name_select"}, {"data", {{"PageIdKey", 1}}}}},
        {4200, 1, 1, sampleReplayStroke(1, -0.25, -0.25, 0.3, 0.1)},
        {6500, 1, 2, {{"ActionTypeKey", "data_name_clean"}, {"data", {{"PageIdKey", 1}}}}},
        {7200, 1, 1, sampleReplayStroke(1, -0.2, 0.2, 0.35, -0.1)},
    };
    std::map<std::string, std::string> files;
    // Stays valid while more files are inserted below, because a std::map does not move its
    // elements.
    std::string& index = files["doodle_index"];
    for (const auto& r : board) {
        std::string& body = files["doodle_body_" + std::to_string(r.page)];
        const std::string text = r.envelope.dump();
        // A record takes 8 + 8 + 8 + 2 + 2 = 28 bytes: time, offset, length, page, kind. The
        // offset is the body's size before the text is appended, so the append must come last.
        // Each page has its own body, so page 1 starts again at offset 0.
        sampleReplayPut(index, r.ms, 8);
        sampleReplayPut(index, body.size(), 8);
        sampleReplayPut(index, text.size(), 8);
        sampleReplayPut(index, static_cast<std::uint64_t>(r.page), 2);
        sampleReplayPut(index, static_cast<std::uint64_t>(r.kind), 2);
        body += text;
    }
    const std::pair<std::uint64_t, json> chats[] = {
        {1200, sampleReplayChat("10001", 1, "王建国", "同学们好，今天讲一元一次方程")},
        {5200, sampleReplayChat("40001", 4, "李明", "老师，这一步为什么要移项？")},
        {5900, sampleReplayChat("10001", 1, "王建国", "移项后同类项才能合并")},
    };
    std::string& imIndex = files["im_index"];
    std::string& imBody = files["im_body"];
    for (const auto& [ms, chat] : chats) {
        const std::string text = chat.dump();
        // Chat records take 24 bytes, without page and kind. Offset and length count UTF-8 bytes,
        // not characters.
        sampleReplayPut(imIndex, ms, 8);
        sampleReplayPut(imIndex, imBody.size(), 8);
        sampleReplayPut(imIndex, text.size(), 8);
        imBody += text;
    }
    std::string& ver = files["ver"];
    sampleReplayPut(ver, 2, 4);
    return files;
}

std::string makeSampleReplaySound() {
    SampleVideoShape sound;
    sound.width = 64;
    sound.height = 48;
    sound.framesPerSecond = 5;
    // At 5 frames a second this keeps key frames at most one second apart.
    sound.keyFrameInterval = 5;
    sound.seconds = kSampleReplaySeconds;
    return makeSampleVideo(sound);
}

const std::map<std::string, std::string>& sampleReplay() {
    static std::once_flag once;
    static std::map<std::string, std::string> files;
    // The map is not changed after this, so threads can read it without a lock.
    std::call_once(once, [] { files = makeSampleReplay(); });
    return files;
}

}  // namespace

const std::vector<SampleReplayFile>& sampleReplayFiles() {
    // The made files' names must match the keys that makeSampleReplay fills; a board page added
    // there needs its body and picture listed here.
    static const std::vector<SampleReplayFile> files = {
        {"ver", 8, 0},          {"voice.mp4", 7, 0}, {"doodle_index", 4, 0},  {"im_index", 6, 0},
        {"im_body", 5, 0},      {"doodle_body_1", 3, 1}, {"1.png", 1, 1}, {"doodle_body_0", 3, 0},
        {"0.png", 1, 0},
    };
    return files;
}

const std::string* sampleReplayBytes(const std::string& name) {
    if (name == kSampleReplaySound) {
        // Encoded on first use, never while the sandbox seeds.
        static std::once_flag once;
        static std::string sound;
        std::call_once(once, [] { sound = makeSampleReplaySound(); });
        // A failed encoding leaves the string empty and is reported as nullptr. call_once does not
        // run again, so that result stays.
        return sound.empty() ? nullptr : &sound;
    }
    const auto& files = sampleReplay();
    auto it = files.find(name);
    return it == files.end() || it->second.empty() ? nullptr : &it->second;
}

std::int64_t sampleReplayFileSize(const std::string& name) {
    // Tested first, because sampleReplayBytes would encode the sound just to learn its size.
    if (name == kSampleReplaySound) return 0;
    if (const std::string* bytes = sampleReplayBytes(name)) return static_cast<std::int64_t>(bytes->size());
    auto path = pf::Resources::pathForResource("courseware/" + name);
    return path ? static_cast<std::int64_t>(pf::FileManager::fileSizeAtPath(*path)) : 0;
}

void serveSampleReplay(const pf::HttpServerRequest& request, pf::HttpServerResponse& response) {
    // The lesson in the path is not looked at, so each lesson gets the same replay.
    const std::string name = request.path.substr(request.path.find_last_of('/') + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
        serveSampleCourseware(name, response);
        return;
    }
    const std::string* bytes = sampleReplayBytes(name);
    if (!bytes) {
        response.status = 404;
        response.setBody("not found", "text/plain");
        return;
    }
    response.headers.set("Accept-Ranges", "bytes");
    response.setBody(*bytes, name == "voice.mp4" ? "video/mp4" : "application/octet-stream");
}

std::optional<std::int64_t> recordedVoiceSize(const std::string& recordingsDirectory, const std::string& lesson) {
    const std::string path = MediaRelay::voicePath(recordingsDirectory, lesson);
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // An empty file counts as no recording.
    if (ec || size == 0) return std::nullopt;
    return static_cast<std::int64_t>(size);
}

bool serveRecordedVoice(const pf::HttpServerRequest& request, pf::HttpServerResponse& response,
                        const std::string& recordingsDirectory) {
    // "/static/playback/<lesson>/voice.mp4"
    const std::string prefix = "/static/playback/";
    const std::size_t slash = request.path.find_last_of('/');
    // The prefix has 17 characters, so a last slash beyond index 17 means a lesson that is not
    // empty. "/static/playback/7/voice.mp4" has it at 18 and gives "7";
    // "/static/playback/voice.mp4" has it at 16 and is refused.
    if (request.path.compare(0, prefix.size(), prefix) != 0 || slash <= prefix.size() ||
        request.path.substr(slash + 1) != kSampleReplaySound)
        return false;
    const std::string lesson = request.path.substr(prefix.size(), slash - prefix.size());
    const std::string path = MediaRelay::voicePath(recordingsDirectory, lesson);
    if (path.empty() || !recordedVoiceSize(recordingsDirectory, lesson)) return false;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Catches a file that could not be opened, such as one removed after its size was read.
    if (!in.good() && !in.eof()) return false;
    response.headers.set("Accept-Ranges", "bytes");
    response.setBody(bytes, "video/mp4");
    return true;
}

}  // namespace kvr::sandbox
