/*
 * Draws the sample pictures in memory and answers HTTP requests with them as PNG or JPEG. The two
 * public functions check the requested name, pick a drawing function and encode the image it
 * returns. Each drawing function makes its own bitmap, paints from back to front and returns null
 * when the bitmap cannot be created, which the public functions turn into a 404 or false. Pictures
 * are redrawn on every request, while the banner and notice card tables are built once and then
 * only read.
 */
#include "SamplePictures.h"

#include <cstdint>
#include <map>
#include <vector>
#include <algorithm>
#include <cctype>

#include "Platform/Foundation/HttpServer.h"
#include "Platform/Media/MediaTestCard.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/TextLayout.h"
#include "SandboxSampleLessons.h"

namespace kvr::sandbox {

namespace {

// Rows that leave out the size get 750 by 200, because omitted trailing members of an aggregate
// take their default initialisers; the two sizes must therefore stay last.
struct SampleBanner {
    const char* text;
    std::uint32_t from, to;
    // Pixels; the launch ad covers most of the screen: a portrait picture for the phone,
    // a landscape one for the pad.
    ui::Float width = 750, height = 200;
};

// The ads of the sample data, by picture name.
const std::map<std::string, SampleBanner>& sampleBanners() {
    // Built on the first call. Callers get a reference to this one map, so a find() from one call
    // can be compared with the end() from another.
    static const std::map<std::string, SampleBanner> banners = {
        {"banner-summer", {"暑期精品班 火热报名中", 0xf08300, 0xf5b041}},
        {"banner-junior-math", {"初中数学 同步提高", 0x1565c0, 0x4a90e2}},
        {"banner-primary-reading", {"小学阅读 每日一练", 0x2e7d32, 0x66bb6a}},
        {"booking-trial", {"免费预约 一对一体验课", 0xe47f11, 0xf2b45c}},
        {"booking-teachers", {"名师一对一 因材施教", 0x00838f, 0x4dd0e1}},
        {"launch-new-term", {"新学期 新起点", 0xc62828, 0xf08300, 750, 1094}},
        // The pad's, for its landscape screen above the launch ad's foot.
        {"launch-new-term-pad", {"新学期 新起点", 0xc62828, 0xf08300, 2048, 1296}},
        {"notice-2001", {"期中复习专题课", 0x6a1b9a, 0x9c4dcc}},
    };
    return banners;
}

std::shared_ptr<ui::Image> sampleBanner(const SampleBanner& banner, ui::Float w, ui::Float h) {
    auto ctx = ui::GraphicsContext::createBitmap({w, h}, 1, true);
    if (!ctx) return nullptr;
    // A left-to-right blend in eight bands is enough for a sample.
    const ui::Color a = ui::Color::fromRGB(banner.from), b = ui::Color::fromRGB(banner.to);
    for (int i = 0; i < 8; ++i) {
        // Dividing by 7 makes the first band exactly `from` and the last exactly `to`; dividing by
        // 8 would stop one step short.
        const double t = i / 7.0;
        ctx->setFillColor(ui::Color::rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t));
        // Band edges can fall between pixels: 750 / 8 is 93.75. The extra pixel makes neighbours
        // overlap so that no seam shows.
        ctx->fillRect({w * i / 8, 0, w / 8 + 1, h});
    }
    // The smaller limit wins, so the text suits both shapes: 750 by 200 gives min(32, 67.5) = 32,
    // and 750 by 1094 gives min(175, 67.5) = 67.5.
    pf::mediaDrawCentredText(*ctx, banner.text, std::min(h * 0.16, w * 0.09), {w * 0.05, 0, w * 0.9, h});
    return ctx->makeImage();
}

// A notice's picture as the service draws it: the title on its top band, a plain white
// middle where the client lays the notice's text, and the buttons drawn on the bottom band,
// one zone each, side by side (the client places its tap zones there).
struct SampleNoticeCard {
    const char* title;
    std::uint32_t colour;
    std::vector<const char*> buttons;  // the last one in the notice's colour
};
constexpr ui::Float kNoticeCardWidth = 600, kNoticeCardHeight = 800;
// Shares of the card's height: a 224 pixel title band and a 160 pixel button band, with 416 pixels
// of white between them.
constexpr double kNoticeCardTop = 0.28, kNoticeCardBottom = 0.2;

const std::map<std::string, SampleNoticeCard>& sampleNoticeCards() {
    static const std::map<std::string, SampleNoticeCard> cards = {
        {"notice-card-1001", {"发现新版本", 0xe47f11, {"以后再说", "立即升级"}}},
        {"notice-card-2001", {"期中复习专题课开课啦", 0x6a1b9a, {"关闭", "查看详情"}}},
    };
    return cards;
}

std::shared_ptr<ui::Image> sampleNoticeCard(const SampleNoticeCard& card) {
    const ui::Float w = kNoticeCardWidth, h = kNoticeCardHeight;
    auto ctx = ui::GraphicsContext::createBitmap({w, h}, 1, true);
    if (!ctx) return nullptr;
    ctx->setFillColor(ui::Color::whiteColor());
    ctx->fillRect({0, 0, w, h});
    const ui::Float top = h * kNoticeCardTop, bottom = h * kNoticeCardBottom;
    ctx->setFillColor(ui::Color::fromRGB(card.colour));
    ctx->fillRect({0, 0, w, top});
    pf::mediaDrawCentredText(*ctx, card.title, 46, {w * 0.05, 0, w * 0.9, top});
    const ui::Float zone = w / static_cast<ui::Float>(card.buttons.size());
    for (std::size_t i = 0; i < card.buttons.size(); ++i) {
        const bool last = i + 1 == card.buttons.size();
        // Centred in its zone, with 10% of the zone free on either side and 22% of the band above
        // and below. The second of two buttons lies at x = 300 + 30 = 330, y = 640 + 35.2 = 675.2,
        // and is 240 by 89.6.
        const ui::Rect button{zone * static_cast<ui::Float>(i) + zone * 0.1, h - bottom + bottom * 0.22, zone * 0.8,
                              bottom * 0.56};
        ctx->setFillColor(last ? ui::Color::fromRGB(card.colour) : ui::Color::fromRGB(0xb0b0b0));
        ctx->fillRect(button);
        pf::mediaDrawCentredText(*ctx, card.buttons[i], 34, button);
    }
    return ctx->makeImage();
}

// A head and shoulders on a disc of the person's colour.
std::shared_ptr<ui::Image> sampleAvatar(const std::string& id) {
    const ui::Float s = 120;
    auto ctx = ui::GraphicsContext::createBitmap({s, s}, 1, false);
    if (!ctx) return nullptr;
    ctx->setFillColor(pf::mediaTestCardColor(id));
    // Only the disc is painted, so the corners keep the new bitmap's content; the other pictures
    // fill their whole area first.
    ctx->fillEllipseInRect({0, 0, s, s});
    ctx->setFillColor(ui::Color::white(1, 0.9));
    ctx->fillEllipseInRect({s * 0.34, s * 0.18, s * 0.32, s * 0.32});
    // The shoulders reach from y = 67.2 to 127.2 on a 120 pixel picture, so the bitmap's edge cuts
    // them off at the bottom.
    ctx->fillEllipseInRect({s * 0.2, s * 0.56, s * 0.6, s * 0.5});
    return ctx->makeImage();
}

std::shared_ptr<ui::Image> sampleCover(const std::string& id) {
    auto ctx = ui::GraphicsContext::createBitmap({320, 180}, 1, true);
    if (!ctx) return nullptr;
    ctx->setFillColor(pf::mediaTestCardColor(id));
    ctx->fillRect({0, 0, 320, 180});
    pf::mediaDrawCentredText(*ctx, "课程 " + id, 28, {0, 0, 320, 180});
    return ctx->makeImage();
}

// A contact code's look: the three corner marks and modules that follow from the name. It
// stands for the counsellor's code picture; it is not meant to be scanned.
std::shared_ptr<ui::Image> sampleContactCode(const std::string& name) {
    // The side is (25 + 2 * 2) * 8 = 232 pixels: the modules and a white margin two modules wide,
    // which `dot` adds to each coordinate.
    constexpr int kModules = 25, kModule = 8, kQuiet = 2;
    const ui::Float s = (kModules + 2 * kQuiet) * kModule;
    auto ctx = ui::GraphicsContext::createBitmap({s, s}, 1, true);
    if (!ctx) return nullptr;
    ctx->setFillColor(ui::Color::whiteColor());
    ctx->fillRect({0, 0, s, s});
    ctx->setFillColor(ui::Color::black());
    auto dot = [&](int x, int y) {
        ctx->fillRect({ui::Float((x + kQuiet) * kModule), ui::Float((y + kQuiet) * kModule), kModule, kModule});
    };
    // True inside an 8 by 8 corner block: the 7 by 7 mark and one blank module on its inner sides.
    // At the far corners the block starts at 17 and the mark at 18. Modules from the hash must
    // stay out, or they would run into the marks.
    auto inFinder = [](int x, int y) {
        auto near = [](int v, int from) { return v >= from && v < from + 8; };
        return (near(x, 0) && near(y, 0)) || (near(x, kModules - 8) && near(y, 0)) || (near(x, 0) && near(y, kModules - 8));
    };
    for (int fx : {0, kModules - 7})
        for (int fy : {0, kModules - 7}) {
            // Skips the bottom right corner, which gets ordinary modules instead of a mark.
            if (fx != 0 && fy != 0) continue;
            for (int i = 0; i < 7; ++i)
                for (int j = 0; j < 7; ++j) {
                    // A ring on the outer edge and a 3 by 3 core, with a white ring one module
                    // wide between them.
                    const bool ring = i == 0 || j == 0 || i == 6 || j == 6;
                    const bool core = i >= 2 && i <= 4 && j >= 2 && j <= 4;
                    if (ring || core) dot(fx + i, fy + j);
                }
        }
    // Folds the name's bytes into a start value, so the same name gives the same pattern each
    // time. Unsigned overflow wraps, which the mixing relies on.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    for (int y = 0; y < kModules; ++y)
        for (int x = 0; x < kModules; ++x) {
            // Steps for every module, even in the corner blocks where the bit is ignored, so a
            // module's bit depends only on the name and its position.
            h ^= h << 13, h ^= h >> 17, h ^= h << 5;
            if (!inFinder(x, y) && (h & 1)) dot(x, y);
        }
    return ctx->makeImage();
}

// A sheet of the sample homework: the set pictures ("HW1001-P1") portrait, the answers
// ("HW1001-A1") landscape in blue ink, the teacher's copies ("HW1001-remark-1") with red marks.
std::shared_ptr<ui::Image> sampleHomeworkSheet(const std::string& name) {
    // `remark` implies `answer`, so a teacher's copy keeps the answer's format and ink.
    // "HW1001-P1" has neither marker and becomes 600 by 800; "HW1001-remark-1" becomes 800 by 600.
    const bool remark = name.find("-remark-") != std::string::npos;
    const bool answer = remark || name.find("-A") != std::string::npos;
    const ui::Float w = answer ? 800 : 600, h = answer ? 600 : 800;
    auto ctx = ui::GraphicsContext::createBitmap({w, h}, 1, true);
    if (!ctx) return nullptr;
    ctx->setFillColor(ui::Color::fromRGB(0xfdfbf4));
    ctx->fillRect({0, 0, w, h});
    ctx->setStrokeColor(ui::Color::fromRGB(0xc9d6e8));
    ctx->setLineWidth(2);
    // On a 600 pixel high sheet this rules nine lines, the last at 560; on an 800 pixel one
    // twelve, the last at 740.
    for (ui::Float y = 80; y < h; y += 60) {
        ctx->beginPath();
        ctx->moveToPoint(30, y);
        ctx->addLineToPoint(w - 30, y);
        ctx->strokePath();
    }
    // The name in white on a band of ink.
    ctx->setFillColor(answer ? ui::Color::fromRGB(0x1a3c8f) : ui::Color::fromRGB(0x455a64));
    ctx->fillRect({w * 0.1, h * 0.12, w * 0.8, 90});
    pf::mediaDrawCentredText(*ctx, name, 44, {w * 0.1, h * 0.12, w * 0.8, 90});
    if (remark) {
        // A tick through (240, 360), (336, 450) and (560, 270). Colour and width are set again
        // because the ruling above left its own in the context.
        ctx->setStrokeColor(ui::Color::fromRGB(0xe53935));
        ctx->setLineWidth(10);
        ctx->beginPath();
        ctx->moveToPoint(w * 0.3, h * 0.6);
        ctx->addLineToPoint(w * 0.42, h * 0.75);
        ctx->addLineToPoint(w * 0.7, h * 0.45);
        ctx->strokePath();
    }
    return ctx->makeImage();
}

// The page colours of the sample courseware, page by page.
constexpr std::uint32_t kSamplePageColours[4] = {0xf4f1e8, 0xe8f1f4, 0xf4e8ee, 0xeef4e8};
// Indexed by page like the colours above, so both arrays need an entry for each page that the file
// name check admits.
constexpr const char* kSamplePageNames[4] = {"第一页", "第二页", "第三页", "第四页"};

// Draws one line centred in `box`. The layout comes first because centring needs the measured
// size: text 400 wide in a box 1024 wide starts at x = 312. Text that is too long is truncated,
// not wrapped.
void sampleDrawPageText(ui::GraphicsContext& ctx, const std::string& text, ui::Float size, ui::Rect box) {
    ui::TextAttributes attrs;
    attrs.font = ui::Font::boldSystemFontOfSize(size);
    attrs.foregroundColor = ui::Color::fromRGB(0x333333);
    ui::TextContainer container;
    container.size = {box.size.width, box.size.height};
    container.numberOfLines = 1;
    container.truncatesLastVisibleLine = true;
    ui::TextLayout layout(ui::AttributedString(text, attrs), container);
    const ui::Size used = layout.usedSize();
    layout.drawAtPoint(ctx.cairo(), {box.origin.x + (box.size.width - used.width) / 2,
                                     box.origin.y + (box.size.height - used.height) / 2});
}

// `page` is used as an array index without a check and must be 0 to 3; serveSampleLessonPage
// ensures that from the file name's first character. Both sizes are 4:3.
std::shared_ptr<ui::Image> sampleLessonPage(const SampleLesson& lesson, const SampleLessonPages& pages, int page,
                                            bool thumb) {
    const ui::Float w = thumb ? 160 : 1024, h = thumb ? 120 : 768;
    auto ctx = ui::GraphicsContext::createBitmap({w, h}, 1, true);
    if (!ctx) return nullptr;
    ctx->setFillColor(ui::Color::fromRGB(kSamplePageColours[page]));
    ctx->fillRect({0, 0, w, h});
    if (thumb) {
        sampleDrawPageText(*ctx, kSamplePageNames[page], 12, {0, 0, w, h});
    } else {
        // The title sits in the strip from y = 60 to 120, clear of the page name and topic, which
        // are centred on the whole page at about y = 384.
        sampleDrawPageText(*ctx, lesson.title, 28, {0, 60, w, 60});
        sampleDrawPageText(*ctx, std::string(kSamplePageNames[page]) + " " + pages.topics[page], 40, {0, 0, w, h});
    }
    return ctx->makeImage();
}

}  // namespace

