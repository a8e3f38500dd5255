/*
 * Describes a lesson's JSON fields, decides whether its price counts as free, and builds a sample
 * lesson. The price stays text in the model and is parsed anew at each isFree() call, so no cached
 * number has to follow setPrice().
 */
#include "BaseDatas/Model/MyCourseModel.h"

#include <cctype>
#include <cstdlib>

#include "BaseDatas/Model/CourseStatusModel.h"

namespace kvr {

namespace {

// The leading decimal number of a text (after blanks), 0 when there is none; hex,
// "inf" and "nan" are not numbers here.
double leadingNumber(const std::string& text) {
    std::size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "-" or "."
    // alone is not.
    std::size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0;
    // An exponent is taken only when a digit follows it: "2e3" gives 2000, but "2e" and "2e+" stop
    // before the "e" and give 2.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            i = j;
        }
    }
    // Only the scanned span is converted, because strtod by itself would also accept hex, "inf"
    // and "nan". For "0x10" the scan stops after "0", so the result is 0, not 16.
    return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

}  // namespace

const ModelSchema& MyCourseModel::schema() {
    using M = MyCourseModel;
    // The nested status model is the one field whose JSON key, "latestStatus", differs from its
    // property name.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("MyCourseModel", {
        {"sketchId", &M::sketchId_, kOptional},
        {"courseId", &M::courseId_, kOptional},
        {"subjectId", &M::subjectId_, kOptional},
        {"subjectName", &M::subjectName_, kOptional},
        {"sysRecommend", &M::sysRecommend_, kOptional},
        {"title", &M::title_, kOptional},
        {"startTime", &M::startTime_, kOptional},
        {"endTime", &M::endTime_, kOptional},
        {"teaId", &M::teaId_, kOptional},
        {"teaName", &M::teaName_, kOptional},
        {"teaHeadImg", &M::teaHeadImg_, kOptional},
        {"payCount", &M::payCount_, kOptional},
        {"type", &M::type_, kOptional},
        {"coverUrl", &M::coverUrl_, kOptional},
        {"status", &M::status_, kOptional, "latestStatus"},
        {"price", &M::price_, kOptional},
        {"stuId", &M::stuId_, kOptional},
        {"stuName", &M::stuName_, kOptional},
        {"stuHeadImg", &M::stuHeadImg_, kOptional},
    }));
    return s;
}

// An absent price is parsed as "" and gives 0. "0.00" is free as well, and so is "abc", while
// "12abc" reads as 12 and is not.
bool MyCourseModel::isFree() const { return leadingNumber(price_.value_or("")) == 0; }

std::shared_ptr<MyCourseModel> MyCourseModel::createTestData() {
    auto course = create();
    course->sketchId_ = "1";
    course->courseId_ = "1";
    course->subjectId_ = "1,2";
    course->subjectName_ = "数学";
    course->title_ = "初二数学期中复习";
    course->teaId_ = "1";
    course->teaName_ = "测试老师";
    course->startTime_ = pf::Date::now();
    course->endTime_ = pf::Date::dateWithTimeIntervalSinceNow(24 * 60 * 60);
    course->payCount_ = 10000;
    course->type_ = 1;
    // Reads as 22, since parsing stops at "$"; the sample is therefore not free.
    course->price_ = "22$1";
    return course;
}

}  // namespace kvr
