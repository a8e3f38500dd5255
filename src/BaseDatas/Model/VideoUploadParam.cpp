/*
 * Ties the keys of the recording report to the members of VideoUploadParam, each of them optional.
 */
#include "BaseDatas/Model/VideoUploadParam.h"

namespace kvr {

const ModelSchema& VideoUploadParam::schema() {
    using M = VideoUploadParam;
    // Built once on the first call and never freed, so references to it stay valid.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("VideoUploadParam", {
        {"courseId", &M::courseId_, kOptional},
        {"remark", &M::remark_, kOptional},
        {"videoOrder", &M::videoOrder_, kOptional},
        {"videoUrl", &M::videoUrl_, kOptional},
        {"videoName", &M::videoName_, kOptional},
        {"videoId", &M::videoId_, kOptional},
        {"status", &M::status_, kOptional},
    }));
    return s;
}

}  // namespace kvr
