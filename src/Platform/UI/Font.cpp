#include "Platform/UI/Font.h"

#include <hb.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace ui {

namespace {

constexpr const char* kCJKFamily = "Noto Sans CJK SC";
constexpr const char* kLatinFamily = "DejaVu Sans";
constexpr Float kDefaultSize = 12;

struct Face {
    const char* family;
    int weight;
};

// Names the system asks for, and what draws them here.
const std::map<std::string, Face>& namedFaces() {
    static const std::map<std::string, Face> faces = {
        {".SystemFont-Regular", {kCJKFamily, 400}},
        {".SystemFont-Bold", {kCJKFamily, 700}},
        {"PingFangSC-Ultralight", {kCJKFamily, 200}},
        {"PingFangSC-Thin", {kCJKFamily, 250}},
        {"PingFangSC-Light", {kCJKFamily, 300}},
        {"PingFangSC-Regular", {kCJKFamily, 400}},
        {"PingFangSC-Medium", {kCJKFamily, 500}},
        {"PingFangSC-Semibold", {kCJKFamily, 600}},
        {"STHeitiSC-Light", {kCJKFamily, 300}},
        {"STHeitiSC-Medium", {kCJKFamily, 500}},
        {"Helvetica", {kLatinFamily, 400}},
        {"Helvetica-Light", {kLatinFamily, 300}},
        {"Helvetica-Bold", {kLatinFamily, 700}},
        {"HelveticaNeue", {kLatinFamily, 400}},
        {"HelveticaNeue-UltraLight", {kLatinFamily, 200}},
        {"HelveticaNeue-Thin", {kLatinFamily, 250}},
        {"HelveticaNeue-Light", {kLatinFamily, 300}},
        {"HelveticaNeue-Medium", {kLatinFamily, 500}},
        {"HelveticaNeue-Bold", {kLatinFamily, 700}},
        {"Arial", {kLatinFamily, 400}},
        {"ArialMT", {kLatinFamily, 400}},
        {"Arial-BoldMT", {kLatinFamily, 700}},
    };
    return faces;
}

struct TextContext {
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;
};

TextContext makeTextContext() {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 72);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string("zh-cn"));
    return {map, context};
}

// A font map and context of the thread's own, released when the thread ends so that
// fontconfig's caches go with them.
struct ThreadText {
    TextContext text;
    ThreadText();
    ~ThreadText() {
        g_object_unref(text.context);
        g_object_unref(text.map);
    }
};

thread_local bool tHasContext = false;

// A context made on the thread that asked for it and loaded on a worker (one at a time).
// Pango font maps are not for concurrent use: the worker hands it over only when done.
struct PreparedText {
    std::mutex mutex;
    std::condition_variable ready;
    bool pending = false, wanted = false, done = false;
    bool firstFaceIn = false;  // the first face is loaded: the second thread may start
    std::thread::id owner;
    TextContext text;

    static PreparedText& shared() {
        static auto* prepared = new PreparedText;  // outlives every thread
        return *prepared;
    }
};

// Metrics per em, measured once per face: unhinted metrics scale linearly with the size.
struct UnitMetrics {
    Float ascent = 0, descent = 0, leading = 0, capHeight = 0, xHeight = 0;
};

PangoFontDescription* makeDescription(const std::string& family, int weight, Float size) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, family.c_str());
    pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    return d;
}

// Height above the baseline of the ink of `sample`, in points: for a face without the
// letter, as its fallback draws it.
Float inkTop(PangoContext* ctx, const PangoFontDescription* d, const char* sample) {
    PangoLayout* layout = pango_layout_new(ctx);
    pango_layout_set_font_description(layout, d);
    pango_layout_set_text(layout, sample, -1);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    Float top = (pango_layout_get_baseline(layout) - ink.y) / Float(PANGO_SCALE);
    g_object_unref(layout);
    return top;
}

// Top of a letter's outline per em, from the face's own glyph; none without that glyph.
bool letterTop(hb_font_t* unitFont, hb_codepoint_t letter, Float upem, Float& top) {
    hb_codepoint_t glyph = 0;
    hb_glyph_extents_t extents{};
    if (!hb_font_get_nominal_glyph(unitFont, letter, &glyph) || !hb_font_get_glyph_extents(unitFont, glyph, &extents))
        return false;
    top = extents.y_bearing / upem;
    return true;
}

