// The remux of MPEG-4 files into one: packets copied as they are where every input has
// the same tracks, else the track that differs re-encoded to the first input's shape.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "Platform/Media/MediaFile.h"
#include "Platform/Media/MediaFileSupport.h"
#include "Platform/Media/MediaRemuxReencode.h"
#include "Platform/Media/MediaRemuxTypes.h"

namespace pf {

namespace {

using namespace remux;

std::string remuxName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

bool remuxOpenInput(const std::string& path, RemuxInput& in, std::string* error) {
    const AVInputFormat* mp4 = av_find_input_format("mp4");
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    av_dict_set(&opts, "enable_drefs", "0", 0);
    const int r = avformat_open_input(&in.format, path.c_str(), mp4, &opts);
    av_dict_free(&opts);
    if (r < 0) {
        in.format = nullptr;
        *error = "cannot read " + remuxName(path);
        return false;
    }
    // The MPEG-4 index describes every stream: nothing is probed.
    for (unsigned i = 0; i < in.format->nb_streams; ++i) {
        const auto type = in.format->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO && in.video < 0) in.video = static_cast<int>(i);
        if (type == AVMEDIA_TYPE_AUDIO && in.audio < 0) in.audio = static_cast<int>(i);
    }
    return true;
}

// Packets of both can go into one track: the same codec, set-up and picture or sound shape.
bool remuxSameShape(const AVStream* xs, const AVStream* ys) {
    const AVCodecParameters* x = xs->codecpar;
    const AVCodecParameters* y = ys->codecpar;
    if (x->codec_type != y->codec_type || x->codec_id != y->codec_id) return false;
    if (x->extradata_size != y->extradata_size ||
        (x->extradata_size > 0 && std::memcmp(x->extradata, y->extradata, static_cast<std::size_t>(x->extradata_size))))
        return false;
    if (x->codec_type == AVMEDIA_TYPE_VIDEO)
        return x->width == y->width && x->height == y->height && mediaStreamRotation(xs) == mediaStreamRotation(ys);
    return x->sample_rate == y->sample_rate && x->ch_layout.nb_channels == y->ch_layout.nb_channels;
}

// What the sound's first packet holds of start-up padding (samples the decoder drops).
std::int64_t remuxSkippedSamples(const AVPacket* packet) {
    std::size_t size = 0;
    const std::uint8_t* data = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    if (!data || size < 4) return 0;
    return static_cast<std::int64_t>(data[0]) | static_cast<std::int64_t>(data[1]) << 8 |
           static_cast<std::int64_t>(data[2]) << 16 | static_cast<std::int64_t>(data[3]) << 24;
}

bool remuxDecodable(AVCodecID id) {
    return id == AV_CODEC_ID_H264 || id == AV_CODEC_ID_MPEG4 || id == AV_CODEC_ID_AAC;
}

RemuxCodec remuxOpenDecoder(const AVStream* stream) {
    if (!remuxDecodable(stream->codecpar->codec_id)) return nullptr;
    // A size the index gives must fit (MPEG-4 video may give none: its frames are checked).
    const AVCodecParameters* par = stream->codecpar;
    if (par->codec_type == AVMEDIA_TYPE_VIDEO && (par->width || par->height) &&
        !mediaFilePictureFits(par->width, par->height))
        return nullptr;
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    RemuxCodec ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0) return nullptr;
    ctx->pkt_timebase = stream->time_base;
    ctx->thread_count = 2;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0) return nullptr;
    return ctx;
}


