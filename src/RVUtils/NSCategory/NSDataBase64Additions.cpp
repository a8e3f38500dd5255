/*
 * Converts byte buffers to and from Base64 text, and JSON containers to and from bytes, by handing
 * the work to the platform layer. All it adds is the checks in front of the JSON calls.
 */
#include "RVUtils/NSCategory/NSDataBase64Additions.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Json.h"

namespace kvr {

NSDataBase64Additions::Bytes NSDataBase64Additions::dataWithBase64EncodedString(const std::string& text) {
    return pf::Base64::decodeTolerant(text);
}

NSDataBase64Additions::Bytes NSDataBase64Additions::initWithBase64EncodedString(const std::string& text) {
    return pf::Base64::decodeTolerant(text);
}

std::string NSDataBase64Additions::base64EncodingWithLineLength(const Bytes& data, std::size_t lineLength) {
    return pf::Base64::encodeWithLineLength(data.data(), data.size(), lineLength);
}

std::string NSDataBase64Additions::base64Encoding(const Bytes& data) { return pf::Base64::encode(data); }

std::optional<NSDataBase64Additions::Bytes> NSDataBase64Additions::serializationDataWithDic(
    const nlohmann::json& dict) {
    // empty() is false for a number or a string, so it cannot stand in for the object test.
    if (!dict.is_object() || dict.empty()) return std::nullopt;
    auto text = pf::Json::dump(dict);
    if (!text) return std::nullopt;
    return Bytes(text->begin(), text->end());
}

std::optional<nlohmann::json> NSDataBase64Additions::deserializeDicWithData(const std::optional<Bytes>& data) {
    if (!data) return std::nullopt;
    // The view carries the length, so the bytes need no terminator; it borrows the buffer for this
    // call only.
    return pf::Json::parseContainer(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

}  // namespace kvr
