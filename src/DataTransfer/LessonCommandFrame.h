#pragma once
// The wire of lesson commands: the envelope {"ActionTypeKey": name, "data": object}
// written as pretty JSON, and the "gzip|" frame (lower-case hex of a gzip stream of the
// envelope text without its line feeds). Received frames are capped: the hex text and
// the inflated text may each hold at most kMaxFrameBytes.

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

struct LessonCommandFrame {
    static constexpr const char* kGzipPrefix = "gzip|";
    static constexpr std::size_t kMaxFrameBytes = 4u << 20;
    // Envelopes nest little (a quiz result's user list is the deepest).
    static constexpr int kMaxEnvelopeDepth = 32;

    // {"ActionTypeKey": name, "data": data}.
    static nlohmann::json envelope(const std::string& name, const nlohmann::json& data);
    // The pretty text; none when the value cannot be written.
    static std::optional<std::string> envelopeText(const nlohmann::json& envelope);
    // "gzip|" and the hex of the gzipped text without line feeds; none when it cannot be built.
    static std::optional<std::string> gzipFrame(const std::string& envelopeText);

    // The text a received message carries: a "gzip|" frame decoded, any other text as
    // it is. None when the frame is too large, damaged or not UTF-8, or a plain text is
    // larger than the cap.
    static std::optional<std::string> decode(const std::string& message);
    // The envelope object of a decoded text; none for anything but a JSON object.
    static std::optional<nlohmann::json> parseEnvelope(const std::string& text);
};

}  // namespace kvr
