#pragma once
// The base of the album picker's list and grid screens: the "取消" item that closes it.

#include <memory>

#include "Platform/UI/ViewController.h"

namespace kvr {

class BaseImagePickerViewController : public ui::ViewController {
public:
    void addRightItem();
    void rightItemAction();

protected:
    BaseImagePickerViewController() = default;
    void init() override;
};

}  // namespace kvr
