#include "BaseDatas/Model/ReplyExamModel.h"
#include "Platform/Foundation/Json.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace kvr {

using nlohmann::json;

const ModelSchema& ReplyExamModel::schema() {
    using M = ReplyExamModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ReplyExamModel", {
        {"courseId", &M::courseId_, kOptional | kPrimaryKey},
        {"examOrder", &M::examOrder_, kOptional | kPrimaryKey, "id"},
        {"userId", &M::userId_, kOptional | kPrimaryKey},
        {"displayName", &M::displayName_, kOptional},
        {"userImage", &M::userImage_, kOptional},
        {"pageId", &M::pageId_, kOptional},
        {"examType", &M::examType_, kOptional, "type"},
        // The column holds the comparable text; JSON carries the plain list.
        {"answer", &M::storedAnswer, &M::setStoredAnswer, kOptional | kNoJson},
        {"answerList", &M::answerJson, &M::setAnswerJson, kOptional | kNoColumn | kJson, "answer"},
        {"consumeTime", &M::signedConsumeTime, &M::setConsumeTime, kOptional},
        {"createTime", &M::createTime_, kOptional},
    }, TableHooks::named("ReplyExamTable", isInPublicDb())));
    return s;
}

std::string ReplyExamModel::answerText(const AnswerList& answer) {
    if (answer.empty()) return "";
    AnswerList options = answer;
    std::sort(options.begin(), options.end());
    options.erase(std::unique(options.begin(), options.end()), options.end());
    std::string text = ",";
    for (auto option : options) text += std::to_string(option) + ",";
    return text;
}

ReplyExamModel::AnswerList ReplyExamModel::answerFromText(const std::string& text) {
    AnswerList out;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        if (!item.empty() && item.find_first_not_of("0123456789") == std::string::npos && item.size() < 20)
            out.push_back(std::stoull(item));
        start = end + 1;
    }
    return out;
}

OptText ReplyExamModel::answerJson() const { return json(answer_).dump(); }

void ReplyExamModel::setAnswerJson(OptText text) { answer_ = answerFromJsonText(text); }

ReplyExamModel::AnswerList ReplyExamModel::answerFromJsonText(const OptText& text) {
    AnswerList out;
    if (!text) return out;
    json list = pf::Json::parse(*text).value_or(json(json::value_t::discarded));
    if (!list.is_array()) return out;
    // Anything but a non-negative whole number is no option index.
    for (auto& item : list) {
        if (item.is_number_unsigned())
            out.push_back(item.get<std::uint64_t>());
        else if (item.is_number_integer() && item.get<std::int64_t>() >= 0)
            out.push_back(std::uint64_t(item.get<std::int64_t>()));
    }
    return out;
}

}  // namespace kvr
