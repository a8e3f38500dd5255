#include "BaseDatas/DAL/DbValue.h"

#include <cstdio>
#include <cstdlib>

#include "BaseDatas/Helper/TextNumber.h"
#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

DbValue::DbValue(const pf::Date& date) : v_(BaseModel::storedTextFromDate(date)) {}

std::int64_t DbValue::intValue() const {
    if (auto p = std::get_if<std::int64_t>(&v_)) return *p;
    if (auto p = std::get_if<double>(&v_)) return std::int64_t(*p);
    if (auto p = std::get_if<std::string>(&v_)) return TextNumber::integerValue(*p);
    return 0;
}

double DbValue::realValue() const {
    if (auto p = std::get_if<double>(&v_)) return *p;
    if (auto p = std::get_if<std::int64_t>(&v_)) return double(*p);
    if (auto p = std::get_if<std::string>(&v_)) return std::strtod(p->c_str(), nullptr);
    return 0;
}

std::string DbValue::textValue() const {
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    if (auto p = std::get_if<std::int64_t>(&v_)) return std::to_string(*p);
    if (auto p = std::get_if<double>(&v_)) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", *p);
        return buf;
    }
    return "";
}

void DbRow::add(std::string column, DbValue value) {
    // Names shared with other rows are copied before they change.
    auto names = std::make_shared<std::vector<std::string>>(columns_ ? *columns_ : std::vector<std::string>());
    names->resize(values_.size());
    names->push_back(std::move(column));
    columns_ = std::move(names);
    values_.push_back(std::move(value));
}

const std::string& DbRow::columnName(std::size_t i) const {
    static const std::string none;
    return columns_ && i < columns_->size() ? (*columns_)[i] : none;
}

const DbValue* DbRow::value(const std::string& column) const {
    for (std::size_t i = 0; i < values_.size(); ++i)
        if (columnName(i) == column) return &values_[i];
    return nullptr;
}

std::int64_t DbRow::intValue(const std::string& column) const {
    auto* v = value(column);
    return v ? v->intValue() : 0;
}

std::string DbRow::textValue(const std::string& column) const {
    auto* v = value(column);
    return v ? v->textValue() : "";
}

bool DbRow::isNull(const std::string& column) const {
    auto* v = value(column);
    return !v || v->isNull();
}

}  // namespace kvr
