/*
 * Turns a lesson command into wire text and back, keeping no state. Going out, a name and its data
 * become an envelope, then text, then if wanted a gzip frame; coming in, either form is decoded to
 * text, which is then parsed and accepted as a JSON object. Bad input comes back as nullopt.
 */
#include "DataTransfer/LessonCommandFrame.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Json.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/NSCategory/NSStringBase64.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

nlohmann::json LessonCommandFrame::envelope(const std::string& name, const nlohmann::json& data) {
    return nlohmann::json{{"ActionTypeKey", name}, {"data", data}};
}

std::optional<std::string> LessonCommandFrame::envelopeText(const nlohmann::json& envelope) {
    return NSDictionaryCategory::toJson(envelope);
}

std::optional<std::string> LessonCommandFrame::gzipFrame(const std::string& envelopeText) {
    auto hex = NSStringBase64::gzip(NSStringCategory::removeSpaceAndNewLine(envelopeText));
    if (!hex) return std::nullopt;
    return std::string(kGzipPrefix) + *hex;
}

std::optional<std::string> LessonCommandFrame::decode(const std::string& message) {
    static const std::string prefix = kGzipPrefix;
    // A message shorter than the prefix compares unequal here and is taken as plain text.
    if (message.compare(0, prefix.size(), prefix) != 0) {
        if (message.size() > kMaxFrameBytes) return std::nullopt;
        return message;
    }
    // The prefix is left out of the count, so exactly 4194304 hex characters still pass.
    if (message.size() - prefix.size() > kMaxFrameBytes) return std::nullopt;
    // The inflated text is capped at the same size by ungzip.
    static_assert(NSStringBase64::kUngzipMaxOutput == kMaxFrameBytes);
    return NSStringBase64::ungzip(message.substr(prefix.size()));
}

std::optional<nlohmann::json> LessonCommandFrame::parseEnvelope(const std::string& text) {
    auto parsed = pf::Json::parse(text, nullptr, kMaxEnvelopeDepth);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

}  // namespace kvr
