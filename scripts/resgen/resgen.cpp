// Generates the system's named pictures from resources/images.manifest:
//   resgen <manifest> <faces.txt> <output folder>
// Icons come from the icon font (by ligature name), faces from the colour emoji font,
// simple marks are drawn with Cairo. Every picture is written at 1x, @2x and @3x.

#include <cairo.h>
#include <pango/pangocairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Channels run from 0 to 1, the range Cairo's colour calls take; the defaults give black.
struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Takes exactly six hex digits with no leading "#". For "ff8000" the shifts yield 255, 128 and 0,
// so out becomes 1.0, about 0.502 and 0.0. std::stoul throws when it finds no digits, which is
// turned into false; out is assigned only on success.
bool parseRgb(const std::string& hex, Rgb& out) {
    if (hex.size() != 6) return false;
    try {
        unsigned long v = std::stoul(hex, nullptr, 16);
        out = {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
        return true;
    } catch (...) {
        return false;
    }
}

// One entry of the faces list: picture is the text that gets drawn, code becomes the file name.
struct Face {
    std::string code, picture, name;
};

// Gives the paths a picture goes to, relative to the output folder and without scale suffix or
// extension. "common" with "a/b" gives "ResourcesNewCommon.bundle/default.theme/a/b"; "themed"
// gives three copies. An unknown place gives an empty list, which main reports as an error.
std::vector<std::string> targetsFor(const std::string& where, const std::string& name) {
    auto themed = [&](const char* bundle) { return std::string(bundle) + ".bundle/default.theme/" + name; };
    if (where == "phone") return {themed("Resources_TAV_iPhone")};
    if (where == "pad") return {themed("Resources_TAV_iPad")};
    if (where == "common") return {themed("ResourcesNewCommon")};
    if (where == "themed")
        return {themed("Resources_TAV_iPhone"), themed("Resources_TAV_iPad"), themed("ResourcesNewCommon")};
    if (where == "app") return {name};
    return {};
}

using Painter = std::function<void(cairo_t*, double w, double h)>;

// Cairo's own unpremultiplication, so a picture written here decodes to the pixels Cairo's
// PNG writer would have given.
std::uint8_t unpremultiply(std::uint32_t colour, std::uint32_t alpha) {
    // Adding alpha / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128.
    // Alpha 0 is handled apart because it would divide by zero.
    return static_cast<std::uint8_t>(alpha == 0 ? 0 : (colour * 255 + alpha / 2) / alpha);
}

// libpng's errors jump back here: nothing with a destructor, nothing changed after setjmp.
bool pngWriteIndexed(png_structp png, png_infop info, std::FILE* out, int w, int h,
                     const std::vector<png_color>& palette, const std::vector<png_byte>* alphas,
                     const std::vector<std::uint8_t>& indices) {
    // A libpng error in any call below lands here as a nonzero setjmp. The vectors, the file and
    // the png structs belong to the caller, so returning false leaves the cleanup to it.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // With no alphas every palette entry is opaque and the chunk is left out.
    if (alphas) png_set_tRNS(png, info, alphas->data(), static_cast<int>(alphas->size()), nullptr);
    png_write_info(png, info);
    // Each pixel is one byte and the rows are packed without padding, so row y starts at y * w.
    for (int y = 0; y < h; ++y)
        png_write_row(png, indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w));
    png_write_end(png, info);
    return true;
}

// A picture of at most 256 colours as an indexed PNG (transparency in its tRNS chunk):
// the same pixels in a third of the bytes to inflate, which is what a screen waiting for
// it pays. False when it has more colours or the file cannot be written.
bool writeIndexedPNG(cairo_surface_t* surface, const fs::path& file) {
    // Cairo may still hold pending drawing; it must reach the pixel memory before that is read
    // directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // A row in Cairo's memory may be longer than w * 4 bytes, so rows are found by stride here,
    // while indices uses plain w.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::map<std::uint32_t, std::uint8_t> index;
    std::vector<std::uint32_t> colours;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t p;
            // ARGB32 is a native-endian 32-bit word with alpha in the top byte and premultiplied
            // colours. Copying it out as a word keeps the shifts below right on either byte order.
            std::memcpy(&p, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
            auto it = index.find(p);
            if (it == index.end()) {
                // A 257th distinct colour ends the attempt. The file has not been opened yet, so
                // the caller can fall back to Cairo's writer.
                if (colours.size() == 256) return false;
                // The size before the push is the new colour's position, so an index always names
                // the matching entry of colours.
                it = index.emplace(p, static_cast<std::uint8_t>(colours.size())).first;
                colours.push_back(p);
            }
            indices[static_cast<std::size_t>(y) * w + x] = it->second;
        }
    }
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    bool translucent = false;
    // The palette is built in the order of colours, which keeps the stored indices valid.
    for (std::uint32_t p : colours) {
        const std::uint32_t a = p >> 24;
        palette.push_back({unpremultiply((p >> 16) & 0xff, a), unpremultiply((p >> 8) & 0xff, a), unpremultiply(p & 0xff, a)});
        alphas.push_back(static_cast<png_byte>(a));
        translucent = translucent || a != 0xff;
    }
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    // Null handlers leave libpng's default error handling, which jumps to the setjmp in
    // pngWriteIndexed.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = png && info &&
                         pngWriteIndexed(png, info, out, w, h, palette, translucent ? &alphas : nullptr, indices);
    png_destroy_write_struct(&png, &info);
    // The file is closed first, so it is closed after a failed write too. fclose also reports
    // errors from flushing the last buffered bytes.
    return std::fclose(out) == 0 && written;
}

