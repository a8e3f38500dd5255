#pragma once
// What the lesson emoji keyboard tells its owner: a face's index in the face-name list,
// or a delete. The owner edits its own text.

namespace kvr {

class CourseExpressionViewDelegate {
public:
    virtual ~CourseExpressionViewDelegate() = default;
    virtual void faceExpressionBtnClick(long index) { (void)index; }
    virtual void faceExpressionDeleteBtnClick() {}
};

}  // namespace kvr
