#pragma once
// Media files over FFmpeg: MPEG-4 files (H.264 or MPEG-4 video, AAC audio) read from a
// file or from any byte source (the player's resource loader), decoded into bitmaps and
// 48 kHz mono samples; a frame as a thumbnail; and the remux of files into one MPEG-4
// file (encoding again only a track whose shape differs between files). Files are outside
// input: only the MPEG-4 demuxer and these three codecs are used, and a picture larger
// than the picture cap is refused.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Image.h"

namespace pf {

// Where the demuxer reads its bytes. readAt may block (a stream waits for the network);
// cancel() makes every waiting and later read fail, from any thread.
class MediaByteSource {
public:
    virtual ~MediaByteSource() = default;
    // Up to `size` bytes at `offset` into `out`: the count read, 0 at the end, -1 on failure.
    virtual std::int64_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) = 0;
    // The whole length in bytes; -1 when unknown.
    virtual std::int64_t length() = 0;
    virtual void cancel() {}
};

// The bytes of a file on disk; nullptr when it cannot be opened.
std::shared_ptr<MediaByteSource> mediaFileByteSource(const std::string& path);

struct MediaFileInfo {
    double duration = 0;  // seconds; 0 when the file gives none
    bool hasVideo = false;
    bool hasAudio = false;
    int width = 0;  // of the video as it is shown: turned and with square pixels
    int height = 0;
    int rotation = 0;  // degrees clockwise the pictures are turned to be shown: 0, 90, 180, 270
    double frameRate = 0;
    std::string videoCodec;  // "h264", "mpeg4"
    std::string audioCodec;  // "aac"
};

struct MediaVideoFrame {
    double time = 0;  // seconds from the start
    std::shared_ptr<const ui::Bitmap> bitmap;
};

struct MediaAudioChunk {
    double time = 0;
    std::vector<std::int16_t> samples;  // 48 kHz mono
};

struct MediaFileReaderOptions {
    bool decodeVideo = true;
    bool decodeAudio = true;
    // Decoder threads; 1 decodes on the reading thread alone.
    int threads = 1;
    // False: the facts are the container's index alone, nothing is read ahead to probe
    // the streams (a quick check of a file that will not be decoded).
    bool probeStreams = true;
};

class MediaFileReader {
public:
    enum class Step { Video, Audio, End, Error };

    // Opens and checks the file: nullptr, with the reason in `error`, for anything that is
    // not a playable MPEG-4 file within the caps.
    static std::unique_ptr<MediaFileReader> open(std::shared_ptr<MediaByteSource> source, std::string* error = nullptr,
                                                 MediaFileReaderOptions options = {});
    static std::unique_ptr<MediaFileReader> openFile(const std::string& path, std::string* error = nullptr,
                                                     MediaFileReaderOptions options = {});
    ~MediaFileReader();
    MediaFileReader(const MediaFileReader&) = delete;
    MediaFileReader& operator=(const MediaFileReader&) = delete;

    const MediaFileInfo& info() const;
    // Decodes on until one video frame or audio chunk is out. Error also for a frame
    // past the picture cap or a stream that decodes nothing for too long.
    Step next(MediaVideoFrame* video, MediaAudioChunk* audio);
    // Moves to `seconds`: the next frames and chunks start at that time (those before
    // it are decoded and dropped). False when the file cannot seek there.
    bool seek(double seconds);
    const std::string& errorText() const;

    // Largest picture a frame may have, as for pictures.
    static std::uint64_t maxFramePixels();

private:
    MediaFileReader();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The frame on screen at `seconds` (the last one when the file ends before) of a file or of an http(s) address read with Range requests; nullptr when there is none.
std::shared_ptr<ui::Image> mediaThumbnailAtTime(const std::string& pathOrUrl, double seconds,
                                                std::string* error = nullptr);

struct MediaRemuxResult {
    bool ok = false;
    double duration = 0;        // of the written file, seconds
    std::int64_t packets = 0;   // written
    bool inputsCut = false;     // some input ended in unreadable data, which was left out
    bool reencoded = false;     // the inputs' tracks differed: one of them was encoded again
    std::string error;
};

// Writes the packets of `inputs`, one after another, into one MPEG-4 file at `output`:
// one video track and one audio track, as far as any input has one; every input starts
// where the one before it ended, in all tracks (an input without sound leaves a silence),
// from where its own first track begins, and the sound's start-up padding is not repeated
// at a join. Where every input's track has the same codec, set-up and shape throughout,
// its packets are copied (a picture's turn is kept); else that track is decoded and
// encoded again in the first input's shape: pictures upright at the first input's shown
// size, each whole and centred on black; sound at its rate and channels. What of an input is readable is
// kept and a cut or broken tail is left out (the repair of a recording is the remux of one
// input). The output is written to a temporary name, renamed when complete and removed on
// failure.
MediaRemuxResult mediaRemuxFiles(const std::vector<std::string>& inputs, const std::string& output);

}  // namespace pf
