// libFuzzer entry: random JSON mapped into a representative set of the client's models
// (lessons, courseware, quizzes, messages, notices, homework) and written back.
// Builds with g++ too; it has no main.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BaseDatas/Model/CommonNoticeModel.h"
#include "BaseDatas/Model/CourseCommentModel.h"
#include "BaseDatas/Model/CourseModel.h"
#include "BaseDatas/Model/CourseTimeModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "BaseDatas/Model/MessageModel.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/NoticeInfoModel.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "BaseDatas/Model/ReplyExamModel.h"
#include "BaseDatas/Model/TeacherInfoModel.h"
#include "Platform/Foundation/Json.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/HomeWorkModel.h"

namespace {

// Parses the input bytes as JSON and puts the objects found in it through a fixed list of model
// schemas. The list pairs with each collected object in turn: a model is made and filled, written
// out as text, and the text is read into a second model. The filled model is also encoded into a
// coder value and rebuilt from it. Input that does not parse, or holds no object, ends the run
// early, and a schema that refuses an object is passed over. The run traps when the coder cannot
// rebuild a model whose own text can be read.
const std::vector<const kvr::ModelSchema*>& fuzzedSchemas() {
    // Built on the first call and kept for later inputs. It holds addresses, so what schema()
    // refers to must outlive it.
    static const std::vector<const kvr::ModelSchema*> schemas = {
        &kvr::MyCourseModel::schema(),      &kvr::CourseTAVModel::schema(),      &kvr::CoursewareModels::schema(),
        &kvr::CourseTimeModel::schema(),    &kvr::PublishExamModel::schema(),    &kvr::ReplyExamModel::schema(),
        &kvr::ExamResultModel::schema(),    &kvr::MessageModel::schema(),        &kvr::CommonNoticeModel::schema(),
        &kvr::NoticeInfoModel::schema(),    &kvr::HomeWorkModel::schema(),       &kvr::CourseCommentModel::schema(),
        &kvr::TeacherInfoModel::schema(),   &kvr::CourseModel::schema(),         &kvr::ParticipantDisplayModel::schema(),
    };
    return schemas;
}

void mapEverywhere(const nlohmann::json& object) {
    for (auto* schema : fuzzedSchemas()) {
        auto model = schema->make();
        if (!model->fillWithJson(object)) continue;
        // What a model writes, the same class reads again without failing hard.
        std::string text = model->toJSONString();
        auto again = schema->make();
        again->fillWithJsonText(text);
        // The result is dropped; the call is made only to exercise it on a refilled model.
        again->toUrlString();
        nlohmann::json coder;
        model->encodeWithCoder(coder);
        // The text is tried only after the coder has failed, so a model that neither form can
        // restore is let through.
        if (!kvr::BaseModel::initWithCoder(*schema, coder) && again->fillWithJsonText(text)) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Replies reach the models through the one bounded parser.
    auto parsed = pf::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    // The list below points into this value, so it must stay alive and unchanged until the last
    // object is mapped.
    nlohmann::json& value = *parsed;
    std::vector<const nlohmann::json*> objects;
    // Only one level down is searched: {"a": {"b": {}}} gives the outer object and "a", but not
    // "b" by itself. A bare number or string leaves the list empty.
    if (value.is_object()) {
        objects.push_back(&value);
        for (auto& [key, inner] : value.items())
            if (inner.is_object()) objects.push_back(&inner);
    } else if (value.is_array()) {
        for (auto& element : value)
            if (element.is_object()) objects.push_back(&element);
    }
    for (auto* object : objects) mapEverywhere(*object);
    return 0;
}
