#pragma once
// An album folder of tiny generated photos with EXIF dates, a key window on a phone
// screen and the virtual clock, for the album picker's tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "KVRImagePicker/Main/DataManager.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

class ImagePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Permissions::reset();
        pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
        ui::Screen::mainScreen().configureAsPhone();
        album = pf::testing::freshDirectory("ImagePicker/" +
                                            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        ui::PhotoAlbum::setFolder(album);
        ui::PhotoLibrary::clearThumbnailCache();
        kvr::DataManager::sharedDataManager()->cleanData();
        window = ui::Window::create();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        pf::testing::runFor(1);
        kvr::DataManager::sharedDataManager()->cleanData();
        ui::PhotoAlbum::setFolder("");
        pf::Permissions::reset();
        ui::Screen::mainScreen().configureAsPhone();
    }
    void usePad() {
        auto& screen = ui::Screen::mainScreen();
        screen.configureAsPad();
        screen.setBounds(ui::Rect(0, 0, 1024, 768));
        window->setFrame(screen.bounds());
    }
    // A 24 x 18 photo of colour `hue` taken at `exifDate` ("yyyy:MM:dd HH:mm:ss"); with no
    // date, a plain JPEG whose file time stands in.
    std::string addPhoto(const std::string& name, const std::string& exifDate, const std::string& folder = "",
                         double hue = 0.3) {
        auto ctx = ui::GraphicsContext::createBitmap({24, 18}, 1, true);
        ctx->setFillColor(ui::Color::rgba(hue, 0.6, 1 - hue));
        ctx->fillRect({0, 0, 24, 18});
        auto image = ui::Image::imageWithBitmap(ctx->makeBitmap(), 1);
        auto bytes = exifDate.empty() ? image->jpegData(0.8) : ui::photoJPEGWithExif(*image, exifDate);
        const auto dir = folder.empty() ? std::filesystem::path(album) : std::filesystem::path(album) / folder;
        std::filesystem::create_directories(dir);
        const auto path = (dir / name).string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Loads the shared store and waits for its finish handler.
    void loadStore(std::int64_t max = 0) {
        auto data = kvr::DataManager::sharedDataManager();
        bool finished = false;
        data->setMaxCountOfSelected(max);
        data->setFinishBlock([&finished] { finished = true; });
        data->loadAllData();
        ASSERT_TRUE(pf::testing::runUntil([&] { return finished; }));
        data->setFinishBlock(nullptr);
    }
    // Lets background decoding and grouping land on the main queue.
    void settle(double seconds = 0.5) {
        pf::testing::runFor(seconds);
        pf::testing::runUntil([] { return false; }, 0.05);
        pf::testing::runFor(seconds);
    }

    pf::testing::VirtualClockScope clock;
    std::string album;
    std::shared_ptr<ui::Window> window;
};
