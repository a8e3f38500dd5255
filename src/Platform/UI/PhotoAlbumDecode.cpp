// The photo library's formats: EXIF through libexif, scaled JPEG decoding (JpegDecode.h),
// and the sample album.
#include <libexif/exif-data.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageSource.h"
#include "Platform/UI/JpegDecode.h"
#include "Platform/UI/PhotoAlbumLibrary.h"

namespace ui {

namespace {

// EXIF 2.31's offset of the original date; older libexif has no name for it.
constexpr int kExifTagOffsetTimeOriginal = 0x9011;

std::optional<std::string> exifText(ExifData* data, ExifIfd ifd, int tag) {
    ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], static_cast<ExifTag>(tag));
    if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data || entry->size == 0) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(entry->data), entry->size);
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    if (text.empty()) return std::nullopt;
    return text;
}

void exifSetText(ExifData* data, ExifIfd ifd, int tag, const std::string& text) {
    ExifEntry* entry = exif_entry_new();
    if (!entry) return;
    entry->tag = static_cast<ExifTag>(tag);
    entry->format = EXIF_FORMAT_ASCII;
    entry->components = text.size() + 1;
    entry->size = static_cast<unsigned>(text.size() + 1);
    entry->data = static_cast<unsigned char*>(std::malloc(entry->size));
    if (!entry->data) {
        exif_entry_unref(entry);
        return;
    }
    std::memcpy(entry->data, text.c_str(), text.size() + 1);
    exif_content_add_entry(data->ifd[ifd], entry);
    exif_entry_unref(entry);
}

}  // namespace

PhotoExifFacts photoExifFacts(const std::uint8_t* bytes, std::size_t size) {
    PhotoExifFacts facts;
    if (!bytes || size < 4 || bytes[0] != 0xff || bytes[1] != 0xd8) return facts;
    ExifData* data = exif_data_new_from_data(bytes, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
    if (!data) return facts;
    facts.dateTimeOriginal = exifText(data, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL);
    if (!facts.dateTimeOriginal) facts.dateTimeOriginal = exifText(data, EXIF_IFD_0, EXIF_TAG_DATE_TIME);
    facts.offsetTimeOriginal = exifText(data, EXIF_IFD_EXIF, kExifTagOffsetTimeOriginal);
    if (ExifEntry* o = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
        o && o->format == EXIF_FORMAT_SHORT && o->size >= 2) {
        const int value = exif_get_short(o->data, exif_data_get_byte_order(data));
        if (value >= 1 && value <= 8) facts.orientation = value;
    }
    exif_data_unref(data);
    return facts;
}

std::optional<pf::Date> photoExifDate(const PhotoExifFacts& facts) {
    if (!facts.dateTimeOriginal || facts.dateTimeOriginal->size() < 19) return std::nullopt;
    const std::string text = facts.dateTimeOriginal->substr(0, 19);
    // Cameras that know no date write blanks or zeros.
    if (text.rfind("0000", 0) == 0 || text.find(' ') != 10) return std::nullopt;
    if (facts.offsetTimeOriginal) {
        const std::string& off = *facts.offsetTimeOriginal;
        int hh = 0, mm = 0;
        char sign = 0;
        if (off.size() == 6 && std::sscanf(off.c_str(), "%c%2d:%2d", &sign, &hh, &mm) == 3 && (sign == '+' || sign == '-') &&
            hh <= 14 && mm < 60) {
            if (auto utc = pf::DateFormatter::parse(text, "yyyy:MM:dd HH:mm:ss", "UTC")) {
                const double shift = (hh * 3600.0 + mm * 60.0) * (sign == '+' ? 1 : -1);
                return utc->dateByAddingTimeInterval(-shift);
            }
        }
    }
    return pf::DateFormatter::parse(text, "yyyy:MM:dd HH:mm:ss");
}

std::shared_ptr<Image> photoDecodeJPEG(const std::vector<std::uint8_t>& data, int maxPixelSize) {
    Bitmap bitmap;
    if (!decodeJPEGBitmap(data.data(), data.size(), maxPixelSize, PhotoAsset::kMaxSourcePixels, bitmap)) return nullptr;
    const int sw = bitmap.width, sh = bitmap.height;
    auto image = Image::imageWithBitmap(std::move(bitmap), 1);
    if (image && maxPixelSize > 0 && std::max(sw, sh) > maxPixelSize) {
        const double f = static_cast<double>(maxPixelSize) / std::max(sw, sh);
        image = image->scaledToSize({std::max<Float>(1, std::round(sw * f)), std::max<Float>(1, std::round(sh * f))}, 1);
    }
    return image;
}

std::shared_ptr<Image> photoApplyOrientation(const std::shared_ptr<Image>& image, int orientation) {
    if (!image || orientation <= 1 || orientation > 8) return image;
    return Image::imageWithBitmap(bitmapWithOrientationApplied(image->bitmap(), orientation), image->scale());
}

std::vector<std::uint8_t> photoJPEGWithExif(const Image& image, const std::string& dateTimeOriginal,
                                            const std::string& offsetTimeOriginal, int orientation, double quality) {
    std::vector<std::uint8_t> jpeg = image.jpegData(quality);
    if (jpeg.size() < 2) return {};
    ExifData* data = exif_data_new();
    if (!data) return {};
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
    exif_data_set_data_type(data, EXIF_DATA_TYPE_COMPRESSED);
    exif_data_fix(data);
    exifSetText(data, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, dateTimeOriginal);
    if (!offsetTimeOriginal.empty()) exifSetText(data, EXIF_IFD_EXIF, kExifTagOffsetTimeOriginal, offsetTimeOriginal);
    ExifEntry* o = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!o && (o = exif_entry_new()) != nullptr) {
        exif_content_add_entry(data->ifd[EXIF_IFD_0], o);
        exif_entry_initialize(o, EXIF_TAG_ORIENTATION);
        exif_entry_unref(o);
    }
    if (o && o->data && o->size >= 2)
        exif_set_short(o->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(std::clamp(orientation, 1, 8)));
    unsigned char* block = nullptr;
    unsigned int blockSize = 0;
    exif_data_save_data(data, &block, &blockSize);
    exif_data_unref(data);
    if (!block || blockSize + 2 > 0xffff) {
        std::free(block);
        return {};
    }
    // An APP1 segment right after the start-of-image marker.
    std::vector<std::uint8_t> out;
    out.reserve(jpeg.size() + blockSize + 4);
    out.insert(out.end(), jpeg.begin(), jpeg.begin() + 2);
    const unsigned length = blockSize + 2;
    out.push_back(0xff);
    out.push_back(0xe1);
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(length & 0xff));
    out.insert(out.end(), block, block + blockSize);
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    std::free(block);
    return out;
}

