#include "BaseDatas/DAL/DbValue.h"

#include <cstdio>
#include <cstdlib>

#include "BaseDatas/Helper/TextNumber.h"
#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

DbValue::DbValue(const pf::Date& date) : v_(BaseModel::JSONObjectFromNSDate(date)) {}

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

const DbValue* DbRow::value(const std::string& column) const {
    for (auto& [name, value] : cells_)
        if (name == column) return &value;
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
