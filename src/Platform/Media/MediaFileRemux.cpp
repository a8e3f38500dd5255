// The remux of MPEG-4 files into one, packets copied as they are.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdio>
#include <filesystem>
#include <vector>

#include "Platform/Media/MediaFile.h"
#include "Platform/Media/MediaFileSupport.h"

namespace pf {

namespace {

struct RemuxInput {
    AVFormatContext* format = nullptr;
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
    if (avformat_find_stream_info(in.format, nullptr) < 0) {
        *error = "no stream information in " + std::filesystem::path(path).filename().string();
        return false;
    }
    return true;
}

bool remuxSameLayout(const AVFormatContext* a, const AVFormatContext* b) {
    if (a->nb_streams != b->nb_streams) return false;
    for (unsigned i = 0; i < a->nb_streams; ++i) {
        const AVCodecParameters* x = a->streams[i]->codecpar;
        const AVCodecParameters* y = b->streams[i]->codecpar;
        if (x->codec_type != y->codec_type || x->codec_id != y->codec_id) return false;
    }
    return true;
}

}  // namespace

MediaRemuxResult mediaRemuxFiles(const std::vector<std::string>& inputs, const std::string& output) {
    mediaFileQuietLogs();
    MediaRemuxResult result;
    if (inputs.empty()) {
        result.error = "no input";
        return result;
    }
    RemuxInput first;
    if (!remuxOpenInput(inputs[0], first, &result.error)) return result;

    const std::string partial = output + ".part";
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "mp4", partial.c_str()) < 0 || !out) {
        result.error = "cannot make the output";
        return result;
    }
    struct OutGuard {
        AVFormatContext*& out;
        ~OutGuard() {
            if (!out) return;
            if (out->pb) avio_closep(&out->pb);
            avformat_free_context(out);
        }
    } guard{out};

    std::vector<int> kept;  // input stream -> output stream, -1 when left out
    for (unsigned i = 0; i < first.format->nb_streams; ++i) {
        const AVStream* s = first.format->streams[i];
        const auto type = s->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO) {
            kept.push_back(-1);
            continue;
        }
        AVStream* o = avformat_new_stream(out, nullptr);
        if (!o || avcodec_parameters_copy(o->codecpar, s->codecpar) < 0) {
            result.error = "cannot make the output stream";
            return result;
        }
        o->codecpar->codec_tag = 0;
        o->time_base = s->time_base;
        kept.push_back(o->index);
    }
    if (out->nb_streams == 0) {
        result.error = "no video or audio stream";
        return result;
    }
    if (avio_open(&out->pb, partial.c_str(), AVIO_FLAG_WRITE) < 0) {
        result.error = "cannot write the output";
        return result;
    }
    if (avformat_write_header(out, nullptr) < 0) {
        result.error = "cannot write the output header";
        return result;
    }

    // Each output stream goes on where the previous input left it.
    std::vector<std::int64_t> offset(out->nb_streams, 0), next(out->nb_streams, 0);
    AVPacket* packet = av_packet_alloc();
    for (std::size_t n = 0; n < inputs.size(); ++n) {
        RemuxInput other;
        RemuxInput& in = n == 0 ? first : other;
        if (n > 0) {
            if (!remuxOpenInput(inputs[n], other, &result.error)) {
                av_packet_free(&packet);
                return result;
            }
            if (!remuxSameLayout(first.format, other.format)) {
                av_packet_free(&packet);
                result.error = "streams differ from the first input";
                return result;
            }
        }
        std::vector<std::int64_t> startDts(in.format->nb_streams, AV_NOPTS_VALUE);
        for (;;) {
            const int r = av_read_frame(in.format, packet);
            if (r < 0) {
                if (r != AVERROR_EOF) result.inputsCut = true;
                break;
            }
            const unsigned si = static_cast<unsigned>(packet->stream_index);
            if (si >= kept.size() || kept[si] < 0) {
                av_packet_unref(packet);
                continue;
            }
            const int oi = kept[si];
            AVStream* inStream = in.format->streams[si];
            AVStream* outStream = out->streams[oi];
            if (packet->dts == AV_NOPTS_VALUE) packet->dts = packet->pts;
            if (packet->dts == AV_NOPTS_VALUE) {
                av_packet_unref(packet);
                continue;
            }
            if (startDts[si] == AV_NOPTS_VALUE) {
                startDts[si] = packet->dts;
                offset[oi] = next[oi];
            }
            av_packet_rescale_ts(packet, inStream->time_base, outStream->time_base);
            const std::int64_t shift =
                offset[oi] - av_rescale_q(startDts[si], inStream->time_base, outStream->time_base);
            packet->dts += shift;
            if (packet->pts != AV_NOPTS_VALUE) packet->pts += shift;
            if (packet->dts < next[oi] - 1) packet->dts = next[oi];
            if (packet->pts != AV_NOPTS_VALUE && packet->pts < packet->dts) packet->pts = packet->dts;
            next[oi] = packet->dts + std::max<std::int64_t>(packet->duration, 1);
            packet->stream_index = oi;
            packet->pos = -1;
            if (av_interleaved_write_frame(out, packet) < 0) {
                av_packet_unref(packet);
                av_packet_free(&packet);
                result.error = "cannot write a packet";
                return result;
            }
            ++result.packets;
        }
    }
    av_packet_free(&packet);
    if (av_write_trailer(out) < 0) {
        result.error = "cannot finish the output";
        return result;
    }
    for (unsigned i = 0; i < out->nb_streams; ++i) {
        const double d = static_cast<double>(next[i]) * av_q2d(out->streams[i]->time_base);
        result.duration = std::max(result.duration, d);
    }
    avio_closep(&out->pb);
    if (result.packets == 0) {
        std::remove(partial.c_str());
        result.error = "nothing readable";
        return result;
    }
    std::error_code ec;
    std::filesystem::rename(partial, output, ec);
    if (ec) {
        result.error = "cannot rename the output";
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace pf
