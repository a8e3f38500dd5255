#pragma once
// One board page: a courseware picture (teacher's or assistant's list), a sheet of blank
// paper or a photo. Remote pages carry an http(s) address; a page made on this device
// (a photo taken here, a replay page swapped for its downloaded file) carries a local
// path and says so in `isLocal`, so that no address from outside is read as a file.

#include <cstdint>
#include <memory>
#include <string>

#include "TAVCourse/Board/CourseWareCellPage.h"

namespace kvr {

class CourseWare : public CourseWareCellPage {
public:
    static constexpr std::int64_t kTypeCourseware = 1;
    static constexpr std::int64_t kTypePaper = 2;
    static constexpr std::int64_t kTypePhoto = 3;

    static std::shared_ptr<CourseWare> create(std::int64_t type = 0, std::string url = {}, bool isLocal = false);

    // True for an address the board may fetch: "https://" or "http://" and a host.
    static bool isRemoteAddress(const std::string& url);

    std::int64_t type() const override { return type_; }
    void setType(std::int64_t type) { type_ = type; }
    std::string url() const override { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    bool isLocal() const { return isLocal_; }
    bool isLocalFile() const override { return isLocal_; }
    void setIsLocal(bool local) { isLocal_ = local; }
    std::int32_t pageIndex() const { return pageIndex_; }
    void setPageIndex(std::int32_t id) { pageIndex_ = id; }
    bool hiddenDoodleImage() const override { return hiddenDoodleImage_; }
    void setHiddenDoodleImage(bool hidden) override { hiddenDoodleImage_ = hidden; }
    bool needSetCleanCommand() const { return needSetCleanCommand_; }
    void setNeedSetCleanCommand(bool need) { needSetCleanCommand_ = need; }

    // The page as JSON text, for the load-failure log.
    std::string toJsonText() const;

private:
    std::int64_t type_ = 0;
    std::string url_;
    bool isLocal_ = false;
    std::int32_t pageIndex_ = 0;
    bool hiddenDoodleImage_ = false;
    bool needSetCleanCommand_ = false;
};

}  // namespace kvr
