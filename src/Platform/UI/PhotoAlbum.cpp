#include "Platform/UI/PhotoAlbum.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/Image.h"

namespace ui {

namespace {

std::mutex& photoAlbumMutex() {
    static std::mutex m;
    return m;
}

std::string& photoAlbumFolderOverride() {
    static std::string path;
    return path;
}

// Creates a new file (never overwrites one already in the album) and writes the bytes.
std::optional<std::string> photoAlbumWrite(const std::string& folder, const std::vector<std::uint8_t>& png,
                                           std::string& savedPath) {
    namespace fs = std::filesystem;
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) return "相册不可用";
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const fs::path path = fs::path(folder) / ("IMG_" + std::to_string(++counter) + ".png");
        if (fs::exists(path, ec)) continue;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) return "写入相册失败";
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        out.close();
        if (!out) {
            fs::remove(path, ec);
            return "写入相册失败";
        }
        savedPath = path.string();
        return std::nullopt;
    }
    return "写入相册失败";
}

}  // namespace

std::string PhotoAlbum::folder() {
    std::lock_guard<std::mutex> lock(photoAlbumMutex());
    if (!photoAlbumFolderOverride().empty()) return photoAlbumFolderOverride();
    return (std::filesystem::path(pf::AppFolders::home()) / "Pictures").string();
}

void PhotoAlbum::setFolder(const std::string& path) {
    std::lock_guard<std::mutex> lock(photoAlbumMutex());
    photoAlbumFolderOverride() = path;
}

void PhotoAlbum::writeImageToSavedPhotosAlbum(const std::shared_ptr<Image>& image, Completion completion) {
    auto finish = [completion](std::string path, std::optional<std::string> error) {
        pf::dispatchAsyncMain([completion, path = std::move(path), error = std::move(error)] {
            if (completion) completion(path, error);
        });
    };
    if (!image) {
        finish("", std::string("没有图片"));
        return;
    }
    // Encoded here, so the image need not outlive the call on another thread.
    auto png = std::make_shared<std::vector<std::uint8_t>>(image->pngData());
    pf::Permissions::request(pf::PermissionKind::PhotoAlbum, [png, finish](bool granted) {
        if (!granted) {
            finish("", std::string("没有访问相册的权限"));
            return;
        }
        if (png->empty()) {
            finish("", std::string("图片无法编码"));
            return;
        }
        const std::string target = folder();
        pf::dispatchAsyncGlobal([png, finish, target] {
            std::string saved;
            auto error = photoAlbumWrite(target, *png, saved);
            finish(saved, error);
        });
    });
}

}  // namespace ui
