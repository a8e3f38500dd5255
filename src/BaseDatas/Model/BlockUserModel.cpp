#include "BaseDatas/Model/BlockUserModel.h"

#include "BaseDatas/Helper/TextNumber.h"

namespace kvr {

const ModelSchema& BlockUserModel::schema() {
    using M = BlockUserModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("BlockUserModel", {
        // One row per muted member of a lesson.
        {"courseId", &M::courseId_, kOptional | kPrimaryKey},
        {"userId", &M::userId, &M::setUserId, kOptional | kPrimaryKey},
        {"uid", &M::uid_, kOptional},
        {"role", &M::role_, kOptional},
        {"schoolCode", &M::schoolCode_, kOptional},
        {"createTime", &M::createTime_, kOptional},
    }, TableHooks::named("BlockUserTable")));
    return s;
}

void BlockUserModel::setUserId(OptText userId) {
    if (userId && !TextNumber::isBlank(*userId)) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (;;) {
            std::size_t at = userId->find('_', start);
            parts.push_back(userId->substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos) break;
            start = at + 1;
        }
        if (parts.size() == 3) {
            uid_ = parts[0];
            role_ = std::uint64_t(TextNumber::integerValue(parts[1]));
            schoolCode_ = parts[2];
        }
    }
    userId_ = std::move(userId);
}

}  // namespace kvr
