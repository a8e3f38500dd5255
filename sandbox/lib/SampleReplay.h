#pragma once
// The recorded replay of the sample week's finished lessons, as a teacher's tablet would
// have stored it: board index and bodies (strokes on two courseware pages, a turn, a
// clear), chat index and body, the version file and the lesson's sound (AAC in MPEG-4),
// served under "/static/playback/<lesson>/<name>"; the page pictures are the sample
// courseware's. Made once a process.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pf {
struct HttpServerRequest;
struct HttpServerResponse;
}  // namespace pf

namespace kvr::sandbox {

struct SampleReplayFile {
    const char* name;
    int type;  // the replay-file kinds: 1 page picture, 3-6 board and chat, 7 sound, 8 version
    int pageId;
};

// The files of a sample replay, in the order the play info lists them.
const std::vector<SampleReplayFile>& sampleReplayFiles();
// The bytes of a file of the sample replay (not the page pictures); nullptr for another name.
const std::string* sampleReplayBytes(const std::string& name);
// The size the play info lists for a file (the page pictures' from the resources); 0, as
// for a size not known, for the sound, which is encoded only when first fetched.
std::int64_t sampleReplayFileSize(const std::string& name);
// The sound's length in seconds.
inline constexpr double kSampleReplaySeconds = 10;

// GET and HEAD of "/static/playback/<lesson>/<name>" (ranges honoured by the server).
void serveSampleReplay(const pf::HttpServerRequest& request, pf::HttpServerResponse& response);
// "/static/playback/<lesson>/voice.mp4" of a lesson whose voice the media relay recorded
// into `recordingsDirectory`: true when it answered.
bool serveRecordedVoice(const pf::HttpServerRequest& request, pf::HttpServerResponse& response,
                        const std::string& recordingsDirectory);
// The size of a lesson's recorded voice file; none when it has none.
std::optional<std::int64_t> recordedVoiceSize(const std::string& recordingsDirectory, const std::string& lesson);

}  // namespace kvr::sandbox
