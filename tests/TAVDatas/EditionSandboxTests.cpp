// The homework, common-data and edition user clients against the loopback sandbox:
// the sample week's homework from submission to checking, the ads and lists, study
// progress and joining by invitation code.

#include <atomic>

#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Model/ImageModel.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/Image.h"
#include "TAVDatas/Model/AdvertisementModel.h"
#include "TAVDatas/Model/AnswerItemModel.h"
#include "TAVDatas/Model/CheckAnswerParam.h"
#include "TAVDatas/Model/CommonGradeAndSubject.h"
#include "TAVDatas/Model/HomeWorkDetailModel.h"
#include "TAVDatas/Model/HomeWorkModel.h"
#include "TAVDatas/Model/HomeWorkParam.h"
#include "TAVDatas/Model/StudyProgressModel.h"
#include "TAVDatas/Model/UploadAnswerParam.h"
#include "TAVDatas/Model/UploadPicRemarkParam.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"
#include "TAVDatas/Module/TAVUserModuleData.h"

namespace kvr::testing {
namespace {

// The helpers wrap the callback-style clients so that a test reads as a plain sequence of steps.
// Each one hands a deliver and a fail callback to a request, waits for one of them, and gives back
// the delivered value. A failure comes back from the wait as optional text.
class EditionSandbox : public SandboxClientFixture {
protected:
    // The state goes out as the homework type filter: the tests use 0 for the unfiltered list and
    // 1 or 2 for a single state. A failed request is recorded as a test failure but does not stop
    // the test, and the caller then gets an empty list.
    std::vector<std::shared_ptr<HomeWorkModel>> homeworkList(std::int64_t state) {
        auto param = HomeWorkParam::create();
        param->setPageNo(1);
        param->setPageSize(10);
        param->setHomeworkType(state);
        std::vector<std::shared_ptr<HomeWorkModel>> got;
        auto failure = awaitValue(got, [&](auto deliver, auto fail) {
            TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->requestMyHomeWorkListStartSuccessFailure(
                param, nullptr, deliver, fail);
        });
        // The streamed message is evaluated only when the expectation fails, so the optional is
        // dereferenced only when it holds a text.
        EXPECT_FALSE(failure) << *failure;
        return got;
    }

    // The pointer stays null when nothing was delivered, because the failure is only recorded here
    // and does not end the test.
    std::shared_ptr<HomeWorkDetailModel> homeworkDetail(const std::string& id) {
        std::shared_ptr<HomeWorkDetailModel> got;
        auto failure = awaitValue(got, [&](auto deliver, auto fail) {
            TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->requestHomeWorkDetailWithIdStartSuccessFailure(
                id, nullptr, deliver, fail);
        });
        EXPECT_FALSE(failure) << *failure;
        return got;
    }

    // A confirmation call: the alert, or the failure text prefixed with "failed: ".
    template <class Call>
    std::string confirm(Call call) {
        std::string alert;
        auto failure = awaitValue(alert, [&](auto deliver, auto fail) { call(deliver, fail); });
        // Folding both outcomes into one string lets a single comparison check which callback ran
        // and what text it carried.
        return failure ? "failed: " + *failure : alert;
    }

