/*
 * Tests for presence first, so the text is read only when there is one.
 */
#include "BaseDatas/Adapter/DataAdapter.h"

#include "BaseDatas/Helper/TextNumber.h"

namespace kvr {

bool DataAdapter::isNullOrEmpty(const std::optional<std::string>& text) {
    return !text || TextNumber::isBlank(*text);
}

}  // namespace kvr
