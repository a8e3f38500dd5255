/*
 * Declares the calls through which SendOperator reaches a session, which it holds only by weak
 * pointer. Everything except stopRecord is pure virtual, so an implementing session must supply
 * each of those, while one without a recording can leave stopRecord as the empty default.
 */
#pragma once
// The session's send operations that the board's send side forwards to.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kvr {

class DoodleAction;

class SDKInterface {
public:
    // Besides allowing deletion through this type, it makes the class polymorphic, which the cast
    // to LessonCommandSession in SendOperator needs.
    virtual ~SDKInterface() = default;
    virtual void doDoodle(const std::shared_ptr<DoodleAction>& stroke) = 0;
    virtual void clean(std::int32_t pageId) = 0;
    virtual void cleanWithoutSend(std::int32_t pageId) = 0;
    virtual void scrollContentOffsetPageId(float fraction, std::int32_t pageId) = 0;
    virtual void sendImageWithUrlPage(const std::string& url, std::int32_t pageId) = 0;
    virtual void sendImageWithUrlsPageUserUri(const std::string& list, std::int32_t pageId,
                                              const std::string& account) = 0;
    virtual void selectPage(std::int32_t pageId) = 0;
    virtual void selectPageNoSendCmd(std::int32_t pageId) = 0;
    virtual void sendState(std::int32_t order) = 0;
    // The account is optional here, and SendOperator passes an empty one on unchanged.
    virtual void sendStateAndUserUri(std::int32_t order, const std::optional<std::string>& account) = 0;
    virtual void delegateSendImageToTeacherWithImageUrl(const std::string& url) = 0;
    virtual void delegateTeacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(
        bool accepted, const std::string& url, std::int64_t pageId, const std::string& account) = 0;
    // Ends the lesson recording, when the session has one.
    virtual void stopRecord() {}
};

}  // namespace kvr
