#pragma once
// The system image picker as the app sees it: its rotation rules, and what the device
// offers it (sources, camera devices, media types). Headless there is a photo library
// (pictures and films) and no camera; tests and the shell set other devices.

#include <string>
#include <vector>

#include "Platform/UI/Application.h"

namespace kvr {

struct UIImagePickerControllerCategory {
    enum SourceType : int { SourceTypePhotoLibrary = 0, SourceTypeCamera = 1 };
    enum CameraDevice : int { CameraDeviceRear = 0, CameraDeviceFront = 1 };
    static constexpr const char* kUTTypeImage = "public.image";
    static constexpr const char* kUTTypeMovie = "public.movie";

    static bool shouldAutorotate() { return true; }
    // Portrait 2 | upside down 4 | landscape right 8 | landscape left 16.
    static unsigned supportedInterfaceOrientations() { return 30; }
    static ui::InterfaceOrientation preferredInterfaceOrientationForPresentation();

    static bool isSourceTypeAvailable(int sourceType);
    static bool isCameraDeviceAvailable(int cameraDevice);
    static std::vector<std::string> availableMediaTypesForSourceType(int sourceType);

    // What the device offers; resetDevice() goes back to the headless default.
    static void setSourceTypeMediaTypes(int sourceType, std::vector<std::string> mediaTypes);
    static void setCameraDeviceAvailable(int cameraDevice, bool available);
    static void resetDevice();
};

}  // namespace kvr
