// The "items" of a list reply: absent is an empty list, present and not a list is a
// broken reply that fails and leaves what is stored.

#include "BaseDatas/ClientFixture.h"
#include "BaseDatas/Model/PullParams.h"
#include "TAVDatas/Model/AdvertisementModel.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/ExpListModel.h"
#include "TAVDatas/Model/HomeWorkParam.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr::testing {
namespace {

// The tests first store something, then answer with items that are not a list, and check both the
// reported failure and what is still stored. The good entry comes first because an empty table
// could not show that anything was kept.
class ListItemsRule : public ClientFixture {
protected:
    // Page 1 is chosen on purpose: a successful first page replaces the stored packages, so it is
    // the page on which a broken reply could do harm.
    static std::shared_ptr<PullParams> pageOne() {
        auto p = PullParams::create();
        p->setPageNo(1);
        p->setPageSize(20);
        return p;
    }
    // Only the outcome matters here, so the delivered list is ignored. An empty result means
    // success.
    std::optional<std::string> packages() {
        return await([&](auto done, auto fail) {
            TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestAllSketchListWithParamStartSuccessFailure(
                pageOne(), nullptr, [done](const auto&) { done(); }, fail);
        });
    }
};

TEST_F(ListItemsRule, ItemsOfTheWrongKindFailAndKeepTheStoredPackages) {
    auto client = TAVScheduleModuleData::sharedTAVScheduleModuleData();
    answer("course/all", {{"items", json::array({{{"sketchId", "SK1"}}})}});
    ASSERT_FALSE(packages());
    // One stored package is the baseline for the loop below, where the count has to stay at 1.
    ASSERT_EQ(TAVScheduleModuleData::loadSketchListFromDb().size(), 1u);

    // A string, an object, a number and a boolean. The object is the closest to a good reply, a
    // single package that is not wrapped in a list, and it must not be taken for a list of one.
    for (const json& items : {json("SK2"), json{{"sketchId", "SK2"}}, json(7), json(true)}) {
        SCOPED_TRACE(items.dump());
        answer("course/all", {{"items", items}});
        EXPECT_EQ(packages(), std::string("数据解析失败"));
        // The count is still 1, so the reply was rejected before the stored page was replaced.
        EXPECT_EQ(TAVScheduleModuleData::loadSketchListFromDb().size(), 1u);

        // The same value goes to two more list requests, recent lessons and evaluations, which
        // must report the same failure.
        answer("course/stay", {{"items", items}});
        auto lessons = await([&](auto done, auto fail) {
            client->requestRecentCourseListParamsStartSuccessFailure(pageOne(), nullptr,
                                                                     [done](const auto&) { done(); }, fail);
        });
        EXPECT_EQ(lessons, std::string("数据解析失败"));

        answer("course/getEvaluateInfo", {{"items", items}});
        auto evaluations = await([&](auto done, auto fail) {
            client->requestGetEvaluateInfoByTeacherStartSuccessFailure(nullptr, [done](const auto&) { done(); },
                                                                       fail);
        });
        EXPECT_EQ(evaluations, std::string("数据解析失败"));
    }

    // Absent (or the null marker) is an empty page: page 1 then empties the table.
    answer("course/all", {{"items", nullptr}});
    EXPECT_FALSE(packages());
    // The success callback may run before the table has been emptied, so the test polls until the
    // package is gone instead of looking once.
    EXPECT_TRUE(pf::testing::runUntil([] { return TAVScheduleModuleData::loadSketchListFromDb().empty(); }));
}


// The ads follow the same rule as the packages, for two ad types in turn. The homework list at the
// end is checked only for its failure.
TEST_F(ListItemsRule, ItemsOfTheWrongKindFailAndKeepTheStoredAds) {
    // The stored ads are read back below, so the user is signed in together with a database.
    signInWithDb("40001");
    auto ads = TAVCommonModuleData::sharedTAVCommonModuleData();
    auto requestAds = [&](std::int64_t type) {
        return await([&](auto done, auto fail) {
            ads->requestAdvertisementWithStartSuccessFailure(type, nullptr, [done](const auto&) { done(); }, fail);
        });
    };
    // Each type gets its own stored ad and is read back by type, so the count of 1 concerns only
    // the type being requested.
    for (std::int64_t type : {AdvertisementModel::kHomeBanner, AdvertisementModel::kBookingBanner}) {
        auto stored = AdvertisementModel::create();
        stored->setAdId("A" + std::to_string(type));
        stored->setAdType(type);
        ads->saveAdverisementModelListToDb({stored});
        ASSERT_EQ(ads->getLocalAdverisementModelList(type).size(), 1u);
        for (const json& items : {json("A"), json{{"adId", "B"}}, json(1)}) {
            SCOPED_TRACE(std::to_string(type) + " " + items.dump());
            route("baseData/adlist", replyJson("0000000", {{"items", items}}));
            EXPECT_EQ(requestAds(type), std::string("数据解析失败"));
            // The local ad outlives the broken reply, so there is still something to show for this
            // type.
            EXPECT_EQ(ads->getLocalAdverisementModelList(type).size(), 1u);
        }
    }

    // An item without an id inside a proper list is merely left out, but here the list itself is
    // missing, so the request as a whole fails.
    for (const json& items : {json("H1"), json{{"homeworkId", "H1"}}}) {
        route("homework/list", replyJson("0000000", {{"items", items}}));
        auto param = HomeWorkParam::create();
        param->setPageNo(1);
        EXPECT_EQ(await([&](auto done, auto fail) {
                      TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->requestMyHomeWorkListStartSuccessFailure(
                          param, nullptr, [done](const auto&) { done(); }, fail);
                  }),
                  std::string("数据解析失败"))
            << items.dump();
    }
}

}  // namespace
}  // namespace kvr::testing
