// libFuzzer entry: the app-server reply stage (trace line, JSON envelope, reply codes,
// parse step).
// Builds with g++ too; it has no main.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/NetworkHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    // A parse step that reads the data the way service clients do, and sometimes fails.
    auto handle = [](const nlohmann::json& bizData) -> kvr::ResultList {
        if (bizData.is_object() && bizData.contains("result")) return {true, bizData["result"]};
        if (bizData.is_array()) return {true, bizData.size(), std::string("list")};
        if (bizData.is_string()) return {false, bizData.get<std::string>()};
        return {false};
    };
    // The trace lines of the reply, plain and as a sign-in reply (the masking walk over
    // whatever nesting the reply has); a line is never empty.
    for (bool signIn : {false, true})
        if (kvr::NetworkHelper::replyTraceOf(body, signIn).empty()) __builtin_trap();
    auto outcome = kvr::NetworkHelper::parseReply(body, handle);
    using Kind = kvr::NetworkHelper::ReplyOutcome::Kind;
    // Every reply ends in exactly one of the three outcomes, and only success has values.
    if (outcome.kind == Kind::Nothing) __builtin_trap();
    if (outcome.kind != Kind::Success && !outcome.results.empty()) __builtin_trap();
    if (outcome.results.size() > 5) __builtin_trap();
    return 0;
}
