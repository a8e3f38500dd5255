// Pictures made by outside tools held against ImageMagick's decode of them (corpus/README.md),
// and hostile pictures, each decoded in a forked child whose time and memory are measured.

#include <gtest/gtest.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "Platform/Foundation/BuildPaths.h"
#include "Platform/Testing/GifTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageSource.h"
#include "Platform/UI/PhotoAlbumLibrary.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readCorpus(const std::string& name) {
    const auto path = std::filesystem::path(pf::BuildPaths::sourceDir()) / "tests/Platform/UI/corpus" / name;
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The largest difference of one channel from ImageMagick's RGB rows; 256 for another size.
int worstChannel(const ui::Image& image, const Bytes& rgb, int w, int h) {
    if (image.pixelWidth() != w || image.pixelHeight() != h || rgb.size() != static_cast<std::size_t>(w) * h * 3)
        return 256;
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto p = image.rgbaAtPixel(x, y);
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(p[c] - rgb[(static_cast<std::size_t>(y) * w + x) * 3 + c]));
        }
    return worst;
}

TEST(ImageCorpus, OutsideJpegsDecodeAsImageMagickDecodesThem) {
    struct Case {
        const char* name;
        int width, height, tolerance;
        ui::ImageOrientation orientation;
    } cases[] = {
        {"ycck", 24, 16, 2, ui::ImageOrientation::Up},
        {"cmyk", 24, 16, 2, ui::ImageOrientation::Up},
        {"progressive", 24, 16, 0, ui::ImageOrientation::Up},
        // 96 scans that read the luma blocks 43 times over: within what libjpeg's tools write.
        {"scans96", 24, 16, 0, ui::ImageOrientation::Up},
        {"upright6", 16, 24, 0, ui::ImageOrientation::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes jpeg = readCorpus(std::string(c.name) + ".jpg"), rgb = readCorpus(std::string(c.name) + ".rgb");
        ASSERT_FALSE(jpeg.empty());
        auto image = ui::Image::imageWithData(jpeg);
        ASSERT_TRUE(image);
        EXPECT_LE(worstChannel(*image, rgb, c.width, c.height), c.tolerance);
        EXPECT_EQ(image->imageOrientation(), c.orientation);
        EXPECT_EQ(image->size(), (ui::Size{static_cast<ui::Float>(c.width), static_cast<ui::Float>(c.height)}));
        // The photo library's decoder, which is given the orientation it listed.
        const int listed = ui::photoExifFacts(jpeg.data(), jpeg.size()).orientation;
        auto album = ui::PhotoLibrary::decodeData(jpeg, 0, listed);
        ASSERT_TRUE(album);
        EXPECT_LE(worstChannel(*album, rgb, c.width, c.height), c.tolerance);
    }
}

struct Bounded {
    bool finished = false;
    bool decoded = false;
    double seconds = 0;
    long grownKilobytes = 0;
};

long residentKilobytes() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double cpuSeconds(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs `decode` in a forked child: whether it gave a picture, its CPU time and how much its
// peak resident memory grew.
Bounded decodeInChild(const std::function<bool()>& decode) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(60);
        const long before = residentKilobytes();
        // CPU time, not the wall clock: the rest of the suite shares the machine.
        rusage start{};
        getrusage(RUSAGE_SELF, &start);
        Bounded r;
        r.decoded = decode();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        r.seconds = cpuSeconds(usage) - cpuSeconds(start);
        r.grownKilobytes = usage.ru_maxrss - before;
        r.finished = true;
        (void)!write(fds[1], &r, sizeof r);
        _exit(0);
    }
    close(fds[1]);
    Bounded r;
    if (pid < 0 || read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r = {};
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return r;
}

void put32(Bytes& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void pngChunk(Bytes& out, const char* type, const Bytes& body) {
    put32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t at = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(body.size() + 4))));
}