// The face is loaded at the size first asked for, so its match is the one that size's text
// then takes; the metrics are read in the face's own units (a font at its units per em), so
// they are the same whichever size came first, and (for a face with both letters) no layout
// is made at a size of its own.
UnitMetrics measureFace(PangoContext* ctx, const std::string& family, int weight, Float size) {
    PangoFontDescription* d = makeDescription(family, weight, size > 0 ? size : kDefaultSize);
    UnitMetrics m;
    bool cap = false, x = false;
    if (PangoFont* font = pango_context_load_font(ctx, d)) {
        hb_font_t* sized = pango_font_get_hb_font(font);
        hb_face_t* face = sized ? hb_font_get_face(sized) : nullptr;
        const unsigned upem = face ? hb_face_get_upem(face) : 0;
        if (upem > 0) {
            hb_font_t* unit = hb_font_create(face);
            const Float em = static_cast<Float>(upem);
            hb_font_extents_t extents{};
            hb_font_get_extents_for_direction(unit, HB_DIRECTION_LTR, &extents);
            m.ascent = extents.ascender / em;
            m.descent = -extents.descender / em;
            m.leading = std::max<Float>(0, extents.line_gap / em);
            cap = letterTop(unit, 'H', em, m.capHeight);
            x = letterTop(unit, 'x', em, m.xHeight);
            hb_font_destroy(unit);
        }
        g_object_unref(font);
    }
    pango_font_description_free(d);
    if (!cap || !x) {
        // Laid out at a size of its own, so that what is kept for every size does not
        // depend on the first one asked (a tiny or huge one rounds to nothing).
        constexpr Float kInkSize = 1000;
        PangoFontDescription* ink = makeDescription(family, weight, kInkSize);
        if (!cap) m.capHeight = inkTop(ctx, ink, "H") / kInkSize;
        if (!x) m.xHeight = inkTop(ctx, ink, "x") / kInkSize;
        pango_font_description_free(ink);
    }
    return m;
}

UnitMetrics unitMetrics(PangoContext* ctx, const std::string& family, int weight, Float size) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, UnitMetrics> cache;
    auto key = std::make_pair(family, weight);
    {
        std::lock_guard lock(mutex);
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
    }
    UnitMetrics m = measureFace(ctx, family, weight, size);
    std::lock_guard lock(mutex);
    cache.emplace(key, m);
    return m;
}

// The face a system font name draws with; none for a name the app does not know.
const Face* namedFace(const std::string& name) {
    auto it = namedFaces().find(name);
    return it == namedFaces().end() ? nullptr : &it->second;
}

// The text a face is warmed up with: Latin and Chinese, as the screens set them.
constexpr const char* kWarmUpSample = "Ag 登录";

// Lays `sample` out with a loaded face, so that its match, font file and the shaping data
// of the sample's scripts are in place.
void layOutFaceIn(PangoContext* ctx, const Face& face, Float size, const char* sample = kWarmUpSample) {
    PangoFontDescription* d = makeDescription(face.family, face.weight, size);
    PangoLayout* layout = pango_layout_new(ctx);
    pango_layout_set_font_description(layout, d);
    pango_layout_set_text(layout, sample, -1);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    g_object_unref(layout);
    pango_font_description_free(d);
}

}  // namespace

ThreadText::ThreadText() {
    tHasContext = true;
    auto& prepared = PreparedText::shared();
    std::unique_lock lock(prepared.mutex);
    if (prepared.pending && prepared.owner == std::this_thread::get_id()) {
        prepared.wanted = true;
        prepared.ready.wait(lock, [&] { return prepared.done; });
        text = prepared.text;
        prepared.text = {};
        prepared.pending = prepared.wanted = prepared.done = false;
        return;
    }
    lock.unlock();
    text = makeTextContext();
}

PangoContext* Font::pangoContext() {
    // Pango font maps are not shared between threads.
    thread_local ThreadText text;
    return text.text.context;
}

