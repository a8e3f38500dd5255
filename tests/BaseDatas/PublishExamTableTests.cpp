/*
 * Checks how quizzes are numbered per lesson, updated and saved again through
 * PublishExamDataAdapter. Tests store rows with publish() and read them back by lesson and number,
 * the pair that picks out one row. The last test also covers the JSON names of the model.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Adapter/PublishExamDataAdapter.h"
#include "DbFixture.h"

using nlohmann::json;

namespace kvr {
namespace {

class PublishExamTableTest : public kvr::testing::DbFixture {
protected:
    std::shared_ptr<PublishExamModel> publish(const std::string& course, std::uint64_t status = 2) {
        auto exam = PublishExamModel::initWithCourseIdAndPageIdAndAnswer(course, 3, "[\"A\"]");
        // A lesson without quizzes has a maximum of 0, so its first quiz gets number 1.
        exam->setExamOrder(PublishExamDataAdapter::getMaxExamOrderWithCourseId(course) + 1);
        exam->setExamStatus(status);
        exam->setCreateTime(pf::Date::now());
        // Moves the clock on after the stamp, so the next published row gets a later create time.
        pf::Clock::advance(1);
        EXPECT_TRUE(PublishExamDataAdapter::insertWithPublishExamModel(exam));
        return exam;
    }
    pf::testing::VirtualClockScope clock_;
};

TEST_F(PublishExamTableTest, NumbersContinuePerLesson) {
    EXPECT_EQ(PublishExamDataAdapter::getMaxExamOrderWithCourseId("c1"), 0u);
    EXPECT_FALSE(PublishExamDataAdapter::getLastPublishExamWithCourseId("c1"));
    EXPECT_EQ(publish("c1")->examOrder(), 1u);
    EXPECT_EQ(publish("c1")->examOrder(), 2u);
    publish("c2");
    EXPECT_EQ(publish("c1")->examOrder(), 3u);
    EXPECT_EQ(PublishExamDataAdapter::getMaxExamOrderWithCourseId("c2"), 1u);
    EXPECT_EQ(PublishExamDataAdapter::getLastPublishExamWithCourseId("c1")->examOrder(), 3u);
    // The quotes must count as part of the lesson id; read as SQL, the condition would match the
    // stored rows and give a number above 0.
    EXPECT_EQ(PublishExamDataAdapter::getMaxExamOrderWithCourseId("c1' OR '1'='1"), 0u);
}

TEST_F(PublishExamTableTest, StatusUpdateTouchesOnlyItsRow) {
    auto first = publish("c1", 1);
    publish("c1", 1);
    first->setExamStatus(4);
    // Set on the model but expected to stay out of the row, because this update is for the status.
    first->setUserUri("not written");
    EXPECT_TRUE(PublishExamDataAdapter::updateResultComplete(first));
    auto stored = PublishExamDataAdapter::getPublishExamWithCourseIdExamOrder("c1", 1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->examStatus(), 4u);
    EXPECT_TRUE(stored->isCompleted());
    EXPECT_FALSE(stored->userUri());
    EXPECT_EQ(stored->answer(), "[\"A\"]");
    EXPECT_EQ(PublishExamDataAdapter::getPublishExamWithCourseIdExamOrder("c1", 2)->examStatus(), 1u);

    auto missing = PublishExamModel::create();
    missing->setCourseId("c1");
    missing->setExamOrder(9);
    missing->setExamStatus(6);
    // An update for a number without a row must not create one.
    PublishExamDataAdapter::updateResultComplete(missing);
    EXPECT_FALSE(PublishExamDataAdapter::getPublishExamWithCourseIdExamOrder("c1", 9));
    EXPECT_EQ(PublishExamDataAdapter::getPublishExamWithCourseIdExamOrder("c1", 2)->examStatus(), 1u);
}

TEST_F(PublishExamTableTest, SavingTwiceKeepsOneRowAndJsonUsesRenamedKeys) {
    auto exam = publish("c1");
    exam->setItemCount(5);
    // Lesson and number match the stored row, so the save replaces it: the maximum stays 1 and the
    // item count becomes 5.
    ASSERT_TRUE(PublishExamDataAdapter::insertWithPublishExamModel(exam));
    EXPECT_EQ(PublishExamDataAdapter::getMaxExamOrderWithCourseId("c1"), 1u);
    EXPECT_EQ(PublishExamDataAdapter::getPublishExamWithCourseIdExamOrder("c1", 1)->itemCount(), 5u);

    // The JSON key id fills examOrder and type fills examType.
    auto parsed = BaseModel::modelWithJson<PublishExamModel>(json{{"id", 2}, {"type", 3}, {"answer", {"B"}}});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->examOrder(), 2u);
    EXPECT_EQ(parsed->examType(), 3u);
    json dict = parsed->toDictionary();
    EXPECT_EQ(dict["answer"], json({"B"}));
    EXPECT_FALSE(dict.contains("isCompleted"));
    EXPECT_FALSE(dict.contains("examOrder"));
}

}  // namespace
}  // namespace kvr