// A 1 x 1 grey PNG whose image data inflates to `mebibytes` MiB: one MiB of zeros deflated and
// flushed, repeated.
Bytes pngInflatingTo(int mebibytes) {
    Bytes zeros(1 << 20, 0), block(16384);
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = block.data();
    z.avail_out = static_cast<uInt>(block.size());
    deflate(&z, Z_FULL_FLUSH);
    block.resize(block.size() - z.avail_out);
    deflateEnd(&z);
    Bytes idat = {0x78, 0xda};
    for (int i = 0; i < mebibytes; ++i) idat.insert(idat.end(), block.begin(), block.end());
    idat.insert(idat.end(), {0x03, 0x00});
    put32(idat, 1);
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, header;
    put32(header, 1);
    put32(header, 1);
    header.insert(header.end(), {8, 0, 0, 0, 0});
    pngChunk(png, "IHDR", header);
    pngChunk(png, "IDAT", idat);
    pngChunk(png, "IEND", {});
    return png;
}

// A progressive JPEG of a smooth picture, by TurboJPEG.
Bytes progressiveJpeg(int w, int h, int subsampling) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = rgb.data() + (static_cast<std::size_t>(y) * w + x) * 3;
            p[0] = static_cast<unsigned char>(x * 255 / w), p[1] = static_cast<unsigned char>(y * 255 / h), p[2] = 128;
        }
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int rc =
        tjCompress2(tj, rgb.data(), w, 0, h, TJPF_RGB, &out, &size, subsampling, 90, TJFLAG_PROGRESSIVE);
    Bytes jpeg;
    if (rc == 0) jpeg.assign(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return jpeg;
}

// A small progressive JPEG of full-resolution colour whose frame header claims w x h.
Bytes progressiveClaiming(int w, int h) {
    Bytes claim = progressiveJpeg(64, 64, TJSAMP_444);
    for (std::size_t i = 2; i + 9 < claim.size(); ++i) {
        if (claim[i] != 0xff || claim[i + 1] != 0xc2) continue;
        claim[i + 5] = static_cast<std::uint8_t>(h >> 8), claim[i + 6] = static_cast<std::uint8_t>(h & 0xff);
        claim[i + 7] = static_cast<std::uint8_t>(w >> 8), claim[i + 8] = static_cast<std::uint8_t>(w & 0xff);
        break;
    }
    return claim;
}

// A sequential (not progressive) JPEG of a smooth picture whose three components are
// written in a scan each, by libjpeg.
Bytes sequentialScansJpeg(int w, int h) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    static const jpeg_scan_info scans[3] = {{1, {0}, 0, 63, 0, 0}, {1, {1}, 0, 63, 0, 0}, {1, {2}, 0, 63, 0, 0}};
    info.scan_info = scans;
    info.num_scans = 3;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < w; ++x)
            row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(x * 255 / w),
                                            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(info.next_scanline * 255 / h),
                                            row[static_cast<std::size_t>(x) * 3 + 2] = 128;
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes jpeg(out, out + size);
    std::free(out);
    return jpeg;
}

// Where the last scan starts: scan data never holds an unstuffed 0xFF 0xDA.
std::size_t lastScan(const Bytes& jpeg) {
    for (std::size_t i = jpeg.size() - 2; i > 2; --i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xda) return i;
    return 0;
}

// A 16 x 16 screen whose one frame claims 65535 x 65535 and holds `rows` rows of data.
Bytes gifWithHugeFrame(int rows) {
    struct Sink {
        static int write(GifFileType* gif, const GifByteType* data, int length) {
            auto* out = static_cast<Bytes*>(gif->UserData);
            out->insert(out->end(), data, data + length);
            return length;
        }
    };
    Bytes out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, Sink::write, &err);
    GifColorType colors[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 16, 16, 1, 0, map);
    EGifPutImageDesc(gif, 0, 0, 65535, 65535, false, nullptr);
    std::vector<GifPixelType> line(65535, 1);
    for (int i = 0; i < rows; ++i) EGifPutLine(gif, line.data(), 65535);
    // What was written so far, then the end of the frame's data and of the file.
    Bytes file = out;
    file.insert(file.end(), {0x00, 0x3b});
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return file;
}