void Font::prepareContextForThisThread(std::vector<std::pair<std::string, Float>> faces) {
    // A thread that already has its context keeps it.
    if (tHasContext) return;
    auto& prepared = PreparedText::shared();
    {
        std::lock_guard lock(prepared.mutex);
        if (prepared.pending) return;
        prepared.pending = true;
        prepared.done = false;
        prepared.firstFaceIn = false;
        prepared.owner = std::this_thread::get_id();
    }
    // The worker's font map is made here, on a thread already running, so that the font
    // configuration starts loading now rather than once the worker is first scheduled.
    const TextContext text = makeTextContext();
    // The other faces' files are opened and measured beside the rest, in a context of their
    // own; what the second thread leaves in the shared caches (the face files, the metrics)
    // the prepared context then finds there. It starts once the first face is in: opening a
    // face file takes Cairo's one font-map lock, and the first screen waits for that face.
    std::thread([&prepared, faces] {
        TextContext beside = makeTextContext();
        {
            std::unique_lock lock(prepared.mutex);
            prepared.ready.wait(lock, [&] { return prepared.firstFaceIn; });
        }
        std::vector<std::pair<std::string, int>> seen;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            const Face* face = namedFace(faces[i].first);
            const Float size = faces[i].second;
            if (!face) continue;
            auto key = std::make_pair(std::string(face->family), face->weight);
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
            seen.push_back(key);
            if (i == 0 || !(size > 0)) continue;
            unitMetrics(beside.context, face->family, face->weight, size);
            layOutFaceIn(beside.context, *face, size);
        }
        // Kept, so that the face files it opened stay open for the other threads.
        static std::mutex keptMutex;
        static auto* kept = new std::vector<TextContext>;
        std::lock_guard lock(keptMutex);
        kept->push_back(beside);
    }).detach();
    std::thread([&prepared, text, faces = std::move(faces)] {
        // Once the owner waits, it takes the context at the next step and loads the rest on
        // use: a face's metrics are all a first layout needs of it.
        auto wanted = [&prepared] {
            std::lock_guard lock(prepared.mutex);
            return prepared.wanted;
        };
        bool firstFace = true;
        for (const auto& [name, size] : faces) {
            const Face* face = namedFace(name);
            if (!face || !(size > 0)) continue;
            unitMetrics(text.context, face->family, face->weight, size);
            if (wanted()) break;
            // The owner is about to wait for the first face: a space sets up its match and
            // opens its file; the sample's shaping is warmed with the next faces.
            layOutFaceIn(text.context, *face, size, std::exchange(firstFace, false) ? " " : kWarmUpSample);
            bool first = false;
            {
                std::lock_guard lock(prepared.mutex);
                first = !std::exchange(prepared.firstFaceIn, true);
                if (prepared.wanted) break;
            }
            if (first) prepared.ready.notify_all();
        }
        {
            std::lock_guard lock(prepared.mutex);
            prepared.text = text;
            prepared.firstFaceIn = true;
            prepared.done = true;
        }
        prepared.ready.notify_all();
    }).detach();
}

Font::Font(std::string fontName, std::string family, int weight, Float size)
    : fontName_(std::move(fontName)), familyName_(std::move(family)), weight_(weight), pointSize_(size) {
    description_ = makeDescription(familyName_, weight_, pointSize_);
}

const Font::Metrics& Font::metrics() const {
    std::call_once(measured_, [this] {
        UnitMetrics m = unitMetrics(pangoContext(), familyName_, weight_, pointSize_);
        metrics_.ascender = m.ascent * pointSize_;
        metrics_.descender = -m.descent * pointSize_;
        metrics_.leading = m.leading * pointSize_;
        metrics_.capHeight = m.capHeight * pointSize_;
        metrics_.xHeight = m.xHeight * pointSize_;
    });
    return metrics_;
}

Font::~Font() { pango_font_description_free(description_); }

FontPtr Font::systemFontOfSize(Float size) { return fontWithNameSize(".SystemFont-Regular", size); }

FontPtr Font::boldSystemFontOfSize(Float size) { return fontWithNameSize(".SystemFont-Bold", size); }

FontPtr Font::fontWithNameSize(const std::string& name, Float size) {
    const Face* face = namedFace(name);
    if (!face) return nullptr;
    if (!(size > 0)) size = kDefaultSize;
    return FontPtr(new Font(name, face->family, face->weight, size));
}

FontPtr Font::fontWithSize(Float size) const {
    if (!(size > 0)) size = kDefaultSize;
    return FontPtr(new Font(fontName_, familyName_, weight_, size));
}

}  // namespace ui

// fontconfig keeps a few bytes of its parsed configuration unreachable for the life of
// the process, and the sound server's client library (the window shell's microphone) blocks
// it allocates on its own main-loop thread; the leak checker of sanitizer builds is told
// so rather than failing. The process has one such list: this is it.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libpulse.so\n"; }
