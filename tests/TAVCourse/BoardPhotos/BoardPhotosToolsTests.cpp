// The tablet's tool bar types and the board's feedback on the bar, the photo size rule,
// who may add photos on each device, and a teacher's own photo page through the sandbox.

#include "Base/Overlays/SystemAlertView.h"
#include "BoardPhotosFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "TAVCourse/Board/CourseTool.h"

namespace boardphotostest {
namespace {

TEST(BoardPhotosResize, PicturesAreFittedInto800By600) {
    struct Case {
        ui::Size in, out;
    };
    for (const Case c : {Case{{1000, 900}, {800, 720}}, Case{{900, 1200}, {450, 600}}, Case{{800, 600}, {800, 600}},
                         Case{{640, 480}, {640, 480}}}) {
        SCOPED_TRACE(testing::Message() << c.in.width << "x" << c.in.height);
        auto picture = boardPhotosPicture(c.in.width, c.in.height);
        auto out = kvr::CourseViewControllerCore::photoForUpload(picture);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->size().width, c.out.width);
        EXPECT_EQ(out->size().height, c.out.height);
        if (c.in.width <= 800 && c.in.height <= 600) {
            EXPECT_EQ(out, picture);
        }
    }
}

class BoardPhotosTools : public BoardPhotosTest {};

// The pen and shape bits of a draw type (the eraser adds a bit of its own).
constexpr std::uint64_t kBoardPhotosShapeBits = 4 | 8 | 16 | 32 | 512;

std::vector<std::shared_ptr<kvr::SystemAlertView>> boardPhotosAlertsClosed() {
    auto shown = kvr::SystemAlertView::visibleAlertViews();
    for (auto& alert : shown) alert->dismissWithClickedButtonIndexAnimated(0, false);
    return shown;
}

TEST_F(BoardPhotosTools, ToolTypesOnTheTeachersBoard) {
    auto& side = enter("teacher01", true);
    auto screen = pad(side);
    auto board = screen->courseWareView();
    auto tool = screen->toolView();
    ASSERT_TRUE(board && board->drawMainView() && tool);
    struct Case {
        long type;
        bool flag;
        bool eraserBefore, canEditBefore;
        bool eraserAfter, canEditAfter;
    };
    const Case cases[] = {
        {13, true, true, false, true, false},   // the tool box changes nothing
        {14, false, true, true, true, true},    // nor the screen button
        {2, true, true, false, false, false},   // only the eraser goes off
        {4, false, false, false, true, true},   // eraser tapped while off: on, touches allowed
        {4, true, true, true, false, false},    // tapped while on: off, touches blocked
        {3, true, true, false, false, true},    // a shape: eraser off, touches allowed
        {1, true, true, false, false, true},    // the pen follows its flag
        {1, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " flag " << c.flag);
        board->setEraserStatus(c.eraserBefore);
        board->setCanEdit(c.canEditBefore);
        board->drawMainView()->selectLine();
        screen->clickWithToolTypeAndIsSelected(c.type, c.flag);
        EXPECT_EQ(board->isEraser(), c.eraserAfter);
        EXPECT_EQ(board->canEdit(), c.canEditAfter);
        if (c.type == 4) {
            EXPECT_EQ(tool->eraserButton()->isSelected(), !c.flag);
        }
        // A teacher's pen tap takes the drawing view back to the free pen.
        EXPECT_EQ(board->drawMainView()->drawTypeNumber() & kBoardPhotosShapeBits, c.type == 1 ? 4u : 8u);
    }

    // The board's page kind and eraser reports mirrored on the bar.
    struct Kind {
        std::int64_t kind;
        bool paper, camera;
    };
    tool->paperButton()->setSelected(true);
    for (const Kind k : {Kind{3, false, true}, Kind{7, false, true}, Kind{2, true, false}, Kind{4, false, false}}) {
        SCOPED_TRACE(k.kind);
        screen->changePageWithType(k.kind);
        EXPECT_EQ(tool->paperButton()->isSelected(), k.paper);
        EXPECT_EQ(tool->cameraButton()->isSelected(), k.camera);
    }
    board->setEraserStatus(true);
    tool->eraserButton()->setSelected(true);
    board->drawMainView()->selectRect();
    screen->changeEarserState(true);
    EXPECT_FALSE(board->isEraser());
    EXPECT_FALSE(tool->eraserButton()->isSelected());
    EXPECT_TRUE(tool->graphButton()->isSelected());
    EXPECT_FALSE(tool->drawButton()->isSelected());
}

TEST_F(BoardPhotosTools, AStudentsPenTapOnlyAllowsTouches) {
    auto& side = enter("student01", true);
    auto screen = pad(side);
    auto board = screen->courseWareView();
    board->drawMainView()->selectLine();
    board->setEraserStatus(true);
    screen->clickWithToolTypeAndIsSelected(1, true);
    EXPECT_TRUE(board->canEdit());
    EXPECT_TRUE(board->isEraser());
    EXPECT_EQ(board->drawMainView()->drawTypeNumber() & kBoardPhotosShapeBits, 8u);
    screen->clickWithToolTypeAndIsSelected(1, false);
    EXPECT_FALSE(board->canEdit());

    // Alone in the lesson the student may not add photos: a tip, no picker.
    screen->courseCameraToolSelect(1);
    EXPECT_EQ(boardPhotosTips(*screen), "老师未进入教室，照片暂不能同步哦~");
    EXPECT_FALSE(shownPicker(side));
}

TEST_F(BoardPhotosTools, TheTeachersPickersAndTheirRefusals) {
    auto& side = enter("teacher01", true);
    auto screen = pad(side);
    // System alerts are the process's: one an earlier test left open is not this test's.
    boardPhotosAlertsClosed();

    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Denied);
    screen->courseCameraToolSelect(1);
    auto alerts = boardPhotosAlertsClosed();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "温馨提示");
    EXPECT_EQ(alerts[0]->message(), "请在设备的\"设置-隐私-照片\"中允许访问照片");
    EXPECT_FALSE(shownPicker(side));

    // No front camera on this device.
    screen->courseCameraToolSelect(0);
    alerts = boardPhotosAlertsClosed();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "警告");
    EXPECT_EQ(alerts[0]->message(), "摄像头不可用");
    EXPECT_FALSE(shownPicker(side));

    kvr::UIImagePickerControllerCategory::setCameraDeviceAvailable(kvr::UIImagePickerControllerCategory::CameraDeviceFront,
                                                                   true);
    screen->courseCameraToolSelect(0);
    auto picker = shownPicker(side);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerController::SourceType::Camera);
    screen->toolView()->cameraButton()->setSelected(true);
    picker->cancel();
    // The picker's dismissal is animated: late on a loaded machine.
    EXPECT_TRUE(pf::testing::runUntil([&] { return !shownPicker(side); }));
    EXPECT_FALSE(screen->toolView()->cameraButton()->isSelected());
    EXPECT_TRUE(ui::Application::shared().isIdleTimerDisabled());
    EXPECT_TRUE(server_->requestsTo("rest/v1/uploadFile").empty());
}

