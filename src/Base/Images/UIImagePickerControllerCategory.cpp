#include "Base/Images/UIImagePickerControllerCategory.h"

#include <map>
#include <mutex>

namespace kvr {

namespace {
struct PickerDevice {
    // An empty list: the source is not available.
    std::map<int, std::vector<std::string>> mediaTypes{
        {UIImagePickerControllerCategory::SourceTypePhotoLibrary,
         {UIImagePickerControllerCategory::kUTTypeImage, UIImagePickerControllerCategory::kUTTypeMovie}}};
    std::map<int, bool> cameras;
};

std::mutex gMutex;
PickerDevice& device() {
    static PickerDevice d;
    return d;
}
}  // namespace

ui::InterfaceOrientation UIImagePickerControllerCategory::preferredInterfaceOrientationForPresentation() {
    return ui::Application::shared().statusBarOrientation();
}

bool UIImagePickerControllerCategory::isSourceTypeAvailable(int sourceType) {
    return !availableMediaTypesForSourceType(sourceType).empty();
}

bool UIImagePickerControllerCategory::isCameraDeviceAvailable(int cameraDevice) {
    std::lock_guard guard(gMutex);
    auto it = device().cameras.find(cameraDevice);
    return it != device().cameras.end() && it->second;
}

std::vector<std::string> UIImagePickerControllerCategory::availableMediaTypesForSourceType(int sourceType) {
    std::lock_guard guard(gMutex);
    auto it = device().mediaTypes.find(sourceType);
    return it == device().mediaTypes.end() ? std::vector<std::string>{} : it->second;
}

void UIImagePickerControllerCategory::setSourceTypeMediaTypes(int sourceType, std::vector<std::string> mediaTypes) {
    std::lock_guard guard(gMutex);
    device().mediaTypes[sourceType] = std::move(mediaTypes);
}

void UIImagePickerControllerCategory::setCameraDeviceAvailable(int cameraDevice, bool available) {
    std::lock_guard guard(gMutex);
    device().cameras[cameraDevice] = available;
}

void UIImagePickerControllerCategory::resetDevice() {
    std::lock_guard guard(gMutex);
    device() = PickerDevice{};
}

}  // namespace kvr
