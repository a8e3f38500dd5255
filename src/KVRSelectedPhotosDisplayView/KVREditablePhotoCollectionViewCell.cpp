/*
 * Builds the photo view and the long-press recognizer at once, but the delete badge only when
 * first asked for. Touches on either are passed to a weakly held delegate together with the cell,
 * which does not change its own mode: the owner answers by calling setEditing. That method shows
 * or hides the badge and starts or stops the wobble, whose presence on the layer, under one key,
 * is the record of whether the cell is wobbling.
 */
#include "KVRSelectedPhotosDisplayView/KVREditablePhotoCollectionViewCell.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/LongPressGestureRecognizer.h"

namespace kvr {

namespace {
constexpr const char* kWobbleKey = "rotation";
// Half of the swing: the rotation runs from minus this value to plus this value.
constexpr double kWobbleAngle = 0.039788735772973836;
}  // namespace

std::shared_ptr<ui::Image> loadImageFromZSelectedPhotosDisplayerBundleWithName(const std::string& name) {
    return ui::Image::imageNamed("KVRSelectedPhotosDisplayView.bundle/images/" + name);
}

void KVREditablePhotoCollectionViewCell::init() {
    ui::CollectionViewCell::init();
    photoView_ = ui::ImageView::create(bounds());
    contentView()->addSubview(photoView_);
    std::weak_ptr<KVREditablePhotoCollectionViewCell> weak = sharedAs<KVREditablePhotoCollectionViewCell>();
    auto press = ui::LongPressGestureRecognizer::create([weak](ui::GestureRecognizer& g) {
        auto self = weak.lock();
        // A long press goes on reporting states as the finger moves and lifts; taking only Began
        // tells the delegate once per press.
        if (!self || g.state() != ui::GestureRecognizerState::Began) return;
        if (auto d = self->delegate_.lock()) d->photoCollectionViewCellLongpress(*self);
    });
    press->setMinimumPressDuration(0.5);
    addGestureRecognizer(press);
}

void KVREditablePhotoCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    photoView_->setFrame(bounds());
    // Tests the field instead of calling delBtn(), which would create the badge during layout. In
    // a cell 70 wide the badge spans 52 to 87 across and -17 to 18 down, so its middle lies almost
    // on the top-right corner.
    if (delBtn_) delBtn_->setFrame({bounds().size.width - 18, -17, 35, 35});
}

const std::shared_ptr<ui::Button>& KVREditablePhotoCollectionViewCell::delBtn() {
    if (!delBtn_) {
        delBtn_ = ui::Button::create({bounds().size.width - 18, -17, 35, 35});
        delBtn_->setImageForState(loadImageFromZSelectedPhotosDisplayerBundleWithName("icon_del"), ui::ControlStateNormal);
        // The cell holds the button and the button holds this action, so a strong capture would
        // keep both alive for good.
        std::weak_ptr<KVREditablePhotoCollectionViewCell> weak = sharedAs<KVREditablePhotoCollectionViewCell>();
        delBtn_->addTargetActionForControlEvents(
            [weak](ui::Control& c) {
                auto self = weak.lock();
                if (!self) return;
                if (auto d = self->delegate_.lock()) d->photoCollectionViewCellDelBtnClicked(*self, static_cast<ui::Button&>(c));
            },
            ui::ControlEventTouchUpInside);
        contentView()->addSubview(delBtn_);
    }
    return delBtn_;
}

void KVREditablePhotoCollectionViewCell::setEditing(bool on) {
    editing_ = on;
    // Goes through delBtn(), so the first call creates the badge even when editing is being turned
    // off.
    delBtn()->setHidden(!on);
    if (!on) {
        layer()->removeAnimationForKey(kWobbleKey);
        return;
    }
    // Repeated calls with true leave a running wobble alone instead of restarting it.
    if (layer()->animationForKey(kWobbleKey)) return;
    layer()->setAnchorPoint({0.5, 0.5});
    auto wobble = ui::BasicAnimation::animationWithKeyPath("transform.rotation.z");
    wobble->setFromValue(-kWobbleAngle);
    wobble->setToValue(kWobbleAngle);
    wobble->setDuration(0.08);
    // Each swing takes 0.08 and is played backwards too, so a full cycle lasts 0.16; it repeats
    // until setEditing(false) removes it.
    wobble->setAutoreverses(true);
    wobble->setRepeatCount(INFINITY);
    layer()->addAnimationForKey(wobble, kWobbleKey);
}

bool KVREditablePhotoCollectionViewCell::isWobbling() const { return layer()->animationForKey(kWobbleKey) != nullptr; }

}  // namespace kvr