// The first packets of an input, read ahead until each kept track has given one: where
// the input's pictures or sound begin. Later than 0 is a leading gap the input does not
// keep; the sound's start-up padding does not count.
std::int64_t remuxInputOrigin(RemuxInput& in, std::deque<RemuxPacket>& ahead, bool* cut) {
    std::int64_t first[2] = {AV_NOPTS_VALUE, AV_NOPTS_VALUE};
    const int wanted = (in.video >= 0 ? 1 : 0) + (in.audio >= 0 ? 1 : 0);
    int seen = 0;
    while (seen < wanted && ahead.size() < 500) {
        RemuxPacket packet(av_packet_alloc());
        if (!packet) break;
        const int r = av_read_frame(in.format, packet.get());
        if (r < 0) {
            *cut = r != AVERROR_EOF;
            break;
        }
        const int si = packet->stream_index;
        const int kind = si == in.video ? 0 : si == in.audio ? 1 : -1;
        if (kind >= 0 && first[kind] == AV_NOPTS_VALUE) {
            std::int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (ts != AV_NOPTS_VALUE) {
                const AVStream* s = in.format->streams[si];
                if (kind == 1 && s->codecpar->sample_rate > 0)
                    ts += av_rescale_q(remuxSkippedSamples(packet.get()), AVRational{1, s->codecpar->sample_rate},
                                       s->time_base);
                first[kind] = av_rescale_q(ts, s->time_base, AV_TIME_BASE_Q);
                ++seen;
            }
        }
        ahead.push_back(std::move(packet));
    }
    std::int64_t origin = INT64_MAX;
    for (std::int64_t t : first)
        if (t != AV_NOPTS_VALUE) origin = std::min(origin, t);
    return origin == INT64_MAX || origin < 0 ? 0 : origin;
}

// An H.264 picture that brings a sequence set the track's set-up does not hold: its size
// may change there, which copied packets would keep.
bool remuxBringsNewSetUp(const AVPacket* packet, const AVStream* stream) {
    const AVCodecParameters* par = stream->codecpar;
    if (par->codec_id != AV_CODEC_ID_H264 || par->extradata_size < 7 || par->extradata[0] != 1) return false;
    const std::uint8_t* x = par->extradata;
    const std::size_t xSize = static_cast<std::size_t>(par->extradata_size);
    const std::size_t lengthSize = (x[4] & 3u) + 1;
    std::vector<std::pair<const std::uint8_t*, std::size_t>> known;
    for (std::size_t at = 6, n = x[5] & 31u; n > 0 && at + 2 <= xSize; --n) {
        const std::size_t size = static_cast<std::size_t>(x[at]) << 8 | x[at + 1];
        if (at + 2 + size > xSize) break;
        known.emplace_back(x + at + 2, size);
        at += 2 + size;
    }
    const std::size_t total = packet->size > 0 ? static_cast<std::size_t>(packet->size) : 0;
    for (std::size_t at = 0; at + lengthSize <= total;) {
        std::size_t size = 0;
        for (std::size_t i = 0; i < lengthSize; ++i) size = size << 8 | packet->data[at + i];
        at += lengthSize;
        if (size == 0 || size > total - at) break;
        const std::uint8_t* nal = packet->data + at;
        if ((nal[0] & 31u) == 7 && std::none_of(known.begin(), known.end(), [&](const auto& k) {
                return k.second == size && std::memcmp(k.first, nal, size) == 0;
            }))
            return true;
        at += size;
    }
    return false;
}

