#pragma once
// Fonts: a family, a weight and a size, backed by the installed CJK-capable fonts.

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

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

    // Metrics in points; descender is negative, as on the phone. Measured at the first
    // ask (once per face for every size), so a font can be made before text is ready.
    Float ascender() const { return metrics().ascender; }
    Float descender() const { return metrics().descender; }
    Float leading() const { return metrics().leading; }
    Float capHeight() const { return metrics().capHeight; }
    Float xHeight() const { return metrics().xHeight; }
    Float lineHeight() const {
        const Metrics& m = metrics();
        return m.ascender - m.descender + m.leading;
    }

    // Owned by the font.
    const PangoFontDescription* pangoFontDescription() const { return description_; }
    // The calling thread's Pango context (72 dpi, unhinted, Chinese first) that every
    // measurement and drawing uses, so sizes do not depend on the target surface.
    static PangoContext* pangoContext();
    // Builds the calling thread's Pango context on a worker thread now, loading these faces
    // (font names as for fontWithNameSize) at their sizes in order, so that the caller's
    // first text finds its fonts ready instead of loading them one by one. The caller's
    // first use of its context waits for the face being loaded and takes the context as it
    // is (later faces load on use, as without this); the results are the same either way.
    // Does nothing when the calling thread already has its context, or when a preparation
    // is still on its way.
    static void prepareContextForThisThread(std::vector<std::pair<std::string, Float>> faces);

    bool operator==(const Font& o) const {
        return familyName_ == o.familyName_ && weight_ == o.weight_ && pointSize_ == o.pointSize_;
    }

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font(std::string fontName, std::string family, int weight, Float size);

    struct Metrics {
        Float ascender = 0, descender = 0, leading = 0, capHeight = 0, xHeight = 0;
    };
    const Metrics& metrics() const;

    std::string fontName_;
    std::string familyName_;
    int weight_ = 400;
    Float pointSize_ = 0;
    mutable std::once_flag measured_;
    mutable Metrics metrics_;
    PangoFontDescription* description_ = nullptr;
};

// Same face and size, or both absent.
inline bool sameFont(const FontPtr& a, const FontPtr& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return *a == *b;
}

}  // namespace ui
