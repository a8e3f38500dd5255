/*
 * Tracks a video upload: where the file lies, its size, its thumbnail and how far the upload has
 * come. Paths are stored relative to the documents folder and joined to it just before file
 * access. setFilePath() checks the path and reads the size, and setFirstVideoFrame() derives the
 * thumbnail's place from that path, so the path must be set first.
 */
#include "BaseDatas/Model/VideoUploadModel.h"

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/Image.h"

namespace kvr {

namespace {

constexpr double kThumbnailQuality = 0.7;

// Stored paths leave out the documents folder, so they still resolve if that folder's location
// changes.
std::string inDocuments(const std::string& relativePath) {
    return pf::FileManager::appendingPathComponent(pf::AppFolders::documents(), relativePath);
}

// "a/b.mp4" -> "a/b.jpg"; a leading dot of the last name is not an extension.
std::string thumbnailPathFor(const std::string& videoPath) {
    auto slash = videoPath.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A dot in a folder name lies before nameStart and is ignored: "a.b/c" becomes "a.b/c.jpg".
    auto dot = videoPath.rfind('.');
    std::string stem = (dot != std::string::npos && dot > nameStart) ? videoPath.substr(0, dot) : videoPath;
    return stem + ".jpg";
}

}  // namespace

const ModelSchema& VideoUploadModel::schema() {
    using M = VideoUploadModel;
    // courseId is the primary key, so the table holds one row per course.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("VideoUploadModel", {
        {"vid", &M::vid_},
        {"courseId", &M::courseId_, kPrimaryKey},
        {"filePath", &M::filePath_},
        {"fileTitle", &M::fileTitle_},
        {"fileSize", &M::fileSize_},
        {"uploadSize", &M::uploadSize_},
        {"speed", &M::speed_},
        {"duration", &M::duration_},
        {"status", &M::status_},
        {"thumImagePath", &M::thumImagePath_},
        {"fileUrl", &M::fileUrl_},
        {"fileId", &M::fileId_},
    }, TableHooks::named("VideoUploadTable", isInPublicDb())));
    return s;
}

bool VideoUploadModel::isSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    std::size_t start = 0;
    // With <= a trailing slash gets one more pass, which tests the empty last name: for "a/" start
    // reaches 2, equal to the size.
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(start, end - start);
        if (!pf::FileManager::isSafeFileName(name)) return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<VideoUploadModel> VideoUploadModel::initWithFilePath(const std::optional<std::string>& filePath) {
    auto video = create();
    // A rejected path gives null; a missing one is accepted and leaves filePath empty.
    if (!video->setFilePath(filePath)) return nullptr;
    video->status_ = 0;
    return video;
}

bool VideoUploadModel::setFilePath(const std::optional<std::string>& filePath) {
    std::string path = filePath.value_or("");
    // Checked before any member changes, so a false result leaves the object as it was.
    if (!path.empty() && !isSafeRelativePath(path)) return false;
    filePath_ = path;
    if (path.empty()) return true;
    std::string full = inDocuments(path);
    bool isDirectory = false;
    // When no regular file is there, fileSize keeps its former value.
    if (pf::FileManager::fileExistsAtPath(full, &isDirectory) && !isDirectory)
        fileSize_ = std::int64_t(pf::FileManager::fileSizeAtPath(full));
    return true;
}

bool VideoUploadModel::setFirstVideoFrame(const std::shared_ptr<ui::Image>& frame) {
    if (!frame) return false;
    // Stored first, so the frame stays available in memory even when a later step returns false.
    thumImage_ = frame;
    // No file of our own to sit beside: keep the frame in memory only.
    if (!isSafeRelativePath(filePath_)) return false;
    thumImagePath_ = thumbnailPathFor(filePath_);
    auto jpeg = frame->jpegData(kThumbnailQuality);
    if (jpeg.empty()) return false;
    // True means the JPEG reached the disk beside the video.
    return pf::FileManager::writeAtomically(inDocuments(thumImagePath_), jpeg);
}

double VideoUploadModel::progress() const {
    // Guards the division and gives 0 until both sizes are known; 50 of 200 gives 0.25.
    if (uploadSize_ <= 0 || fileSize_ <= 0) return 0;
    return double(uploadSize_) / double(fileSize_);
}

}  // namespace kvr
