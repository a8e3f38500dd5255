#pragma once
// Pictures the sample data points at (avatars, package covers, banners, the launch ad, the
// notice picture), made when asked so the screens show them without any file on disk.

#include <string>

namespace pf {
struct HttpServerResponse;
}

namespace kvr::sandbox {

// The path's picture, or 404 for a name the sample data does not use.
void serveSamplePicture(const std::string& path, pf::HttpServerResponse& response);

// A teacher courseware page of a sample lesson ("0.png".."3.png", "0_thumb.png".."3_thumb.png"),
// drawn with the lesson's own topics; false when the lesson has no such page of its own.
bool serveSampleLessonPage(const std::string& courseId, const std::string& fileName,
                           pf::HttpServerResponse& response);

}  // namespace kvr::sandbox
