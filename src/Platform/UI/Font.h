#pragma once
// Fonts: a family, a weight and a size, backed by the installed CJK-capable fonts.

#include <memory>
#include <string>

#include "Platform/UI/Geometry.h"

typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoContext PangoContext;

namespace ui {

class Font;
using FontPtr = std::shared_ptr<Font>;

// Immutable once made; share it freely between threads.
class Font {
public:
    static FontPtr systemFontOfSize(Float size);
    static FontPtr boldSystemFontOfSize(Float size);
    // Names the system uses ("Helvetica", "PingFangSC-Medium", ...) map to installed fonts;
    // an empty or unknown name gives nullptr, as the platform does.
    static FontPtr fontWithNameSize(const std::string& name, Float size);

    // The same face at another size.
    FontPtr fontWithSize(Float size) const;

    const std::string& fontName() const { return fontName_; }
    // Family of the installed font that draws it.
    const std::string& familyName() const { return familyName_; }
    Float pointSize() const { return pointSize_; }
    bool isBold() const { return weight_ >= 600; }
    int weight() const { return weight_; }

    // Metrics in points; descender is negative, as on the phone.
    Float ascender() const { return ascender_; }
    Float descender() const { return descender_; }
    Float leading() const { return leading_; }
    Float capHeight() const { return capHeight_; }
    Float xHeight() const { return xHeight_; }
    Float lineHeight() const { return ascender_ - descender_ + leading_; }

    // Owned by the font.
    const PangoFontDescription* pangoFontDescription() const { return description_; }
    // The calling thread's Pango context (72 dpi, unhinted, Chinese first) that every
    // measurement and drawing uses, so sizes do not depend on the target surface.
    static PangoContext* pangoContext();

    bool operator==(const Font& o) const {
        return familyName_ == o.familyName_ && weight_ == o.weight_ && pointSize_ == o.pointSize_;
    }

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font(std::string fontName, std::string family, int weight, Float size);

    std::string fontName_;
    std::string familyName_;
    int weight_ = 400;
    Float pointSize_ = 0;
    Float ascender_ = 0, descender_ = 0, leading_ = 0, capHeight_ = 0, xHeight_ = 0;
    PangoFontDescription* description_ = nullptr;
};

// Same face and size, or both absent.
inline bool sameFont(const FontPtr& a, const FontPtr& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return *a == *b;
}

}  // namespace ui
