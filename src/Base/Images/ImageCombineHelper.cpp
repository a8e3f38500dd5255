/*
 * Fetches pictures from a list of addresses and draws those that arrive into one square. The
 * fetches share a Combination, which counts them down under its lock, so the count must be set
 * before the first fetch starts. Whichever fetch ends last moves the pictures to the main queue,
 * where they are drawn and the caller's completion runs. A failed fetch still counts down, adding
 * no picture.
 */
#include "Base/Images/ImageCombineHelper.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"

namespace kvr {

namespace {
constexpr double kCanvas = 200;
constexpr double kCell = 100;

// The fetches of one combination; the last one to end hands the pictures over.
struct Combination {
    std::mutex mutex;
    // Addresses that have not reported yet. Each address must call finish exactly once, repeated
    // ones included, or the completion would never run.
    std::size_t pending = 0;
    std::vector<std::shared_ptr<ui::Image>> images;
    std::function<void(std::shared_ptr<ui::Image>)> completion;

    void finish(std::shared_ptr<ui::Image> image) {
        std::vector<std::shared_ptr<ui::Image>> done;
        {
            std::lock_guard lock(mutex);
            if (image) images.push_back(std::move(image));
            // Earlier fetches leave here. The last one takes the pictures and the completion, so
            // the callback runs once and the drawing happens outside the lock.
            if (--pending != 0) return;
            done = std::move(images);
        }
        auto callback = std::move(completion);
        pf::runOnMain([done = std::move(done), callback = std::move(callback)] {
            auto combined = ImageCombineHelper::drawImageWithImageArray(done);
            if (callback) callback(combined);
        });
    }
};

// A local picture may only come from the app's own folders.
std::shared_ptr<ui::Image> localPicture(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path home = fs::weakly_canonical(pf::AppFolders::home(), ec);
    if (ec) return nullptr;
    // Resolves ".." and symbolic links before the comparison, so a path that merely begins with
    // the home folder's text is not enough. With home /a/b, the file /a/c becomes "../c" and is
    // turned down.
    fs::path file = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return nullptr;
    auto rel = file.lexically_relative(home);
    if (rel.empty() || *rel.begin() == "..") return nullptr;
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ui::Image::imageWithData(data);
}
}  // namespace

std::shared_ptr<ImageCombineHelper> ImageCombineHelper::shareInstance() {
    static auto instance = std::make_shared<ImageCombineHelper>();
    return instance;
}

std::shared_ptr<ui::Image> ImageCombineHelper::drawImageWithImageArray(
    const std::vector<std::shared_ptr<ui::Image>>& images) {
    std::vector<std::shared_ptr<ui::Image>> present;
    for (const auto& image : images)
        if (image) present.push_back(image);
    if (present.empty()) return nullptr;
    if (present.size() == 1) return present.front();
    ui::graphicsBeginImageContextWithOptions(ui::Size{kCanvas, kCanvas}, false, 1);
    // Cells fill in the order (0,0), (100,0), (0,100), (100,100). Each picture is stretched to its
    // cell, whatever its proportions.
    double x = 0, y = 0;
    for (std::size_t i = 0; i < present.size(); ++i) {
        present[i]->drawInRect(ui::Rect(x, y, kCell, kCell));
        // Two to a row; a fifth and later land below the canvas.
        if (i % 2 == 0) {
            x = kCell;
        } else {
            x = 0;
            y += kCell;
        }
    }
    auto combined = ui::graphicsGetImageFromCurrentImageContext();
    ui::graphicsEndImageContext();
    return combined;
}

void ImageCombineHelper::drawImageWithURLArray(const std::vector<std::string>& urls,
                                               std::function<void(std::shared_ptr<ui::Image>)> completion) {
    if (urls.empty()) {
        if (completion) pf::runOnMain([completion = std::move(completion)] { completion(nullptr); });
        return;
    }
    auto combination = std::make_shared<Combination>();
    combination->pending = urls.size();
    combination->completion = std::move(completion);
    // The callbacks hold the shared Combination, which keeps it alive until the last answer. Local
    // files are read inside this loop, so a slow one delays the requests after it.
    pf::DispatchQueue::global()->async([urls, combination] {
        for (const auto& url : urls) {
            // The test ignores case, so "HTTPS" goes to the network too.
            if (!pf::Text::lowercase(url).starts_with("http")) {
                combination->finish(localPicture(url));
                continue;
            }
            pf::HttpClient::shared()->send(
                pf::HttpRequest::get(url),
                [combination](const pf::HttpResponse& response) {
                    combination->finish(response.isSuccessStatus() ? ui::Image::imageWithData(response.body)
                                                                   : nullptr);
                },
                pf::DispatchQueue::global());
        }
    });
}

}  // namespace kvr
