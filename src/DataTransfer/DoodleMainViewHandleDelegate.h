#pragma once
// What the whiteboard view (and the board's receive side through it) tells its host, the
// courseware board. Every operation is optional: the default body does nothing.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/Geometry.h"

namespace kvr {

class ExamResultModel;
class PublishExamModel;
class ReplyExamModel;

class DoodleMainViewHandleDelegate {
public:
    virtual ~DoodleMainViewHandleDelegate() = default;

    virtual void saveImage() {}
    // Around every single-finger touch: at its start and after its stroke went out.
    virtual void hideDoodleImage() {}
    virtual void showDoodleImage() {}
    virtual void reloadDoodleImage() {}
    // 0 at every touch move.
    virtual void drawWithStatus(std::int32_t status) { (void)status; }
    // A touch that ended within half a second without moving.
    virtual void drawBoardClick() {}
    virtual void receivePageId(std::int32_t pageId) { (void)pageId; }
    virtual void receivePageIdForUserUri(std::int32_t pageId, const std::string& account) { (void)pageId, (void)account; }
    virtual void swipeGestureSlide() {}
    virtual void receieveImageUrlAndPageId(const std::string& url, std::int32_t pageId) { (void)url, (void)pageId; }
    virtual void receieveImageUrlsForUserUri(const std::string& list, const std::string& account) {
        (void)list, (void)account;
    }
    // The page to clear: the current one after the local confirmation, 0 for a received clear.
    virtual void cleanImages(std::int32_t pageId) { (void)pageId; }
    virtual void setEraserState() {}
    virtual void setImageContentOffset(ui::Point offset) { (void)offset; }
    // A received scroll position, a fraction 0...1 of the page's scrollable height.
    virtual void recieveScroll(float fraction) { (void)fraction; }
    virtual void recieveState(std::int32_t order) { (void)order; }
    virtual void recieveStateAndUserUri(std::int32_t order, const std::string& account) { (void)order, (void)account; }
    virtual void handleDelegateRecieveImageFromStudentWithImageUrlAndAccount(const std::string& url,
                                                                           const std::string& account) {
        (void)url, (void)account;
    }
    virtual void handleDelegateTeacherConfirmRecieveImageOrNotWithRecievedAndAccount(bool accepted,
                                                                                   const std::string& account) {
        (void)accepted, (void)account;
    }
    virtual void receiveTeacherExam(const std::shared_ptr<PublishExamModel>& exam) { (void)exam; }
    virtual void receiveStudentAnswer(const std::shared_ptr<ReplyExamModel>& reply) { (void)reply; }
    virtual void receiveExamResult(const std::shared_ptr<ExamResultModel>& result) { (void)result; }
    virtual void receiveExitExamCmdWithExamOrderPageId(std::uint64_t examOrder, std::uint64_t pageId) {
        (void)examOrder, (void)pageId;
    }
};

}  // namespace kvr
