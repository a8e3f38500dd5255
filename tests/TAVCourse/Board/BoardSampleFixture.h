#pragma once
// The sandbox's sample courseware of lesson CR1004 as the board's page lists: four
// teacher pages and one assistant page, fetched from the sandbox's file server.

#include <string>
#include <vector>

#include "BaseDatas/Model/CoursewareItemModel.h"
#include "TAVCourse/Board/CourseWarePageModel.h"

namespace boardtest {

inline constexpr const char* kBoardSampleLesson = "CR1004";
inline constexpr int kBoardSampleTeacherPages = 4;

inline kvr::CourseWarePageModel::Items boardSampleItems(const std::string& baseUrl,
                                                        const std::vector<std::string>& names) {
    kvr::CourseWarePageModel::Items items;
    for (const auto& name : names) {
        auto item = kvr::CoursewareItemModel::create();
        item->setOriginal(baseUrl + "/static/courseware/" + kBoardSampleLesson + "/" + name + ".png");
        items.push_back(item);
    }
    return items;
}

inline kvr::CourseWarePageModel::Items boardSampleTeacherItems(const std::string& baseUrl) {
    return boardSampleItems(baseUrl, {"0", "1", "2", "3"});
}

inline kvr::CourseWarePageModel::Items boardSampleAssistantItems(const std::string& baseUrl) {
    return boardSampleItems(baseUrl, {"assistant_0"});
}

}  // namespace boardtest