bool serveSampleLessonPage(const std::string& courseId, const std::string& fileName,
                           pf::HttpServerResponse& response) {
    // "<n>.png" or "<n>_thumb.png", n a page of the four.
    if (fileName.size() < 5 || fileName[0] < '0' || fileName[0] > '3') return false;
    // What follows the digit must match exactly, so "10.png" fails with "0.png" left over.
    const std::string rest = fileName.substr(1);
    if (rest != ".png" && rest != "_thumb.png") return false;
    const SampleLesson* lesson = nullptr;
    for (const auto& l : kSampleLessons)
        if (courseId == l.courseId) lesson = &l;
    const SampleLessonPages* pages = nullptr;
    for (const auto& p : kSampleLessonPages)
        if (courseId == p.courseId) pages = &p;
    // Title and topics come from two tables, and a lesson needs an entry in both. Returning false
    // leaves the response untouched, so the caller can still fill it.
    if (!lesson || !pages) return false;
    auto image = sampleLessonPage(*lesson, *pages, fileName[0] - '0', rest != ".png");
    if (!image) return false;
    const auto bytes = image->pngData();
    // Tells a browser to keep to the declared type and not guess one from the content.
    response.headers.set("X-Content-Type-Options", "nosniff");
    response.setBody(std::string(bytes.begin(), bytes.end()), "image/png");
    return true;
}

