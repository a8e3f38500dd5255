// The answer composition against the sandbox: the items and what counts as content, the
// submission's checks and question, pictures from the sample album (five, placed after the
// chosen item) and the camera, a submission of five photos and text that arrives whole,
// failures that keep everything composed and a retry that works, a submission never sent
// twice, leaving, and gallery pictures on phone and pad.

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "HomeWork/Browser/HWPhotoBrowser.h"
#include "HomeWork/Compose/AnswerItemTableCell.h"
#include "HomeWork/Compose/UploadAnswerViewController.h"
#include "HomeWorkScreenFixture.h"
#include "KVRActionSheetView/KVRActionSheetView.h"
#include "KVRImagePicker/Controllers/SelectImagesViewController.h"
#include "KVRImagePicker/Main/DataManager.h"
#include "KVRImagePicker/Views/SelectImageViewCell.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/TextInput/PWTextView.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "sandbox/lib/SampleAlbum.h"
#include "TAVDatas/Model/AnswerImageModel.h"

namespace kvr {
namespace {

using nlohmann::json;

class UploadAnswerScreen : public testing::HwbScreenFixture {
protected:
    void SetUp() override {
        HwbScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        pf::Permissions::reset();
        pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
        pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Authorized);
        album = pf::testing::freshDirectory("HomeworkAlbum/" +
                                            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        ASSERT_TRUE(sandbox::seedSampleAlbum(album));
        ui::PhotoAlbum::setFolder(album);
        ui::PhotoLibrary::clearThumbnailCache();
        DataManager::sharedDataManager()->cleanData();
        pf::NotificationCenter::defaultCenter().addObserver(this, "cn.brelo.kvr.HomeworkAnswerUploadSuc",
                                                            [this](const pf::Notification& n) {
                                                                notices.push_back(n.objectAs<std::string>());
                                                            });
    }
    void TearDown() override {
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        HwbScreenFixture::TearDown();
        DataManager::sharedDataManager()->cleanData();
        ui::PhotoAlbum::setFolder("");
        ui::ImagePickerController::resetDevice();
        pf::Permissions::reset();
    }
    std::shared_ptr<UploadAnswerViewController> openCompose(const std::string& homeworkId = "HW1003") {
        auto screen = UploadAnswerViewController::create();
        screen->setHomeworkId(homeworkId);
        nav->pushViewControllerAnimated(screen, false);
        pf::testing::runFor(1);
        return screen;
    }
    bool onTop(const std::shared_ptr<UploadAnswerViewController>& screen) const {
        return nav->topViewController() == screen;
    }
    static std::shared_ptr<AnswerItemTableCell> row(UploadAnswerViewController& screen, long item) {
        auto& table = *screen.mainTableView();
        const auto path = ui::IndexPath::indexPathForRowInSection(0, item);
        table.layoutIfNeeded();
        table.scrollToRowAtIndexPathAtScrollPositionAnimated(path, ui::TableViewScrollPosition::Middle, false);
        table.layoutIfNeeded();
        return std::dynamic_pointer_cast<AnswerItemTableCell>(table.cellForRowAtIndexPath(path));
    }
    static void type(UploadAnswerViewController& screen, long item, const std::string& text) {
        auto cell = row(screen, item);
        ASSERT_TRUE(cell) << item;
        cell->answerView()->textView()->textView()->becomeFirstResponder();
        pf::testing::typeText(text);
        screen.dismissKeyboard();
        pf::testing::runFor(0.5);
    }
    static std::shared_ptr<KVRActionSheetView> shownSheet() {
        for (const auto& w : ui::Application::shared().windows())
            for (const auto& sub : w->subviews())
                if (auto sheet = std::dynamic_pointer_cast<KVRActionSheetView>(sub)) return sheet;
        return nullptr;
    }
    static std::shared_ptr<KVRImagePickerViewController> shownPicker() {
        for (const auto& w : ui::Application::shared().windows())
            if (auto picker = std::dynamic_pointer_cast<KVRImagePickerViewController>(w->rootViewController()))
                return picker;
        return nullptr;
    }
    // The picture button of the item, then the sheet's row (1 camera, 2 album).
    void chooseSource(UploadAnswerViewController& screen, long item, std::int64_t index) {
        auto cell = row(screen, item);
        ASSERT_TRUE(cell);
        tapButton(cell->answerView()->addImageBtn());
        // The phone's bottom sheet in the key window, the pad's in the screen's view.
        if (auto sheet = shownSheet()) {
            EXPECT_EQ(sheet->tag(), UploadAnswerViewController::kSourceSheetTag);
            screen.actionSheetClickedButtonAtIndex(*sheet, index);
            sheet->removeFromSuperview();
        } else {
            std::shared_ptr<KVRActionSheetViewForPad> padSheet;
            for (const auto& sub : screen.view()->subviews())
                if (auto s = std::dynamic_pointer_cast<KVRActionSheetViewForPad>(sub)) padSheet = s;
            ASSERT_TRUE(padSheet);
            EXPECT_EQ(padSheet->tag(), UploadAnswerViewController::kSourceSheetTag);
            EXPECT_EQ(padSheet->dataSource(), (std::vector<std::string>{"拍照", "从相册选择"}));
            screen.actionSheetClickedButtonAtIndex(*padSheet, index);
            padSheet->removeFromSuperview();
        }
        pf::testing::runFor(1);
    }
    // `count` photos of the sample album for the item, confirmed in the picker.
    // `meanwhile` runs after the pick, before the pictures are ready.
    void pickFromAlbum(UploadAnswerViewController& screen, long item, int count,
                       const std::function<void()>& meanwhile = nullptr) {
        chooseSource(screen, item, 2);
        auto picker = shownPicker();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->maxCountOfSelected(), UploadAnswerViewController::kMaxAlbumPictures);
        auto grid = picker->firstGrid();
        ASSERT_TRUE(pf::testing::runUntil([&] { return grid->groupModel() != nullptr; }, 10));
        pf::testing::runFor(0.5);
        grid->collectionView()->layoutIfNeeded();
        ASSERT_GT(grid->collectionView()->numberOfSections(), 0);
        ASSERT_GE(grid->collectionView()->numberOfItemsInSection(0), count);
        for (int i = 0; i < count; ++i) {
            grid->collectionView()->layoutIfNeeded();
            const auto ip = ui::IndexPath::indexPathForItemInSection(i, 0);
            grid->collectionView()->scrollToItemAtIndexPathAtScrollPositionAnimated(ip, 0, false);
            grid->collectionView()->layoutIfNeeded();
            auto cell = std::dynamic_pointer_cast<SelectImageViewCell>(grid->collectionView()->cellForItemAtIndexPath(ip));
            ASSERT_TRUE(cell) << i;
            pf::testing::tap(cell->selectedButton());
            pf::testing::runFor(0.3);
        }
        const auto before = pictures(screen);
        pf::testing::tap(picker->okBtn());
        if (meanwhile) meanwhile();
        ASSERT_TRUE(pf::testing::runUntil([&] { return pictures(screen) > before; }, 20));
        pf::testing::runFor(0.5);
    }
    static long pictures(UploadAnswerViewController& screen) {
        long n = 0;
        for (const auto& item : screen.dataSource()) n += item && item->image() ? 1 : 0;
        return n;
    }
    void submit(UploadAnswerViewController& screen) {
        screen.showConfirmView();
        ASSERT_TRUE(shownAlert());
        ASSERT_TRUE(tapAlertButton("确定"));
        finishUpload(screen);
    }
    // The pictures go up one after another on a worker: until the service has answered.
    void finishUpload(UploadAnswerViewController& screen) {
        ASSERT_TRUE(pf::testing::runUntil([&] { return !screen.isUploading(); }, 60));
        settle(1);
    }
    std::vector<json> sentAnswers() const {
        std::vector<json> out;
        for (const auto& r : server_->requestsTo("homework/uploadAnswer"))
            if (r.rtnCode == "0000000") out.push_back(json::parse(r.fieldsJson));
        return out;
    }

