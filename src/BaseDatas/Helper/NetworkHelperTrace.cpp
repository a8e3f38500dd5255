#include "BaseDatas/Helper/NetworkHelper.h"

#include <atomic>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/NetworkHelperInternal.h"
#include "Platform/Foundation/Json.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

using json = nlohmann::json;

namespace kvr {

namespace {

// Long bodies (lists, batches) are cut so that one request stays one readable line.
constexpr std::size_t kTraceLimit = 600;

std::string clipped(const std::string& text) {
    if (text.size() <= kTraceLimit) return text;
    std::size_t cut = kTraceLimit;
    // Never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...(" + std::to_string(text.size()) + " bytes)";
}

bool isSensitiveKey(const std::string& key) {
    static const std::set<std::string> keys = {"password",     "oldPassword",  "verifyCode",   "token",
                                               "validToken",   "access_token", "styledData",   "signalingKey",
                                               "channelKey",   "recordingKey", "dynamicKey",   "sign"};
    if (keys.count(key)) return true;
    // Every other password field (new, confirmation) is a password too.
    return key.find("password") != std::string::npos || key.find("Password") != std::string::npos;
}

bool endsWith(const std::string& text, const char* tail) {
    const std::size_t n = std::char_traits<char>::length(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Phone numbers keep their first three and last four characters.
bool isPhoneKey(const std::string& key) {
    return key == "phone" || key == "mobile" || endsWith(key, "Phone") || endsWith(key, "Mobile");
}

}  // namespace

namespace networkhelper {

// Console trace: the operation, its line, then the (already masked) text.
void trace(const char* function, int line, const std::string& text) {
    std::fprintf(stderr, "%s [行号:%d] %s\n", function, line, clipped(text).c_str());
}

std::atomic<bool> tracesOn{true};

std::string dumpSafely(const json& value) {
    try {
        return value.dump();
    } catch (const std::exception&) {
        return "<unprintable>";
    }
}

// The trace of a reply already read through the one bounded parser (none: not JSON).
std::string replyTraceOfParsed(const std::optional<json>& reply, std::size_t bodySize, bool signIn) {
    if (!reply) return "<not JSON, " + std::to_string(bodySize) + " bytes>";
    // Sign-in replies carry tokens in their data: only their code is traced.
    if (signIn && reply->is_object()) return "rtnCode " + NSDictionaryCategory::getNSStringValueWithKey(*reply, "rtnCode");
    return dumpSafely(NetworkHelper::redactedFields(*reply));
}

}  // namespace networkhelper

// ---------------------------------------------------------------------------------------
// Masking

json NetworkHelper::redactedFields(const json& value, const std::function<bool(const std::string&)>& maskedLikePhone) {
    // A walk with a stack of its own: a reply nested thousands deep must not use up the
    // thread's stack. Each slot is filled once, so the pointers into `out` stay valid.
    json out;
    std::vector<std::pair<const json*, json*>> pending{{&value, &out}};
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        if (from->is_object()) {
            *to = json::object();
            for (auto it = from->begin(); it != from->end(); ++it) {
                json& slot = (*to)[it.key()];
                if (it->is_null()) continue;
                if (isSensitiveKey(it.key()))
                    slot = "***";
                else if ((isPhoneKey(it.key()) || (maskedLikePhone && maskedLikePhone(it.key()))) &&
                         (it->is_string() || it->is_number()))
                    slot = LogService::maskPhoneNumber(it->is_string() ? it->get<std::string>() : it->dump());
                else
                    pending.emplace_back(&*it, &slot);
            }
        } else if (from->is_array()) {
            *to = json::array();
            to->get_ref<json::array_t&>().resize(from->size());
            for (std::size_t i = 0; i < from->size(); ++i) pending.emplace_back(&(*from)[i], &(*to)[i]);
        } else {
            *to = *from;
        }
    }
    return out;
}

std::string NetworkHelper::replyTraceOf(const std::string& body, bool signIn) {
    return replyTraceOfParsed(pf::Json::parse(body), body.size(), signIn);
}

void NetworkHelper::setTracesEnabled(bool on) { tracesOn.store(on); }

bool NetworkHelper::tracesEnabled() { return tracesOn.load(); }

std::string NetworkHelper::redactedUrl(const std::string& url) {
    std::string out = url;
    for (const char* key : {"access_token=", "token=", "validToken=", "sign="}) {
        std::size_t pos = 0;
        std::string k(key);
        while ((pos = out.find(k, pos)) != std::string::npos) {
            bool atStart = pos == 0 || out[pos - 1] == '?' || out[pos - 1] == '&';
            std::size_t start = pos + k.size();
            if (!atStart) {
                pos = start;
                continue;
            }
            std::size_t end = out.find_first_of("&#", start);
            if (end == std::string::npos) end = out.size();
            out.replace(start, end - start, "***");
            pos = start + 3;
        }
    }
    return out;
}

}  // namespace kvr
