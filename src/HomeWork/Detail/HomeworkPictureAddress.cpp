/*
 * Decides which picture addresses may be loaded, turning refused ones into nullopt so that callers
 * handle a single "no picture" case.
 */
#include "HomeWork/Detail/HomeworkPictureAddress.h"

#include "BaseDatas/Helper/MediaHostRule.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

bool HomeworkPictureAddress::isShowable(const std::optional<std::string>& address) {
    // The empty test comes first and short-circuits, so a missing address is not dereferenced.
    return !NSStringCategory::isNullOrEmpty(address) && MediaHostRule::isFetchableURL(*address);
}

std::optional<std::string> HomeworkPictureAddress::showable(const std::optional<std::string>& address) {
    return isShowable(address) ? address : std::nullopt;
}

}  // namespace kvr
