// The "items" of a list reply: absent is an empty list, present and not a list is a
// broken reply that fails and leaves what is stored.

#include "BaseDatas/ClientFixture.h"
#include "BaseDatas/Model/PullParams.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/ExpListModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr::testing {
namespace {

class ListItemsRule : public ClientFixture {
protected:
    static std::shared_ptr<PullParams> pageOne() {
        auto p = PullParams::create();
        p->setPageNo(1);
        p->setPageSize(20);
        return p;
    }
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
    ASSERT_EQ(TAVScheduleModuleData::loadSketchListFromDb().size(), 1u);

    for (const json& items : {json("SK2"), json{{"sketchId", "SK2"}}, json(7), json(true)}) {
        SCOPED_TRACE(items.dump());
        answer("course/all", {{"items", items}});
        EXPECT_EQ(packages(), std::string("数据解析失败"));
        EXPECT_EQ(TAVScheduleModuleData::loadSketchListFromDb().size(), 1u);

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
    EXPECT_TRUE(pf::testing::runUntil([] { return TAVScheduleModuleData::loadSketchListFromDb().empty(); }));
}

}  // namespace
}  // namespace kvr::testing
