/*
 * Gives the picker's list and grid screens their shared setup during init: content laid out clear
 * of the bars, and a right-hand item that closes the whole picker. A tap goes through
 * rightItemAction to the navigation controller's dismiss, which empties the shared store without
 * calling the delegate.
 */
#include "KVRImagePicker/Main/BaseImagePickerViewController.h"

#include "KVRImagePicker/Main/KVRImagePickerViewController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationItem.h"

namespace kvr {

void BaseImagePickerViewController::init() {
    ui::ViewController::init();
    // The content starts under the bars.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    addRightItem();
}

void BaseImagePickerViewController::addRightItem() {
    // The item belongs to this screen's navigation item, so a strong capture in its action would
    // make the screen keep itself alive.
    std::weak_ptr<BaseImagePickerViewController> weak = sharedAs<BaseImagePickerViewController>();
    auto item = ui::BarButtonItem::initWithTitleStyleTargetAction("取消", ui::BarButtonItemStyle::Plain, this,
                                                                   [weak](ui::BarButtonItem&) {
                                                                       if (auto self = weak.lock()) self->rightItemAction();
                                                                   });
    item->setTintColor(ui::Color::white(0.5));
    navigationItem()->setRightBarButtonItem(item);
}

void BaseImagePickerViewController::rightItemAction() {
    // The cast gives nullptr when the screen has no navigation controller or sits in another kind,
    // and the tap then does nothing.
    if (auto picker = std::dynamic_pointer_cast<KVRImagePickerViewController>(navigationController())) picker->dismiss();
}

}  // namespace kvr
