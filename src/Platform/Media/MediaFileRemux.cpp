// The remux of MPEG-4 files into one, packets copied as they are.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "Platform/Media/MediaFile.h"
#include "Platform/Media/MediaFileSupport.h"

namespace pf {

namespace {

struct RemuxInput {
    AVFormatContext* format = nullptr;
    int video = -1;  // the first stream of each kind; the others are left out
    int audio = -1;
    ~RemuxInput() {
        if (format) avformat_close_input(&format);
    }
};

bool remuxOpenInput(const std::string& path, RemuxInput& in, std::string* error) {
    const AVInputFormat* mp4 = av_find_input_format("mp4");
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    av_dict_set(&opts, "enable_drefs", "0", 0);
    const int r = avformat_open_input(&in.format, path.c_str(), mp4, &opts);
    av_dict_free(&opts);
    if (r < 0) {
        in.format = nullptr;
        *error = "cannot read " + std::filesystem::path(path).filename().string();
        return false;
    }
    // The MPEG-4 index describes every stream: packets are copied, nothing is probed.
    for (unsigned i = 0; i < in.format->nb_streams; ++i) {
        const auto type = in.format->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO && in.video < 0) in.video = static_cast<int>(i);
        if (type == AVMEDIA_TYPE_AUDIO && in.audio < 0) in.audio = static_cast<int>(i);
    }
    return true;
}

// Packets of both can go into one track: same codec and the same picture or sound shape.
bool remuxSameShape(const AVCodecParameters* x, const AVCodecParameters* y) {
    if (x->codec_type != y->codec_type || x->codec_id != y->codec_id) return false;
    if (x->codec_type == AVMEDIA_TYPE_VIDEO) return x->width == y->width && x->height == y->height;
    return x->sample_rate == y->sample_rate && x->ch_layout.nb_channels == y->ch_layout.nb_channels;
}

}  // namespace

