#pragma once
// Parse steps and success adapters shared by the edition's service clients: the reply
// shapes they have in common ("alert" confirmations, one model, a list of "items")
// and the hand-over of typed results to the caller's callback.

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

struct TAVModuleReply {
    static constexpr const char* kParseFailed = "数据解析失败";

    // YES with the "alert" text; without "alert", NO with `missingText` (none: the
    // engine's fallback text).
    static HandleBlock alertHandle(std::optional<std::string> missingText);
    // YES with the data object as one model of the schema; NO "数据解析失败" when it
    // does not map.
    static HandleBlock modelHandle(const ModelSchema& schema);
    // The elements of "items" that map, in order (none for a missing "items").
    static std::vector<ModelPtr> itemsOf(const nlohmann::json& bizData, const ModelSchema& schema);
    // The JSON form of a parameter object as request fields ({} for none).
    static nlohmann::json fieldsOf(const std::shared_ptr<BaseModel>& model);
    // Failure posted to the main queue, when there is a callback.
    static void failOnMain(const FailureBlock& failure, const std::string& text);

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
    static SuccessBlock text(std::function<void(const std::string&)> success) {
        if (!success) return nullptr;
        return [success](const ResultList& r) { success(resultAt<std::string>(r, 0)); };
    }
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

    TAVModuleReply() = delete;
};

}  // namespace kvr