void serveSamplePicture(const std::string& path, pf::HttpServerResponse& response) {
    // "/sample/ads/<name>.jpg", "/sample/homework/<name>.jpg", "/static/avatar/<id>.png", "/static/cover/<id>.png",
    // "/static/qr/<name>.png" or
    // "/static/<name>.png"; names of at most 40 letters, digits and dashes.
    std::string kind, rest;
    // The first match ends the loop, so "/static/" has to come last: it is also a prefix of the
    // avatar, cover and qr paths and would take them with their kind lost. A path that matches
    // nothing leaves `rest` empty, which fails the name check.
    for (const char* prefix :
         {"/sample/ads/", "/sample/homework/", "/static/avatar/", "/static/cover/", "/static/qr/", "/static/"}) {
        const std::string p = prefix;
        if (path.compare(0, p.size(), p) == 0) {
            kind = p == "/static/avatar/"     ? "avatar"
                   : p == "/static/cover/"    ? "cover"
                   : p == "/static/qr/"       ? "qr"
                   : p == "/sample/homework/" ? "homework"
                                              : "";
            rest = path.substr(p.size());
            break;
        }
    }
    // Splits at the last dot, so "a.b.png" gives the name "a.b", which the character check then
    // refuses.
    const auto dot = rest.rfind('.');
    const std::string name = dot == std::string::npos ? "" : rest.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : rest.substr(dot + 1);
    // The lambda takes unsigned char because std::isalnum is undefined for the negative values a
    // plain char can hold.
    const bool nameOk = !name.empty() && name.size() <= 40 &&
                        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
    std::shared_ptr<ui::Image> image;
    // The four named kinds draw a picture for any name that passed the check. Ads and plain
    // "/static/" names share the empty kind and are looked up; a name in neither table leaves
    // `image` null.
    if (nameOk && (extension == "png" || extension == "jpg")) {
        if (kind == "avatar") {
            image = sampleAvatar(name);
        } else if (kind == "cover") {
            image = sampleCover(name);
        } else if (kind == "qr") {
            image = sampleContactCode(name);
        } else if (kind == "homework") {
            image = sampleHomeworkSheet(name);
        } else if (auto card = sampleNoticeCards().find(name); card != sampleNoticeCards().end()) {
            image = sampleNoticeCard(card->second);
        } else if (auto banner = sampleBanners().find(name); banner != sampleBanners().end()) {
            image = sampleBanner(banner->second, banner->second.width, banner->second.height);
        }
    }
    if (!image) {
        response.status = 404;
        return;
    }
    // The extension alone decides the encoding, so the same picture can be fetched as .png or
    // .jpg.
    const bool jpeg = extension == "jpg";
    const auto bytes = jpeg ? image->jpegData(0.85) : image->pngData();
    response.setBody(std::string(bytes.begin(), bytes.end()), jpeg ? "image/jpeg" : "image/png");
}

}  // namespace kvr::sandbox