    std::string album;
    std::vector<std::string> notices;
};

TEST_F(UploadAnswerScreen, ContentRulesAndTheSubmissionQuestion) {
    ASSERT_TRUE(signIn("student01"));
    auto screen = openCompose();
    EXPECT_EQ(screen->title(), "上传答案");
    ASSERT_EQ(screen->dataSource().size(), 1u);
    EXPECT_EQ(screen->mainTableView()->numberOfSections(), 1);

    // Spaces are no content: nothing to submit, and leaving asks nothing.
    type(*screen, 0, "   ");
    screen->showConfirmView();
    EXPECT_FALSE(shownAlert());
    EXPECT_EQ(toast(), "答案不能为空");
    pf::testing::runFor(3);

    // Text only: the question counts 0 pictures. An emoji in any item stops it.
    tapButton(screen->footView());
    tapButton(screen->footView());
    ASSERT_EQ(screen->dataSource().size(), 3u);
    type(*screen, 1, "第1题");
    EXPECT_EQ(screen->dataSource()[1]->picDesc().value_or(""), "第1题");
    screen->showConfirmView();
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->lblTitle()->text(), "确定提交作业");
    EXPECT_EQ(shownAlert()->lblMsg()->text(), "已上传0张图片，提交后不可修改，确定提交？");
    // A second tap while the question is up asks nothing more.
    screen->showConfirmView();
    ASSERT_TRUE(tapAlertButton("取消"));
    EXPECT_FALSE(shownAlert());
    EXPECT_TRUE(server_->requestsTo("homework/uploadAnswer").empty());
    type(*screen, 2, "好😀");
    screen->showConfirmView();
    EXPECT_FALSE(shownAlert());
    EXPECT_EQ(toast(), "提交内容不能包含表情");
    pf::testing::runFor(3);

