#include "Platform/Foundation/Config.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Platform/Foundation/Json.h"

namespace pf {

struct Config::Impl {
    nlohmann::json root = nlohmann::json::object();

    const nlohmann::json* find(const std::string& key) const {
        const nlohmann::json* node = &root;
        std::size_t start = 0;
        while (true) {
            std::size_t dot = key.find('.', start);
            std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (!node->is_object()) return nullptr;
            auto it = node->find(part);
            if (it == node->end()) return nullptr;
            node = &*it;
            if (dot == std::string::npos) return node;
            start = dot + 1;
        }
    }
    nlohmann::json& slot(const std::string& key) {
        nlohmann::json* node = &root;
        std::size_t start = 0;
        while (true) {
            std::size_t dot = key.find('.', start);
            std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (!node->is_object()) *node = nlohmann::json::object();
            node = &(*node)[part];
            if (dot == std::string::npos) return *node;
            start = dot + 1;
        }
    }
};

Config::Config() : impl_(std::make_unique<Impl>()) {}
Config::~Config() = default;

Config& Config::shared() {
    static auto* config = new Config();
    return *config;
}

bool Config::loadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open configuration file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (!loadText(ss.str(), error)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = path;
    return true;
}

bool Config::loadText(const std::string& jsonText, std::string* error) {
    auto parsed = pf::Json::parse(jsonText).value_or(nlohmann::json(nlohmann::json::value_t::discarded));
    if (parsed.is_discarded() || !parsed.is_object()) {
        if (error) *error = "configuration is not a JSON object";
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->root = std::move(parsed);
    return true;
}

bool Config::mergeText(const std::string& jsonText, std::string* error) {
    auto parsed = pf::Json::parse(jsonText).value_or(nlohmann::json(nlohmann::json::value_t::discarded));
    if (parsed.is_discarded() || !parsed.is_object()) {
        if (error) *error = "configuration is not a JSON object";
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->root.merge_patch(parsed);
    return true;
}

void Config::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->root = nlohmann::json::object();
    path_.clear();
}

bool Config::has(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto v = impl_->find(key);
    return v && !v->is_null();
}

std::string Config::string(const std::string& key, const std::string& fallback) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto v = impl_->find(key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number_integer()) return std::to_string(v->get<std::int64_t>());
    if (v->is_boolean()) return v->get<bool>() ? "1" : "0";
    return fallback;
}

std::int64_t Config::integer(const std::string& key, std::int64_t fallback) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto v = impl_->find(key);
    if (!v) return fallback;
    // A number beyond int64 is no value: cast, it would wrap or (a float) be undefined.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(INT64_MAX) ? static_cast<std::int64_t>(u) : fallback;
    }
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_number_float()) {
        const double d = v->get<double>();
        return d >= -0x1p63 && d < 0x1p63 ? static_cast<std::int64_t>(d) : fallback;
    }
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_string()) {
        try {
            return std::stoll(v->get<std::string>());
        } catch (...) {
            return fallback;
        }
    }
    return fallback;
}

std::optional<std::string> Config::secret(const std::string& key, std::size_t length) const {
    std::string value;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto v = impl_->find(key);
        if (v && v->is_string()) value = v->get<std::string>();
    }
    if (value.empty()) {
        std::fprintf(stderr, "setting \"%s\" is missing\n", key.c_str());
        return std::nullopt;
    }
    if (length != 0 && value.size() != length) {
        std::fprintf(stderr, "setting \"%s\" is not %zu bytes long\n", key.c_str(), length);
        return std::nullopt;
    }
    return value;
}

double Config::number(const std::string& key, double fallback) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto v = impl_->find(key);
    if (v && v->is_number()) return v->get<double>();
    return fallback;
}

bool Config::boolean(const std::string& key, bool fallback) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto v = impl_->find(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    if (v->is_string()) return v->get<std::string>() == "true" || v->get<std::string>() == "1";
    return fallback;
}

std::vector<std::string> Config::strings(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    auto v = impl_->find(key);
    if (v && v->is_array())
        for (const auto& e : *v)
            if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

void Config::setString(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->slot(key) = value;
}

void Config::setInteger(const std::string& key, std::int64_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->slot(key) = value;
}

void Config::setBoolean(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    impl_->slot(key) = value;
}

std::string Config::text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return impl_->root.dump(2);
}

}  // namespace pf