// Runs the same painter once per scale on a fresh transparent surface. The painter works in
// unscaled units, since the context is scaled beforehand. The first scale that cannot be written
// ends the loop with false, and the files already written stay.
bool writePicture(const fs::path& out, const std::string& base, double w, double h, const Painter& paint) {
    static const struct {
        const char* suffix;
        int scale;
    } scales[] = {{"", 1}, {"@2x", 2}, {"@3x", 3}};
    for (const auto& s : scales) {
        // Each scale is rounded from the unscaled size: a width of 10.5 gives 11, 21 and 32
        // pixels.
        int pw = static_cast<int>(std::lround(w * s.scale)), ph = static_cast<int>(std::lround(h * s.scale));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, s.scale, s.scale);
        paint(cr, w, h);
        cairo_destroy(cr);
        // The suffix is joined as text, so a dot inside the name is not taken for an extension.
        // The base may hold folders, which is why the parent path is created first.
        fs::path file = out / (base + s.suffix + ".png");
        std::error_code ec;
        // An error here is ignored because the write that follows would fail and be reported.
        fs::create_directories(file.parent_path(), ec);
        // Cairo's writer is the fallback both for pictures with too many colours and for a failed
        // indexed write; its result then decides.
        bool ok = writeIndexedPNG(surface, file) || cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        if (!ok) {
            std::cerr << "resgen: cannot write " << file << "\n";
            return false;
        }
    }
    return true;
}

// Draws `text` in `family` centred in the canvas, at `size` points.
void drawCentredText(cairo_t* cr, double w, double h, const std::string& text, const char* family, double size,
                     const Rgb* colour) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(family);
    // An absolute size is not scaled by the font map's resolution, so text keeps its proportion to
    // the canvas on any machine.
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, text.c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Centres the visible ink, not the line box, so glyphs with uneven side space still look
    // centred. With w = 24, ink.width = 18 and ink.x = 2, x is 1 and the ink covers 3 to 21.
    double x = (w - ink.width) / 2 - ink.x, y = (h - ink.height) / 2 - ink.y;
    // Without a colour the context's current source stays; the colour emoji font brings its own
    // colours.
    if (colour) cairo_set_source_rgb(cr, colour->r, colour->g, colour->b);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    // The layout keeps its own copy of the description, so both objects are released here.
    pango_font_description_free(desc);
    g_object_unref(layout);
}

// Leaves a closed path from the origin for the caller to fill. The radius is cut to half the
// shorter side, so 100 by 20 with radius 50 gets 10 and becomes a pill. The new sub-path stops a
// line being drawn from an earlier point, and Cairo joins the four arcs with the straight edges.
void roundedRect(cairo_t* cr, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fields are separated by whitespace, and a line counts only when all three are there. Blank lines
// and lines starting with "#" are skipped.
std::vector<Face> readFaces(const std::string& path) {
    std::vector<Face> faces;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        Face f;
        if (ss >> f.code >> f.picture >> f.name) faces.push_back(f);
    }
    return faces;
}

}  // namespace

