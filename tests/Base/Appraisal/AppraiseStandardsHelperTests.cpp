#include <gtest/gtest.h>

#include "Base/Appraisal/AppraiseStandardsHelper.h"

using kvr::AppraiseStandardsHelper;

TEST(AppraiseStandardsHelper, CommentsByItemAndStars) {
    EXPECT_EQ(AppraiseStandardsHelper::commentByItemStars(0, 1), "迟到、早退、中途离开");
    EXPECT_EQ(AppraiseStandardsHelper::commentByItemStars(0, 5), "大胆提问，尝试并表达自己的想法");
    EXPECT_EQ(AppraiseStandardsHelper::commentByItemStars(1, 3), "能够正确理解知识点");
    EXPECT_EQ(AppraiseStandardsHelper::commentByItemStars(2, 4), "做题速度快且正确率高");
    EXPECT_EQ(AppraiseStandardsHelper::commentForKnowledgeApply_StudentByStars(5), "做题条理清晰，能够举一反三");
    EXPECT_EQ(AppraiseStandardsHelper::commentForMastery_StudentByStars(2), "概念混淆，知识点混乱");
    for (std::uint64_t item : {0u, 1u, 2u}) {
        EXPECT_EQ(AppraiseStandardsHelper::commentByItemStars(item, 0), "");
        EXPECT_EQ(AppraiseStandardsHelper::commentByItemStars(item, 6), "");
    }
    for (std::uint64_t stars = 0; stars <= 6; ++stars) EXPECT_EQ(AppraiseStandardsHelper::commentByItemStars(3, stars), "");
}
