/*
 * Holds the text rules for a chat line as functions without state, measuring and cutting in the
 * units of pf::Text and taking face names from BaseHelper's list.
 */
#include "TAVCourse/Chat/CourseChatToolViewRules.h"

#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Text.h"

namespace kvr {

std::optional<std::string> CourseChatToolViewRules::refusalOf(const std::string& typed) {
    // Blankness is tested first and on the converted text, while the length limit applies to the
    // text as typed: 150 units pass, 151 are refused.
    if (pf::Text::trimWhitespaceAndNewlines(BaseHelper::changeFaceTextWithHanz(typed)).empty())
        return std::string(kBlankRefusal);
    if (pf::Text::length(typed) > kMaxLength) return std::string(kLengthRefusal);
    return std::nullopt;
}

std::string CourseChatToolViewRules::appendingFace(const std::string& text, long index) {
    const std::vector<std::string> names = BaseHelper::loadEmojiHanz();
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return text;
    return text + "[" + names[static_cast<std::size_t>(index)] + "]";
}

std::string CourseChatToolViewRules::deletingBackward(const std::string& text) {
    const std::size_t length = pf::Text::length(text);
    if (length == 0) return text;
    // Four units fit a two-unit name in brackets: "hi[ab]" has 6, its tail from 2 is "[ab]", and
    // "hi" remains.
    if (length >= 4) {
        const std::string last = pf::Text::substringFromIndex(text, length - 4);
        if (last.front() == '[' && last.back() == ']') return pf::Text::substringToIndex(text, length - 4);
    }
    // Never half a character: the whole composed sequence goes.
    const pf::Range last = pf::Text::rangeOfComposedCharacterSequenceAtIndex(text, length - 1);
    return pf::Text::substringToIndex(text, last.location);
}

}  // namespace kvr
