#pragma once
// Parse steps and success adapters shared by the service clients: the reply shapes they
// have in common ("alert" confirmations, one value, one model, a list of "items") and
// the hand-over of typed results to the caller's callback.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

struct ModuleReply {
    static constexpr const char* kParseFailed = "数据解析失败";
    // A picture the request carries did not upload; nothing is sent then.
    static constexpr const char* kUploadImageFailed = "上传图片失败";

    // YES with the "alert" text; without "alert", NO with `missingText` (none: the
    // engine's fallback text).
    static HandleBlock alertHandle(std::optional<std::string> missingText);
    // YES with the value under `key` as the reply gives it; without it, NO with
    // `missingText` (none: the engine's fallback). A null marker counts as absent
    // unless `nullIsPresent`.
    static HandleBlock valueHandle(std::string key, std::optional<std::string> missingText,
                                   bool nullIsPresent = false);
    // YES with the data object as one model of the schema; NO "数据解析失败" when it
    // does not map.
    static HandleBlock modelHandle(const ModelSchema& schema);
    // The elements of "items" that map, in order: an empty list for a missing (or null)
    // "items", no result for an "items" that is present but not a list, or a list without
    // a single object. Elements that do not map are dropped.
    static std::optional<std::vector<ModelPtr>> itemsOf(const nlohmann::json& bizData, const ModelSchema& schema);
    // The JSON form of a parameter object as request fields ({} for none).
    static nlohmann::json fieldsOf(const std::shared_ptr<BaseModel>& model);
    // Failure posted to the main queue, when there is a callback.
    static void failOnMain(const FailureBlock& failure, const std::string& text);

    // YES with the data object as one T; NO with `failText` when it does not map.
    // `nullAsEmpty`: a reply without data maps as an empty object.
    template <class T>
    static HandleBlock modelHandle(std::string failText = kParseFailed, bool nullAsEmpty = false) {
        return [failText, nullAsEmpty](const nlohmann::json& bizData) -> ResultList {
            auto model = BaseModel::modelWithJson<T>(nullAsEmpty ? dataOrEmpty(bizData) : bizData);
            if (!model) return {false, failText};
            return {true, model};
        };
    }
    // "items" as models of T (an empty list for a missing "items"); no result for an
    // "items" that is present but not a list. `strict` also gives no result on the first
    // element that does not map, otherwise such an element is dropped.
    template <class T>
    static std::optional<std::vector<std::shared_ptr<T>>> itemsAs(const nlohmann::json& bizData, bool strict) {
        std::vector<std::shared_ptr<T>> list;
        const bool complete = eachItem(bizData, [&](const nlohmann::json& item) {
            auto model = BaseModel::modelWithJson<T>(item);
            if (!model) return !strict;
            list.push_back(std::move(model));
            return true;
        });
        if (!complete) return std::nullopt;
        return list;
    }
    // YES with itemsAs<T>; NO "数据解析失败" when "items" is not a list or a strict list
    // does not map: stored rows are then left as they are.
    template <class T>
    static HandleBlock listHandle(bool strict) {
        return [strict](const nlohmann::json& bizData) -> ResultList {
            auto list = itemsAs<T>(bizData, strict);
            if (!list) return {false, std::string(kParseFailed)};
            return {true, *list};
        };
    }

    template <class T>
    static T resultAt(const ResultList& results, std::size_t index, T fallback = T()) {
        if (index >= results.size()) return fallback;
        if (auto p = std::any_cast<T>(&results[index])) return *p;
        return fallback;
    }
    template <class T>
    static std::shared_ptr<T> modelAt(const ResultList& results, std::size_t index) {
        return std::dynamic_pointer_cast<T>(resultAt<ModelPtr>(results, index));
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> modelsAt(const ResultList& results, std::size_t index) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& m : resultAt<std::vector<ModelPtr>>(results, index))
            if (auto t = std::dynamic_pointer_cast<T>(m)) out.push_back(t);
        return out;
    }

    // Success adapters; nullptr when the caller gave no callback.
    // The caller's block with the first result as a T.
    template <class T, class Block>
    static SuccessBlock deliver(Block success) {
        if constexpr (requires { static_cast<bool>(success); })
            if (!success) return nullptr;
        return [success = std::move(success)](const ResultList& r) { success(resultAt<T>(r, 0)); };
    }
    static SuccessBlock text(std::function<void(const std::string&)> success) {
        return deliver<std::string>(std::move(success));
    }
    // The first result as a schema-made model (or a list of them) cast to T.
    template <class T>
    static SuccessBlock model(std::function<void(const std::shared_ptr<T>&)> success) {
        if (!success) return nullptr;
        return [success](const ResultList& r) { success(modelAt<T>(r, 0)); };
    }
    template <class T>
    static SuccessBlock models(std::function<void(const std::vector<std::shared_ptr<T>>&)> success) {
        if (!success) return nullptr;
        return [success](const ResultList& r) { success(modelsAt<T>(r, 0)); };
    }

    ModuleReply() = delete;

private:
    // The data object, or an empty object for a null marker.
    static const nlohmann::json& dataOrEmpty(const nlohmann::json& bizData);
    // Visits the elements of the data object's "items" list (none when there is none)
    // until `visit` gives false; false when it stopped early, "items" is there (not the
    // null marker) and is not a list, or the list is not empty and holds no object.
    static bool eachItem(const nlohmann::json& bizData, const std::function<bool(const nlohmann::json&)>& visit);

public:
    // A list of rows: empty, or holding at least one object. A list with no object at all
    // ([1, "a", null]) is no list of rows: read as an empty one it would wipe what is stored.
    static bool isRowList(const nlohmann::json& items);
};

}  // namespace kvr
