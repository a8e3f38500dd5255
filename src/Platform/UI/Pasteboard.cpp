#include "Platform/UI/Pasteboard.h"

namespace ui {

Pasteboard& Pasteboard::generalPasteboard() {
    static Pasteboard board;
    return board;
}

std::optional<std::string> Pasteboard::string() const {
    if (strings_.empty()) return std::nullopt;
    return strings_.front();
}

// Each kind replaces what was there, as a new copy does.
void Pasteboard::setString(const std::string& string) { setStrings({string}); }

void Pasteboard::setStrings(std::vector<std::string> strings) {
    strings_ = std::move(strings);
    image_.reset();
    ++changeCount_;
}

void Pasteboard::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    strings_.clear();
    ++changeCount_;
}

void Pasteboard::reset() {
    strings_.clear();
    image_.reset();
    ++changeCount_;
}

}  // namespace ui
