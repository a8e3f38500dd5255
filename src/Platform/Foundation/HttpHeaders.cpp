/*
 * Keeps header fields in one list in the order they were added, and finds them by a linear scan
 * that compares names through equalsIgnoringCase, so names keep the spelling they were given.
 */
#include "Platform/Foundation/HttpHeaders.h"

#include <algorithm>

namespace pf {
namespace {
// Folds ASCII letters only, whatever the locale; other bytes compare as they are.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields) : fields_(fields) {}

bool HttpHeaders::equalsIgnoringCase(const std::string& a, const std::string& b) {
    // Equal lengths also keep b[i] in range in the loop below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

void HttpHeaders::set(const std::string& name, const std::string& value) {
    // The new field goes to the end, not to the old one's place: setting "a" on A, B leaves B, a.
    remove(name);
    fields_.emplace_back(name, value);
}

void HttpHeaders::add(const std::string& name, const std::string& value) { fields_.emplace_back(name, value); }

void HttpHeaders::remove(const std::string& name) {
    std::erase_if(fields_, [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
}

bool HttpHeaders::has(const std::string& name) const {
    return std::any_of(fields_.begin(), fields_.end(), [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
}

std::string HttpHeaders::get(const std::string& name) const {
    for (const auto& f : fields_)
        if (equalsIgnoringCase(f.first, name)) return f.second;
    // A field with an empty value gives the same result; has() tells the two apart.
    return {};
}

std::vector<std::string> HttpHeaders::getAll(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& f : fields_)
        if (equalsIgnoringCase(f.first, name)) out.push_back(f.second);
    return out;
}

}  // namespace pf
