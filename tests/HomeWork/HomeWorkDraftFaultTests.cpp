// A homework annotation's saved strokes under a full disk (the shared harness of
// tests/Testing/StoreFaults.h): a save that finds no space keeps the old draft on disk,
// and the next save once space is back writes every draft.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataDefault.h"
#include "BaseDatas/Model/DrawModelList.h"
#include "HomeWork/Annotation/HomeWorkCommentView.h"
#include "HomeWorkScreenFixture.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Testing/StoreFaults.h"

namespace kvr {
namespace {

// Draws strokes on annotation layers with synthetic touches, saves them, and makes one save run
// while the settings file may not grow. Each layer saves its strokes under its own key, and the
// checks count them through a second store opened on the same file. The test body and the lambda
// run under the limit share that file, so its content after the lambda is what the last two checks
// read.
class HomeWorkDraftFaults : public testing::HwbScreenFixture {
protected:
    std::shared_ptr<HomeWorkCommentView> draftLayer(const std::string& answerId) {
        auto view = HomeWorkCommentView::initWithDefaultTypeAndColor(HomeWorkCommentView::kPen,
                                                                    HomeWorkCommentView::penColor());
        view->setFrame({0, 0, 400, 300});
        view->setAnswerId(answerId);
        window->addSubview(view);
        return view;
    }
    static void draftStroke(HomeWorkCommentView& view, ui::Point from, ui::Point to) {
        auto touch = pf::testing::touchDown(view, from);
        // Eight equal steps, the last landing exactly on the end point: from 20 to 200 the moves
        // go to 42.5, 65 and so on up to 200.
        for (int i = 1; i <= 8; ++i)
            pf::testing::touchMove(touch, {from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8});
        pf::testing::touchUp(touch);
    }
    // The strokes of an answer's draft as the settings file holds it now.
    static std::size_t strokesOnDisk(const std::string& key) {
        // A separate store object on the same path, because the shared one could answer from
        // memory with strokes that never reached the file.
        pf::UserDefaults onDisk(pf::UserDefaults::standardUserDefaults().filePath());
        const auto stored = onDisk.objectForKey(DataDefault::getRealKeyIsPrivate(key, true));
        // A missing draft and one without start points both count as 0.
        return stored.is_object() && stored.contains("startPoints") ? stored["startPoints"].size() : 0;
    }
};

TEST_F(HomeWorkDraftFaults, FullDiskKeepsTheOldDraftAndTheNextSaveWritesEveryDraft) {
    ASSERT_TRUE(signIn("teacher01"));
    auto first = draftLayer("HW1002-A7");
    draftStroke(*first, {20, 20}, {200, 200});
    first->saveLocalPoints();
    ASSERT_EQ(strokesOnDisk(first->getKey()), 1u);
    // This second stroke is left unsaved here, so 1 on disk means the old draft and 2 the new one.
    draftStroke(*first, {20, 250}, {380, 250});
    auto second = draftLayer("HW1002-A8");
    draftStroke(*second, {50, 50}, {60, 200});
    const std::string prefs = pf::UserDefaults::standardUserDefaults().filePath();

    int code = storefaults::runInChild([&] {
        auto& store = pf::UserDefaults::standardUserDefaults();
        // The limit is the file's present size, so a write that makes the file longer does not
        // fit.
        if (!storefaults::limitFileSize(pf::FileManager::fileSizeAtPath(prefs))) return 10;
        first->saveLocalPoints();
        // Success here would mean the limit had no effect, so it ends the run with its own code;
        // 10 to 14 each name the step that went wrong.
        if (store.synchronize()) return 11;
        if (strokesOnDisk(first->getKey()) != 1) return 12;
        if (!storefaults::liftFileSizeLimit()) return 13;
        // Only the second layer is saved again. The first layer's two strokes must come from what
        // the store kept after its failed write.
        second->saveLocalPoints();
        return store.synchronize() ? 0 : 14;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(strokesOnDisk(first->getKey()), 2u);
    EXPECT_EQ(strokesOnDisk(second->getKey()), 1u);
}

}  // namespace
}  // namespace kvr
