// Appraisal models and the appraisal calls of the course client: what a rating sends,
// which sides of a reply map, and the label defaults.

#include <optional>

#include "BaseDatas/Awaiting.h"
#include "BaseDatas/NetworkFixture.h"
#include "TAVDatas/Model/EvaluateParam.h"
#include "TAVDatas/Model/ExpDetailListItemModel.h"
#include "TAVDatas/Model/ExpItem.h"
#include "TAVDatas/Model/ExpListModel.h"
#include "TAVDatas/Model/StudentEvaluateModel.h"
#include "TAVDatas/Model/TeacherCourseEvaModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr::testing {
namespace {

// The failure text expected when a reply coded "0000000" carries data that the model cannot be
// built from. It is compared as a whole, so a change of the client's wording has to be made here
// too.
constexpr const char* kParseFailed = "数据解析失败";

// Both label types fall back to "0", but under different conditions: ExpItem for an unset or
// whitespace-only id, ExpDetailListItemModel only when the JSON has no labelId key.
TEST(AppraisalModels, UnchosenLabelsReadAsZero) {
    auto item = ExpItem::create();
    EXPECT_EQ(item->labelId(), "0");
    // Whitespace counts as no choice, and the default has to reach the dictionary that is sent,
    // not just the getter.
    item->setLabelId("  \n");
    EXPECT_EQ(item->toDictionary()["labelId"], "0");
    item->setLabelId("L1,L2");
    EXPECT_EQ(item->labelId(), "L1,L2");

    auto label = BaseModel::modelWithJson<ExpDetailListItemModel>(json{{"title", "t"}});
    ASSERT_TRUE(label);
    EXPECT_EQ(label->labelId(), "0");
    // An empty string is a present value for this model, so it stays "" and does not turn into
    // "0".
    label = BaseModel::modelWithJson<ExpDetailListItemModel>(json{{"labelId", ""}});
    ASSERT_TRUE(label);
    EXPECT_EQ(label->labelId(), "");
}

TEST(AppraisalModels, RatingSendsZeroScoresAndNoLabels) {
    auto param = EvaluateParam::create();
    param->setCourseId("CR1001");
    param->setTargetUid("10001");
    param->setEvaluate("很好");
    param->setExp(1);
    json sent = param->toDictionary();
    EXPECT_EQ(sent["exp"], 1);
    // None of the three scores was set. A missing key would fail here too: operator[] on a
    // non-const json inserts null, and null does not equal 0.
    for (const char* key : {"classroomExp", "knowledgeExp", "comboExp"}) EXPECT_EQ(sent[key], 0) << key;
    // Unlike the scores, the item list has no default; its key stays out until setExpItems is
    // called.
    EXPECT_FALSE(sent.contains("expItems"));

    param->setExpItems({ExpItem::initWithExpIdDetailIdLabelId("E1", "D11", std::nullopt)});
    sent = param->toDictionary();
    // The absent label goes out as "0", so the key is present even when nothing was chosen.
    EXPECT_EQ(sent["expItems"], json::array({{{"expId", "E1"}, {"detailId", "D11"}, {"labelId", "0"}}}));
}

TEST(AppraisalModels, EachSideOfTheTeachersViewMapsOnItsOwn) {
    // A send side that maps. The variants below are copies with one key removed, so a different
    // result can only come from that key.
    const json completeSend = {{"evaluate", "认真"}, {"ts", 1797328800000.0}, {"classroomExp", 1},
                               {"knowledgeExp", 2},  {"comboExp", 3},
                               {"items", json::array({{{"title", "课堂表现"},
                                                       {"expItems", json::array({{{"title", "专注度"},
                                                                                  {"detailItems", {"非常专注"}}}})}}})}};
    json sendWithoutCombo = completeSend;
    sendWithoutCombo.erase("comboExp");
    json sendWithBrokenItem = completeSend;
    // The missing title sits one level down, inside an element of items, and still costs the whole
    // send side.
    sendWithBrokenItem["items"][0].erase("title");
    struct Case {
        json in;
        bool send;
        bool receive;
    };
    // In the third case only send is lost, for want of comboExp, while receive survives. In the
    // last both are lost: receive has a text but no exp, and exp is what it needs.
    const Case cases[] = {
        {json::object(), false, false},
        {{{"send", completeSend}, {"receive", {{"exp", 2}}}}, true, true},
        {{{"send", sendWithoutCombo}, {"receive", {{"exp", 2}, {"evaluate", "好"}}}}, false, true},
        {{{"send", sendWithBrokenItem}, {"receive", {{"evaluate", "好"}}}}, false, false},
    };
    for (const auto& c : cases) {
        auto model = BaseModel::modelWithJson<TeacherCourseEvaModel>(c.in);
        // The outer model exists in every case, even for an empty object; only its two sides may
        // be null.
        ASSERT_TRUE(model) << c.in.dump();
        EXPECT_EQ(bool(model->send()), c.send) << c.in.dump();
        EXPECT_EQ(bool(model->receive()), c.receive) << c.in.dump();
    }
    auto model = BaseModel::modelWithJson<TeacherCourseEvaModel>(json{{"send", completeSend}});
    ASSERT_TRUE(model && model->send());
    ASSERT_EQ(model->send()->items().size(), 1u);
    EXPECT_EQ(model->send()->items()[0]->expItems()[0]->detailItems(), std::vector<std::string>{"非常专注"});
}

class AppraisalClient : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only, so it has to
        // be tested here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        client_ = TAVScheduleModuleData::sharedTAVScheduleModuleData();
    }
    std::shared_ptr<TAVScheduleModuleData> client_;
};

