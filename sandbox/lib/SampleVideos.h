#pragma once
// The sample course videos: MPEG-4 files of a moving test pattern and a tone, made with
// FFmpeg's encoders when first asked for, and served with Range support under
// "/static/video/<name>", counting the bytes sent.

#include <atomic>
#include <cstdint>
#include <string>

namespace pf {
struct HttpServerRequest;
struct HttpServerResponse;
}  // namespace pf

namespace kvr::sandbox {

struct SampleVideoShape {
    int width = 320;
    int height = 240;
    double seconds = 3;
    int framesPerSecond = 25;
    bool h264 = true;  // else MPEG-4 part 2
    bool audio = true;  // AAC, a 440 Hz tone
    int keyFrameInterval = 25;
    // Fine grain over the picture, so the encoder spends the bit rate a detailed picture
    // (a screen recording) takes, instead of the few bytes of flat bars.
    bool grain = false;
    bool video = true;  // false: sound only
    // Shapes phones and cameras write: a display rotation (90, 180, 270 degrees clockwise),
    // pixels that are not square, a fragmented file (a fragment per key frame, its video
    // before its sound), frames that come at uneven times (pairs 40 ms apart, every 200 ms),
    // and the index at the end of the file.
    int rotation = 0;
    int pixelAspectNum = 1, pixelAspectDen = 1;
    bool fragmented = false;
    bool variableFrameRate = false;
    bool indexAtEnd = false;
    // The sound lasts to the very end: its last AAC frame is a short one, which decodes
    // into a whole frame that runs past the file's length (as encoders' files do).
    bool soundToTheEnd = false;
    // Time stamps away from zero: the first picture and sound at `startAt` seconds with no
    // edit list to say so (as the fragments of a live stream keep their times; only a
    // fragmented file can hold them).
    double startAt = 0;
    // Start times recorders and cameras write (an edit list says so): the first picture and
    // the first sound later than 0 (either before the other), and B-frames, whose decode
    // times start before 0.
    double videoStartSeconds = 0;
    double audioStartSeconds = 0;
    int bFrames = 0;
    // The sound's rate (samples a second) and channels.
    int audioRate = 48000;
    int audioChannels = 1;
    // Holes in the sound, as at the joins of a merged recording: `soundGapSeconds` without
    // sound every `soundGapEvery` seconds (the pictures go on).
    double soundGapEvery = 0;
    double soundGapSeconds = 0;
    // A tone whose pitch rises all along instead of 440 Hz, so any stretch of the sound
    // tells its time.
    bool soundSweep = false;
};

// The file's bytes; empty, with the reason in `error`, when an encoder is missing.
std::string makeSampleVideo(const SampleVideoShape& shape, std::string* error = nullptr);

// The served names: "sample.mp4" (320 x 240, 3 s), "sample-long.mp4" (320 x 240, 12 s),
// "sample-720p.mp4" (1280 x 720, 5 s) and "sample-mpeg4.mp4" (MPEG-4 video, 2 s). Made once a
// process; nullptr for another name.
const std::string* sampleVideoBytes(const std::string& name);

// Bytes of sample videos sent by one server.
struct SampleVideoCounter {
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::uint64_t> requests{0};
};

// GET and HEAD of "/static/video/<name>"; a Range gives 206 with that part.
void serveSampleVideo(const pf::HttpServerRequest& request, pf::HttpServerResponse& response,
                      SampleVideoCounter& counter);

}  // namespace kvr::sandbox
