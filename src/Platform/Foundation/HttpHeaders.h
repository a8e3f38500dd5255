#pragma once
// HTTP header fields: kept in order, looked up without regard to case.

#include <string>
#include <utility>
#include <vector>

namespace pf {

class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    // Replaces every field of that name with one.
    void set(const std::string& name, const std::string& value);
    // Adds a field, keeping others of the same name.
    void add(const std::string& name, const std::string& value);
    void remove(const std::string& name);

    bool has(const std::string& name) const;
    // The first field of that name, or "" when there is none.
    std::string get(const std::string& name) const;
    std::vector<std::string> getAll(const std::string& name) const;

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }

    static bool equalsIgnoringCase(const std::string& a, const std::string& b);

private:
    std::vector<Field> fields_;
};

}  // namespace pf
