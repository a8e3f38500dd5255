/*
 * Converts models to and from JSON by walking the field list of their schema, so a model class
 * needs no parsing code of its own. Reading passes from fillWithJsonText() through fillWithJson()
 * and modelFromJson() to valueFromJson(), which calls back into modelFromJson() for nested models;
 * writing mirrors this with modelToJson() and valueToJson(). Fields are set one at a time, so a
 * fill that fails keeps the fields set before the failure. Failure is reported as false plus an
 * optional error text.
 */
#include "BaseDatas/Model/BaseModel.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/TextNumber.h"
#include "BaseDatas/Model/ModelJsonCodec.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "RVUtils/NSCategory/NSDateCategory.h"

namespace kvr {

using nlohmann::json;

namespace {

void setError(std::string* error, const std::string& text) {
    // The first message stays, so the precise text of a nested field is not overwritten further
    // out. A string that is already filled when passed in is left alone too.
    if (error && error->empty()) *error = text;
}

// A number text of the whole (trimmed) value; false for anything else.
bool parseNumberText(const std::string& text, double& out, bool& integral, std::int64_t& integer) {
    std::size_t b = text.find_first_not_of(" \t\r\n");
    std::size_t e = text.find_last_not_of(" \t\r\n");
    // Empty or blank text is not a number, rather than 0.
    if (b == std::string::npos) return false;
    std::string t = text.substr(b, e - b + 1);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old value would look like a
    // failure here.
    errno = 0;
    long long i = std::strtoll(t.c_str(), &end, 10);
    // Whole numbers are tried first because a double cannot hold every 64-bit integer exactly.
    // "12" ends here; "12.5" stops at the point and goes on to strtod, as does a whole number too
    // large for 64 bits.
    if (end && *end == '\0' && errno == 0) {
        integral = true;
        integer = i;
        out = double(i);
        return true;
    }
    end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // strtod also accepts "inf" and "nan"; the finite check refuses them.
    if (!end || *end != '\0' || !std::isfinite(d)) return false;
    integral = false;
    out = d;
    integer = pf::saturatingInt64(d);
    return true;
}

}  // namespace

bool ModelJsonCodec::valueFromJson(const FieldDef& f, const json& v, FieldValue& out, std::string* error) {
    auto fail = [&](const char* what) {
        setError(error, "field \"" + f.jsonKey + "\": " + what);
        return false;
    };
    // The declared field type decides, and several JSON kinds are accepted for it: an Int field
    // takes 5, "5" and true (as 1), and a Text field turns the number 5 into "5".
    switch (f.type) {
        case FieldType::Text:
            if (v.is_string()) {
                out = v.get<std::string>();
            } else if (v.is_boolean()) {
                out = std::string(v.get<bool>() ? "1" : "0");
            } else if (v.is_number()) {
                out = v.dump();
            } else {
                return fail("not a text");
            }
            return true;
        case FieldType::Int:
        case FieldType::UInt:
        case FieldType::Bool:
        case FieldType::Real: {
            // The number is kept as both d and i, and the field type picks one at the end.
            // `integral` tells a Bool which to test, so 0.5 counts as true instead of being cut to
            // 0 first.
            double d = 0;
            std::int64_t i = 0;
            bool integral = true;
            if (v.is_boolean()) {
                i = v.get<bool>() ? 1 : 0;
                d = double(i);
            } else if (v.is_number_unsigned()) {
                auto u = v.get<std::uint64_t>();
                // A value above the signed range still reaches a UInt field intact, because the
                // cast back to std::uint64_t below restores the same bits.
                i = std::int64_t(u);
                d = double(u);
            } else if (v.is_number_integer()) {
                i = v.get<std::int64_t>();
                d = double(i);
            } else if (v.is_number_float()) {
                d = v.get<double>();
                integral = false;
                i = std::isfinite(d) ? pf::saturatingInt64(d) : 0;
            } else if (v.is_string()) {
                const auto& s = v.get_ref<const std::string&>();
                if (f.type == FieldType::Bool) {
                    // Bool texts leave here, before the number parser, so they do not fail as "not
                    // a number".
                    out = TextNumber::boolValue(s);
                    return true;
                }
                if (!parseNumberText(s, d, integral, i)) return fail("not a number");
            } else {
                return fail("not a number");
            }
            if (f.type == FieldType::Int)
                out = i;
            else if (f.type == FieldType::UInt)
                out = std::uint64_t(i);
            else if (f.type == FieldType::Bool)
                out = integral ? i != 0 : d != 0;
            else
                out = d;
            return true;
        }
        case FieldType::Date:
            if (v.is_string()) {
                auto date = BaseModel::NSDateFromNSString(v.get<std::string>());
                // A text that cannot be read as a date gives an empty value, not an error, and the
                // rest of the model is still filled.
                out = date ? FieldValue(*date) : FieldValue();
            } else if (v.is_number()) {
                auto date = BaseModel::NSDateFromNSNumber(v.get<double>());
                out = date ? FieldValue(*date) : FieldValue();
            } else {
                return fail("not a date");
            }
            return true;
        case FieldType::JsonText:
            if (!v.is_array() && !v.is_object()) return fail("not a list or dictionary");
            // The subtree is kept as its JSON text; valueToJson() parses it back into a list or
            // dictionary.
            out = v.dump();
            return true;
        case FieldType::Model: {
            if (!v.is_object() || !f.nested) return fail("not a dictionary");
            ModelPtr m = f.nested().make();
            // A nested model that fails makes the whole outer fill fail.
            if (!modelFromJson(*m, v, error)) return false;
            out = m;
            return true;
        }
        case FieldType::ModelList: {
            if (!v.is_array() || !f.nested) return fail("not a list");
            std::vector<ModelPtr> list;
            for (auto& e : v) {
                // One bad element, null included, rejects the whole list.
                if (!e.is_object()) return fail("list element is not a dictionary");
                ModelPtr m = f.nested().make();
                if (!modelFromJson(*m, e, error)) return false;
                list.push_back(std::move(m));
            }
            out = std::move(list);
            return true;
        }
    }
    return fail("unknown type");
}

json ModelJsonCodec::valueToJson(const FieldDef& f, const FieldValue& v) {
    // An empty value becomes JSON null, which modelToJson() then leaves out.
    if (std::holds_alternative<std::monostate>(v)) return nullptr;
    switch (f.type) {
        case FieldType::Text:
            if (auto p = std::get_if<std::string>(&v)) return *p;
            return nullptr;
        case FieldType::Int:
            return detail::toInt64(v);
        case FieldType::UInt:
            if (auto p = std::get_if<std::uint64_t>(&v)) return *p;
            return std::uint64_t(detail::toInt64(v));
        case FieldType::Bool:
            return detail::toInt64(v) != 0;
        case FieldType::Real:
            if (auto p = std::get_if<double>(&v)) return *p;
            return double(detail::toInt64(v));
        case FieldType::Date:
            if (auto p = std::get_if<pf::Date>(&v)) return BaseModel::JSONObjectFromNSDate(*p);
            return nullptr;
        case FieldType::JsonText:
            if (auto p = std::get_if<std::string>(&v)) {
                // Text that no longer parses is written as a plain JSON string, so its content is
                // not lost.
                json parsed = pf::Json::parse(*p).value_or(json(json::value_t::discarded));
                return parsed.is_discarded() ? json(*p) : parsed;
            }
            return nullptr;
        case FieldType::Model:
            if (auto p = std::get_if<ModelPtr>(&v); p && *p) return modelToJson(**p);
            return nullptr;
        case FieldType::ModelList:
            if (auto p = std::get_if<std::vector<ModelPtr>>(&v)) {
                json list = json::array();
                // Null entries are dropped, so the written list can be shorter than the one in
                // memory.
                for (auto& e : *p)
                    if (e) list.push_back(modelToJson(*e));
                return list;
            }
            return nullptr;
    }
    return nullptr;
}

json ModelJsonCodec::modelToJson(const BaseModel& model) {
    json out = json::object();
    for (auto& f : model.modelSchema().fields) {
        if (!f.inJson()) continue;
        json v = valueToJson(f, f.get(model));
        if (!v.is_null()) out[f.jsonKey] = std::move(v);
    }
    return out;
}

bool ModelJsonCodec::modelFromJson(BaseModel& model, const json& object, std::string* error) {
    if (!object.is_object()) {
        setError(error, "not a dictionary");
        return false;
    }
    for (auto& f : model.modelSchema().fields) {
        if (!f.inJson()) continue;
        auto it = object.find(f.jsonKey);
        if (it == object.end() || it->is_null()) {
            // A missing or null optional key keeps the member's present value, so a partial reply
            // can be filled over an existing model.
            if (f.optional()) continue;
            setError(error, "missing required field \"" + f.jsonKey + "\"");
            return false;
        }
        FieldValue value;
        if (!valueFromJson(f, *it, value, error)) return false;
        f.set(model, value);
    }
    return true;
}

bool BaseModel::fillWithJson(const json& object, std::string* error) {
    // The JSON library throws in some cases, such as dumping a text that is not valid UTF-8;
    // callers get false and the message instead.
    try {
        return ModelJsonCodec::modelFromJson(*this, object, error);
    } catch (const std::exception& e) {
        setError(error, e.what());
        return false;
    }
}

bool BaseModel::fillWithJsonText(const std::string& text, std::string* error) {
    json object = pf::Json::parse(text).value_or(json(json::value_t::discarded));
    if (object.is_discarded()) {
        setError(error, "not JSON text");
        return false;
    }
    return fillWithJson(object, error);
}

json BaseModel::toDictionary() const { return ModelJsonCodec::modelToJson(*this); }

std::string BaseModel::toJSONString() const {
    // Invalid UTF-8 is replaced by the substitution character; the default handler would throw.
    return toDictionary().dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string BaseModel::toUrlString() const {
    std::string out;
    // Kept in a variable because items() only refers to the object; a temporary could be gone
    // while the loop runs.
    const json dictionary = toDictionary();
    for (auto& [key, value] : dictionary.items()) {
        std::string text;
        if (value.is_string())
            text = value.get<std::string>();
        else if (value.is_boolean())
            text = value.get<bool>() ? "1" : "0";
        else
            text = value.dump(-1, ' ', false, json::error_handler_t::replace);
        // Each pair brings its own "&": a = true and b = 5 give "&a=1&b=5", and the first
        // character is removed after the loop. Keys come in sorted order, as the JSON object keeps
        // them.
        out += "&" + pf::Text::percentEncode(key) + "=" + pf::Text::percentEncode(text);
    }
    if (!out.empty()) out.erase(0, 1);
    return out;
}

void BaseModel::encodeWithCoder(json& coder) const {
    if (!coder.is_object()) coder = json::object();
    // The class name is the key that initWithCoder() looks up, so a coder holds one model per
    // class and a second one replaces the first.
    coder[modelSchema().className] = toJSONString();
}

// Gives nullptr for a missing entry, one that is not text, or a failed fill, so no half-filled
// model gets out.
ModelPtr BaseModel::initWithCoder(const ModelSchema& schema, const json& coder) {
    if (!coder.is_object()) return nullptr;
    auto it = coder.find(schema.className);
    if (it == coder.end() || !it->is_string()) return nullptr;
    ModelPtr model = schema.make();
    if (!model->fillWithJsonText(it->get<std::string>())) return nullptr;
    return model;
}

std::optional<pf::Date> BaseModel::NSDateFromNSString(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // A text with its offset is that instant; one without is the device's wall time, as
    // rows and replies were always written.
    if (text.size() > 23)
        if (auto instant = pf::DateFormatter::parse(text, storedDateFormat(), "UTC")) return instant;
    // Also the second try for a longer text that the stored format did not match.
    return pf::DateFormatter::parse(text, dateFormat());
}

// Written in UTC, the zone in which NSDateFromNSString() reads this format, so the instant does
// not depend on the device's time zone.
std::string BaseModel::storedTextFromDate(const pf::Date& date) {
    return pf::DateFormatter::format(date, storedDateFormat(), "UTC");
}

std::string BaseModel::JSONObjectFromNSDate(const std::optional<pf::Date>& date) {
    if (!date) return "";
    return pf::DateFormatter::format(*date, dateFormat());
}

// Replies give epoch moments in milliseconds or in seconds; the date helpers' rule tells
// them apart.
std::optional<pf::Date> BaseModel::NSDateFromNSNumber(double epoch) {
    // Written as !(epoch > 0) so that NaN is refused together with zero and negative numbers; a 0
    // in a reply thus means no date.
    if (!(epoch > 0) || !std::isfinite(epoch)) return std::nullopt;
    return NSDateCategory::dateWithTimeIntervalInMilliSecondSince1970(epoch);
}

}  // namespace kvr