TEST_F(BoardPhotosTools, ATeachersPhotoBecomesAPhotoPage) {
    auto& side = enter("teacher01", true);
    auto screen = pad(side);
    auto board = screen->courseWareView();
    screen->clickWithToolTypeAndIsSelected(8, false);
    auto picker = shownPicker(side);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerController::SourceType::PhotoLibrary);
    // The staff's photo pages start with the add-photo cell.
    const std::size_t before = board->pages().cameraArray().size();
    ASSERT_TRUE(picker->pickPicture());
    ASSERT_TRUE(pf::testing::runUntil([&] { return board->pages().cameraArray().size() == before + 1; }));
    EXPECT_NE(board->getCameraImageUrls().find(std::string("https://") + kBoardPhotosHost + "/files/"),
              std::string::npos);
    EXPECT_EQ(board->pageType(), 3);
    EXPECT_TRUE(screen->toolView()->cameraButton()->isSelected());
    EXPECT_EQ(boardPhotosWindowToast(), "图片上传成功");
    ASSERT_EQ(server_->requestsTo("course/sync").size(), 1u);

    // The history item with the strip already open switches without closing it.
    screen->toolView()->pickerButton()->setSelected(true);
    screen->clickWithToolTypeAndIsSelected(9, false);
    pf::testing::runFor(1);
    EXPECT_FALSE(board->courseWareMiniViewIsShow());
    EXPECT_TRUE(screen->toolView()->pickerButton()->isSelected());
    // Without it the strip opens and the thumbnail button follows.
    screen->toolView()->pickerButton()->setSelected(false);
    screen->clickWithToolTypeAndIsSelected(9, false);
    EXPECT_TRUE(board->courseWareMiniViewIsShow());
    EXPECT_TRUE(screen->toolView()->pickerButton()->isSelected());
    screen->clickWithToolTypeAndIsSelected(10, true);
    pf::testing::runFor(1);
    EXPECT_FALSE(board->courseWareMiniViewIsShow());
    EXPECT_FALSE(screen->toolView()->pickerButton()->isSelected());
}

TEST_F(BoardPhotosTools, APhotoChosenFromTheAlbumBecomesAPhotoPage) {
    // No settable picture: the photo comes from the album the picker shows, as in the window.
    ui::ImagePickerController::setLibraryPicture(nullptr);
    const std::string album = pf::testing::freshDirectory("BoardPhotosAlbum");
    ASSERT_TRUE(ui::writeSamplePhotoAlbum(album, 6, 1, pf::Date::now()));
    ui::PhotoAlbum::setFolder(album);
    auto& side = enter("teacher01", true);
    auto screen = pad(side);
    auto board = screen->courseWareView();
    screen->clickWithToolTypeAndIsSelected(8, false);
    auto picker = shownPicker(side);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(pf::testing::runUntil([&] { return picker->hasLoadedLibrary(); }));
    ASSERT_EQ(picker->libraryCells().size(), 6u);
    const std::size_t before = board->pages().cameraArray().size();
    pf::testing::tap(picker->libraryCells()[3]);
    pf::testing::tap(picker->pickButton());
    ASSERT_TRUE(pf::testing::runUntil([&] { return board->pages().cameraArray().size() == before + 1; }));
    EXPECT_EQ(board->pageType(), 3);
    EXPECT_EQ(server_->requestsTo("course/sync").size(), 1u);
    ui::PhotoAlbum::setFolder("");
}

