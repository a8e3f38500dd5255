// The course client end to end against the loopback sandbox: the sample student's
// lessons, packages (and their local table), classroom entry, play information and a
// rating, each through the client's own parse steps.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "../../sandbox/lib/SandboxServer.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/AgoraPlayInfoModel.h"
#include "BaseDatas/Model/PullParams.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Testing/Testing.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/DynamicKeyModel.h"
#include "TAVDatas/Model/DynamicKeyParam.h"
#include "TAVDatas/Model/EvaluateParam.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVDatas/Model/StudentEvaluateModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {
namespace {

using nlohmann::json;

constexpr const char* kPassword = "course-pass-3";

class CourseSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = pf::testing::freshDirectory(
            std::string("TAVDatas/CourseSandbox.") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_TRUE(pf::AppFolders::setHome(root + "/client"));
        savedConfig_ = pf::Config::shared().text();
        ASSERT_TRUE(pf::Config::shared().mergeText(
            json{{"security", {{"signPrefix", "crspre"}, {"test", {{"appSecret", "c0u1r2s3e4s5a6n7d8b9o0x1s2e3c4r5"}}}}},
                 {"crypto", {{"aesKey", "CourseSandboxK16"}, {"aesIv", "1122334455667788"}}},
                 {"app", {{"appId", "kvr"}}},
                 {"sandbox", {{"accountPassword", kPassword}}}}
                .dump()));
        sandbox::SandboxOptions options;
        options.dataDirectory = root + "/sandbox";
        options.configText = pf::Config::shared().text();
        server_ = sandbox::SandboxServer::create(options);
        std::string error;
        ASSERT_TRUE(server_->start(0, &error)) << error;
        ASSERT_TRUE(pf::Config::shared().mergeText(server_->clientConfigText()));
        NetworkHelper::setPresenter({});
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb());
        signInStudent();
        client_ = TAVScheduleModuleData::sharedTAVScheduleModuleData();
    }

    void TearDown() override {
        pf::testing::runUntil([this] { return !server_ || server_->requestsInFlight() == 0; }, 10);
        pf::testing::drainMain();
        if (server_) server_->stop();
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        GlobalDbHelper::setDocumentsDirectory("");
        pf::Config::shared().loadText(savedConfig_);
    }

    template <class Run>
    std::optional<std::string> await(Run run) {
        auto done = std::make_shared<bool>(false);
        auto failure = std::make_shared<std::optional<std::string>>();
        run([done] { *done = true; },
            [done, failure](const std::string& text) {
                *failure = text;
                *done = true;
            });
        EXPECT_TRUE(pf::testing::runUntil([done] { return *done; }, 20));
        return *failure;
    }

    void signInStudent() {
        auto users = UserModuleData::sharedUserModuleData();
        VNTGlobal::UserList roles;
        auto failure = await([&](auto ok, auto fail) {
            users->requestLoginWithUsernamePasswordStartSuccessFailure("student01", kPassword, nullptr,
                                                                       [&roles, ok](const auto& list) {
                                                                           roles = list;
                                                                           ok();
                                                                       },
                                                                       fail);
        });
        ASSERT_FALSE(failure) << *failure;
        ASSERT_EQ(roles.size(), 1u);
        auto user = roles[0];
        failure = await([&](auto ok, auto fail) {
            users->requestLoginWithUidPasswordRoleStartSuccessFailure(
                user->uid().value_or(""), user->validToken().value_or(""), static_cast<std::int64_t>(user->role()),
                nullptr,
                [user, ok](const std::string& token) {
                    user->setAccess_token(token);
                    VNTGlobal::sharedVNTGlobal()->setUserModel(user);
                    ok();
                },
                fail);
        });
        ASSERT_FALSE(failure) << *failure;
        ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithRoleDb(user));
    }

    std::string savedConfig_;
    std::shared_ptr<sandbox::SandboxServer> server_;
    std::shared_ptr<TAVScheduleModuleData> client_;
};

