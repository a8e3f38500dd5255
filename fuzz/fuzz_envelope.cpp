// libFuzzer entry: the encrypted request envelope ({"styledData", "style": "AES"}) and
// the cipher and Base64 helpers behind it. Builds with g++ too; it has no main.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/SecurityHelper.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& config = pf::Config::shared();
    if (!config.has("crypto.aesKey")) config.setString("crypto.aesKey", "fuzzKey-16-bytes");
    if (!config.has("crypto.aesIv")) config.setString("crypto.aesIv", "1234567890123456");

    std::string input(reinterpret_cast<const char*>(data), size);

    // As an envelope: decode its fields when it is one.
    nlohmann::json envelope = pf::Json::parse(input).value_or(nlohmann::json());
    if (envelope.is_object() && envelope.contains("style") && envelope["style"] == "AES" && envelope.contains("styledData") &&
        envelope["styledData"].is_string()) {
        if (auto text = kvr::SecurityHelper::decryptAESData(envelope["styledData"].get<std::string>())) {
            if (!pf::Json::parse(*text)) return 0;
        }
    }

    // As cipher text and Base64 text.
    (void)kvr::SecurityHelper::decryptAESData(input);
    (void)kvr::SecurityHelper::decodeBase64String(input);

    // As plain text: encryption must round trip, Base64 too.
    if (pf::Text::isValidUTF8(input)) {
        auto cipher = kvr::SecurityHelper::encryptAESData(input);
        if (!cipher || cipher->size() % 4 != 0) __builtin_trap();
        auto back = kvr::SecurityHelper::decryptAESData(*cipher);
        if (!back || *back != input) __builtin_trap();
        auto base64 = kvr::SecurityHelper::decodeBase64String(kvr::SecurityHelper::encodeBase64String(input));
        if (!base64 || *base64 != input) __builtin_trap();
    }
    return 0;
}
