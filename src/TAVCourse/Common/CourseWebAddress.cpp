/*
 * Passes an address through unchanged if it parses as a web URL, else gives "".
 */
#include "TAVCourse/Common/CourseWebAddress.h"

#include "Platform/Foundation/Url.h"

namespace kvr {

std::string courseWebAddress(const std::optional<std::string>& text) {
    if (!text) return "";
    auto url = pf::Url::parse(*text);
    return url && url->isWeb() ? *text : "";
}

}  // namespace kvr
