// The lesson's teacher pages as the classroom hands them to the picture preloader, and a
// board page's fetch bringing the pages around it, on a screen without its entry and a
// local picture server.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Base/ImagePreload/ImagePreloadManager.h"
#include "BaseDatas/Model/CoursewareItemModel.h"
#include "BaseDatas/Model/CoursewareModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "Platform/Testing/PictureServer.h"
#include "TAVCourse/Board/CourseWareCell.h"
#include "TAVCourse/Board/CourseWareCellPage.h"
#include "TAVCourse/ClassOrders/ClassOrdersFixture.h"

namespace classorderstest {
namespace {

struct ClassroomPreloadPage : kvr::CourseWareCellPage {
    explicit ClassroomPreloadPage(std::string url) : url_(std::move(url)) {}
    std::int64_t type() const override { return kTypeCourseware; }
    std::string url() const override { return url_; }
    bool isLocalFile() const override { return false; }
    bool hiddenDoodleImage() const override { return false; }
    void setHiddenDoodleImage(bool) override {}
    std::string url_;
};

class ClassroomLessonPreload : public ClassOrdersTest {
protected:
    void SetUp() override {
        ClassOrdersTest::SetUp();
        ASSERT_TRUE(server_.start());
    }
    void TearDown() override {
        server_.stop();
        kvr::CourseWareCell::setPreloadHook(nullptr);
        kvr::ImagePreloadManager::shareImagePreloadManager()->confParaAndArrayAndPreloadNumAndLoadingAndFinish(
            "", {}, 0, nullptr, nullptr);
        ClassOrdersTest::TearDown();
    }

    // Addresses unique to this test, so the shared picture cache never answers for them.
    std::string pagePath(int page) const { return "/lesson-preload/" + std::to_string(page) + ".png"; }
    std::string pageUrl(int page) const { return server_.baseUrl() + pagePath(page); }
    std::set<std::string> pagePaths(std::initializer_list<int> pages) const {
        std::set<std::string> out;
        for (int page : pages) out.insert(pagePath(page));
        return out;
    }
    pf::testing::PictureServer server_;
};

TEST_F(ClassroomLessonPreload, AShownPageFetchesItsNeighboursByTheirPlaceInTheLesson) {
    // Ten teacher pages; the fourth came without an entry.
    constexpr int kPages = 10, kMissing = 3;
    std::vector<std::shared_ptr<kvr::CoursewareItemModel>> items;
    std::vector<std::string> expected;
    for (int page = 0; page < kPages; ++page) {
        if (page == kMissing) {
            items.push_back(nullptr);
            expected.push_back("");
            continue;
        }
        auto item = kvr::CoursewareItemModel::create();
        item->setOriginal(pageUrl(page));
        item->setThumb(pageUrl(page) + "?thumb");
        items.push_back(item);
        expected.push_back(pageUrl(page));
    }
    auto teacher = kvr::CoursewareModel::create();
    teacher->setCoursewares(items);
    auto lists = kvr::CoursewareModels::create();
    lists->setTeacher(teacher);

    auto pad = open<ClassOrdersPad>(4);
    pad->goToCourseClass(lists);
    auto preload = kvr::ImagePreloadManager::shareImagePreloadManager();
    EXPECT_EQ(preload->identifier(), "CR9001");
    // The missing page keeps its slot, so every page keeps its neighbours.
    EXPECT_EQ(preload->array(), expected);
    EXPECT_EQ(server_.hitsAfter(4), pagePaths({0, 1, 2, 4}));
    // Without a server the lesson's time request fails and the classroom closes, which lets
    // its pages go; the board's fetches below run on the list it handed over.
    ASSERT_TRUE(pf::testing::runUntil([&] { return pad->isClosed(); }));
    EXPECT_TRUE(preload->array().empty());
    preload->confParaAndArrayAndPreloadNumAndLoadingAndFinish("CR9001", expected, 0, nullptr, nullptr);

    // A board cell showing a page past the first five fetches it and two pages either side.
    auto cell = kvr::CourseWareCell::create({0, 0, 400, 300});
    window_->addSubview(cell);
    cell->setDataAndNewSizeAndPageAndOffSetPoint(std::make_shared<ClassroomPreloadPage>(pageUrl(7)), {400, 300}, 7,
                                                 {0, 0});
    EXPECT_EQ(server_.hitsAfter(5), pagePaths({5, 6, 7, 8, 9}));
    cell->removeFromSuperview();
}

}  // namespace
}  // namespace classorderstest