// The photo page shows as its registration answers, while that request's spinner is still
// shrinking away: a stroke begun then is the page's, not lost on an overlay already told
// to go. The registration answers late (a slow line or a busy device), after the picker has
// left, so the page comes up under nothing else.
TEST_F(BoardPhotosTools, AStrokeDrawnAsThePhotoPageShowsReachesTheBoard) {
    kvr::sandbox::Fault late;
    late.delaySeconds = 1;
    server_->setFault("course/sync", late);
    auto& side = enter("teacher01", true);
    // The entry's loading cover has left the window.
    ASSERT_TRUE(pf::testing::runUntil([&] { return !side.overlay || !side.overlay->window(); }));
    auto screen = pad(side);
    auto board = screen->courseWareView();
    auto draw = board->drawMainView();
    ASSERT_TRUE(draw && draw->teaImageView());
    screen->clickWithToolTypeAndIsSelected(kvr::CourseToolTypeDraw, true);
    ASSERT_TRUE(board->canEdit());
    const std::size_t before = board->pages().cameraArray().size();
    screen->clickWithToolTypeAndIsSelected(kvr::CourseToolTypeAlbum, false);
    auto picker = shownPicker(side);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->pickPicture());
    ASSERT_TRUE(pf::testing::runUntil([&] { return !shownPicker(side); }));
    ASSERT_TRUE(pf::testing::runUntil([&] {
        return board->pages().cameraArray().size() == before + 1 &&
               board->pageType() == kvr::CourseWarePageModel::kKindPhoto;
    }));
    const std::int32_t page = board->board()->pageId();
    // Nothing runs between the page shown and the finger down: the spinner is mid-fade.
    const ui::Rect b = draw->bounds();
    pf::testing::drag(draw, {b.size.width * 0.3, b.size.height * 0.55}, {b.size.width * 0.45, b.size.height * 0.75}, 6,
                      0.05);
    EXPECT_TRUE(pf::testing::runUntil([&] { return draw->teaImageView()->cachedStrokes(page).size() == 1; }));
}

TEST_F(BoardPhotosTools, APhotoPageIdBeyondTheBoardsRangeIsAFailedRegistration) {
    auto& side = enter("teacher01", true);
    auto screen = pad(side);
    auto board = screen->courseWareView();
    auto state = board->board();
    ASSERT_TRUE(state);
    // The page id is the server's photo count after the courseware pages; with this many
    // pages the new photo's id passes the board's 32 bits.
    state->setCoursewareCount(std::uint64_t{1} << 31);
    const std::int32_t pageBefore = state->pageId();
    const std::size_t photosBefore = board->pages().cameraArray().size();
    screen->clickWithToolTypeAndIsSelected(8, false);
    auto picker = shownPicker(side);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->pickPicture());
    ASSERT_TRUE(pf::testing::runUntil([&] { return boardPhotosWindowToast() == "拍照后上传拍照课件url给服务端失败"; }));
    EXPECT_EQ(server_->requestsTo("course/sync").size(), 1u);
    pf::testing::runFor(0.5);
    EXPECT_EQ(state->pageId(), pageBefore);
    EXPECT_EQ(board->pages().cameraArray().size(), photosBefore);
    EXPECT_NE(board->pageType(), 3);
}

TEST_F(BoardPhotosTools, ThePhonesSheetAndPickers) {
    auto& side = enter("student01", false);
    auto screen = phone(side);
    auto sender = ui::Button::create();
    // Nobody to take the photo: a toast and no sheet.
    screen->actionCamera(sender);
    EXPECT_EQ(boardPhotosWindowToast(), "老师未进入教室，照片暂不能同步哦~");
    EXPECT_FALSE(screen->actionSheet());
    EXPECT_FALSE(sender->isSelected());

    // The album opens without any permission test.
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Denied);
    screen->openAlbum();
    auto picker = shownPicker(side);
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->navigationBarTintColor().has_value());
    picker->cancel();
    // The picker's dismissal is animated: late on a loaded machine.
    EXPECT_TRUE(pf::testing::runUntil([&] { return !shownPicker(side); }));

    // The camera needs its permission, then a camera.
    pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Denied);
    screen->openCamera();
    auto alerts = boardPhotosAlertsClosed();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "提示");
    pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Authorized);
    screen->openCamera();
    alerts = boardPhotosAlertsClosed();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "该设备没有照相机");
    EXPECT_FALSE(shownPicker(side));
}

}  // namespace
}  // namespace boardphotostest
