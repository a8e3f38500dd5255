#pragma once
// What both paths of the remux of MPEG-4 files share: an opened input and owners of the
// FFmpeg packets, frames and codecs they pass around. Only for the remux's own files.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace pf::remux {

struct RemuxInput {
    AVFormatContext* format = nullptr;
    int video = -1;  // the first stream of each kind; the others are left out
    int audio = -1;
    ~RemuxInput() {
        if (format) avformat_close_input(&format);
    }
};

struct RemuxPacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct RemuxFrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct RemuxCodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using RemuxPacket = std::unique_ptr<AVPacket, RemuxPacketFree>;
using RemuxFrame = std::unique_ptr<AVFrame, RemuxFrameFree>;
using RemuxCodec = std::unique_ptr<AVCodecContext, RemuxCodecFree>;

}  // namespace pf::remux
