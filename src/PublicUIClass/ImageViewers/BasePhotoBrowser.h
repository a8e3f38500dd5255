#pragma once
// The system's photo browser look over the paged photo browser: no action button, a light
// status bar and a black navigation bar while it shows, the default status bar after.

#include <memory>

#include "Base/WTImagePickerController/WTPhotoPreviewController.h"

namespace kvr {

class BasePhotoBrowser : public WTPhotoPreviewController {
public:
    static std::shared_ptr<BasePhotoBrowser> create(Source source) {
        auto b = ui::make<BasePhotoBrowser>();
        b->setSource(std::move(source));
        return b;
    }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    BasePhotoBrowser() = default;
};

}  // namespace kvr
