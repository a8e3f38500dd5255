#pragma once
// Values bound to statements and read from result rows, and the conditions of the
// table operations. A caller's value only ever travels as a bound parameter.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Platform/Foundation/Date.h"

namespace kvr {

class DbValue {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, std::string>;

    DbValue() = default;
    DbValue(std::nullptr_t) {}
    DbValue(int v) : v_(std::int64_t(v)) {}
    DbValue(long v) : v_(std::int64_t(v)) {}
    DbValue(long long v) : v_(std::int64_t(v)) {}
    DbValue(unsigned v) : v_(std::int64_t(v)) {}
    DbValue(unsigned long v) : v_(std::int64_t(v)) {}
    DbValue(unsigned long long v) : v_(std::int64_t(v)) {}
    DbValue(bool v) : v_(std::int64_t(v ? 1 : 0)) {}
    DbValue(double v) : v_(v) {}
    DbValue(std::string v) : v_(std::move(v)) {}
    DbValue(const char* v) : v_(std::string(v ? v : "")) {}
    // Dates are bound as their stored text, so that text order is time order.
    DbValue(const pf::Date& date);
    DbValue(const std::optional<std::string>& v) {
        if (v) v_ = *v;
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isReal() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<std::string>(v_); }
    // Readings that give 0 / "" for null, converting between kinds.
    std::int64_t intValue() const;
    double realValue() const;
    std::string textValue() const;
    const Storage& storage() const { return v_; }

    bool operator==(const DbValue&) const = default;

private:
    Storage v_;
};

// One result row: column names with their values, in the query's order.
class DbRow {
public:
    void add(std::string column, DbValue value) { cells_.emplace_back(std::move(column), std::move(value)); }
    const std::vector<std::pair<std::string, DbValue>>& cells() const { return cells_; }
    const DbValue* value(const std::string& column) const;
    // 0 / "" when the column is missing or null.
    std::int64_t intValue(const std::string& column) const;
    std::string textValue(const std::string& column) const;
    bool isNull(const std::string& column) const;

private:
    std::vector<std::pair<std::string, DbValue>> cells_;
};

// A condition of a table operation: either column = value pairs (all must hold), or
// a condition text over the class's columns with "?" for each bound value.
struct DbCondition {
    std::string where;
    std::vector<DbValue> args;
    std::vector<std::pair<std::string, DbValue>> equals;

    DbCondition() = default;
    DbCondition(std::string whereText, std::vector<DbValue> values = {})
        : where(std::move(whereText)), args(std::move(values)) {}
    DbCondition(const char* whereText) : where(whereText ? whereText : "") {}

    static DbCondition none() { return {}; }
    static DbCondition columnsEqual(std::vector<std::pair<std::string, DbValue>> pairs) {
        DbCondition c;
        c.equals = std::move(pairs);
        return c;
    }
    bool empty() const { return where.empty() && equals.empty(); }
};

}  // namespace kvr
