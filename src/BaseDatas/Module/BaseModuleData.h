#pragma once
// Base of every service client: one shared instance per subclass, endpoint paths made
// of the client's module path and the endpoint name, the fixed request signature, the
// stored account name and the menu conversion.
//
// A subclass:
//   class UserModuleData : public BaseModuleData {
//   public:
//       static std::shared_ptr<UserModuleData> sharedUserModuleData() { return sharedInstance<UserModuleData>(); }
//       static std::shared_ptr<UserModuleData> create() { return allocInstance<UserModuleData>(); }
//       std::string modulePath() const override;
//   protected:
//       UserModuleData() = default;
//       friend class BaseModuleData;
//   };

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "BaseDatas/Helper/ListRequestGeneration.h"
#include "BaseDatas/Helper/NetworkHelper.h"

namespace kvr {

class NameValueModel;

class BaseModuleData {
public:
    virtual ~BaseModuleData() = default;
    BaseModuleData(const BaseModuleData&) = delete;
    BaseModuleData& operator=(const BaseModuleData&) = delete;

    // "sign": lower-case hex MD5 of the signature prefix followed by the app secret.
    static std::string getSingKeyValue();
    // Lower-case hex MD5 of the text's UTF-8 bytes up to the first NUL.
    static std::string stringWithMD5(const std::string& text);
    // The account name stored under "userName", or none.
    static std::optional<std::string> getAccountNo();
    // [{"全部类型": 0}, {"试听课": 1}] -> items named by each object's first key.
    static std::vector<std::shared_ptr<NameValueModel>> conversionMenuListDataWith(const nlohmann::json& list);

    // The client's module path ("user/"); "" for clients of fixed paths.
    virtual std::string modulePath() const { return ""; }
    std::string getRequstPath(const std::string& name) const { return modulePath() + name; }

protected:
    BaseModuleData() = default;

    // Runs `start` now (when given), then hands the request to the engine.
    static RequestTaskPtr request(const std::string& path, const nlohmann::json& params, HandleBlock handle,
                                  const StartBlock& start, SuccessBlock success, FailureBlock failure);

    // Request generations of the client's lists: a paged or replaced list takes a ticket
    // per request and wraps its callbacks with latestOnly, so a late reply of an older
    // request of the same list is dropped.
    const std::shared_ptr<ListRequestGeneration>& listGenerations() const { return listGenerations_; }

    // The single-instance pattern: the accessor makes the instance on first use; direct
    // allocation makes it only while none exists and gives nullptr afterwards.
    template <class T>
    static std::shared_ptr<T> sharedInstance() {
        std::lock_guard<std::recursive_mutex> lock(instanceLock<T>());
        auto& slot = instanceSlot<T>();
        if (!slot) slot = std::shared_ptr<T>(new T());
        return slot;
    }
    template <class T>
    static std::shared_ptr<T> allocInstance() {
        std::lock_guard<std::recursive_mutex> lock(instanceLock<T>());
        auto& slot = instanceSlot<T>();
        if (slot) return nullptr;
        slot = std::shared_ptr<T>(new T());
        return slot;
    }

private:
    std::shared_ptr<ListRequestGeneration> listGenerations_ = ListRequestGeneration::create();

    template <class T>
    static std::recursive_mutex& instanceLock() {
        static std::recursive_mutex lock;
        return lock;
    }
    template <class T>
    static std::shared_ptr<T>& instanceSlot() {
        static std::shared_ptr<T> slot;
        return slot;
    }
};

}  // namespace kvr