bool writeSamplePhotoAlbum(const std::string& folder, int count, int days, pf::Date lastDay) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return false;
    days = std::max(days, 1);
    count = std::max(count, 0);
    for (int i = 0; i < count; ++i) {
        const int day = days - 1 - i * days / std::max(count, 1);
        // Spread over the day's waking hours, in the device's time zone.
        const pf::Date taken = lastDay.dateByAddingTimeInterval(-day * 86400.0 + (i % 9) * 3600.0 - 4 * 3600.0);
        const bool portrait = i % 4 == 3;
        const Float w = portrait ? 120 : 160, h = portrait ? 160 : 120;
        auto ctx = GraphicsContext::createBitmap({w, h}, 1, true);
        if (!ctx) return false;
        const double hue = std::fmod(i * 0.137, 1.0);
        ctx->setFillColor(Color::rgba(0.3 + 0.6 * hue, 0.5 + 0.4 * std::fmod(hue + 0.33, 1.0),
                                      0.4 + 0.5 * std::fmod(hue + 0.66, 1.0)));
        ctx->fillRect({0, 0, w, h});
        ctx->setFillColor(Color::white(1, 0.7));
        ctx->fillRect({w * 0.1, h * 0.55, w * 0.8, h * 0.1});
        ctx->setFillColor(Color::white(0.1, 0.6));
        ctx->fillRect({w * (0.1 + 0.08 * (i % 10)), h * 0.2, w * 0.2, h * 0.25});
        auto image = Image::imageWithBitmap(ctx->makeBitmap(), 1);
        if (!image) return false;
        const auto bytes = photoJPEGWithExif(*image, pf::DateFormatter::format(taken, "yyyy:MM:dd HH:mm:ss"));
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.jpg", i + 1);
        std::ofstream out(fs::path(folder) / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return true;
}

}  // namespace ui