TEST_F(CourseSandbox, StudentsWeekLessonsPackagesAndEntry) {
    auto params = PullParams::create();
    params->setPageNo(1);
    params->setPageSize(10);
    TAVScheduleModuleData::CourseList lessons;
    auto failure = await([&](auto ok, auto fail) {
        client_->requestRecentCourseListParamsStartSuccessFailure(params, nullptr,
                                                                  [&lessons, ok](const auto& list) {
                                                                      lessons = list;
                                                                      ok();
                                                                  },
                                                                  fail);
    });
    ASSERT_FALSE(failure) << *failure;
    ASSERT_FALSE(lessons.empty());
    EXPECT_EQ(lessons[0]->courseId(), "CR1004");  // the lesson in progress comes first
    EXPECT_TRUE(lessons[0]->startTime() && lessons[0]->endTime());

    params->setPageSize(20);
    TAVScheduleModuleData::SketchList sketches;
    failure = await([&](auto ok, auto fail) {
        client_->requestAllSketchListWithParamStartSuccessFailure(params, nullptr,
                                                                  [&sketches, ok](const auto& list) {
                                                                      sketches = list;
                                                                      ok();
                                                                  },
                                                                  fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_EQ(sketches.size(), 2u);
    EXPECT_EQ(TAVScheduleModuleData::loadSketchListFromDb().size(), 2u);

    // A signed classroom query and fresh keys for the lesson in progress.
    std::int64_t status = -1;
    failure = await([&](auto ok, auto fail) {
        client_->requestTAVRoomIDWithWithCourseIdStartSuccessFailure("CR1004", nullptr,
                                                                     [&status, ok](const json&, std::int64_t s) {
                                                                         status = s;
                                                                         ok();
                                                                     },
                                                                     fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_TRUE(TAVScheduleModuleData::isCanComeCourseWithTAVCourseStatus(status));
    auto keyParam = DynamicKeyParam::create();
    keyParam->setAgoraUId(640001);
    keyParam->setCourseId("CR1004");
    std::shared_ptr<DynamicKeyModel> keys;
    failure = await([&](auto ok, auto fail) {
        client_->requestAgoraDynamicKeyStartSuccessFailure(keyParam, nullptr,
                                                           [&keys, ok](const auto& k) {
                                                               keys = k;
                                                               ok();
                                                           },
                                                           fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_FALSE(keys->channelKey().value_or("").empty());
}

TEST_F(CourseSandbox, RecordedLessonAndRating) {
    std::shared_ptr<AgoraPlayInfoModel> info;
    auto failure = await([&](auto ok, auto fail) {
        client_->requestAgoraPlayinfoWithCourseIdStartSuccessFailure("CR1001", nullptr,
                                                                     [&info, ok](const auto& i) {
                                                                         info = i;
                                                                         ok();
                                                                     },
                                                                     fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_TRUE(info->getAudioWebUrl());
    EXPECT_TRUE(info->getCoverUrl());
    for (std::size_t i = 1; i < info->courseDataUrlList().size(); ++i)
        EXPECT_LE(info->courseDataUrlList()[i - 1]->pageId(), info->courseDataUrlList()[i]->pageId());

    bool uploaded = false;
    failure = await([&](auto ok, auto fail) {
        client_->isUploadedPlaybackFilesWithCourseIdSuccessFailure("CR1001",
                                                                   [&uploaded, ok](bool v) {
                                                                       uploaded = v;
                                                                       ok();
                                                                   },
                                                                   fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_TRUE(uploaded);

    auto rating = EvaluateParam::create();
    rating->setCourseId("CR1002");
    rating->setTargetUid("10001");
    rating->setExp(1);
    rating->setEvaluate("讲得清楚");
    failure = await([&](auto ok, auto fail) {
        client_->commitEvaluateWithContentStartSuccessFailure(rating, nullptr, [ok](const json&) { ok(); }, fail);
    });
    ASSERT_FALSE(failure) << *failure;
    std::shared_ptr<StudentEvaluateModel> back;
    failure = await([&](auto ok, auto fail) {
        client_->requestStudentEvaluateWithCourseIdStartSuccessFailure("CR1002", nullptr,
                                                                       [&back, ok](const auto& m) {
                                                                           back = m;
                                                                           ok();
                                                                       },
                                                                       fail);
    });
    ASSERT_FALSE(failure) << *failure;
    EXPECT_EQ(back->exp(), 1);
    EXPECT_TRUE(back->ts());
}

}  // namespace
}  // namespace kvr