    // The text box stops at 70 characters.
    type(*screen, 2, std::string(80, 'x'));
    EXPECT_LE(pf::Text::length(row(*screen, 2)->answerView()->textView()->textView()->text()), 70u);

    // Leaving with content asks first.
    screen->showCancelConfirmView();
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->lblTitle()->text(), "确定退出作业");
    ASSERT_TRUE(tapAlertButton("取消"));
    EXPECT_TRUE(onTop(screen));
    screen->showCancelConfirmView();
    ASSERT_TRUE(tapAlertButton("确定"));
    EXPECT_FALSE(onTop(screen));
}

TEST_F(UploadAnswerScreen, AnEmptyAnswerLeavesAtOnce) {
    ASSERT_TRUE(signIn("student01"));
    auto screen = openCompose();
    screen->showCancelConfirmView();
    EXPECT_FALSE(shownAlert());
    EXPECT_FALSE(onTop(screen));
}

TEST_F(UploadAnswerScreen, AlbumPicturesFollowTheChosenItemAndTheCameraFillsOne) {
    ASSERT_TRUE(signIn("student01"));
    auto screen = openCompose();
    tapButton(screen->footView());
    tapButton(screen->footView());
    type(*screen, 2, "第三项");
    const auto third = screen->dataSource()[2];

    // Five album photos for the second of three items: it takes the first, four new items
    // follow it, then the old third one.
    pickFromAlbum(*screen, 1, 5);
    ASSERT_EQ(screen->dataSource().size(), 7u);
    EXPECT_FALSE(screen->dataSource()[0]->image());
    for (std::size_t i = 1; i <= 5; ++i) {
        ASSERT_TRUE(screen->dataSource()[i]->image()) << i;
        const ui::Size s = screen->dataSource()[i]->image()->size();
        EXPECT_LE(std::max(s.width, s.height), 1000) << i;
    }
    EXPECT_EQ(screen->dataSource()[6], third);
    EXPECT_EQ(screen->mainTableView()->numberOfSections(), 7);

    // The camera: a big picture is scaled to fit 1000 x 1000 and fills the first item.
    ui::ImagePickerController::setCameraPicture(testPicture({3000, 2000}, ui::Color::rgb255(200, 220, 250)));
    chooseSource(*screen, 0, 1);
    auto camera = std::dynamic_pointer_cast<ui::ImagePickerController>(nav->presentedViewController());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sourceType(), ui::ImagePickerController::SourceType::Camera);
    ASSERT_TRUE(camera->pickPicture());
    pf::testing::runFor(1);
    ASSERT_TRUE(screen->dataSource()[0]->image());
    EXPECT_EQ(screen->dataSource()[0]->image()->size().width, 1000);
    EXPECT_NEAR(screen->dataSource()[0]->image()->size().height, 1000.0 * 2000 / 3000, 1);
    EXPECT_FALSE(nav->presentedViewController());
    // The row shows the item's picture.
    EXPECT_EQ(row(*screen, 0)->answerView()->imageView()->image(), screen->dataSource()[0]->image());

    // An item with a picture opens the browser at it; deleting it there keeps the item's text.
    type(*screen, 3, "第四项");
    tapButton(row(*screen, 3)->answerView()->addImageBtn());
    pf::testing::runFor(1.5);
    auto browser = std::dynamic_pointer_cast<HWPhotoBrowser>(nav->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->isEditting());
    ASSERT_EQ(browser->photos()->size(), 6u);
    EXPECT_EQ(browser->currentIndex(), 3);
    EXPECT_EQ((*browser->photos())[3]->image(), screen->dataSource()[3]->image());
    browser->deleteCurrentPhoto();
    pf::testing::runFor(1.5);
    EXPECT_FALSE(screen->dataSource()[3]->image());
    EXPECT_EQ(screen->dataSource()[3]->picDesc().value_or(""), "第四项");
    EXPECT_EQ(screen->dataSource().size(), 7u);
    EXPECT_EQ(pictures(*screen), 5);
    if (nav->presentedViewController()) browser->dismissBrowser();
    pf::testing::runFor(1.5);

    // No camera, and refused permissions.
    ui::ImagePickerController::resetDevice();
    tapButton(screen->footView());
    chooseSource(*screen, 7, 1);
    EXPECT_FALSE(nav->presentedViewController());
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Denied);
    chooseSource(*screen, 7, 2);
    EXPECT_FALSE(shownPicker());
    EXPECT_FALSE(screen->dataSource()[7]->image());
}

