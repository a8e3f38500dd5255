#pragma once
// The one field table of a model class: how each field travels in JSON and how it is
// stored as a column. The JSON mapper (BaseModel) and the row mapper (SQLiteMapper)
// both read this table and nothing else.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Numbers.h"

namespace kvr {

class BaseModel;
struct ModelSchema;
using ModelPtr = std::shared_ptr<BaseModel>;

// A text or a date that may be absent (none), as the models' JSON and rows have it.
using OptText = std::optional<std::string>;
using OptDate = std::optional<pf::Date>;

enum class FieldType { Text, Int, UInt, Bool, Real, Date, JsonText, Model, ModelList };

// A field's value in flight between a model and JSON or a row; monostate = absent.
using FieldValue = std::variant<std::monostate, std::string, std::int64_t, std::uint64_t, bool, double, pf::Date,
                                ModelPtr, std::vector<ModelPtr>>;

// Field flags.
enum : unsigned {
    kRequired = 0,
    kOptional = 1u << 0,       // may be missing or null in JSON
    kPrimaryKey = 1u << 1,     // part of the table's key (several make a compound key)
    kAutoIncrement = 1u << 2,  // integer key assigned by the database when 0
    kNoJson = 1u << 3,         // takes no part in JSON
    kNoColumn = 1u << 4,       // is not stored
    kJson = 1u << 5,           // a text member holding JSON (arrays, dictionaries)
};

namespace detail {

template <class M>
struct FieldTraits;
template <>
struct FieldTraits<std::string> {
    static constexpr FieldType type = FieldType::Text;
    static FieldValue get(const std::string& v) { return v; }
    static void set(std::string& m, const FieldValue& v) {
        m = std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
    }
};
template <>
struct FieldTraits<std::optional<std::string>> {
    static constexpr FieldType type = FieldType::Text;
    static FieldValue get(const std::optional<std::string>& v) { return v ? FieldValue(*v) : FieldValue(); }
    static void set(std::optional<std::string>& m, const FieldValue& v) {
        if (std::holds_alternative<std::string>(v))
            m = std::get<std::string>(v);
        else
            m.reset();
    }
};

// Numbers convert between the integer kinds the way the mapper's number type does.
inline std::int64_t toInt64(const FieldValue& v) {
    if (auto p = std::get_if<std::int64_t>(&v)) return *p;
    if (auto p = std::get_if<std::uint64_t>(&v)) return static_cast<std::int64_t>(*p);
    if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
    if (auto p = std::get_if<double>(&v)) return pf::saturatingInt64(*p);
    return 0;
}

template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct FieldTraits<I> {
    static constexpr FieldType type = std::is_signed_v<I> ? FieldType::Int : FieldType::UInt;
    static FieldValue get(I v) {
        if constexpr (std::is_signed_v<I>)
            return static_cast<std::int64_t>(v);
        else
            return static_cast<std::uint64_t>(v);
    }
    static void set(I& m, const FieldValue& v) { m = static_cast<I>(toInt64(v)); }
};
template <>
struct FieldTraits<bool> {
    static constexpr FieldType type = FieldType::Bool;
    static FieldValue get(bool v) { return v; }
    static void set(bool& m, const FieldValue& v) { m = toInt64(v) != 0; }
};
template <>
struct FieldTraits<double> {
    static constexpr FieldType type = FieldType::Real;
    static FieldValue get(double v) { return v; }
    static void set(double& m, const FieldValue& v) {
        if (auto p = std::get_if<double>(&v))
            m = *p;
        else
            m = static_cast<double>(toInt64(v));
    }
};
template <>
struct FieldTraits<std::optional<pf::Date>> {
    static constexpr FieldType type = FieldType::Date;
    static FieldValue get(const std::optional<pf::Date>& v) { return v ? FieldValue(*v) : FieldValue(); }
    static void set(std::optional<pf::Date>& m, const FieldValue& v) {
        if (auto p = std::get_if<pf::Date>(&v))
            m = *p;
        else
            m.reset();
    }
};
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    static constexpr FieldType type = FieldType::Model;
    static FieldValue get(const std::shared_ptr<T>& v) { return v ? FieldValue(ModelPtr(v)) : FieldValue(); }
    static void set(std::shared_ptr<T>& m, const FieldValue& v) {
        auto p = std::get_if<ModelPtr>(&v);
        m = p ? std::dynamic_pointer_cast<T>(*p) : nullptr;
    }
    static const ModelSchema& nested() { return T::schema(); }
};
template <class T>
struct FieldTraits<std::vector<std::shared_ptr<T>>> {
    static constexpr FieldType type = FieldType::ModelList;
    // An empty list counts as absent, as an empty array is never sent.
    static FieldValue get(const std::vector<std::shared_ptr<T>>& v) {
        if (v.empty()) return {};
        std::vector<ModelPtr> out(v.begin(), v.end());
        return out;
    }
    static void set(std::vector<std::shared_ptr<T>>& m, const FieldValue& v) {
        m.clear();
        if (auto p = std::get_if<std::vector<ModelPtr>>(&v))
            for (auto& e : *p)
                if (auto t = std::dynamic_pointer_cast<T>(e)) m.push_back(t);
    }
    static const ModelSchema& nested() { return T::schema(); }
};

template <class M>
using Bare = std::remove_cvref_t<M>;

// A member pointer of a model class, kept as BaseModel's: the class's own member read through a
// BaseModel that is that class. Which functions read it depends only on the field's type, so a
// model's table instantiates one pair per field type, not one per class and field.
class MemberSlot {
public:
    template <class P>
    void store(P pointer) {
        static_assert(sizeof(P) <= sizeof(bytes_) && std::is_trivially_copyable_v<P>);
        std::memcpy(bytes_, &pointer, sizeof(P));
    }
    template <class P>
    P load() const {
        P pointer;
        std::memcpy(&pointer, bytes_, sizeof(P));
        return pointer;
    }

private:
    alignas(void*) unsigned char bytes_[2 * sizeof(void*)] = {};
};

template <class M>
FieldValue readMember(const BaseModel& model, const MemberSlot& slot) {
    return FieldTraits<M>::get(model.*slot.load<M BaseModel::*>());
}
template <class M>
void writeMember(BaseModel& model, const MemberSlot& slot, const FieldValue& value) {
    FieldTraits<M>::set(model.*slot.load<M BaseModel::*>(), value);
}
template <class R>
FieldValue callGetter(const BaseModel& model, const MemberSlot& slot) {
    return FieldTraits<Bare<R>>::get((model.*slot.load<R (BaseModel::*)() const>())());
}
template <class R, class A>
void callSetter(BaseModel& model, const MemberSlot& slot, const FieldValue& value) {
    Bare<R> converted{};
    FieldTraits<Bare<R>>::set(converted, value);
    (model.*slot.load<void (BaseModel::*)(A)>())(std::move(converted));
}

template <class T>
ModelPtr makeModel() {
    return std::make_shared<T>();
}

}  // namespace detail

