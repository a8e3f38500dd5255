#pragma once
// The sample week every sandbox module agrees on: two course packages of the sample
// student 40001 and their lessons, placed around the moment the sandbox is seeded.
// CourseModule.cpp stores them; the other modules key their rows (courseware, quizzes,
// homework, messages, orders) by these ids.

#include <cstdint>

namespace kvr::sandbox {

struct SamplePackage {
    const char* sketchId;
    const char* title;
    const char* subjectName;
    const char* teaId;
    const char* teaName;
    const char* stuId;
    int type;  // 1 trial, 2 formal
    int totalCount;
    int finishedCount;
    double price;
};

struct SampleLesson {
    const char* courseId;
    const char* sketchId;
    const char* title;
    int startOffsetMinutes;  // from the moment of seeding
    int durationMinutes;
    int status;           // 1 upcoming, 2 in progress, 3 cancelled, 4 finished
    int classroomStatus;  // 0 closed (not open yet, or the lesson is over), 1 open
    int coursewareStatus; // 0 none, 1 or 3 available
    int playbackStatus;   // 1 recording ready
    int evaluateStatus;   // 0 not appraised, 1 good, 2 average, 3 poor
};

inline constexpr SamplePackage kSamplePackages[] = {
    {"SK1001", "七年级数学同步提高", "数学", "10001", "王建国", "40001", 2, 20, 6, 3980.0},
    {"SK1002", "英语口语体验课", "英语", "10002", "陈立华", "40001", 1, 1, 0, 0.0},
};

inline constexpr SampleLesson kSampleLessons[] = {
    {"CR1001", "SK1001", "一元一次方程（一）", -3 * 24 * 60, 60, 4, 0, 1, 1, 1},
    {"CR1002", "SK1001", "一元一次方程（二）", -2 * 24 * 60, 60, 4, 0, 1, 1, 0},
    {"CR1003", "SK1001", "方程的应用", -1 * 24 * 60, 60, 3, 0, 1, 0, 0},
    {"CR1004", "SK1001", "二元一次方程组", -10, 60, 2, 1, 3, 0, 0},
    {"CR1005", "SK1001", "代入消元法", 20, 60, 1, 1, 1, 0, 0},
    {"CR1006", "SK1001", "加减消元法", 1 * 24 * 60, 60, 1, 0, 1, 0, 0},
    {"CR1007", "SK1001", "方程组的应用", 2 * 24 * 60, 60, 1, 0, 0, 0, 0},
    {"CR1008", "SK1002", "英语口语体验课", 3 * 24 * 60, 40, 1, 0, 1, 0, 0},
};

// The teacher courseware of each lesson that has some: the topics of its four pages, on the
// lesson's own subject (the sandbox draws the pages, "第一页 <topic>", when they are asked).
struct SampleLessonPages {
    const char* courseId;
    const char* topics[4];
};

inline constexpr SampleLessonPages kSampleLessonPages[] = {
    {"CR1001", {"等式的性质", "方程的解", "例题 移项", "练习"}},
    {"CR1002", {"去括号", "去分母", "例题 解方程", "练习"}},
    {"CR1003", {"行程问题", "工程问题", "例题 列方程", "练习"}},
    {"CR1004", {"二元一次方程", "方程组的解", "例题 鸡兔同笼", "练习"}},
    {"CR1005", {"消元的思路", "代入的步骤", "例题 代入消元", "练习"}},
    {"CR1006", {"加减消元", "系数的变换", "例题 加减消元", "练习"}},
    {"CR1008", {"Greetings 打招呼", "Introductions 自我介绍", "Dialogue 情景对话", "Practice 跟读练习"}},
};

}  // namespace kvr::sandbox
