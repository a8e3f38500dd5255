#pragma once
// A drawing context over a Cairo image surface: paths, fills, strokes, clips, blend modes,
// transparency layers and images. Coordinates are points; the surface may be at a scale.

#include <memory>
#include <optional>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

typedef struct _cairo cairo_t;

namespace ui {

class BezierPath;
class Image;
struct Bitmap;

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class BlendMode {
    Normal,
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    ColorDodge,
    ColorBurn,
    SoftLight,
    HardLight,
    Difference,
    Exclusion,
    Clear,
    Copy,
    SourceIn,
    SourceOut,
    SourceAtop,
    DestinationOver,
    DestinationIn,
    DestinationOut,
    DestinationAtop,
    XOR,
    PlusLighter,
};
enum class FillRule { NonZero, EvenOdd };

class GraphicsContext {
public:
    // A bitmap of size × scale pixels, transparent (opaque: black) at first,
    // with one point drawn as `scale` pixels.
    static std::unique_ptr<GraphicsContext> createBitmap(Size sizeInPoints, Float scale, bool opaque = false);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    Size size() const { return size_; }  // points
    Float scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    // The pixels drawn so far, as an image of the context's scale.
    std::shared_ptr<Image> makeImage() const;
    // The same pixels as a bitmap, without an image around them.
    Bitmap makeBitmap() const;
    // The pixels drawn as an image, handed over without a copy: for a context that is done
    // drawing. It is empty (0 × 0) afterwards.
    std::shared_ptr<Image> takeImage();

    // State (saved and restored together with Cairo's).
    void saveGState();
    void restoreGState();

    // Current transformation, in points.
    void translateCTM(Float tx, Float ty);
    void scaleCTM(Float sx, Float sy);
    void rotateCTM(Float angle);
    void concatCTM(const AffineTransform& t);
    AffineTransform getCTM() const;  // user points -> device pixels

    void setFillColor(const Color& c);
    void setStrokeColor(const Color& c);
    Color fillColor() const;
    Color strokeColor() const;
    void setLineWidth(Float width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setMiterLimit(Float limit);
    // An empty pattern turns dashing off.
    void setLineDash(Float phase, const std::vector<Float>& lengths);
    void setAlpha(Float alpha);
    Float alpha() const;
    void setBlendMode(BlendMode mode);
    BlendMode blendMode() const;
    void setShouldAntialias(bool on);

    // Path building (the current path; fills, strokes and clips consume it).
    void beginPath();
    void moveToPoint(Float x, Float y);
    void addLineToPoint(Float x, Float y);
    void addCurveToPoint(Float cp1x, Float cp1y, Float cp2x, Float cp2y, Float x, Float y);
    void addQuadCurveToPoint(Float cpx, Float cpy, Float x, Float y);
    void addArc(Float x, Float y, Float radius, Float startAngle, Float endAngle, bool clockwise);
    void addArcToPoint(Float x1, Float y1, Float x2, Float y2, Float radius);
    void addRect(const Rect& rect);
    void addEllipseInRect(const Rect& rect);
    void addPath(const BezierPath& path);
    void closePath();
    bool isPathEmpty() const;

    void fillPath(FillRule rule = FillRule::NonZero);
    void eoFillPath() { fillPath(FillRule::EvenOdd); }
    void strokePath();
    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    void strokeRectWithWidth(const Rect& rect, Float width);
    void fillEllipseInRect(const Rect& rect);
    void strokeEllipseInRect(const Rect& rect);
    // Makes the rect fully transparent, whatever the blend mode.
    void clearRect(const Rect& rect);

    // Clipping intersects the clip with the current path (consumed).
    void clip(FillRule rule = FillRule::NonZero);
    void eoClip() { clip(FillRule::EvenOdd); }
    void clipToRect(const Rect& rect);
    Rect clipBoundingBox() const;

    // Drawing between begin and end is composited as one, with the alpha and blend mode
    // in force at the begin.
    void beginTransparencyLayer();
    void endTransparencyLayer();

    // Draws the image into the rect (nine-part when it has cap insets). A tint paints the
    // image's shape in that colour (template rendering).
    void drawImageInRect(const Image& image, const Rect& rect, std::optional<Color> tint = std::nullopt);
    // Repeats the image over the rect, from the rect's origin.
    void drawTiledImage(const Image& image, const Rect& rect);
    // Paints another context's pixels (kept by a view between draws) with its top-left at
    // `origin`, one of its points on one of ours, under the clip, alpha and blend mode.
    void drawContextAtPoint(const GraphicsContext& source, Point origin);

    // For drawing text with Pango and other Cairo work.
    cairo_t* cairo() const { return cr_; }

private:
    GraphicsContext() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    cairo_t* cr_ = nullptr;
    Size size_;
    Float scale_ = 1;
};

// The image-context stack (begin / current / image / end), per thread.
void graphicsBeginImageContext(Size size);
// Scale 0 means the main screen's scale.
void graphicsBeginImageContextWithOptions(Size size, bool opaque, Float scale);
// The context of the innermost image context, or of the view being drawn; nullptr when none.
GraphicsContext* graphicsGetCurrentContext();
std::shared_ptr<Image> graphicsGetImageFromCurrentImageContext();
void graphicsEndImageContext();
// Makes `ctx` the current context for a scope (drawRect runs inside one).
class GraphicsContextScope {
public:
    explicit GraphicsContextScope(GraphicsContext& ctx);
    ~GraphicsContextScope();
    GraphicsContextScope(const GraphicsContextScope&) = delete;
    GraphicsContextScope& operator=(const GraphicsContextScope&) = delete;
};

}  // namespace ui