TEST(ImageCorpus, HostileFilesEndQuicklyWithoutSwellingMemory) {
    // Under ASan a decode is many times slower than in the app; these bounds are generous.
    constexpr double kSeconds = 2.0;
    constexpr long kKilobytes = 128 * 1024;

    // A 2 MiB PNG of one pixel whose image data inflates to 2 GiB.
    const Bytes png = pngInflatingTo(2048);
    auto r = decodeInChild([&] { return ui::Image::imageWithData(png) != nullptr; });
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(r.decoded);
    EXPECT_LT(r.seconds, kSeconds);

    // A progressive 4096 x 4096 JPEG whose last scan is repeated 1000 times, in both decoders.
    const Bytes plain = progressiveJpeg(4096, 4096, TJSAMP_420);
    ASSERT_GT(plain.size(), 100u);
    const std::size_t at = lastScan(plain);
    ASSERT_GT(at, 0u);
    Bytes scans(plain.begin(), plain.end() - 2);
    const Bytes last(plain.begin() + static_cast<long>(at), plain.end() - 2);
    for (int i = 0; i < 1000; ++i) scans.insert(scans.end(), last.begin(), last.end());
    scans.insert(scans.end(), {0xff, 0xd9});
    for (int maxPixels : {0, 160}) {
        SCOPED_TRACE(maxPixels);
        r = decodeInChild([&] {
            return maxPixels == 0 ? ui::Image::imageWithData(scans) != nullptr
                                  : ui::PhotoLibrary::decodeData(scans, maxPixels, 1) != nullptr;
        });
        ASSERT_TRUE(r.finished);
        EXPECT_FALSE(r.decoded);
        EXPECT_LT(r.seconds, kSeconds);
    }

    // A sequential JPEG of 2048 x 2048 with 1000 empty scans after its own: each still
    // reads every block of its component.
    const Bytes sequential = sequentialScansJpeg(2048, 2048);
    const std::size_t sos = lastScan(sequential);
    ASSERT_GT(sos, 0u);
    const std::size_t sosLength = (static_cast<std::size_t>(sequential[sos + 2]) << 8) | sequential[sos + 3];
    Bytes empty(sequential.begin(), sequential.end() - 2);
    for (int i = 0; i < 1000; ++i)
        empty.insert(empty.end(), sequential.begin() + static_cast<long>(sos),
                     sequential.begin() + static_cast<long>(sos + 2 + sosLength));
    empty.insert(empty.end(), {0xff, 0xd9});
    for (int maxPixels : {0, 160}) {
        SCOPED_TRACE(maxPixels);
        r = decodeInChild([&] {
            return maxPixels == 0 ? ui::Image::imageWithData(empty) != nullptr
                                  : ui::PhotoLibrary::decodeData(empty, maxPixels, 1) != nullptr;
        });
        ASSERT_TRUE(r.finished);
        EXPECT_FALSE(r.decoded);
        EXPECT_LT(r.seconds, kSeconds);
    }

    // A 4 KiB progressive JPEG whose header claims 11000 x 11000, as an album thumbnail.
    const Bytes claim = progressiveClaiming(11000, 11000);
    r = decodeInChild([&] { return ui::PhotoLibrary::decodeData(claim, 160, 1) != nullptr; });
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(r.decoded);
    EXPECT_LT(r.seconds, kSeconds);
    EXPECT_LT(r.grownKilobytes, kKilobytes);

    // A 16 x 16 GIF with a 65535 x 65535 frame: the rows past the screen are not decoded,
    // and the frame shows clipped.
    const Bytes gif = gifWithHugeFrame(256);
    r = decodeInChild([&] {
        auto image = ui::Image::imageWithData(gif);
        return image && image->pixelWidth() == 16 && image->rgbaAtPixel(15, 15) == std::array<std::uint8_t, 4>{0, 0, 255, 255};
    });
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.decoded);
    EXPECT_LT(r.seconds, kSeconds);
}

