// The board's photos and doodle images: taken, sent, received, shown and cleaned.
#include "TAVCourse/Board/CourseWareView.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "RVUtils/RVFileHelper.h"
#include "TAVCourse/Board/CourseWare.h"
#include "TAVCourse/Board/CourseWareCache.h"
#include "TAVCourse/Board/CourseWareMiniView.h"
#include "TAVCourse/Board/CourseWareViewParts.h"

namespace kvr {

// --- Photos ---

void CourseWareView::hasImageURL(const std::string& url) {
    // Addresses that are not remote are dropped before the board changes or anything is sent. The
    // board is updated first, then the address goes out through the drawing view.
    if (!CourseWare::isRemoteAddress(url)) return;
    UpdateUIForHasImageURL(url);
    drawMainView_->sendImageUrl(url);
}

// Appends a received or chosen photo and turns the board to it. The steps depend on each other:
// configData has to follow the append so that the data source and page ids handed on below include
// the new photo, and only then are the board, the mini view and the selection refreshed.
void CourseWareView::UpdateUIForHasImageURL(const std::string& url) {
    if (!CourseWare::isRemoteAddress(url)) return;
    pages_.setPageType(CourseWarePageModel::kKindPhoto);
    if (!pages_.appendPhoto(url, false)) return;
    pages_.configData();
    // The count is made signed before 1 is taken off, so an empty list would give -1 instead of
    // wrapping to a huge number. With three photos the new one has index 2.
    const auto last = std::int64_t(pages_.cameraArray().size()) - 1;
    pages_.setNowPageIndex(last);
    pages_.setRememberedIndex(CourseWarePageModel::kKindPhoto, last);
    reloadData();
    if (courseWareMiniView_)
        courseWareMiniView_->loadDataAndDoodlePage(pages_.dataSource(), pages_.getNowPageForDoodleWithPage(last));
    updateSelectItemWithPage(last);
    if (isMultiCourse_ && (userIsTeacher() || userIsAssistant())) backButton_->setHidden(false);
    // The cache gets the complete list of camera addresses, not just the new one.
    CourseWareCache::setCacheCourseIdAndUrls(courseId_, getCameraImageUrls(), cacheIdentity());
}

// Turns a picture taken on this device into a photo page: it is written as a PNG in the temporary
// folder, and the page is then made from that path. Nothing is sent from here, and the back button
// is left alone, unlike when a photo arrives by address.
void CourseWareView::hasImageFromCamera(const std::shared_ptr<ui::Image>& image) {
    if (!image) return;
    const auto data = image->pngData();
    if (data.empty()) return;
    // Named by the index the new photo takes, so no earlier photo's file is overwritten.
    const std::string folder = RVFileHelper::tempPath() + "doodle/2/";
    // With an error code the call reports a failure instead of throwing. A folder that could not
    // be made shows up later as a stream that did not open.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // With two photos already in the list the file is doodle/2/2.png.
    const std::string path = folder + std::to_string(pages_.cameraArray().size()) + ".png";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffer, so the test after it covers a failed open, a failed write and a
    // failed flush alike. Without the close first, a full disk could go unnoticed and a cut-off
    // picture become a page.
    out.close();
    if (!out) return;
    pages_.setPageType(CourseWarePageModel::kKindPhoto);
    if (!pages_.appendPhoto(path, true)) return;
    pages_.configData();
    const auto last = std::int64_t(pages_.cameraArray().size()) - 1;
    pages_.setNowPageIndex(last);
    pages_.setRememberedIndex(CourseWarePageModel::kKindPhoto, last);
    reloadData();
    if (courseWareMiniView_)
        courseWareMiniView_->loadDataAndDoodlePage(pages_.dataSource(), pages_.getNowPageForDoodleWithPage(last));
    updateSelectItemWithPage(last);
    CourseWareCache::setCacheCourseIdAndUrls(courseId_, getCameraImageUrls(), cacheIdentity());
}

// Files a received photo under its page id when the id lies in the photo range, and appends it
// otherwise. A refusal or a repeat returns early, so the page change at the end is skipped too.
void CourseWareView::receieveImageUrlAndPageId(const std::string& url, std::int32_t pageId) {
    using Placement = CourseWarePageModel::PhotoPlacement;
    if (!CourseWare::isRemoteAddress(url)) return;
    if (pageId >= pages_.photoBase()) {
        if (pages_.placePhoto(pageId, url) == Placement::Refused) return;
    } else {
        // No id to place it by: appended, unless it is the last photo again.
        const auto& photos = pages_.cameraArray();
        // Only the last photo is compared. With A and B in the list, another B is dropped, while
        // another A goes on to be appended.
        if (!photos.empty() && photos.back()->url() == url) return;
        if (!pages_.appendPhoto(url, false)) return;
    }
    // This has to come after the photo is stored, so that the page exists when the board is asked
    // to turn to it. An id of 0 or less leaves the shown page as it is.
    if (pageId > 0) receivePageId(pageId);
}

void CourseWareView::hideDoodleImage() { setDataDoodleImageHiddenAndPage(true, pages_.nowPage()); }
void CourseWareView::showDoodleImage() { setDataDoodleImageHiddenAndPage(false, pages_.nowPage()); }

// Logs the start (0) or end (1) of a stroke; other values do nothing, and no state changes.
void CourseWareView::drawWithStatus(std::int32_t status) {
    if (status == 0) std::cout << "drawWithStatus [行号:" << __LINE__ << "] 开始涂鸦" << std::endl;
    if (status == 1) std::cout << "drawWithStatus [行号:" << __LINE__ << "] 结束涂鸦" << std::endl;
}

void CourseWareView::reloadDoodleImage() {
    if (!pages_.nowPageIsValid()) return;
    // The cached strokes are put back only for a teacher holding the eraser. The thumbnail below
    // is refreshed for every role.
    if (userIsTeacher() && isEraser_) drawMainView_->restoreCacheData();
    if (courseWareMiniView_) courseWareMiniView_->reloadCellDoodleWithPage(pages_.getNowPageForDoodle());
}

// Page 12 maps to doodle/1/12.png. Both ways of deleting a page's doodle build the path here, so a
// change of layout has to be made in this one place.
std::string CourseWareView::doodleFilePathOfPage(std::int32_t pageId) {
    return RVFileHelper::tempPath() + "doodle/1/" + std::to_string(pageId) + ".png";
}

void CourseWareView::cleanImages(std::int32_t pageId) {
    // A clear names its page: that page's file and strokes go; the live layer only when
    // it is the page shown. A received clear names no page (0): the shown one.
    const std::int32_t shown = board_->pageId();
    // With page 7 shown, an id of 0 clears page 7 and its live layer, while an id of 5 removes
    // 5.png and the cached strokes of page 5 and leaves the drawing on screen alone.
    const std::int32_t page = pageId > 0 ? pageId : shown;
    RVFileHelper::DeleteFile(doodleFilePathOfPage(page));
    if (page == shown) {
        drawMainView_->cleanLocalDrawData();
    } else {
        drawMainView_->teaImageView()->removeCacheDataWithRoleTypePageId(-1, page);
    }
    reloadCell();
}

void CourseWareView::cleanAllImagesAndLocalData() {
    deleteDoodleFileWithAll(true);
    drawMainView_->removeAllCacheData();
    reloadCell();
}

// Deleting everything removes the common doodle/ folder, which holds the camera photos under
// doodle/2/ as well as the page doodles under doodle/1/. Otherwise just the current page's doodle
// file goes.
void CourseWareView::deleteDoodleFileWithAll(bool all) {
    if (all)
        RVFileHelper::DeleteFolderWithPath(RVFileHelper::tempPath() + "doodle/");
    else
        RVFileHelper::DeleteFile(doodleFilePathOfPage(pages_.getNowPageForDoodle()));
}

void CourseWareView::deleteDoodle() { drawMainView_->clearButtonClick(); }

// Points a page at its downloaded file. Only an absolute path is accepted; an id that belongs to
// no page, or to a paper page, changes nothing.
void CourseWareView::changePageIdLocalCoursewareUrl(std::int32_t pageId, const std::string& path) {
    if (path.empty() || path[0] != '/') return;
    auto where = pages_.locate(pageId);
    if (!where || where->kind == CourseWarePageModel::kKindPaper) return;
    auto& page = pages_.listOfKind(where->kind)[std::size_t(where->index)];
    std::cout << "下完一张课件，将其在线url改为本地url ===" << std::endl;
    std::cout << "== 在线url:" << page->url() << "  ===" << std::endl;
    // Compared before the address is replaced, as afterwards the two would always be equal. A
    // second call with the same path therefore does not redraw the page.
    const bool changed = page->url() != path;
    page->setUrl(path);
    page->setIsLocal(true);
    std::cout << "== 本地url:" << path << "  ===" << std::endl;
    // The page on screen shows its picture from here: a page shown before its file was in
    // place (an offline replay's pages have no other address) stayed empty otherwise.
    if (changed && page == currentPage()) showPageCell();
}

void CourseWareView::handleDelegateRecieveImageFromStudentWithImageUrlAndAccount(const std::string& url,
                                                                               const std::string& account) {
    // The lambda refers to the caller's strings without copying them, so it is valid only while
    // this call runs.
    tellDelegate([&](CourseWareViewDelegate& d) { d.courseWareViewRecieveImageUrlFromStudentAndAccount(url, account); });
}

void CourseWareView::handleDelegateTeacherConfirmRecieveImageOrNotWithRecievedAndAccount(bool accepted,
                                                                                       const std::string& account) {
    tellDelegate([&](CourseWareViewDelegate& d) { d.courseWareViewRecieveTeacherConfirmImageOrNotAndAccount(accepted, account); });
}

}  // namespace kvr
