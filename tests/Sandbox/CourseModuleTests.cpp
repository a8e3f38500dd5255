// The sandbox's one-to-one course module: lessons of the sample week per user, the
// signed calls, fresh dynamic keys, board photos and appraisals.

#include "SandboxFixture.h"

namespace sandboxtest {
namespace {

class CourseModule : public SandboxTest {
protected:
    Reply course(const std::string& endpoint, json fields, const std::string& token, bool signed_ = false) {
        if (signed_) fields["sign"] = md5(std::string(kPrefix) + kSecret);
        return app("course/" + endpoint, plain(fields), token);
    }
};

TEST_F(CourseModule, RecentLessonsAreTheUsersOwnUpcomingOnes) {
    std::string student = signIn("student01", "40001");
    Reply r = course("stay", {{"pageNo", 1}, {"pageSize", 10}}, student);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    ASSERT_FALSE(r.biz()["items"].empty());
    for (auto& lesson : r.biz()["items"]) {
        EXPECT_EQ(lesson["stuId"], "40001");
        EXPECT_TRUE(lesson["status"] == 1 || lesson["status"] == 2) << lesson.dump();
    }
    // The teacher of the second package sees only that package's lessons.
    std::string teacher = signIn("multi01", "10002");
    r = course("detailList", {{"sketchId", "SK1001"}}, teacher);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    EXPECT_TRUE(r.biz()["items"].empty());
    r = course("detailList", {{"sketchId", "SK1002"}}, teacher);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    ASSERT_EQ(r.biz()["items"].size(), 1u);
    EXPECT_EQ(r.biz()["items"][0]["courseId"], "CR1008");
}

TEST_F(CourseModule, SignedCallsRefuseAMissingSignature) {
    std::string token = signIn("student01", "40001");
    EXPECT_NE(course("courseDetail", {{"courseId", "CR1005"}}, token).code(), "0000000");
    Reply r = course("courseDetail", {{"courseId", "CR1005"}}, token, true);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    EXPECT_EQ(r.biz()["title"], "代入消元法");
    r = course("queryClassroom", {{"courseId", "CR1003"}}, token, true);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    EXPECT_EQ(r.biz()["status"], 3);
}

TEST_F(CourseModule, DynamicKeysAreFreshForEveryRequest) {
    std::string token = signIn("student01", "40001");
    Reply a = course("getdynamickey", {{"agoraUId", 640001}, {"courseId", "CR1004"}}, token, true);
    Reply b = course("getdynamickey", {{"agoraUId", 640001}}, token, true);
    ASSERT_EQ(a.code(), "0000000") << a.raw;
    ASSERT_EQ(b.code(), "0000000") << b.raw;
    for (const char* key : {"signalingKey", "channelKey", "recordingKey"}) {
        EXPECT_EQ(a.biz()[key].get<std::string>().size(), 32u);
        EXPECT_NE(a.biz()[key], b.biz()[key]) << key;
    }
    EXPECT_NE(course("getdynamickey", {{"courseId", "CR9999"}}, token, true).code(), "0000000");
}

TEST_F(CourseModule, BoardPhotosCountUpAndRatingsReadBack) {
    std::string token = signIn("student01", "40001");
    for (int expected = 1; expected <= 2; ++expected) {
        Reply r = course("sync", {{"courseId", "CR1004"}, {"picUrl", "photos/p.png"}}, token);
        ASSERT_EQ(r.code(), "0000000") << r.raw;
        EXPECT_EQ(r.biz()["picCount"], expected);
    }
    EXPECT_NE(course("postEvaluate", {{"courseId", "CR1002"}, {"exp", 0}}, token).code(), "0000000");
    Reply r = course("postEvaluate", {{"courseId", "CR1002"}, {"exp", 2}, {"evaluate", "还行"}}, token);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    r = course("getEvaluateByStudent", {{"courseId", "CR1002"}}, token);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    EXPECT_EQ(r.biz()["exp"], 2);
    EXPECT_EQ(r.biz()["evaluate"], "还行");

    r = course("getPlayInfo", {{"courseId", "CR1001"}}, token);
    ASSERT_EQ(r.code(), "0000000") << r.raw;
    EXPECT_FALSE(r.biz()["courseDataUrl"].empty());
}

}  // namespace
}  // namespace sandboxtest
