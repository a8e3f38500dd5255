#pragma once
// What the board's page cells and thumbnails read of a board page record: its kind, its
// picture address, whether that address is a local file and whether its saved drawing is
// hidden. The board's page record implements it. A page's address is a local file only
// when the record says so (a photo taken on this device, or a courseware page swapped
// for its downloaded file during replay); any other address must be http(s).

#include <cstdint>
#include <string>

namespace kvr {

class CourseWareCellPage {
public:
    static constexpr std::int64_t kTypeCourseware = 1;
    static constexpr std::int64_t kTypePaper = 2;
    static constexpr std::int64_t kTypePhoto = 3;

    virtual ~CourseWareCellPage() = default;
    virtual std::int64_t type() const = 0;
    virtual std::string url() const = 0;
    virtual bool isLocalFile() const = 0;
    virtual bool hiddenDoodleImage() const = 0;
    virtual void setHiddenDoodleImage(bool hidden) = 0;

    // An address the image service may fetch: "https://" or "http://" at its start, in
    // any case.
    static bool isRemoteAddress(const std::string& url);
};

}  // namespace kvr