// The pictures land on the item they were picked for, even when another item was tapped
// while they were being prepared.
TEST_F(UploadAnswerScreen, AlbumPicturesLandOnTheItemTheyWerePickedFor) {
    ASSERT_TRUE(signIn("student01"));
    auto screen = openCompose();
    tapButton(screen->footView());
    tapButton(screen->footView());
    const auto first = screen->dataSource()[0];
    const auto second = screen->dataSource()[1];
    const auto third = screen->dataSource()[2];
    pickFromAlbum(*screen, 1, 2, [&] {
        auto cell = row(*screen, 0);
        ASSERT_TRUE(cell);
        screen->answerItemTableCellAddImageBtnClicked(*cell, *cell->answerView()->addImageBtn());
        if (auto sheet = shownSheet()) sheet->removeFromSuperview();
        const auto subviews = screen->view()->subviews();
        for (const auto& sub : subviews)
            if (std::dynamic_pointer_cast<KVRActionSheetViewForPad>(sub)) sub->removeFromSuperview();
    });
    ASSERT_EQ(screen->dataSource().size(), 4u);
    EXPECT_EQ(screen->dataSource()[0], first);
    EXPECT_FALSE(first->image());
    EXPECT_EQ(screen->dataSource()[1], second);
    EXPECT_TRUE(second->image());
    EXPECT_TRUE(screen->dataSource()[2]->image());
    EXPECT_EQ(screen->dataSource()[3], third);
    EXPECT_FALSE(third->image());
}