    // A homework without an id becomes an empty string instead of being dropped, so the result
    // keeps the length and order of the list.
    static std::vector<std::string> ids(const std::vector<std::shared_ptr<HomeWorkModel>>& list) {
        std::vector<std::string> out;
        for (auto& h : list) out.push_back(h->homeworkId().value_or(""));
        return out;
    }

};

// The steps depend on each other and cannot be reordered. HW1003 starts in state 1, moves to 2
// when the student submits, and ends at 3 when the teacher closes it, while the signed-in user
// changes from student to teacher to assistant.
TEST_F(EditionSandbox, HomeworkTravelsFromSubmissionToChecking) {
    auto homework = TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData();
    ASSERT_TRUE(signIn("student01"));
    EXPECT_EQ(ids(homeworkList(0)).size(), 3u);
    EXPECT_EQ(ids(homeworkList(1)), std::vector<std::string>{"HW1003"});

    auto checked = homeworkDetail("HW1001");
    ASSERT_TRUE(checked);
    ASSERT_EQ(checked->answers().size(), 2u);
    EXPECT_EQ(checked->answers()[1]->checked(), 3);
    // The first answer already carries a remark, so the picture to show is the annotated copy and
    // not the submitted photo.
    EXPECT_NE(checked->answers()[0]->showPicUrl()->find("remark"), std::string::npos);
    EXPECT_EQ(checked->homeworks().size(), 2u);

    // The student answers the open homework with a photo, which goes to the file server first.
    auto answer = UploadAnswerParam::create();
    answer->setHomeworkId(std::string("HW1003"));
    auto item = AnswerImageModel::create();
    ui::Bitmap bitmap;
    // Eight by eight gives the 64 pixels assigned on the next line; the two must agree.
    bitmap.width = bitmap.height = 8;
    bitmap.pixels.assign(64, 0xFF2266AAu);
    // The item gets a picture but no address. That is what makes the client upload the file before
    // it submits the answer.
    item->setImage(ui::Image::imageWithBitmap(std::move(bitmap)));
    item->setPicDesc(std::string("第1题"));
    answer->setItems({item});
    EXPECT_EQ(confirm([&](auto ok, auto fail) {
                  homework->uploadAnswerToServerWithStartSuccessFailure(answer, nullptr, ok, fail);
              }),
              "作业提交成功");
    EXPECT_EQ(server_->storedFiles().size(), 1u);
    // The upload writes the stored file's address back into the caller's own item, which had none
    // before the call.
    ASSERT_TRUE(item->picUrl());
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the address begins with "http".
    EXPECT_EQ(item->picUrl()->rfind("http", 0), 0u);
    // HW1002 was already waiting in state 2, and HW1003 has joined it from state 1.
    EXPECT_EQ(ids(homeworkList(2)), (std::vector<std::string>{"HW1002", "HW1003"}));
    // The server assigns the answer id, so it can be read only after the submission. The mark and
    // the remark below both need it to name the answer.
    const std::string answerId = homeworkDetail("HW1003")->answers().at(0)->answerId().value_or("");

    // The teacher marks and annotates it and closes the homework.
    ASSERT_TRUE(signIn("teacher01"));
    auto mark = CheckAnswerParam::create();
    mark->setHomeworkId(std::string("HW1003"));
    mark->setAnswerId(answerId);
    mark->setCheck(2);
    EXPECT_EQ(confirm([&](auto ok, auto fail) { homework->teacherCheckedAnswerStartSuccessFailure(mark, nullptr, ok, fail); }),
              "批改成功");
    auto remark = UploadPicRemarkParam::create();
    remark->setHomeworkId(std::string("HW1003"));
    remark->setAnswerId(answerId);
    // The annotated copy is a picture the teacher stored on the file server first.
    std::shared_ptr<ImageModel> annotated;
    std::atomic<bool> uploaded{false};
    // The upload call blocks its thread until it has a result, so it runs on a background queue
    // while the wait below goes on in the test's own thread. The pointer is written before the
    // atomic flag, so whoever sees the flag as true also sees the pointer.
    pf::dispatchAsyncGlobal([&] {
        annotated = NetworkHelper::requestUploadImageToVivoSync(item->image());
        uploaded = true;
    });
    ASSERT_TRUE(pf::testing::runUntil([&] { return uploaded.load(); }));
    // The flag says only that the call returned; a null picture would mean that the upload gave no
    // result.
    ASSERT_TRUE(annotated);
    remark->setRemarkUrl(annotated->original());
    EXPECT_EQ(confirm([&](auto ok, auto fail) {
                  homework->teacherUploadPicRemarkStartSuccessFailure(remark, nullptr, ok, fail);
              }),
              "批注已保存");
    // The call is kept in a lambda so that exactly the same request can be sent twice.
    auto done = [&](auto ok, auto fail) {
        homework->teacherUpdateHomeworkCheckedStartSuccessFailure("HW1003", nullptr, ok, fail);
    };
    EXPECT_EQ(confirm(done), "作业已批改完成");
    // The refusal carries the same text as the success, so only the "failed: " prefix tells the
    // two outcomes apart.
    EXPECT_EQ(confirm(done), "failed: 作业已批改完成") << "a second close is refused";

    auto detail = homeworkDetail("HW1003");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->homeworkType(), 3);
    EXPECT_EQ(detail->answers().at(0)->checked(), 2);
    // The address to show has switched from the student's photo to the remark saved above.
    EXPECT_EQ(detail->answers().at(0)->showPicUrl(), remark->remarkUrl());

