/*
 * Requests ads, grade and subject lists and help addresses, and keeps received ads in a local
 * table. An ad reply runs through parseAds, which stamps the requested type on the ads, updates
 * the stored ones of that type and returns what is to be delivered. For the launch ad, success is
 * answered from the table before the request is sent, so a reply can only affect a later call. The
 * table methods forward to AdvertisementModelDao.
 */
#include "TAVDatas/Module/TAVCommonModuleData.h"

#include <nlohmann/json.hpp>

#include "Base/Images/UIImageCategory.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/UI/ImageDownloader.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVDatas/Dao/AdvertisementModelDao.h"
#include "TAVDatas/Model/AdvertisementModel.h"
#include "TAVDatas/Model/CommonGradeAndSubject.h"
#include "BaseDatas/Module/ModuleReply.h"

namespace kvr {

using nlohmann::json;

namespace {

// Either of the downloader's two checks is enough. A blank address counts as not cached and must
// be ruled out before the dereference.
bool pictureIsCached(const OptText& url) {
    if (NSStringCategory::isNullOrEmpty(url)) return false;
    auto& downloader = ui::ImageDownloader::sharedDownloader();
    return downloader.cachedImageExistsForURL(*url) || downloader.diskImageExistsForURL(*url);
}

// The type-1 reply while the user keeps the same banners closed: nothing to show.
bool closedBannersUnchanged(const TAVCommonModuleData::AdList& cached, const TAVCommonModuleData::AdList& received) {
    // Only the first cached ad's closed flag is read. With one closed ad stored, receiving that
    // same ad gives true, while receiving two ads gives false. An empty reply counts as unchanged
    // too.
    return !cached.empty() && cached.front()->isClosed() && received.size() <= cached.size() &&
           TAVCommonModuleData::localAdListIsEquentServerList(cached, received);
}

ResultList parseAds(const json& bizData, std::int64_t adType) {
    // A broken list fails before the stored ads of the type are replaced.
    auto models = ModuleReply::itemsOf(bizData, AdvertisementModel::schema());
    if (!models) return {false, std::string(ModuleReply::kParseFailed)};
    TAVCommonModuleData::AdList received;
    for (auto& model : *models) {
        auto ad = std::dynamic_pointer_cast<AdvertisementModel>(model);
        // Stored ads are looked up and deleted by type, so each one must carry it before it is
        // saved.
        ad->setAdType(adType);
        received.push_back(ad);
    }
    std::vector<ModelPtr> delivered;
    if (adType == AdvertisementModel::kHomeBanner) {
        // Returns before the delete, so the stored banners and their closed flag survive, and the
        // delivered list is empty.
        if (closedBannersUnchanged(AdvertisementModelDao::getLocalAdverisementModelList(adType), received))
            return {true, delivered};
        // Home banners are saved whatever the delete returns; the other types are saved and
        // prefetched only after it returns true.
        AdvertisementModelDao::deleteAdverisementFormDbWithType(adType);
        AdvertisementModelDao::saveAdverisementModelListToDb(received);
    } else if (AdvertisementModelDao::deleteAdverisementFormDbWithType(adType)) {
        AdvertisementModelDao::saveAdverisementModelListToDb(received);
        TAVCommonModuleData::downloadImags(received);
    }
    // The received ads are delivered even when the delete returned false and nothing was stored.
    delivered.assign(received.begin(), received.end());
    return {true, delivered};
}

}  // namespace

std::string TAVCommonModuleData::modulePath() const { return DataConfig::GET_COMMON_MODUL_PATH(); }

RequestTaskPtr TAVCommonModuleData::requestAdvertisementWithStartSuccessFailure(std::int64_t adType,
                                                                               StartBlock start,
                                                                               AdListBlock success,
                                                                               FailureBlock failure) {
    // Runs before the launch ad's early success, so callers see start first for each type.
    if (start) start();
    json fields = {{"type", adType}};
    // Without a user model the request goes out with no sectionId.
    if (auto user = VNTGlobal::sharedVNTGlobal()->userModel()) fields["sectionId"] = user->sectionId();

    if (adType == AdvertisementModel::kLaunchAd) {
        // The launch ad shown now is the one an earlier start cached, once its picture
        // is in the image cache; this request's reply only refreshes the cache.
        auto cached = getLocalAdverisementModelList(adType);
        const bool ready = !cached.empty() && pictureIsCached(cached.front()->imgUrl());
        if (success) success(ready ? cached : AdList());
        // Cleared so that the reply cannot call it a second time; the wrapper below then gets an
        // empty function.
        success = nullptr;
    }
    auto handle = [adType](const json& bizData) { return parseAds(bizData, adType); };
    // Sent through NetworkHelper without a start block, as start has already run above.
    return NetworkHelper::requestForModuleParamsHandleSuccessFailure(
        getRequstPath("adlist"), fields, handle, ModuleReply::models<AdvertisementModel>(std::move(success)),
        std::move(failure));
}

RequestTaskPtr TAVCommonModuleData::requestCommonGradeAndSubjectStartSuccessFailure(StartBlock start,
                                                                                   GradeAndSubjectBlock success,
                                                                                   FailureBlock failure) {
    return request(getRequstPath("getCommonGradeAndSubject"), json::object(),
                   ModuleReply::modelHandle(CommonGradeAndSubject::schema()), start,
                   ModuleReply::model<CommonGradeAndSubject>(std::move(success)), std::move(failure));
}

RequestTaskPtr TAVCommonModuleData::requestHtml5UrlWithTypeStartSuccessFailure(std::int64_t type, StartBlock start,
                                                                              UrlBlock success,
                                                                              FailureBlock failure) {
    // The result carries a plain std::string, so success is wrapped with ModuleReply::text and not
    // with model or models.
    auto handle = [](const json& bizData) -> ResultList {
        const std::string url = NSDictionaryCategory::getNSStringValueWithKey(bizData, "url");
        if (NSStringCategory::isNullOrEmpty(url)) return {false, std::string(ModuleReply::kParseFailed)};
        return {true, url};
    };
    return request(getRequstPath("helpurl"), json{{"type", type}}, handle, start,
                   ModuleReply::text(std::move(success)), std::move(failure));
}

void TAVCommonModuleData::closeTheAdverisementWithAdType(std::int64_t adType) {
    AdvertisementModelDao::closeTheAdverisementWithAdType(adType);
}

TAVCommonModuleData::AdList TAVCommonModuleData::getLocalAdverisementModelList(std::int64_t adType) {
    return AdvertisementModelDao::getLocalAdverisementModelList(adType);
}

// parseAds deletes the type's old ads before making this same Dao call; a caller that means to
// replace ads should keep that order.
void TAVCommonModuleData::saveAdverisementModelListToDb(const AdList& list) {
    AdvertisementModelDao::saveAdverisementModelListToDb(list);
}

bool TAVCommonModuleData::deleteAdverisementFormDbWithType(std::int64_t adType) {
    return AdvertisementModelDao::deleteAdverisementFormDbWithType(adType);
}

void TAVCommonModuleData::downloadImags(const AdList& ads) {
    // Null ads and ads without an address are skipped.
    for (const auto& ad : ads)
        if (ad && ad->imgUrl()) UIImageCategory::downloadImageWithURL(*ad->imgUrl());
}

// Counts the received ads that have an equal local one; order and surplus local ads do not matter.
// Local {A, B, C} with server {C, A} matches 2 of 2 and gives true; server {A, D} matches 1 of 2
// and gives false.
bool TAVCommonModuleData::localAdListIsEquentServerList(const AdList& local, const AdList& server) {
    std::size_t matched = 0;
    for (const auto& received : server) {
        // A null entry is not counted but still adds to server.size(), so a single one makes the
        // result false.
        if (!received) continue;
        for (const auto& cached : local)
            if (cached && cached->isEqual(*received)) {
                ++matched;
                // Limits each received ad to one match. Without it, local {A, A} and server {A}
                // would count 2 against a size of 1 and give false.
                break;
            }
    }
    return matched == server.size();
}

}  // namespace kvr
