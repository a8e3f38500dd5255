// libFuzzer entry: a page-to-app bridge text as the web container receives it
// ("kvrapp://" + Base64 of a JSON command object): its decoding, the bridge's readings of
// the command's fields, the echo of "callbackPara" and the reply script. Nothing may
// crash, only an object is a command, the echo reads back as the page's own value, and a
// reply calls only a script name. Builds with g++ too; it has no main.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Base/Web/KVRWebViewHandler.h"
#include "Platform/Foundation/Base64.h"
#include "PublicUIClass/Web/KVRWebViewBridge.h"

namespace bridgefuzz {

void check(const nlohmann::json& command) {
    using kvr::KVRWebViewBridge;
    if (!command.is_object()) __builtin_trap();
    for (const char* key : {"key", "callback", "version"}) (void)KVRWebViewBridge::textOf(command, key);
    (void)KVRWebViewBridge::integerOf(command, "version");
    if (const auto* params = command.contains("params") ? &command["params"] : nullptr; params && params->is_object())
        for (const char* key : {"type", "text", "desc", "link", "image", "id", "url", "title", "msg", "Id", "Type"}) {
            (void)KVRWebViewBridge::textOf(*params, key);
            (void)KVRWebViewBridge::integerOf(*params, key);
        }
    const auto echo = KVRWebViewBridge::echoOf(command);
    const auto para = command.find("callbackPara");
    const bool echoes = para != command.end() && (para->is_object() || para->is_array());
    if (echo.has_value() != echoes) __builtin_trap();
    // What goes into the page's script is the page's value, unchanged.
    if (echo && nlohmann::json::parse(*echo, nullptr, false) != *para) __builtin_trap();
    const std::string callback = KVRWebViewBridge::textOf(command, "callback");
    if (auto script = KVRWebViewBridge::replyScript(callback, {echo.value_or("1")})) {
        if (script->rfind(callback + "(", 0) != 0) __builtin_trap();
        for (char c : callback)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '.')) __builtin_trap();
    }
}

}  // namespace bridgefuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // As it came, and as the JSON of a command wrapped the way a page wraps it.
    if (auto command = kvr::KVRWebViewHandler::decodeBridgeText(text)) bridgefuzz::check(*command);
    if (auto parsed = nlohmann::json::parse(text, nullptr, false); !parsed.is_discarded() && parsed.is_object()) {
        const std::string wrapped = "kvrapp://" + pf::Base64::encode(text);
        auto command = kvr::KVRWebViewHandler::decodeBridgeText(wrapped);
        // An object within the limits decodes; the depth limit may refuse a deep one.
        if (command) bridgefuzz::check(*command);
    }
    return 0;
}