TEST_F(UploadAnswerScreen, FivePhotosAndTextArriveWholeOrNotAtAllAndARetryWorks) {
    ASSERT_TRUE(signIn("student01"));
    auto screen = openCompose();
    pickFromAlbum(*screen, 0, 5);
    ASSERT_EQ(screen->dataSource().size(), 5u);
    tapButton(screen->footView());
    type(*screen, 5, "第6题见草稿");
    tapButton(screen->footView());  // an empty item, left out

    // The file server fails: the upload's text, nothing reached the homework, all kept.
    server_->setFault("rest/v1/uploadFile", {0, 500});
    screen->showConfirmView();
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->lblMsg()->text(), "已上传5张图片，提交后不可修改，确定提交？");
    ASSERT_TRUE(tapAlertButton("确定"));
    finishUpload(*screen);
    EXPECT_EQ(toast(), "上传图片失败");
    EXPECT_TRUE(onTop(screen));
    EXPECT_FALSE(screen->isUploading());
    EXPECT_TRUE(server_->requestsTo("homework/uploadAnswer").empty());
    EXPECT_EQ(pictures(*screen), 5);
    EXPECT_EQ(screen->dataSource()[5]->picDesc().value_or(""), "第6题见草稿");
    server_->clearFaults();
    pf::testing::runFor(3);

    // The app server fails after the pictures went up: its text, the screen stays.
    server_->setFault("homework/uploadAnswer", {0, 500, false, false, 1});
    submit(*screen);
    EXPECT_TRUE(onTop(screen));
    EXPECT_TRUE(sentAnswers().empty());
    EXPECT_EQ(pictures(*screen), 5);
    EXPECT_TRUE(notices.empty());
    pf::testing::runFor(3);

    // Again: one submission of six items in order, the pictures the student stored.
    submit(*screen);
    const auto sent = sentAnswers();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0]["items"].size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(sent[0]["items"][i]["picUrl"].get<std::string>().empty());
    EXPECT_EQ(sent[0]["items"][5]["picDesc"], "第6题见草稿");
    EXPECT_FALSE(sent[0]["items"][5].contains("picUrl") && !sent[0]["items"][5]["picUrl"].get<std::string>().empty());
    EXPECT_EQ(notices, (std::vector<std::string>{"HW1003"}));
    EXPECT_EQ(toast(), "提交成功");
    EXPECT_FALSE(onTop(screen));
    // Every stored answer picture comes back from the file server.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(fetchPicture(sent[0]["items"][i]["picUrl"])) << i;
}

TEST_F(UploadAnswerScreen, ASubmissionIsNeverSentTwice) {
    ASSERT_TRUE(signIn("student01"));
    auto screen = openCompose();
    type(*screen, 0, "只有文字");
    // The file server is slow: taps while the submission is under way start nothing.
    server_->setFault("homework/uploadAnswer", {0.5, 0, false, false, -1});
    screen->showConfirmView();
    ASSERT_TRUE(tapAlertButton("确定"));
    EXPECT_TRUE(screen->isUploading());
    screen->showConfirmView();
    EXPECT_FALSE(shownAlert());
    screen->uploadAnswer();
    finishUpload(*screen);
    EXPECT_EQ(server_->requestsTo("homework/uploadAnswer").size(), 1u);
    EXPECT_EQ(sentAnswers().size(), 1u);
    EXPECT_EQ(notices.size(), 1u);
    // The service refuses a second submission of the same homework.
    server_->clearFaults();
    auto again = openCompose();
    type(*again, 0, "再交一次");
    submit(*again);
    EXPECT_EQ(toast(), "作业已提交，不能重复提交");
    EXPECT_TRUE(onTop(again));
}

TEST_F(UploadAnswerScreen, GalleryOnPhoneAndPad) {
    for (bool pad : {false, true}) {
        useDevice(pad);
        ASSERT_TRUE(signIn("student01"));
        auto screen = openCompose();
        pickFromAlbum(*screen, 0, 2);
        type(*screen, 0, "第1-3题");
        tapButton(screen->footView());
        screen->mainTableView()->setContentOffset({0, 0});
        pf::testing::runFor(1);
        EXPECT_TRUE(ui::render(window, galleryFolder() + (pad ? "/compose-pad.png" : "/compose-phone.png"), 1));
        // The rows: 100 (130 on a pad) high, 20 apart; the picture 80 (90) square.
        auto first = row(*screen, 0);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->frame().size.height, pad ? 130 : 100);
        EXPECT_EQ(first->answerView()->addImageBtn()->frame().size.width, pad ? 90 : 80);
        EXPECT_EQ(screen->mainTableView()->frame().minX(), pad ? 30 : 0);
        nav->popToRootViewControllerAnimated(false);
        pf::testing::runFor(1);
    }
}

}  // namespace
}  // namespace kvr