// Reads a field of a model: `FieldValue v = field.get(model)`.
class FieldGetter {
public:
    FieldGetter() = default;
    FieldGetter(FieldValue (*read)(const BaseModel&, const detail::MemberSlot&), detail::MemberSlot slot)
        : read_(read), slot_(slot) {}
    FieldValue operator()(const BaseModel& model) const { return read_(model, slot_); }
    explicit operator bool() const { return read_ != nullptr; }

private:
    FieldValue (*read_)(const BaseModel&, const detail::MemberSlot&) = nullptr;
    detail::MemberSlot slot_;
};

// Writes a field of a model: `field.set(model, value)`.
class FieldSetter {
public:
    FieldSetter() = default;
    FieldSetter(void (*write)(BaseModel&, const detail::MemberSlot&, const FieldValue&), detail::MemberSlot slot)
        : write_(write), slot_(slot) {}
    void operator()(BaseModel& model, const FieldValue& value) const { write_(model, slot_, value); }
    explicit operator bool() const { return write_ != nullptr; }

private:
    void (*write_)(BaseModel&, const detail::MemberSlot&, const FieldValue&) = nullptr;
    detail::MemberSlot slot_;
};

struct FieldDef {
    std::string name;     // property name, also the column name
    std::string jsonKey;  // JSON key (the name unless renamed)
    FieldType type = FieldType::Text;
    unsigned flags = kRequired;
    std::string columnDefault;  // SQL literal from code, e.g. "0"
    FieldGetter get;
    FieldSetter set;
    const ModelSchema& (*nested)() = nullptr;  // element schema of Model / ModelList fields

    FieldDef() = default;

    // A field read and written through a data member of class T.
    template <class T, class M>
    FieldDef(const char* fieldName, M T::*member, unsigned fieldFlags = kRequired, const char* renamedKey = nullptr)
        : name(fieldName), jsonKey(renamedKey ? renamedKey : fieldName), flags(fieldFlags) {
        static_assert(std::is_base_of_v<BaseModel, T>, "a field belongs to a model class");
        using Traits = detail::FieldTraits<M>;
        type = (fieldFlags & kJson) ? FieldType::JsonText : Traits::type;
        detail::MemberSlot slot;
        slot.store(static_cast<M BaseModel::*>(member));
        get = FieldGetter(&detail::readMember<M>, slot);
        set = FieldSetter(&detail::writeMember<M>, slot);
        if constexpr (requires { Traits::nested(); }) nested = &Traits::nested;
    }

