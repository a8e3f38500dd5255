#pragma once
// The main screen: size in points, scale and idiom. Tests set them; the default is a phone.

#include <memory>

#include "Platform/UI/Geometry.h"

namespace ui {

enum class UserInterfaceIdiom { Phone, Pad };

class Screen {
public:
    static Screen& mainScreen();

    Rect bounds() const { return bounds_; }
    Float scale() const { return scale_; }
    Float nativeScale() const { return nativeScale_ > 0 ? nativeScale_ : scale_; }
    UserInterfaceIdiom idiom() const { return idiom_; }
    bool isPad() const { return idiom_ == UserInterfaceIdiom::Pad; }
    // The display's brightness, 0..1 (a setting outside is limited to it).
    Float brightness() const { return brightness_; }
    void setBrightness(Float level) { brightness_ = level < 0 ? 0 : level > 1 ? 1 : level; }

    void setBounds(const Rect& bounds) { bounds_ = bounds; }
    void setScale(Float scale) { scale_ = scale; }
    void setNativeScale(Float scale) { nativeScale_ = scale; }
    void setIdiom(UserInterfaceIdiom idiom) { idiom_ = idiom; }
    // 375 x 667 at 2x for a phone, 1024 x 768 at 2x for a pad.
    void configureAsPhone();
    void configureAsPad();

private:
    Screen() { configureAsPhone(); }
    Rect bounds_;
    Float scale_ = 2;
    Float nativeScale_ = 0;
    UserInterfaceIdiom idiom_ = UserInterfaceIdiom::Phone;
    Float brightness_ = 0.5;
};

}  // namespace ui
