#pragma once
// The edition's common-data client ("baseData/"): ads of the three types with their
// local table, the grade and subject lists of the filter menus, and help-page
// addresses.
//
// Ad types: 1 course-home banners, 2 booking-page banners, 3 the launch ad.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Module/BaseModuleData.h"

namespace kvr {

class AdvertisementModel;
class CommonGradeAndSubject;

class TAVCommonModuleData : public BaseModuleData {
public:
    using AdList = std::vector<std::shared_ptr<AdvertisementModel>>;
    using AdListBlock = std::function<void(const AdList& ads)>;
    using GradeAndSubjectBlock = std::function<void(const std::shared_ptr<CommonGradeAndSubject>& lists)>;
    using UrlBlock = std::function<void(const std::string& url)>;

    static std::shared_ptr<TAVCommonModuleData> sharedTAVCommonModuleData() {
        return sharedInstance<TAVCommonModuleData>();
    }
    // Direct creation; nullptr once the shared instance exists.
    static std::shared_ptr<TAVCommonModuleData> create() { return allocInstance<TAVCommonModuleData>(); }
    std::string modulePath() const override;

    // "adlist". Types 1 and 2: success receives the server's ads (type 1: none while
    // the user keeps the same banners closed). Type 3: success runs at once with the
    // launch ads cached by an earlier reply, only when the first one's picture is in the
    // image cache (else with an empty list), and never again; the reply only refreshes
    // the cache. Failure stays armed in every case.
    RequestTaskPtr requestAdvertisementWithStartSuccessFailure(std::int64_t adType, StartBlock start,
                                                               AdListBlock success, FailureBlock failure);
    // "getCommonGradeAndSubject": "数据解析失败" when an entry lacks "id" or "name".
    RequestTaskPtr requestCommonGradeAndSubjectStartSuccessFailure(StartBlock start, GradeAndSubjectBlock success,
                                                                   FailureBlock failure);
    // "helpurl": 1 the device test's help page, 2 the invitation-code page; a blank
    // "url" fails with "数据解析失败".
    RequestTaskPtr requestHtml5UrlWithTypeStartSuccessFailure(std::int64_t type, StartBlock start, UrlBlock success,
                                                              FailureBlock failure);

    // The local ad table (see AdvertisementModelDao).
    void closeTheAdverisementWithAdType(std::int64_t adType);
    AdList getLocalAdverisementModelList(std::int64_t adType);
    void saveAdverisementModelListToDb(const AdList& list);
    bool deleteAdverisementFormDbWithType(std::int64_t adType);

    // Prefetches each ad's http(s) picture into the image cache; nothing waits.
    static void downloadImags(const AdList& ads);
    // Every received ad has an equal one in the cached list (an empty reply: yes).
    static bool localAdListIsEquentServerList(const AdList& local, const AdList& server);

protected:
    TAVCommonModuleData() = default;
    friend class BaseModuleData;
};

}  // namespace kvr
