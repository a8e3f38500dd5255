#pragma once
// Up to four pictures drawn as one 200 x 200 square: the first two side by side on
// top, the third and fourth below.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace kvr {

class ImageCombineHelper {
public:
    static std::shared_ptr<ImageCombineHelper> shareInstance();

    // nullptr for none; a single picture is returned as it is. Null entries are skipped.
    static std::shared_ptr<ui::Image> drawImageWithImageArray(const std::vector<std::shared_ptr<ui::Image>>& images);
    // Fetches every address in parallel and hands the combination of those that arrived
    // (in arrival order) to `completion` on the main queue; nullptr when none did. An
    // address that is not http(s) is read as a file only inside the app's home folder.
    static void drawImageWithURLArray(const std::vector<std::string>& urls,
                                      std::function<void(std::shared_ptr<ui::Image>)> completion);
};

}  // namespace kvr
