/*
 * Creates page records, tells web addresses from other text and writes a page out as JSON for
 * logging.
 */
#include "TAVCourse/Board/CourseWare.h"

#include <nlohmann/json.hpp>

namespace kvr {

std::shared_ptr<CourseWare> CourseWare::create(std::int64_t type, std::string url, bool isLocal) {
    auto page = std::make_shared<CourseWare>();
    page->type_ = type;
    page->url_ = std::move(url);
    page->isLocal_ = isLocal;
    return page;
}

bool CourseWare::isRemoteAddress(const std::string& url) {
    for (const char* scheme : {"https://", "http://"}) {
        const std::string prefix = scheme;
        if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0) return url[prefix.size()] != '/';
    }
    return false;
}

std::string CourseWare::toJsonText() const {
    nlohmann::json page = {{"type", type_},
                           {"url", url_},
                           {"pageIndex", pageIndex_},
                           {"hiddenDoodleImage", hiddenDoodleImage_},
                           {"needSetCleanCommand", needSetCleanCommand_}};
    // Writes a single line; bytes that are not valid UTF-8 are replaced, where the default handler
    // would throw.
    return page.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace kvr
