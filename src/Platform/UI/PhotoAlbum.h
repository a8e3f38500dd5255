#pragma once
// The photo album stand-in: saving a picture writes it as a PNG file into the album
// folder ("Pictures" under the app's home unless set), after the album permission is
// granted, and reports the result on the main queue, as the phone's album save does.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class Image;

class PhotoAlbum {
public:
    // The saved file's path, or the error text (the path is then empty).
    using Completion = std::function<void(const std::string& savedPath, const std::optional<std::string>& error)>;

    PhotoAlbum() = delete;

    // Where pictures land; "" puts the default back.
    static std::string folder();
    static void setFolder(const std::string& path);

    // Asks for the album permission when it is not determined yet; a refused permission,
    // a missing image or a failed write reports an error. The completion always runs once,
    // on the main queue.
    static void writeImageToSavedPhotosAlbum(const std::shared_ptr<Image>& image, Completion completion);
};

}  // namespace ui