// Each manifest line has a place, a name, a kind and that kind's arguments. A line that bad
// rejects is counted and the run goes on; any failure makes the exit code 1, and wrong usage gives
// 2.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: resgen <manifest> <faces.txt> <output folder>\n";
        return 2;
    }
    fs::path out = argv[3];
    std::vector<Face> faces = readFaces(argv[2]);
    std::ifstream manifest(argv[1]);
    if (!manifest) {
        std::cerr << "resgen: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string line;
    int lineNo = 0, failures = 0, written = 0;
    while (std::getline(manifest, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        std::string where, name, kind;
        if (!(ss >> where >> name >> kind)) continue;
        std::vector<std::string> args;
        for (std::string a; ss >> a;) args.push_back(a);
        // Only reports and counts; each caller must follow it with continue. The line number
        // includes blank and comment lines, so it matches an editor's.
        auto bad = [&](const char* why) {
            std::cerr << "resgen: line " << lineNo << ": " << why << "\n";
            ++failures;
        };
        // Optional trailing arguments take the fallback when the line is too short to hold them.
        auto number = [&](std::size_t i, double fallback) { return i < args.size() ? std::stod(args[i]) : fallback; };

        // One line makes a picture per face, so it is handled before the single-name path below.
        // With name "emoji" and code "001" the base is "emoji/001"; the name "." puts the faces
        // directly in the place's folder.
        if (kind == "faces") {
            double size = number(0, 24);
            for (const auto& face : faces) {
                std::string base = name == "." ? face.code : name + "/" + face.code;
                for (const auto& target : targetsFor(where, base)) {
                    bool ok = writePicture(out, target, size, size, [&](cairo_t* cr, double w, double h) {
                        drawCentredText(cr, w, h, face.picture, "Noto Color Emoji", size * 0.8, nullptr);
                    });
                    ok ? ++written : ++failures;
                }
            }
            continue;
        }
        auto targets = targetsFor(where, name);
        if (targets.empty()) {
            bad("unknown place");
            continue;
        }
        Painter paint;
        double w = 0, h = 0;
        Rgb rgb;
        // The size check comes before parseRgb so that args[1] exists. A kind whose check or first
        // colour fails falls through to the final else.
        if (kind == "icon" && args.size() >= 3 && parseRgb(args[1], rgb)) {
            double size = number(2, 24);
            w = number(3, size), h = number(4, size);
            std::string glyph = args[0];
            // Captured by value because the painter runs after this branch's variables are gone;
            // &rgb points at the closure's own copy.
            paint = [=](cairo_t* cr, double cw, double ch) {
                drawCentredText(cr, cw, ch, glyph, "Material Icons", size, &rgb);
            };
        } else if (kind == "badge" && args.size() >= 7 && parseRgb(args[0], rgb)) {
            // A glyph on a translucent rounded backdrop: a control that shows on white paper
            // and on a dark photo alike.
            Rgb ink;
            if (!parseRgb(args[4], ink)) {
                bad("bad icon colour");
                continue;
            }
            // Opacity is given in percent and held within 0 to 100, so 60 becomes 0.6.
            const double alpha = std::clamp(number(1, 100), 0.0, 100.0) / 100;
            const double radius = number(2, 0);
            const double size = number(5, 24);
            // The width falls back to the glyph size and the height to the width, so the width
            // must be set first.
            w = number(6, size), h = number(7, w);
            std::string glyph = args[3];
            paint = [=](cairo_t* cr, double cw, double ch) {
                cairo_set_source_rgba(cr, rgb.r, rgb.g, rgb.b, alpha);
                roundedRect(cr, cw, ch, radius);
                cairo_fill(cr);
                drawCentredText(cr, cw, ch, glyph, "Material Icons", size, &ink);
            };
        } else if (kind == "emoji" && !args.empty()) {
            double size = number(1, 24);
            w = h = size;
            std::string glyph = args[0];
            paint = [=](cairo_t* cr, double cw, double ch) {
                drawCentredText(cr, cw, ch, glyph, "Noto Color Emoji", size * 0.8, nullptr);
            };
        } else if (kind == "disc" && args.size() >= 2 && parseRgb(args[0], rgb)) {
            w = h = number(1, 24);
            paint = [=](cairo_t* cr, double cw, double ch) {
                cairo_set_source_rgb(cr, rgb.r, rgb.g, rgb.b);
                cairo_arc(cr, cw / 2, ch / 2, std::min(cw, ch) / 2, 0, 2 * M_PI);
                cairo_fill(cr);
            };
        } else if (kind == "rect" && args.size() >= 3 && parseRgb(args[0], rgb)) {
            w = number(1, 1), h = number(2, 1);
            double radius = number(3, 0);
            paint = [=](cairo_t* cr, double cw, double ch) {
                cairo_set_source_rgb(cr, rgb.r, rgb.g, rgb.b);
                roundedRect(cr, cw, ch, radius);
                cairo_fill(cr);
            };
        } else if (kind == "label" && args.size() >= 7 && parseRgb(args[0], rgb)) {
            Rgb ink;
            if (!parseRgb(args[2], ink)) {
                bad("bad text colour");
                continue;
            }
            double alpha = std::clamp(number(1, 100), 0.0, 100.0) / 100;
            double size = number(3, 14);
            w = number(4, 1), h = number(5, 1);
            // The rest of the line is the text, spaces included.
            std::string text = args[6];
            // The line was split on whitespace, so the words are rejoined with single spaces.
            for (std::size_t i = 7; i < args.size(); ++i) text += " " + args[i];
            paint = [=](cairo_t* cr, double cw, double ch) {
                cairo_set_source_rgba(cr, rgb.r, rgb.g, rgb.b, alpha);
                cairo_paint(cr);
                drawCentredText(cr, cw, ch, text, "Noto Sans CJK SC Bold", size, &ink);
            };
        } else if (kind == "callout" && args.size() >= 8 && parseRgb(args[0], rgb)) {
            // A rounded card with its text and, under it, a pointer whose tip is the
            // picture's bottom edge at the given x: a guide that points at what it names.
            Rgb ink;
            if (!parseRgb(args[2], ink)) {
                bad("bad text colour");
                continue;
            }
            double alpha = std::clamp(number(1, 100), 0.0, 100.0) / 100;
            double size = number(3, 14);
            w = number(4, 1), h = number(5, 1);
            // Keeps the pointer's base, 10 to each side of the tip, within the card: at width 100
            // an x of 3 becomes 10, with the base from 0 to 20. The inner max stops the upper
            // bound falling below the lower one for widths under 20, which std::clamp does not
            // allow.
            const double tip = std::clamp(number(6, w / 2), 10.0, std::max(10.0, w - 10));
            std::string text = args[7];
            for (std::size_t i = 8; i < args.size(); ++i) text += " " + args[i];
            paint = [=](cairo_t* cr, double cw, double ch) {
                // The pointer takes 12 units or a third of the height, whichever is less: height
                // 60 leaves a body of 48, height 30 one of 20. Card and pointer meet at that edge
                // without overlapping, so a translucent colour is not laid on twice.
                const double pointer = std::min(12.0, ch / 3), body = ch - pointer;
                cairo_set_source_rgba(cr, rgb.r, rgb.g, rgb.b, alpha);
                roundedRect(cr, cw, body, 8);
                cairo_fill(cr);
                cairo_move_to(cr, tip - 10, body);
                cairo_line_to(cr, tip, ch);
                cairo_line_to(cr, tip + 10, body);
                cairo_close_path(cr);
                cairo_fill(cr);
                drawCentredText(cr, cw, body, text, "Noto Sans CJK SC Bold", size, &ink);
            };
        } else if (kind == "guide" && args.size() >= 12 && parseRgb(args[0], rgb)) {
            // A cover with a title and, at the given rectangle, a drawn button with its text:
            // the artwork of a guide page whose tap area lies over that rectangle.
            Rgb ink, fill;
            if (!parseRgb(args[1], ink) || !parseRgb(args[9], fill)) {
                bad("bad colour");
                continue;
            }
            double titleSize = number(2, 20);
            w = number(3, 1), h = number(4, 1);
            const double bx = number(5, 0), by = number(6, 0), bw = number(7, 1), bh = number(8, 1);
            const double buttonSize = number(10, 16);
            // The rest of the line: the title, a lone "|", the button's text.
            std::string title, button;
            bool inButton = false;
            for (std::size_t i = 11; i < args.size(); ++i) {
                // Only a "|" standing alone switches to the button; one joined to a word stays in
                // the text. Without it the button has no text.
                if (args[i] == "|") {
                    inButton = true;
                    continue;
                }
                std::string& part = inButton ? button : title;
                part += (part.empty() ? "" : " ") + args[i];
            }
            paint = [=](cairo_t* cr, double cw, double ch) {
                cairo_set_source_rgb(cr, rgb.r, rgb.g, rgb.b);
                cairo_paint(cr);
                // Centring in the top 80% puts the title at 40% of the height, so at 80 for a
                // height of 200.
                drawCentredText(cr, cw, ch * 0.8, title, "Noto Sans CJK SC Bold", titleSize, &ink);
                cairo_save(cr);
                // roundedRect and drawCentredText both work from the origin, so the origin is
                // moved to the button's corner; the save and restore keep that shift local.
                cairo_translate(cr, bx, by);
                cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
                roundedRect(cr, bw, bh, 8);
                cairo_fill(cr);
                drawCentredText(cr, bw, bh, button, "Noto Sans CJK SC Bold", buttonSize, &rgb);
                cairo_restore(cr);
            };
        } else {
            bad("unknown kind or bad arguments");
            continue;
        }
        // Counts one per target, not per file: a success stands for all three scales.
        for (const auto& target : targets) writePicture(out, target, w, h, paint) ? ++written : ++failures;
    }
    std::cout << "resgen: " << written << " pictures" << (failures ? ", " + std::to_string(failures) + " failed" : "")
              << "\n";
    return failures ? 1 : 0;
}
