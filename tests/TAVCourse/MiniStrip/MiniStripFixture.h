/*
 * Tests build a strip with makeStrip, act on it, and then compare the text lines the delegate
 * collected or the rows that highlighted() finds. Pages come from one free helper and cached
 * pictures from another, and the two meet through the address. The signed-in user and the image
 * cache are shared by the whole process: TearDown clears the user, while cached pictures stay.
 * thumbAt() and highlighted() use strip_ unchecked, so a strip has to exist before they are
 * called.
 */
#pragma once
// The thumbnail strip on a window of its own with the virtual clock, a signed-in user of
// a chosen role and a recording stand-in of the board as its delegate.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Board/CourseWareMiniCell.h"
#include "TAVCourse/Board/CourseWare.h"
#include "TAVCourse/Board/CourseWareMiniView.h"

namespace ministriptest {

// Turns each call into a line of text, so a test can compare the calls and their order at once.
// The two selection calls stay distinguishable: "select 2" and "select 2 kind 4".
struct MiniStripRecordingBoard : kvr::CourseWareMiniViewDelegate {
    void courseWareMiniViewDidSelectItemAtIndexPath(const ui::IndexPath& indexPath) override {
        lines.push_back("select " + std::to_string(indexPath.row));
    }
    void courseWareMiniViewDidSelectItemAtIndexPathAndPageType(const ui::IndexPath& indexPath,
                                                               std::int64_t pageType) override {
        lines.push_back("select " + std::to_string(indexPath.row) + " kind " + std::to_string(pageType));
    }
    void pickImageWithCamera() override { lines.push_back("pick"); }
    std::vector<std::string> lines;
};

// A picture of one colour, kept in the image cache under `url` so no request is sent.
inline void miniStripCachePicture(const std::string& url, ui::Color color, int width = 138, int height = 104) {
    ui::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    // Channels run from 0 to 1 and are cut to whole bytes, then packed with alpha on top: opaque
    // red becomes 0xFFFF0000.
    const auto a = std::uint32_t(color.a * 255), r = std::uint32_t(color.r * 255), g = std::uint32_t(color.g * 255),
               b = std::uint32_t(color.b * 255);
    bitmap.pixels.assign(std::size_t(width) * std::size_t(height), (a << 24) | (r << 16) | (g << 8) | b);
    ui::ImageCache::sharedImageCache().storeImageForKey(ui::Image::imageWithBitmap(std::move(bitmap)), url, false);
}

// Name "t" and count 3 give t0.png to t2.png, and count 0 gives an empty list. No picture is
// cached for these addresses here.
inline kvr::CourseWareMiniView::Pages miniStripPages(std::int64_t type, const std::string& name, int count) {
    kvr::CourseWareMiniView::Pages pages;
    for (int i = 0; i < count; ++i)
        pages.push_back(kvr::CourseWare::create(type, "https://files.kivora.test/" + name + std::to_string(i) + ".png"));
    return pages;
}

class MiniStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = ui::Window::create(ui::Rect(0, 0, 1024, 768));
        window_->setBackgroundColor(ui::Color::rgb255(40, 44, 52));
        window_->makeKeyAndVisible();
        board_ = std::make_shared<MiniStripRecordingBoard>();
    }
    void TearDown() override {
        // Lets pending timers and animations finish while the strip and the window still exist.
        pf::testing::runFor(1);
        if (strip_) strip_->removeFromSuperview();
        strip_.reset();
        window_.reset();
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    }
    void signInAs(std::uint64_t role) {
        auto user = kvr::UserModel::create();
        user->setUid("8100" + std::to_string(role));
        user->setRole(role);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    }
    // A strip of `width` for the role, showing `pages` of `kind`, on the window.
    void makeStrip(std::uint64_t role, std::int64_t kind, const kvr::CourseWareMiniView::Pages& pages,
                   ui::Float width = 1024) {
        // The user comes first, so the strip is created with the role already known.
        signInAs(role);
        strip_ = kvr::CourseWareMiniView::initWithData(pages);
        strip_->setFrame(ui::Rect(0, 768 - kvr::CourseWareMiniView::kStripHeight, width,
                                  kvr::CourseWareMiniView::kStripHeight));
        // Set before the pages are loaded, so reports sent during loading would be recorded too.
        strip_->setDelegate(board_);
        strip_->setPageType(kind);
        strip_->loadDataAndDoodlePage(pages, 0);
        window_->addSubview(strip_);
        window_->layoutIfNeeded();
    }
    // Gives null when the row has no cell or has one of another class, such as the add cell of the
    // photo row. highlighted() uses this to skip such rows.
    std::shared_ptr<kvr::CourseWareMiniCell> thumbAt(long row) const {
        return std::dynamic_pointer_cast<kvr::CourseWareMiniCell>(
            strip_->mainCollectionView()->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(row, 0)));
    }
    std::vector<long> highlighted() const {
        std::vector<long> rows;
        for (long r = 0; r < strip_->mainCollectionView()->numberOfItemsInSection(0); ++r) {
            if (auto cell = thumbAt(r); cell && cell->isSelected()) rows.push_back(r);
        }
        return rows;
    }

    // Declared first, so it is destroyed last and the virtual clock covers the life of all other
    // members.
    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<MiniStripRecordingBoard> board_;
    std::shared_ptr<kvr::CourseWareMiniView> strip_;
};

}  // namespace ministriptest
