/*
 * Tells network addresses from other text by comparing the scheme at the start, ignoring case.
 */
#include "TAVCourse/Board/CourseWareCellPage.h"

#include <cctype>

namespace kvr {

bool CourseWareCellPage::isRemoteAddress(const std::string& url) {
    auto startsWith = [&url](const std::string& prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            // Only the address is lowered, so prefixes must be given in lower case.
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("https://") || startsWith("http://");
}

}  // namespace kvr
