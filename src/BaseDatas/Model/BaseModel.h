#pragma once
// Base of every JSON-mapped model: builds from a JSON object by its field table,
// gives back the dictionary form, JSON text, a query string and an archive.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "BaseDatas/Model/ModelSchema.h"
#include "Platform/Foundation/Date.h"

namespace kvr {

class BaseModel {
public:
    virtual ~BaseModel() = default;

    // The class's field table.
    virtual const ModelSchema& modelSchema() const = 0;

    // Fills this model from a JSON object; false (with a reason) when a required
    // field is missing or null, or a value cannot be converted to its field's type.
    bool fillWithJson(const nlohmann::json& object, std::string* error = nullptr);
    // The dictionary form: every present JSON field under its JSON key.
    nlohmann::json toDictionary() const;
    std::string toJSONString() const;
    // "k1=v1&k2=v2" of the dictionary form, keys and values percent-encoded.
    std::string toUrlString() const;

    // Archive: the JSON text of the model under the archive key (the class name).
    void encodeWithCoder(nlohmann::json& coder) const;
    static ModelPtr initWithCoder(const ModelSchema& schema, const nlohmann::json& coder);

    // Row id of a model read from (or written to) the database; 0 when never.
    std::int64_t rowid() const { return rowid_; }
    void setRowid(std::int64_t rowid) { rowid_ = rowid; }

    // Date conversions of the whole application's JSON.
    static std::optional<pf::Date> NSDateFromNSString(const std::string& text);
    static std::string JSONObjectFromNSDate(const std::optional<pf::Date>& date);
    // An epoch number: above 140000000000 milliseconds, otherwise seconds; none for 0 or less.
    static std::optional<pf::Date> NSDateFromNSNumber(double epoch);

    // Typed builders; nullptr when the object does not map.
    template <class T>
    static std::shared_ptr<T> modelWithJson(const nlohmann::json& object, std::string* error = nullptr) {
        auto model = std::make_shared<T>();
        if (!model->fillWithJson(object, error)) return nullptr;
        return model;
    }
    template <class T>
    static std::shared_ptr<T> modelWithJsonText(const std::string& text, std::string* error = nullptr) {
        auto model = std::make_shared<T>();
        if (!model->fillWithJsonText(text, error)) return nullptr;
        return model;
    }
    bool fillWithJsonText(const std::string& text, std::string* error = nullptr);

    static const char* dateFormat() { return "yyyy-MM-dd HH:mm:ss.SSS"; }
    // Stored dates: the instant in UTC with its offset ("2026-12-16 02:00:00.000Z"), so a
    // change of the device's zone neither moves a stored moment nor reorders the rows,
    // and texts of one table sort as their instants do.
    static const char* storedDateFormat() { return "yyyy-MM-dd HH:mm:ss.SSSXXX"; }
    static std::string storedTextFromDate(const pf::Date& date);

protected:
    BaseModel() = default;
    BaseModel(const BaseModel&) = default;
    BaseModel& operator=(const BaseModel&) = default;

private:
    std::int64_t rowid_ = 0;
};

}  // namespace kvr