    // A field read and written through a getter and a setter of class T.
    template <class T, class R, class A>
    FieldDef(const char* fieldName, R (T::*getter)() const, void (T::*setter)(A), unsigned fieldFlags = kRequired,
             const char* renamedKey = nullptr)
        : name(fieldName), jsonKey(renamedKey ? renamedKey : fieldName), flags(fieldFlags) {
        static_assert(std::is_base_of_v<BaseModel, T>, "a field belongs to a model class");
        using Traits = detail::FieldTraits<detail::Bare<R>>;
        type = (fieldFlags & kJson) ? FieldType::JsonText : Traits::type;
        detail::MemberSlot getterSlot, setterSlot;
        getterSlot.store(static_cast<R (BaseModel::*)() const>(getter));
        setterSlot.store(static_cast<void (BaseModel::*)(A)>(setter));
        get = FieldGetter(&detail::callGetter<R>, getterSlot);
        set = FieldSetter(&detail::callSetter<R, A>, setterSlot);
        if constexpr (requires { Traits::nested(); }) nested = &Traits::nested;
    }

    FieldDef& withDefault(std::string sqlLiteral) {
        columnDefault = std::move(sqlLiteral);
        return *this;
    }

    bool optional() const { return flags & kOptional; }
    bool primaryKey() const { return flags & kPrimaryKey; }
    bool autoIncrement() const { return flags & kAutoIncrement; }
    bool inJson() const { return !(flags & kNoJson); }
    bool isColumn() const { return !(flags & kNoColumn); }
};

// Table hooks of a stored model class.
struct TableHooks {
    std::string tableName;                 // "" = the class name
    bool isInPublicDb = false;             // public database instead of the user's
    std::vector<std::string> columnsOnly;  // when set, exactly these fields are columns

    static TableHooks named(std::string name, bool publicDb = false, std::vector<std::string> onlyColumns = {}) {
        TableHooks h;
        h.tableName = std::move(name);
        h.isInPublicDb = publicDb;
        h.columnsOnly = std::move(onlyColumns);
        return h;
    }
};

// A class's schema is made once and never destroyed (`static const ModelSchema& s = *new
// ModelSchema(...)`): work on other threads may still read and store models while the
// process exits and its statics are torn down.
struct ModelSchema {
    std::string className;
    std::vector<FieldDef> fields;
    TableHooks table;
    ModelPtr (*make)() = nullptr;

    template <class T>
    static ModelSchema of(const char* name, std::vector<FieldDef> fieldTable, TableHooks hooks = {}) {
        ModelSchema s;
        s.className = name;
        s.fields = std::move(fieldTable);
        s.table = std::move(hooks);
        s.make = &detail::makeModel<T>;
        return s;
    }
    // The parent's fields first, then the class's own (subclasses extend their parent's table).
    template <class T>
    static ModelSchema derived(const char* name, const ModelSchema& parent, std::vector<FieldDef> own,
                               TableHooks hooks = {}) {
        std::vector<FieldDef> all = parent.fields;
        for (auto& f : own) all.push_back(std::move(f));
        return of<T>(name, std::move(all), std::move(hooks));
    }

    const std::string& tableName() const { return table.tableName.empty() ? className : table.tableName; }
    const FieldDef* field(const std::string& fieldName) const {
        for (auto& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
    std::vector<const FieldDef*> columns() const {
        std::vector<const FieldDef*> out;
        for (auto& f : fields) {
            if (!f.isColumn()) continue;
            if (!table.columnsOnly.empty()) {
                bool listed = false;
                for (auto& c : table.columnsOnly) listed = listed || c == f.name;
                if (!listed) continue;
            }
            out.push_back(&f);
        }
        return out;
    }
    std::vector<const FieldDef*> primaryKeys() const {
        std::vector<const FieldDef*> out;
        for (auto* f : columns())
            if (f->primaryKey()) out.push_back(f);
        return out;
    }
};

}  // namespace kvr

// A plain model property: getter name(), setter, and the data member name_ that the
// field table points at. Leaves the class in private access.
#define KVR_PROPERTY(Type, name, setter)                      \
public:                                                       \
    const Type& name() const { return name##_; }              \
    void setter(Type value) { name##_ = std::move(value); }   \
                                                              \
private:                                                      \
    Type name##_ {}