TEST(ImageCorpus, LargePhonePhotosStillDecodeAsAlbumThumbnails) {
    // Progressive 48 MP (8000 x 6000) and 64 MP (9216 x 6912) photos in full-resolution
    // colour: libjpeg keeps 275 and 365 MiB of coefficients for them.
    for (const auto& size : {std::pair{8000, 6000}, std::pair{9216, 6912}}) {
        const int w = size.first, h = size.second;
        SCOPED_TRACE(w);
        const Bytes photo = progressiveClaiming(w, h);
        const auto r = decodeInChild([&] {
            auto image = ui::PhotoLibrary::decodeData(photo, 160, 1);
            return image && image->pixelWidth() == 160 && image->pixelHeight() == 160 * h / w;
        });
        ASSERT_TRUE(r.finished);
        EXPECT_TRUE(r.decoded);
    }
}

TEST(ImageCorpus, AlbumListingPassesOverManyMetadataSegments) {
    // A photo whose EXIF lies between 600 XMP segments of 64 KB (39 MB): listing it keeps the
    // EXIF only.
    ui::Bitmap pixels{16, 8, ui::PixelVector(16 * 8, 0xff336699u)};
    auto bytes = ui::photoJPEGWithExif(*ui::Image::imageWithBitmap(pixels), "2016:03:01 09:00:00", "", 6, 1.0);
    ASSERT_GT(bytes.size(), 6u);
    Bytes xmp = {0xff, 0xe1, 0xfe, 0x02};
    const char kXmp[] = "http://ns.adobe.com/xap/1.0/";
    xmp.insert(xmp.end(), kXmp, kXmp + sizeof kXmp);
    xmp.resize(4 + 0xfe00, 'x');
    const std::size_t afterExif = 4 + ((std::size_t(bytes[4]) << 8) | bytes[5]);
    Bytes file(bytes.begin(), bytes.begin() + 2);
    for (int i = 0; i < 300; ++i) file.insert(file.end(), xmp.begin(), xmp.end());
    file.insert(file.end(), bytes.begin() + 2, bytes.begin() + static_cast<long>(afterExif));
    for (int i = 0; i < 300; ++i) file.insert(file.end(), xmp.begin(), xmp.end());
    file.insert(file.end(), bytes.begin() + static_cast<long>(afterExif), bytes.end());
    const auto path = std::filesystem::path(pf::testing::freshDirectory("ImageCorpus/Metadata")) / "noted.jpg";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    file = {};
    const auto r = decodeInChild([&] {
        auto asset = ui::PhotoAsset::assetWithPath(path.string(), "album");
        return asset && asset->orientation() == 6 && asset->pixelSize() == ui::Size{8, 16} && asset->hasCaptureDate();
    });
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.decoded);
    EXPECT_LT(r.grownKilobytes, 16 * 1024);
}

TEST(ImageCorpus, AlbumListingOfALargeFileOfNoJpegEndsQuickly) {
    // 4 GiB of zeros after a JPEG's first marker (a sparse file): libjpeg scans bytes between
    // markers one by one.
    const auto path = std::filesystem::path(pf::testing::freshDirectory("ImageCorpus/Zeros")) / "zeros.jpg";
    {
        std::ofstream out(path, std::ios::binary);
        out.write("\xff\xd8", 2);
    }
    std::error_code ec;
    std::filesystem::resize_file(path, 1ull << 32, ec);
    ASSERT_FALSE(ec);
    const auto r = decodeInChild([&] {
        auto asset = ui::PhotoAsset::assetWithPath(path.string(), "album");
        return asset && asset->pixelSize() == ui::Size{0, 0};
    });
    std::filesystem::remove(path, ec);
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.decoded);
    EXPECT_LT(r.seconds, 2.0);
}

}  // namespace
