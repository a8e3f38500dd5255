#include "PublicUIClass/Web/KVRWebViewHandlerPhotos.h"

#include <any>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/RVImageHelper.h"
#include "Base/Web/KVRWebViewHandler.h"
#include "Base/Overlays/SystemAlertView.h"
#include "Base/WTImagePickerController/WTImagePickerController.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Model/ImageModel.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/ViewController.h"
#include "PublicUIClass/Web/KVRWebViewBridge.h"

namespace kvr {

namespace {

// The pickers' delegate for one command. Pickers hold their delegates weakly, so each
// keeps itself alive until its picker has answered.
class WebPhotoPickerDelegate : public ui::ImagePickerControllerDelegate,
                               public WTImagePickerControllerDelegate,
                               public std::enable_shared_from_this<WebPhotoPickerDelegate> {
public:
    explicit WebPhotoPickerDelegate(std::weak_ptr<KVRWebViewHandler> handler) : handler_(std::move(handler)) {}

    static std::shared_ptr<WebPhotoPickerDelegate> open(KVRWebViewHandler& handler) {
        auto delegate = std::make_shared<WebPhotoPickerDelegate>(handler.sharedAs<KVRWebViewHandler>());
        live().insert(delegate);
        return delegate;
    }

    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override {
        auto keep = shared_from_this();
        picker.dismissViewControllerAnimatedCompletion(true);
        close();
        auto handler = handler_.lock();
        // A video shot with the camera is dropped.
        if (!handler || info.mediaType != ui::ImagePickerController::kMediaTypeImage) return;
        // A shot goes up as the user cropped it; a library picture as it is.
        const bool camera = picker.sourceType() == ui::ImagePickerController::SourceType::Camera;
        auto copy = KVRWebViewHandlerPhotos::uploadCopy(camera && info.editedImage ? info.editedImage
                                                                                   : info.originalImage);
        if (!copy) return;
        handler->photoImages().push_back(copy);
        KVRWebViewHandlerPhotos::uploadPhotoToServers(*handler);
    }
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override {
        auto keep = shared_from_this();
        picker.dismissViewControllerAnimatedCompletion(true);
        close();
    }

    void WTImagePickerControllerDidFinishPickingMediaWithInfo(WTImagePickerController& picker,
                                                              const std::vector<WTMediaInfo>& info) override {
        if (info.empty()) {
            BaseHelper::showProgressHudWithText("请先选择图片再上传");
            return;
        }
        auto keep = shared_from_this();
        dismiss(picker);
        close();
        auto handler = handler_.lock();
        if (!handler) return;
        for (const auto& entry : info) {
            auto found = entry.find("UIImagePickerControllerOriginalImage");
            if (found == entry.end()) continue;
            const auto* image = std::any_cast<std::shared_ptr<ui::Image>>(&found->second);
            if (!image || !*image) continue;
            if (auto copy = KVRWebViewHandlerPhotos::uploadCopy(*image)) handler->photoImages().push_back(copy);
        }
        std::fprintf(stderr, "web: %zu photos to upload\n", handler->photoImages().size());
        KVRWebViewHandlerPhotos::uploadPhotoToServers(*handler);
    }
    void WTImagePickerControllerDidCancel(WTImagePickerController& picker) override {
        auto keep = shared_from_this();
        dismiss(picker);
        close();
    }
    std::optional<std::string> WTImagePickerControllerTitleForToolbarDoneButton(WTImagePickerController&,
                                                                              ui::Button&) override {
        return std::string("上传");
    }

private:
    static std::set<std::shared_ptr<WebPhotoPickerDelegate>>& live() {
        static std::set<std::shared_ptr<WebPhotoPickerDelegate>> delegates;
        return delegates;
    }
    static void dismiss(WTImagePickerController& picker) {
        if (auto container = picker.container()) container->dismissViewControllerAnimatedCompletion(true);
    }
    void close() { live().erase(shared_from_this()); }

    std::weak_ptr<KVRWebViewHandler> handler_;
};

}  // namespace

std::shared_ptr<ui::Image> KVRWebViewHandlerPhotos::uploadCopy(const std::shared_ptr<ui::Image>& image) {
    auto upright = image ? BaseHelper::fixOrientation(image) : nullptr;
    if (!upright) return nullptr;
    const std::vector<std::uint8_t> jpeg = ui::imageJPEGRepresentation(upright, 0.8);
    if (jpeg.empty()) return nullptr;
    return ui::Image::imageWithData(jpeg, upright->scale());
}

std::string KVRWebViewHandlerPhotos::addressListText(const std::vector<std::string>& urls) {
    // Addresses come from the file server's reply: written as JSON strings, so that no
    // reply text can end the list and become script in the page.
    return nlohmann::json(urls).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void KVRWebViewHandlerPhotos::takePhoto(KVRWebViewHandler& handler) {
    if (!RVImageHelper::isOpenCameraPermissions()) {
        BaseHelper::cameraAccessPrompt(std::nullopt);
        return;
    }
    auto picker = ui::ImagePickerController::create();
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera)) {
        BaseHelper::showAlertViewWithTitleWithMessage("温馨提示", "该设备没有照相机")->show();
        return;
    }
    auto presenter = handler.persentViewController();
    if (!presenter) return;
    auto delegate = WebPhotoPickerDelegate::open(handler);
    picker->setDelegate(std::weak_ptr<ui::ImagePickerControllerDelegate>(delegate));
    picker->setSourceType(ui::ImagePickerController::SourceType::Camera);
    picker->setAllowsEditing(true);
    picker->setMediaTypes({ui::ImagePickerController::kMediaTypeImage, "public.movie"});
    presenter->presentViewControllerAnimatedCompletion(picker, true, nullptr);
}

