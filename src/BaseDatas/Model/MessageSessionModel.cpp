/*
 * Derives the conversation table from the message fields, then changes flags on the copied
 * entries, so MessageModel's own table keeps msgId as its key. Only the three listed fields become
 * columns.
 */
#include "BaseDatas/Model/MessageSessionModel.h"

namespace kvr {

const ModelSchema& MessageSessionModel::schema() {
    using M = MessageSessionModel;
    static const ModelSchema& s = *new ModelSchema([] {
        ModelSchema schema = ModelSchema::derived<M>(
            "MessageSessionModel", MessageModel::schema(), {{"unReadCount", &M::unReadCount_, kOptional | kNoColumn}},
            TableHooks::named("MessageSessionTable", false, {"senderId", "msgId", "senderType"}));
        // Keyed by sender; a conversation needs its message and sender ids.
        for (auto& f : schema.fields) {
            if (f.name == "senderId") f.flags = (f.flags & ~kOptional) | kPrimaryKey;
            // Were kPrimaryKey left here, senderId and msgId would form a compound key and one
            // sender could have several rows.
            if (f.name == "msgId") f.flags &= ~(kOptional | kPrimaryKey);
        }
        return schema;
    }());
    return s;
}

}  // namespace kvr
