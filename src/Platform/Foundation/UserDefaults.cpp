/*
 * Holds the settings as one JSON object in memory and rewrites the whole file when a value
 * changes. Public calls take the mutex, then followHome, which for the shared store reloads the
 * values if the app home has moved, and only then touch the object. Typed getters and setters are
 * thin layers over objectForKey and setObjectForKey, so conversion happens on reading and the
 * stored kind is kept. Bytes cannot be written as JSON text, so toFileForm and fromFileForm
 * translate them at the file's edge. A failed write leaves the new values in memory and is
 * remembered for synchronize.
 */
#include "Platform/Foundation/UserDefaults.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Json.h"

namespace pf {
namespace {

using json = nlohmann::json;

// Marks a data value in the file: {"$data": "<Base64>"}.
constexpr const char* kDataMarker = "$data";

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every three bytes become four characters of six bits each, and a shorter tail is filled with
// '='. The reserve rounds up: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
std::string base64Encode(const std::vector<std::uint8_t>& in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte left over: 0x4D is shifted to 0x4D0000, whose top two groups of six bits are 19 and
    // 16, giving "TQ==".
    if (i + 1 == in.size()) {
        std::uint32_t v = in[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        std::uint32_t v = (in[i] << 16) | (in[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// The reverse of base64Encode, and strict: line breaks, missing padding or a foreign character
// give nothing. An empty string gives an empty vector, which is still a success.
std::optional<std::vector<std::uint8_t>> base64Decode(const std::string& in) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    if (in.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(in.size() / 4 * 3);
    for (std::size_t i = 0; i < in.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = in[i + k];
            // Padding counts only in the last two places of the last group; elsewhere '=' falls
            // through to value() and is refused.
            if (c == '=' && i + 4 == in.size() && k >= 2) {
                v[k] = 0;
                ++pad;
            } else {
                // A character after padding, as in "TQ=A", makes the text invalid.
                if (pad) return std::nullopt;
                v[k] = value(c);
                if (v[k] < 0) return std::nullopt;
            }
        }
        // "TQ==" has the values 19, 16, 0, 0, which join to 0x4D0000; two pads mean that only the
        // top byte, 0x4D, is real.
        std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

// Binary values become marker objects for the file, and back.
json toFileForm(const json& v) {
    // The inner braces are a key and its value, so this builds an object with one entry, not an
    // array. The search goes through objects and arrays, so bytes nested inside a value are
    // converted too.
    if (v.is_binary()) return json{{kDataMarker, base64Encode(v.get_binary())}};
    if (v.is_object()) {
        json out = json::object();
        for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = toFileForm(it.value());
        return out;
    }
    if (v.is_array()) {
        json out = json::array();
        for (const auto& e : v) out.push_back(toFileForm(e));
        return out;
    }
    return v;
}

json fromFileForm(const json& v) {
    if (v.is_object()) {
        // An object with a second key, a value that is not text or text that is not Base64 is no
        // marker and is read as an ordinary object.
        if (v.size() == 1 && v.contains(kDataMarker) && v[kDataMarker].is_string()) {
            if (auto bytes = base64Decode(v[kDataMarker].get<std::string>())) return json::binary(std::move(*bytes));
        }
        json out = json::object();
        for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = fromFileForm(it.value());
        return out;
    }
    if (v.is_array()) {
        json out = json::array();
        for (const auto& e : v) out.push_back(fromFileForm(e));
        return out;
    }
    return v;
}

// How deep a value nests in the file (a binary value is an object there), counted up to
// one past `limit`.
int nestingOf(const json& v, int limit) {
    // A number or string counts 0, an empty array 1, and {"a": [1]} counts 2.
    if (v.is_binary()) return 1;
    if (!v.is_structured()) return 0;
    // Ends the descent once the limit is used up, so a very deep value cannot drive the recursion
    // further than its caller needs to know.
    if (limit <= 0) return 1;
    int deepest = 0;
    for (const auto& e : v) deepest = std::max(deepest, nestingOf(e, limit - 1));
    return 1 + deepest;
}

json loadFile(const std::string& path) {
    // Opening the store: a write killed part way left its whole copy of the settings.
    FileManager::removeStaleTemporaryFiles(FileManager::parentPath(path));
    auto bytes = FileManager::contentsAtPath(path);
    // A missing, unreadable or empty file is an empty store, not an error.
    if (!bytes || bytes->empty()) return json::object();
    // A parse failure is turned into a discarded value so that the next test handles it together
    // with a root that is not an object. Either way the store starts empty, and the file stays as
    // it is until the next write replaces it.
    json parsed = pf::Json::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())).value_or(json(json::value_t::discarded));
    if (parsed.is_discarded() || !parsed.is_object()) return json::object();
    return fromFileForm(parsed);
}

std::string standardPath() { return FileManager::appendingPathComponent(AppFolders::preferences(), "user-defaults.json"); }

}  // namespace

// The header sees only a forward declaration of the JSON type, so the values live here.
// lastWriteOk starts true because nothing has failed yet; generation is the home the values were
// read from and matters only when followsHome is set.
struct UserDefaults::Impl {
    std::string path;
    json values = json::object();
    bool followsHome = false;
    std::uint64_t generation = 0;
    bool lastWriteOk = true;
};

UserDefaults& UserDefaults::standardUserDefaults() {
    // Created once, on first use, and never deleted, so code running during shutdown can still
    // reach it. The empty path keeps the constructor from loading anything; followHome fills it in
    // on the first access.
    static UserDefaults* shared = [] {
        auto* d = new UserDefaults(std::string());
        d->impl_->followsHome = true;
        return d;
    }();
    return *shared;
}

UserDefaults::UserDefaults(std::string filePath) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(filePath);
    // With an empty path and no home to follow, the store works in memory only and its writes
    // report failure.
    if (!impl_->path.empty()) impl_->values = loadFile(impl_->path);
}

UserDefaults::~UserDefaults() = default;

// Call with mutex_ held, before touching values. It is const because the getters need it, and it
// can still change the state because that sits behind impl_.
void UserDefaults::followHome() const {
    if (!impl_->followsHome) return;
    std::uint64_t gen = AppFolders::generation();
    if (!impl_->path.empty() && gen == impl_->generation) return;
    impl_->path = standardPath();
    // Reading the path may itself choose the home; take the generation after it.
    impl_->generation = AppFolders::generation();
    // Values from the former home are replaced, not merged into the new one.
    impl_->values = loadFile(impl_->path);
}

// Call with mutex_ held. It writes the whole object, whichever key changed, and notes the outcome
// in lastWriteOk, which setObjectForKey and synchronize consult.
bool UserDefaults::flushLocked() {
    if (impl_->path.empty()) return impl_->lastWriteOk = false;
    // The result is not checked here: if the folder cannot be made, the write below fails and
    // reports it.
    FileManager::createDirectoryAtPath(FileManager::parentPath(impl_->path), true);
    // A text that is not UTF-8 (a file name, a peer's raw bytes) is kept with its
    // invalid bytes replaced by U+FFFD rather than refused.
    std::string text = toFileForm(impl_->values).dump(2, ' ', false, json::error_handler_t::replace);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The owner's alone: the values include the signed-in account's records.
    impl_->lastWriteOk = FileManager::writeAtomically(impl_->path, bytes, 0600);
    return impl_->lastWriteOk;
}

// Returns a copy, so the caller can use it after the lock is gone. The typed getters call this
// without taking the lock themselves, since std::mutex cannot be locked twice by one thread.
nlohmann::json UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    followHome();
    auto it = impl_->values.find(key);
    return it == impl_->values.end() ? json() : *it;
}

bool UserDefaults::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    followHome();
    return impl_->values.contains(key);
}

void UserDefaults::setObjectForKey(const nlohmann::json& value, const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    followHome();
    // Null removes the key and writes the file even if the key was absent; removeObjectForKey
    // writes only when something was removed.
    if (value.is_null()) {
        impl_->values.erase(key);
    } else if (nestingOf(value, Json::kMaxDepth) >= Json::kMaxDepth) {
        // Inside the file's own object it would nest past what a reader accepts, and the
        // whole file, every other setting with it, would read as damaged.
        std::fprintf(stderr, "settings: a value nested too deep is not kept\n");
        // The key keeps whatever value it had before.
        return;
    } else {
        // The file holds the value already (the launch writes the same day stamp each
        // time): no rewrite and sync. Of the same kind only (2 is not 2.0), and after a
        // failed write it is written again.
        auto it = impl_->values.find(key);
        // The kinds are compared separately because the JSON library's == takes 2 and 2.0 as
        // equal.
        if (it != impl_->values.end() && it->type() == value.type() && *it == value && impl_->lastWriteOk) return;
        impl_->values[key] = value;
    }
    // The result is dropped, so a caller who must know whether the value reached the disk has to
    // ask synchronize.
    flushLocked();
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    followHome();
    if (impl_->values.erase(key) > 0) flushLocked();
}

// Booleans, bytes, arrays and objects give "", just as a missing key does.
std::string UserDefaults::stringForKey(const std::string& key) const {
    json v = objectForKey(key);
    if (v.is_string()) return v.get<std::string>();
    // The phone's store answers a number asked as text with its text.
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    // dump keeps the mark of a floating value: 2.0 becomes "2.0", not "2".
    if (v.is_number_float()) return v.dump();
    return "";
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    json v = objectForKey(key);
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_unsigned()) return static_cast<std::int64_t>(v.get<std::uint64_t>());
    // The fraction is cut off toward zero: 2.7 gives 2 and -2.7 gives -2.
    if (v.is_number_float()) return static_cast<std::int64_t>(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_string()) {
        try {
            // stoll reads a leading number and ignores the rest, so "12abc" gives 12. It throws
            // when there are no digits or the number is out of range, and the catch turns both
            // into 0.
            return std::stoll(v.get<std::string>());
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
    json v = objectForKey(key);
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_string()) {
        try {
            // As with integers, leading text is enough: "3.5kg" gives 3.5, and text without a
            // number gives 0.
            return std::stod(v.get<std::string>());
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

bool UserDefaults::boolForKey(const std::string& key) const {
    json v = objectForKey(key);
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_string()) {
        const auto s = v.get<std::string>();
        // Other spellings are false, "True" included. A first digit from 1 to 9 is enough, so
        // "1abc" is true, but "01" and "-1" are false, although the number -1 is true.
        return s == "YES" || s == "yes" || s == "true" || s == "TRUE" || (!s.empty() && s[0] >= '1' && s[0] <= '9');
    }
    return false;
}

std::optional<std::vector<std::uint8_t>> UserDefaults::dataForKey(const std::string& key) const {
    json v = objectForKey(key);
    // Only a real binary value counts; text that happens to be Base64 is not decoded here.
    if (!v.is_binary()) return std::nullopt;
    const auto& b = v.get_binary();
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

// These all pass through setObjectForKey and so share its nesting check, its skipping of unchanged
// values and its write.
void UserDefaults::setStringForKey(const std::string& value, const std::string& key) { setObjectForKey(json(value), key); }
void UserDefaults::setIntegerForKey(std::int64_t value, const std::string& key) { setObjectForKey(json(value), key); }
void UserDefaults::setDoubleForKey(double value, const std::string& key) { setObjectForKey(json(value), key); }
void UserDefaults::setBoolForKey(bool value, const std::string& key) { setObjectForKey(json(value), key); }
void UserDefaults::setDataForKey(const std::vector<std::uint8_t>& value, const std::string& key) {
    // The explicit binary is needed: a plain vector would become an array of numbers, which
    // dataForKey does not accept.
    setObjectForKey(json::binary(value), key);
}

bool UserDefaults::synchronize() {
    std::lock_guard<std::mutex> lock(mutex_);
    followHome();
    // The last write failed (a full disk): what it held is written again now.
    if (!impl_->lastWriteOk) flushLocked();
    return impl_->lastWriteOk;
}

std::vector<std::string> UserDefaults::allKeys() const {
    std::lock_guard<std::mutex> lock(mutex_);
    followHome();
    std::vector<std::string> keys;
    // The keys come in sorted order, as the JSON object keeps them, and are copies, so the caller
    // may change the store while going through them.
    for (auto it = impl_->values.begin(); it != impl_->values.end(); ++it) keys.push_back(it.key());
    return keys;
}

void UserDefaults::removeAllObjects() {
    std::lock_guard<std::mutex> lock(mutex_);
    followHome();
    impl_->values = json::object();
    // Written even when the store was already empty.
    flushLocked();
}

std::string UserDefaults::filePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // For the shared store, asking for the path can itself load the file, so the answer is that of
    // the current home.
    followHome();
    return impl_->path;
}

}  // namespace pf
