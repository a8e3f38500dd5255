#pragma once
// The system pasteboard: the general one holds strings or an image (in-process stand-in).

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Image;

class Pasteboard {
public:
    static Pasteboard& generalPasteboard();

    // The first string; nullopt when none is held.
    std::optional<std::string> string() const;
    void setString(const std::string& string);
    const std::vector<std::string>& strings() const { return strings_; }
    void setStrings(std::vector<std::string> strings);
    bool hasStrings() const { return !strings_.empty(); }
    std::shared_ptr<Image> image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    // Rises on every change.
    long changeCount() const { return changeCount_; }
    // Empties it (tests).
    void reset();

private:
    Pasteboard() = default;
    std::vector<std::string> strings_;
    std::shared_ptr<Image> image_;
    long changeCount_ = 0;
};

}  // namespace ui
