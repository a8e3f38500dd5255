#pragma once
// The web container's photo commands: "camera" takes one photo, "photoUpload" picks up to
// nine from the album, both upload what they got to the file server and answer the page
// with the lists of the stored addresses; "photoSave" saves a picture from an address
// into the device's album. Pickers and alerts show over the container's screen; the
// pending photos are the container's own list, which every bridge command starts anew.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace kvr {

class KVRWebViewHandler;

class KVRWebViewHandlerPhotos {
public:
    KVRWebViewHandlerPhotos() = delete;

    static constexpr std::uint64_t kMaximumPhotos = 9;

    // "camera": the permission hint, or "该设备没有照相机", or the camera picker.
    static void takePhoto(KVRWebViewHandler& handler);
    // "photoUpload": the album picker, photos only, at most nine.
    static void chooseImage(KVRWebViewHandler& handler);
    // "photoSave": downloads the picture and writes it to the album; "保存图片错误" when
    // either fails.
    static void saveImage(KVRWebViewHandler& handler, const std::string& url);
    // Uploads the photos pending now, one after another off the main queue, then replies
    // callback(originals, thumbnails[, echo]) with the latest command's callback. A failed
    // photo stops there: "上传失败", the reply with two empty lists, and the pending list stays.
    static void uploadPhotoToServers(KVRWebViewHandler& handler);

    // The reply's list of addresses: a JSON array of strings.
    static std::string addressListText(const std::vector<std::string>& urls);
    // A picked picture as it is queued: upright, and once through JPEG at quality 0.8.
    static std::shared_ptr<ui::Image> uploadCopy(const std::shared_ptr<ui::Image>& image);
};

}  // namespace kvr
