#pragma once
// Values bound to statements and read from result rows, and the conditions of the
// table operations. A caller's value only ever travels as a bound parameter.

#include <cstddef>
#include <cstdint>
#include <memory>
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

// One result row: column names with their values, in the query's order. The rows of
// one result share a single list of names.
class DbRow {
public:
    using Columns = std::shared_ptr<const std::vector<std::string>>;

    // A cell as a pair of references: first the column name, second the value.
    using Cell = std::pair<const std::string&, const DbValue&>;
    class Cells {
    public:
        class iterator {
        public:
            iterator(const DbRow* row, std::size_t i) : row_(row), i_(i) {}
            Cell operator*() const { return row_->cell(i_); }
            iterator& operator++() {
                ++i_;
                return *this;
            }
            bool operator==(const iterator& o) const { return i_ == o.i_; }

        private:
            const DbRow* row_;
            std::size_t i_;
        };
        explicit Cells(const DbRow* row) : row_(row) {}
        std::size_t size() const { return row_->size(); }
        bool empty() const { return size() == 0; }
        Cell operator[](std::size_t i) const { return row_->cell(i); }
        iterator begin() const { return {row_, 0}; }
        iterator end() const { return {row_, size()}; }

    private:
        const DbRow* row_;
    };

    DbRow() = default;
    // `columns` names each of `values` (a missing name reads as "").
    DbRow(Columns columns, std::vector<DbValue> values) : columns_(std::move(columns)), values_(std::move(values)) {}

    void add(std::string column, DbValue value);
    std::size_t size() const { return values_.size(); }
    const std::string& columnName(std::size_t i) const;
    const DbValue& valueAt(std::size_t i) const { return values_[i]; }
    Cell cell(std::size_t i) const { return {columnName(i), values_[i]}; }
    Cells cells() const { return Cells(this); }
    // The shared names, for mapping the columns of a whole result once.
    const Columns& columns() const { return columns_; }

    const DbValue* value(const std::string& column) const;
    // 0 / "" when the column is missing or null.
    std::int64_t intValue(const std::string& column) const;
    std::string textValue(const std::string& column) const;
    bool isNull(const std::string& column) const;

private:
    Columns columns_;
    std::vector<DbValue> values_;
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