MediaRemuxResult mediaRemuxFiles(const std::vector<std::string>& inputs, const std::string& output) {
    mediaFileQuietLogs();
    MediaRemuxResult result;
    if (inputs.empty()) {
        result.error = "no input";
        return result;
    }
    // Every input is open before the output is made: the output has one video track and
    // one audio track as far as any input has one, each fed by the inputs that have it.
    std::vector<std::unique_ptr<RemuxInput>> ins;
    const AVStream* videoModel = nullptr;
    const AVStream* audioModel = nullptr;
    for (const auto& path : inputs) {
        auto in = std::make_unique<RemuxInput>();
        if (!remuxOpenInput(path, *in, &result.error)) return result;
        if (in->video < 0 && in->audio < 0) {
            result.error = "no video or audio stream in " + std::filesystem::path(path).filename().string();
            return result;
        }
        const AVStream* v = in->video >= 0 ? in->format->streams[in->video] : nullptr;
        const AVStream* a = in->audio >= 0 ? in->format->streams[in->audio] : nullptr;
        if ((v && videoModel && !remuxSameShape(v->codecpar, videoModel->codecpar)) ||
            (a && audioModel && !remuxSameShape(a->codecpar, audioModel->codecpar))) {
            result.error = "streams of " + std::filesystem::path(path).filename().string() + " differ from the others";
            return result;
        }
        if (!videoModel) videoModel = v;
        if (!audioModel) audioModel = a;
        ins.push_back(std::move(in));
    }

    const std::string partial = output + ".part";
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "mp4", partial.c_str()) < 0 || !out) {
        result.error = "cannot make the output";
        return result;
    }
    struct OutGuard {
        AVFormatContext*& out;
        const std::string& partial;
        bool keep = false;
        ~OutGuard() {
            if (out) {
                if (out->pb) avio_closep(&out->pb);
                avformat_free_context(out);
            }
            if (!keep) std::remove(partial.c_str());
        }
    } guard{out, partial};

    int videoOut = -1, audioOut = -1;
    for (const AVStream* model : {videoModel, audioModel}) {
        if (!model) continue;
        AVStream* o = avformat_new_stream(out, nullptr);
        if (!o || avcodec_parameters_copy(o->codecpar, model->codecpar) < 0) {
            result.error = "cannot make the output stream";
            return result;
        }
        o->codecpar->codec_tag = 0;
        o->time_base = model->time_base;
        // A phone's picture keeps the turn it is shown with.
        std::size_t size = 0;
        if (const std::uint8_t* matrix = av_stream_get_side_data(model, AV_PKT_DATA_DISPLAYMATRIX, &size)) {
            std::uint8_t* copy = av_stream_new_side_data(o, AV_PKT_DATA_DISPLAYMATRIX, size);
            if (copy) std::memcpy(copy, matrix, size);
        }
        (model == videoModel ? videoOut : audioOut) = o->index;
    }
    if (avio_open(&out->pb, partial.c_str(), AVIO_FLAG_WRITE) < 0) {
        result.error = "cannot write the output";
        return result;
    }
    if (avformat_write_header(out, nullptr) < 0) {
        result.error = "cannot write the output header";
        return result;
    }

    // Every track of an input starts where the previous input ended as a whole (its
    // length, as its index gives it), so a part without sound leaves a silence rather than
    // pulling the next part's sound forward. Times keep their place within the input: the
    // sound's start-up padding (before time zero) overlaps the part before and is dropped
    // at a join instead of pushing the sound later at each one.
    std::vector<std::int64_t> next(out->nb_streams, 0);
    std::int64_t partStart = 0;  // microseconds
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packetHolder(av_packet_alloc(),
                                                               [](AVPacket* p) { av_packet_free(&p); });
    AVPacket* packet = packetHolder.get();
    bool firstInput = true;
    for (auto& in : ins) {
        std::vector<int> kept(in->format->nb_streams, -1);
        if (in->video >= 0) kept[static_cast<unsigned>(in->video)] = videoOut;
        if (in->audio >= 0) kept[static_cast<unsigned>(in->audio)] = audioOut;
        std::int64_t inputEnd = 0;  // microseconds, of what was read
        bool cut = false;
        for (;;) {
            const int r = av_read_frame(in->format, packet);
            if (r < 0) {
                cut = r != AVERROR_EOF;
                if (cut) result.inputsCut = true;
                break;
            }
            const unsigned si = static_cast<unsigned>(packet->stream_index);
            if (si >= kept.size() || kept[si] < 0) {
                av_packet_unref(packet);
                continue;
            }
            const int oi = kept[si];
            AVStream* inStream = in->format->streams[si];
            AVStream* outStream = out->streams[oi];
            if (packet->dts == AV_NOPTS_VALUE) packet->dts = packet->pts;
            if (packet->dts == AV_NOPTS_VALUE) {
                av_packet_unref(packet);
                continue;
            }
            const std::int64_t shown = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (!firstInput && inStream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
                shown + std::max<std::int64_t>(packet->duration, 1) <= 0) {
                av_packet_unref(packet);
                continue;
            }
            inputEnd = std::max(inputEnd, av_rescale_q(shown + std::max<std::int64_t>(packet->duration, 0),
                                                       inStream->time_base, AV_TIME_BASE_Q));
            av_packet_rescale_ts(packet, inStream->time_base, outStream->time_base);
            const std::int64_t shift = av_rescale_q(partStart, AV_TIME_BASE_Q, outStream->time_base);
            packet->dts += shift;
            if (packet->pts != AV_NOPTS_VALUE) packet->pts += shift;
            if (!firstInput && packet->dts < next[oi]) packet->dts = next[oi];
            if (packet->pts != AV_NOPTS_VALUE && packet->pts < packet->dts) packet->pts = packet->dts;
            next[oi] = packet->dts + std::max<std::int64_t>(packet->duration, 1);
            packet->stream_index = oi;
            packet->pos = -1;
            // Inputs come interleaved already: no queue to reorder them again.
            const int written = av_write_frame(out, packet);
            av_packet_unref(packet);
            if (written < 0) {
                result.error = "cannot write a packet";
                return result;
            }
            ++result.packets;
        }
        // The input's length from its index; what was read when it gives none or is cut.
        const std::int64_t length = in->format->duration > 0 && !cut ? in->format->duration : inputEnd;
        partStart += std::max<std::int64_t>(0, length);
        firstInput = false;
    }
    if (av_write_trailer(out) < 0) {
        result.error = "cannot finish the output";
        return result;
    }
    result.duration = static_cast<double>(partStart) / AV_TIME_BASE;
    if (avio_closep(&out->pb) < 0) {
        result.error = "cannot finish the output";
        return result;
    }
    if (result.packets == 0) {
        result.error = "nothing readable";
        return result;
    }
    std::error_code ec;
    std::filesystem::rename(partial, output, ec);
    if (ec) {
        result.error = "cannot rename the output";
        return result;
    }
    guard.keep = true;
    result.ok = true;
    return result;
}

}  // namespace pf