// One pass of the remux; `videoAgain` encodes the pictures again whatever their shape.
// A copied picture track whose set-up changes part way stops the pass with
// `setUpChanged` set.
MediaRemuxResult remuxJoin(const std::vector<std::string>& inputs, const std::string& output, bool videoAgain,
                           bool* setUpChanged) {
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
    bool copyVideo = !videoAgain, copyAudio = true;
    for (const auto& path : inputs) {
        auto in = std::make_unique<RemuxInput>();
        if (!remuxOpenInput(path, *in, &result.error)) return result;
        if (in->video < 0 && in->audio < 0) {
            result.error = "no video or audio stream in " + remuxName(path);
            return result;
        }
        const AVStream* v = in->video >= 0 ? in->format->streams[in->video] : nullptr;
        const AVStream* a = in->audio >= 0 ? in->format->streams[in->audio] : nullptr;
        if (v && videoModel && !remuxSameShape(v, videoModel)) copyVideo = false;
        if (a && audioModel && !remuxSameShape(a, audioModel)) copyAudio = false;
        // A track to encode again is decoded: only what the reader decodes.
        if ((!copyVideo && v && !remuxDecodable(v->codecpar->codec_id)) ||
            (!copyAudio && a && !remuxDecodable(a->codecpar->codec_id))) {
            result.error = "streams of " + remuxName(path) + " differ from the others and cannot be decoded";
            return result;
        }
        if (!videoModel) videoModel = v;
        if (!audioModel) audioModel = a;
        ins.push_back(std::move(in));
    }
    if ((!copyVideo && !remuxDecodable(videoModel->codecpar->codec_id)) ||
        (!copyAudio && !remuxDecodable(audioModel->codecpar->codec_id))) {
        result.error = "streams differ and cannot be decoded";
        return result;
    }
    result.reencoded = !copyVideo || !copyAudio;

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

    RemuxVideoEncoder videoEncoder;
    RemuxAudioEncoder audioEncoder;
    int videoOut = -1, audioOut = -1;
    for (const AVStream* model : {videoModel, audioModel}) {
        if (!model) continue;
        const bool isVideo = model == videoModel;
        const bool copy = isVideo ? copyVideo : copyAudio;
        AVStream* o = avformat_new_stream(out, nullptr);
        if (!o) {
            result.error = "cannot make the output stream";
            return result;
        }
        if (copy) {
            if (avcodec_parameters_copy(o->codecpar, model->codecpar) < 0) {
                result.error = "cannot make the output stream";
                return result;
            }
            o->codecpar->codec_tag = 0;
            o->time_base = model->time_base;
            // A phone's picture keeps the turn it is shown with.
            std::size_t size = 0;
            if (const std::uint8_t* matrix = av_stream_get_side_data(model, AV_PKT_DATA_DISPLAYMATRIX, &size)) {
                std::uint8_t* kept = av_stream_new_side_data(o, AV_PKT_DATA_DISPLAYMATRIX, size);
                if (kept) std::memcpy(kept, matrix, size);
            }
        } else {
            const bool opened = isVideo ? videoEncoder.open(model, out, &result.error)
                                        : audioEncoder.open(model, out, &result.error);
            AVCodecContext* enc = isVideo ? videoEncoder.context() : audioEncoder.context();
            if (!opened || avcodec_parameters_from_context(o->codecpar, enc) < 0) {
                if (result.error.empty()) result.error = "cannot make the output stream";
                return result;
            }
            o->time_base = enc->time_base;
        }
        (isVideo ? videoOut : audioOut) = o->index;
    }
    if (avio_open(&out->pb, partial.c_str(), AVIO_FLAG_WRITE) < 0) {
        result.error = "cannot write the output";
        return result;
    }
    if (avformat_write_header(out, nullptr) < 0) {
        result.error = "cannot write the output header";
        return result;
    }

    // Inputs come interleaved already: copied packets need no queue to reorder them; an
    // encoder gives its packets late, so then the muxer interleaves.
    const bool interleave = result.reencoded;
    auto write = [&](AVPacket* packet) {
        const int written = interleave ? av_interleaved_write_frame(out, packet) : av_write_frame(out, packet);
        av_packet_unref(packet);
        if (written < 0) return false;
        ++result.packets;
        return true;
    };
    auto sendEncoded = [&](int oi, AVRational from) {
        return [&, oi, from](AVPacket* packet) {
            av_packet_rescale_ts(packet, from, out->streams[oi]->time_base);
            packet->stream_index = oi;
            return write(packet);
        };
    };
    RemuxPacket encodedHolder(av_packet_alloc());
    RemuxFrame decodedHolder(av_frame_alloc());
    if (!encodedHolder || !decodedHolder) {
        result.error = "out of memory";
        return result;
    }
    AVPacket* encoded = encodedHolder.get();
    AVFrame* decoded = decodedHolder.get();

    // Every track of an input starts where the previous input ended as a whole (its
    // length, as its index gives it), so a part without sound leaves a silence rather than
    // pulling the next part's sound forward. Times keep their place within the input from
    // where its first track begins: the sound's start-up padding (before that) overlaps
    // the part before and is dropped at a join instead of pushing the sound later at each
    // one. Decode times stay increasing where a part's begin before its first picture.
    std::vector<std::int64_t> next(out->nb_streams, AV_NOPTS_VALUE);
    std::int64_t partStart = 0;  // microseconds
    bool firstInput = true;
    for (auto& in : ins) {
        std::vector<int> kept(in->format->nb_streams, -1);
        if (in->video >= 0) kept[static_cast<unsigned>(in->video)] = videoOut;
        if (in->audio >= 0) kept[static_cast<unsigned>(in->audio)] = audioOut;
        RemuxCodec videoDecoder, audioDecoder;
        int rotation = 0;
        AVRational aspect{1, 1};
        if (!copyVideo && in->video >= 0) {
            const AVStream* s = in->format->streams[in->video];
            videoDecoder = remuxOpenDecoder(s);
            rotation = mediaStreamRotation(s);
            aspect = av_guess_sample_aspect_ratio(in->format, const_cast<AVStream*>(s), nullptr);
        }
        if (!copyAudio && in->audio >= 0) {
            audioDecoder = remuxOpenDecoder(in->format->streams[in->audio]);
            audioEncoder.nextInput();
        }
        if ((!copyVideo && in->video >= 0 && !videoDecoder) || (!copyAudio && in->audio >= 0 && !audioDecoder)) {
            result.error = "no decoder for a part";
            return result;
        }
        bool cut = false;
        std::deque<RemuxPacket> ahead;
        const std::int64_t origin = remuxInputOrigin(*in, ahead, &cut);
        const std::int64_t shift = partStart - origin;  // microseconds
        std::int64_t inputEnd = origin;                 // microseconds, of what was read
        if (audioDecoder)
            audioEncoder.setPartEnd(in->format->duration > origin ? shift + in->format->duration : AV_NOPTS_VALUE);

        // Decoded frames of this input into their encoder; false stops the merge.
        auto decodeInto = [&](AVCodecContext* decoder, bool isVideo, const AVPacket* packet) {
            if (avcodec_send_packet(decoder, packet) < 0 && packet) return true;  // a broken packet: go on
            for (;;) {
                const int r = avcodec_receive_frame(decoder, decoded);
                if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
                if (r < 0) return true;
                std::int64_t ts = decoded->best_effort_timestamp;
                if (ts == AV_NOPTS_VALUE) ts = decoded->pts;
                const AVRational tb = decoder->pkt_timebase;
                decoded->time_base = tb;
                bool ok = true;
                if (ts != AV_NOPTS_VALUE) {
                    const std::int64_t at = av_rescale_q(ts, tb, AV_TIME_BASE_Q) + shift;
                    if (isVideo) {
                        ok = videoEncoder.put(decoded, rotation, aspect, std::max<std::int64_t>(0, at), &result.error) >= 0;
                        ok = ok && videoEncoder.drain(encoded, false, sendEncoded(videoOut, videoEncoder.timeBase()));
                    } else {
                        ok = audioEncoder.put(decoded, at, &result.error) &&
                             audioEncoder.drain(encoded, false, sendEncoded(audioOut, audioEncoder.context()->time_base));
                    }
                }
                av_frame_unref(decoded);
                if (!ok) {
                    if (result.error.empty()) result.error = "cannot encode the merged file";
                    return false;
                }
            }
        };

        for (;;) {
            RemuxPacket owned;
            if (!ahead.empty()) {
                owned = std::move(ahead.front());
                ahead.pop_front();
            } else if (!cut) {
                owned.reset(av_packet_alloc());
                if (!owned) {
                    result.error = "out of memory";
                    return result;
                }
                const int r = av_read_frame(in->format, owned.get());
                if (r < 0) {
                    cut = r != AVERROR_EOF;
                    break;
                }
            } else {
                break;
            }
            AVPacket* packet = owned.get();
            const unsigned si = static_cast<unsigned>(packet->stream_index);
            if (si >= kept.size() || kept[si] < 0) continue;
            const int oi = kept[si];
            AVStream* inStream = in->format->streams[si];
            AVStream* outStream = out->streams[oi];
            const bool isVideo = oi == videoOut;
            if (packet->dts == AV_NOPTS_VALUE) packet->dts = packet->pts;
            if (packet->dts == AV_NOPTS_VALUE) continue;
            const std::int64_t shown = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            const std::int64_t originHere = av_rescale_q(origin, AV_TIME_BASE_Q, inStream->time_base);
            if (!firstInput && !isVideo && shown + std::max<std::int64_t>(packet->duration, 1) <= originHere) continue;
            inputEnd = std::max(inputEnd, av_rescale_q(shown + std::max<std::int64_t>(packet->duration, 0),
                                                       inStream->time_base, AV_TIME_BASE_Q));
            if (AVCodecContext* decoder = isVideo ? videoDecoder.get() : audioDecoder.get()) {
                if (!decodeInto(decoder, isVideo, packet)) return result;
                continue;
            }
            if (isVideo && setUpChanged && remuxBringsNewSetUp(packet, inStream)) {
                *setUpChanged = true;
                result.error = "the picture's set-up changes within " + remuxName(inputs[&in - ins.data()]);
                return result;
            }
            av_packet_rescale_ts(packet, inStream->time_base, outStream->time_base);
            const std::int64_t offset = av_rescale_q(shift, AV_TIME_BASE_Q, outStream->time_base);
            packet->dts += offset;
            if (packet->pts != AV_NOPTS_VALUE) packet->pts += offset;
            if (next[oi] != AV_NOPTS_VALUE && packet->dts < next[oi]) packet->dts = next[oi];
            if (packet->pts != AV_NOPTS_VALUE && packet->pts < packet->dts) packet->pts = packet->dts;
            // A picture's decode time only has to pass the last one; sound must not overlap.
            next[oi] = packet->dts + (isVideo ? 1 : std::max<std::int64_t>(packet->duration, 1));
            packet->stream_index = oi;
            packet->pos = -1;
            if (!write(packet)) {
                result.error = "cannot write a packet";
                return result;
            }
        }
        if (cut) result.inputsCut = true;
        for (AVCodecContext* decoder : {videoDecoder.get(), audioDecoder.get()})
            if (decoder && !decodeInto(decoder, decoder == videoDecoder.get(), nullptr)) return result;
        // The input's length from its index (which counts from 0, not from its first
        // track); what was read when it gives none or is cut.
        const std::int64_t indexed = in->format->duration > origin && !cut ? in->format->duration : 0;
        const std::int64_t length = (indexed > 0 ? indexed : inputEnd) - origin;
        partStart += std::max<std::int64_t>(0, length);
        firstInput = false;
    }
    if (videoEncoder.context() &&
        (avcodec_send_frame(videoEncoder.context(), nullptr) < 0 ||
         !videoEncoder.drain(encoded, true, sendEncoded(videoOut, videoEncoder.timeBase())))) {
        result.error = "cannot encode the merged file";
        return result;
    }
    if (audioEncoder.context() &&
        !audioEncoder.drain(encoded, true, sendEncoded(audioOut, audioEncoder.context()->time_base))) {
        result.error = "cannot encode the merged file";
        return result;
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

}  // namespace

MediaRemuxResult mediaRemuxFiles(const std::vector<std::string>& inputs, const std::string& output) {
    mediaFileQuietLogs();
    bool setUpChanged = false;
    MediaRemuxResult result = remuxJoin(inputs, output, false, &setUpChanged);
    // Pictures that change their size within a part are all drawn again at one size.
    if (setUpChanged) result = remuxJoin(inputs, output, true, nullptr);
    return result;
}

}  // namespace pf