TEST_F(AppraisalClient, StudentRatingNeedsItsGrade) {
    struct Case {
        json bizData;
        bool succeeds;
    };
    // The grade decides: a text without exp fails, exp without a text succeeds, and a null data
    // object fails.
    const Case cases[] = {{{{"evaluate", "好"}}, false}, {{{"exp", 3}}, true}, {nullptr, false}};
    for (const auto& c : cases) {
        route("course/getEvaluateByStudent", replyJson("0000000", c.bizData));
        std::shared_ptr<StudentEvaluateModel> got;
        auto failure = awaitValue(got, [&](auto deliver, auto fail) {
            client_->requestStudentEvaluateWithCourseIdStartSuccessFailure("CR1001", nullptr, deliver, fail);
        });
        if (c.succeeds) {
            ASSERT_TRUE(got);
            EXPECT_EQ(got->exp(), 3);
            // Text and time are optional, so a reply with exp alone leaves them empty instead of
            // failing.
            EXPECT_FALSE(got->evaluate());
            EXPECT_FALSE(got->ts());
        } else {
            EXPECT_EQ(failure, std::optional<std::string>(kParseFailed)) << c.bizData.dump();
        }
        // The request was sent whether or not its reply could be read, so this holds for the
        // failing cases too; back() is the request of this turn.
        EXPECT_EQ(seenAt("course/getEvaluateByStudent").back().fields["courseId"], "CR1001");
    }
}

TEST_F(AppraisalClient, TeachersViewAndItemsNeverFailOnOneBadPart) {
    // The receive side is complete with exp alone, while send has a text but lacks the rest. The
    // view must arrive with one side, not fail as a whole.
    route("course/getEvaluateByTeacher", replyJson("0000000", {{"receive", {{"exp", 1}}}, {"send", {{"evaluate", "x"}}}}));
    std::shared_ptr<TeacherCourseEvaModel> view;
    bool done = false;
    client_->requestTeacherEvaluateWithCourseIdStartSuccessFailure(std::nullopt, nullptr,
                                                                   [&](const auto& m) {
                                                                       view = m;
                                                                       // A flag separate from view tells a delivered null
                                                                       // model apart from no delivery.
                                                                       done = true;
                                                                   },
                                                                   nullptr);
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->receive());
    EXPECT_FALSE(view->send());
    // An absent course id leaves the field out of the request altogether.
    EXPECT_FALSE(seenAt("course/getEvaluateByTeacher").back().fields.contains("courseId"));

    route("course/getEvaluateInfo",
          replyJson("0000000", {{"items", json::array({{{"expId", "E1"}}, "bad", {{"expId", "E2"}, {"expItems",
                                                        json::array({{{"detailId", "D1"}, {"isMulti", true}}})}}})}}));
    std::vector<std::shared_ptr<ExpListModel>> items;
    // Still true from the first request; without the reset the wait below would end before the
    // list arrived.
    done = false;
    client_->requestGetEvaluateInfoByTeacherStartSuccessFailure(nullptr,
                                                                [&](const auto& list) {
                                                                    items = list;
                                                                    done = true;
                                                                },
                                                                nullptr);
    ASSERT_TRUE(waitFor([&] { return done; }));
    // Three elements came in and two remain: the string "bad" is dropped, while E1 is kept
    // although it has no expItems.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->expId(), "E1");
    EXPECT_EQ(items[1]->expId(), "E2");
    ASSERT_EQ(items[1]->expItems().size(), 1u);
    EXPECT_TRUE(items[1]->expItems()[0]->isMulti());
}

}  // namespace
}  // namespace kvr::testing
