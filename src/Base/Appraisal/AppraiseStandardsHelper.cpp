/*
 * Turns a star rating into a fixed sentence. commentByItemStars picks one of the three methods by
 * item number, and each of them passes its own table to pick; no state is kept.
 */
#include "Base/Appraisal/AppraiseStandardsHelper.h"

namespace kvr {

namespace {
// In all three tables the position is the star count less one, from worst to best.
const char* const kPerformance[] = {"迟到、早退、中途离开", "抵触和老师沟通，互动无回应", "上课不专注，不仔细听课",
                                    "积极回应老师，有问必答", "大胆提问，尝试并表达自己的想法"};
const char* const kMastery[] = {"不知道老师所讲的知识点", "概念混淆，知识点混乱", "能够正确理解知识点",
                                "能够自行归纳推理演绎知识点", "能够熟练运用所讲知识点"};
const char* const kApply[] = {"做题无从下手", "做题速度慢，思路混乱", "做题有思路，正确率较高", "做题速度快且正确率高",
                              "做题条理清晰，能够举一反三"};

// Zero is ruled out before the subtraction, which would wrap on an unsigned value. The array
// reference accepts only tables of exactly five texts.
std::string pick(const char* const (&texts)[5], std::uint64_t stars) {
    return stars >= 1 && stars <= 5 ? texts[stars - 1] : "";
}
}  // namespace

std::string AppraiseStandardsHelper::commentByItemStars(std::uint64_t item, std::uint64_t stars) {
    switch (item) {
        case 0: return commentForPerformance_StudentByStars(stars);
        case 1: return commentForMastery_StudentByStars(stars);
        case 2: return commentForKnowledgeApply_StudentByStars(stars);
        default: return "";
    }
}

std::string AppraiseStandardsHelper::commentForPerformance_StudentByStars(std::uint64_t stars) {
    return pick(kPerformance, stars);
}

std::string AppraiseStandardsHelper::commentForMastery_StudentByStars(std::uint64_t stars) {
    return pick(kMastery, stars);
}

std::string AppraiseStandardsHelper::commentForKnowledgeApply_StudentByStars(std::uint64_t stars) {
    return pick(kApply, stars);
}

}  // namespace kvr