    // The lesson's counsellor reads the homework of the lessons it counsels (a stranger's
    // list stays empty: the sandbox's own tests).
    ASSERT_TRUE(signIn("assistant01"));
    EXPECT_EQ(homeworkList(0).size(), 3u);
}

TEST_F(EditionSandbox, AdsListsAndHelpPages) {
    auto common = TAVCommonModuleData::sharedTAVCommonModuleData();
    // Each call sends a fresh request for ad type 1, so the same lambda shows the effect of
    // signing in and later of closing the ads.
    auto banners = [&] {
        TAVCommonModuleData::AdList got;
        EXPECT_FALSE(awaitValue(got, [&](auto deliver, auto fail) {
            common->requestAdvertisementWithStartSuccessFailure(1, nullptr, deliver, fail);
        }));
        return got;
    };
    // Signed out only the ads for every section; the junior student also sees its own.
    EXPECT_EQ(banners().size(), 1u);
    ASSERT_TRUE(signIn("student01"));
    auto got = banners();
    // This has to be a fatal check, because the next line indexes the list.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->imgUrl()->rfind(server_->baseUrl(), 0), 0u);
    // The two ads just delivered can also be read locally, without another request.
    EXPECT_EQ(common->getLocalAdverisementModelList(1).size(), 2u);
    // Closing works on the whole ad type: both banners disappear from the next result, although
    // the same student is still signed in.
    common->closeTheAdverisementWithAdType(1);
    EXPECT_TRUE(banners().empty()) << "closed banners stay away";

    std::shared_ptr<CommonGradeAndSubject> lists;
    EXPECT_FALSE(awaitValue(lists, [&](auto deliver, auto fail) {
        common->requestCommonGradeAndSubjectStartSuccessFailure(nullptr, deliver, fail);
    }));
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->grades().size(), 12u);
    // A list that is too short makes at() throw, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(lists->subjects().at(1)->name(), "数学");

    for (std::int64_t type : {1, 2}) {
        std::string url;
        EXPECT_FALSE(awaitValue(url, [&](auto deliver, auto fail) {
            common->requestHtml5UrlWithTypeStartSuccessFailure(type, nullptr, deliver, fail);
        }));
        EXPECT_EQ(url.rfind(server_->baseUrl() + "/h5/help/", 0), 0u) << url;
    }
}

TEST_F(EditionSandbox, StudyProgressAndJoiningByInvitationCode) {
    auto users = TAVUserModuleData::sharedTAVUserModuleData();
    // Joining by code happens signed out; a finished lesson and an unknown code are refused.
    struct Case {
        const char* code;
        // An empty optional means that joining should succeed. The course id is compared only in
        // that case, so the refused rows leave it blank.
        std::optional<std::string> failure;
        const char* courseId;
    };
    std::vector<Case> cases = {
        {"KV1004", std::nullopt, "CR1004"},
        {"KV1002", std::string("课程已结束或已取消"), ""},
        {"NOPE", std::string("听课码无效"), ""},
    };
    for (const auto& c : cases) {
        // A successful join leaves a user model behind, so each case starts by clearing it.
        // Otherwise the user from KV1004 would still be present when KV1002 is tried.
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        std::string courseId;
        std::int64_t listener = 0;
        // Success delivers two values here, so the plain wait is used: the callback copies both
        // into locals first and then calls ok to end the wait.
        auto failure = await([&](auto ok, auto fail) {
            users->requestClassRoomInfoByInviteCodeStartSuccessFailure(
                std::string(c.code), nullptr,
                [&, ok](std::int64_t uid, const std::string& id) {
                    listener = uid;
                    courseId = id;
                    ok();
                },
                fail);
        });
        // Comparing the optionals covers both kinds of row: no failure equals no expected failure,
        // and a refusal must match its text exactly.
        EXPECT_EQ(failure, c.failure) << c.code;
        if (c.failure) continue;
        EXPECT_EQ(courseId, c.courseId);
        ASSERT_TRUE(VNTGlobal::sharedVNTGlobal()->userModel());
        // Joining also sets the global user, whose id must be the same listener id that the
        // callback delivered.
        EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->agoraUId(), listener);
    }

    VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    ASSERT_TRUE(signIn("student01"));
    std::shared_ptr<StudyProgressModel> progress;
    EXPECT_FALSE(awaitValue(progress, [&](auto deliver, auto fail) {
        users->requestStudyProgressStartSuccessFailure(nullptr, deliver, fail);
    }));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->courseCount(), 21);
    EXPECT_EQ(progress->pastCourseCount(), 6);
    EXPECT_EQ(progress->assistantPhone(), "13800000003");
}

}  // namespace
}  // namespace kvr::testing