void KVRWebViewHandlerPhotos::chooseImage(KVRWebViewHandler& handler) {
    auto presenter = handler.persentViewController();
    if (!presenter) return;
    auto picker = WTImagePickerController::create();
    auto delegate = WebPhotoPickerDelegate::open(handler);
    picker->setDelegate(std::weak_ptr<WTImagePickerControllerDelegate>(delegate));
    picker->setShowsCancelButton(true);
    picker->setFilterType(1);
    picker->setAllowsMultipleSelection(true);
    picker->setLimitsMinimumNumberOfSelection(true);
    picker->setLimitsMaximumNumberOfSelection(true);
    picker->setMaximumNumberOfSelection(kMaximumPhotos);
    picker->showOnViewController(presenter);
}

void KVRWebViewHandlerPhotos::uploadPhotoToServers(KVRWebViewHandler& handler) {
    if (handler.photoImages().empty()) {
        BaseHelper::showProgressHudWithText("没有可上传的图片");
        return;
    }
    const std::optional<std::string> echo = KVRWebViewBridge::echoOf(handler.jsonDic());
    const std::string callback = KVRWebViewBridge::textOf(handler.jsonDic(), "callback");
    const PageDocument load = handler.jsonDicDocument();
    BaseHelper::showProgressHudShowLoadingCanHide("正在上传…", true, false);
    std::weak_ptr<KVRWebViewHandler> weak = handler.sharedAs<KVRWebViewHandler>();
    pf::dispatchAsyncGlobal([weak, photos = handler.photoImages(), callback, echo, load] {
        std::vector<std::string> originals, thumbs;
        for (const auto& photo : photos) {
            auto model = NetworkHelper::requestUploadImageToVivoSync(photo);
            if (!model) {
                // The user hears of it, and the page gets its answer: two empty lists.
                pf::dispatchAsyncMain([weak, callback, echo, load] {
                    std::fprintf(stderr, "上传失败\n");
                    BaseHelper::hideProgressHud();
                    BaseHelper::showProgressHudWithText("上传失败");
                    if (auto self = weak.lock())
                        KVRWebViewBridge::evaluateReply(*self, load, callback, {"[]", "[]"}, echo);
                });
                return;
            }
            originals.push_back(model->original());
            thumbs.push_back(model->thumb());
        }
        pf::dispatchAsyncMain([weak, originals, thumbs, callback, echo, load] {
            BaseHelper::hideProgressHud();
            auto self = weak.lock();
            if (!self) return;
            self->photoImages().clear();
            const std::string big = addressListText(originals), small = addressListText(thumbs);
            std::fprintf(stderr, "大图：%s\n小图：%s\n", big.c_str(), small.c_str());
            KVRWebViewBridge::evaluateReply(*self, load, callback, {big, small}, echo);
        });
    });
}

void KVRWebViewHandlerPhotos::saveImage(KVRWebViewHandler& handler, const std::string& url) {
    (void)handler;
    BaseHelper::showProgressHudWithText("正在保存图片...");
    // A picture that cannot be had ends as a failed save, never in silence.
    if (!ui::ImageDownloader::isLoadableURL(url)) return BaseHelper::showProgressHudWithText("保存图片错误");
    ui::ImageDownloader::sharedDownloader().downloadImageWithURLOptionsProgressCompleted(
        url, 0, nullptr,
        [](const std::shared_ptr<ui::Image>& image, const std::string& error, ui::ImageCacheType, bool,
           const std::string&) {
            if (!image || !error.empty()) return BaseHelper::showProgressHudWithText("保存图片错误");
            ui::PhotoAlbum::writeImageToSavedPhotosAlbum(
                image, [](const std::string&, const std::optional<std::string>& failure) {
                    BaseHelper::showProgressHudWithText(failure ? "保存图片错误" : "已保存到相册");
                });
        });
}

}  // namespace kvr
