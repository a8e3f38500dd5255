// End to end against the sandbox, through the screens: the student lists homework by each
// state filter, opens one, picks photos from the sample album, writes a text and submits;
// the teacher opens it, annotates a picture, marks every answer and finishes; the student
// then sees the marks and the annotated picture, red where the teacher drew. Run against
// both reply forms of the sandbox.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Base/Routing/BaseRoute.h"
#include "Base/Routing/RouteHelper.h"
#include "BaseDatas/Model/NameValueModel.h"
#include "HomeWork/Annotation/HomeWorkCommentView.h"
#include "HomeWork/Annotation/HomeWorkCommentViewController.h"
#include "HomeWork/BaseHomeWorkViewController.h"
#include "HomeWork/Check/HomeWorkCheckViewController.h"
#include "HomeWork/Compose/AnswerItemTableCell.h"
#include "HomeWork/Compose/UploadAnswerViewController.h"
#include "HomeWork/Detail/HomeworkDetailViewController.h"
#include "HomeWorkScreenFixture.h"
#include "KVRImagePicker/Controllers/SelectImagesViewController.h"
#include "KVRImagePicker/Main/DataManager.h"
#include "KVRImagePicker/Views/SelectImageViewCell.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "PublicUIClass/Dialogs/KVRActionSheetViewForPad.h"
#include "PublicUIClass/TextInput/PWTextView.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "sandbox/lib/SampleAlbum.h"
#include "TAVDatas/Model/AnswerItemModel.h"
#include "TAVDatas/Model/HomeWorkDetailModel.h"
#include "TAVDatas/Model/HomeWorkModel.h"

namespace kvr {
namespace {

using nlohmann::json;

// The two screens the detail's button opens, as the application's routes push them.
class HwbComposeRoute : public BaseRoute {
public:
    using BaseRoute::BaseRoute;
    // The id is set before the push, so the screen already has it when it appears. With no caller,
    // or a caller outside a navigation controller, nothing is pushed.
    void navigationToViewControllerAction() override {
        auto screen = UploadAnswerViewController::create();
        screen->setHomeworkId(stringValue(parameters(), "homeworkId"));
        if (auto caller = selfViewController(); caller && caller->navigationController())
            caller->navigationController()->pushViewControllerAnimated(screen, false);
    }
};

// Besides the id this route carries the answers already loaded by the caller, under the key
// "dataSource".
class HwbCheckRoute : public BaseRoute {
public:
    using BaseRoute::BaseRoute;
    void navigationToViewControllerAction() override {
        auto screen = HomeWorkCheckViewController::create();
        screen->setHomeworkId(stringValue(parameters(), "homeworkId"));
        // The pointer form of any_cast yields null for a value of another type instead of
        // throwing, so a missing or mistyped list just leaves the screen's own data source as
        // created.
        if (auto it = parameters().find("dataSource"); it != parameters().end())
            if (auto list = std::any_cast<HomeWorkCheckViewController::AnswerList>(&it->second))
                screen->setDataSource(*list);
        if (auto caller = selfViewController(); caller && caller->navigationController())
            caller->navigationController()->pushViewControllerAnimated(screen, false);
    }
};

// Each test of this fixture runs once per reply form. The routes, permissions, album folder and
// picker data set up here are shared by the whole process, so whatever SetUp changes must be
// undone in TearDown or it reaches the next test.
class HomeworkSubmitAndCheck : public testing::InEveryReplyForm<testing::HwbScreenFixture> {
protected:
    void SetUp() override {
        InEveryReplyForm::SetUp();
        // A failed ASSERT in the base only returns from the base's SetUp. Without this check the
        // lines below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        // The pad's homework column beside the user centre's 360-point list.
        window->setFrame({0, 0, 1024 - 360, 768});
        BaseRoute::load();
        BaseRoute::registerRouteClass("UploadAnswerViewController", [](const RouteParameters& p) -> std::unique_ptr<BaseRoute> {
            return std::make_unique<HwbComposeRoute>(p);
        });
        BaseRoute::registerRouteClass("HomeWorkCheckViewController", [](const RouteParameters& p) -> std::unique_ptr<BaseRoute> {
            return std::make_unique<HwbCheckRoute>(p);
        });
        pf::Permissions::reset();
        pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
        album = pf::testing::freshDirectory("HomeworkFlowAlbum");
        // The photos must be on disk before the album is pointed at the folder; the picker then
        // finds only these. Thumbnails and selections left from an earlier test are dropped next.
        ASSERT_TRUE(sandbox::seedSampleAlbum(album));
        ui::PhotoAlbum::setFolder(album);
        ui::PhotoLibrary::clearThumbnailCache();
        DataManager::sharedDataManager()->cleanData();
    }
    void TearDown() override {
        BaseRoute::unregisterRouteClass("UploadAnswerViewController");
        BaseRoute::unregisterRouteClass("HomeWorkCheckViewController");
        InEveryReplyForm::TearDown();
        DataManager::sharedDataManager()->cleanData();
        ui::PhotoAlbum::setFolder("");
        pf::Permissions::reset();
    }
    // Null when the top screen is of another type, so asserting on the result also checks which
    // screen was reached.
    template <class Screen>
    std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(nav->topViewController());
    }
    // Pops whatever the previous user left open and builds a new list, so the rows are loaded for
    // the user signed in now.
    std::shared_ptr<BaseHomeWorkViewController> openList() {
        nav->popToRootViewControllerAnimated(false);
        auto list = BaseHomeWorkViewController::create();
        nav->pushViewControllerAnimated(list, false);
        settle(1);
        return list;
    }
    // Picks a state through the menu's selection callback, without opening the menu. The states
    // are the last column of the menu; false means there is no column or no option of that name.
    static bool pickState(BaseHomeWorkViewController& list, const std::string& name) {
        auto& bar = *list.jpullDownListMenu();
        // The size is made signed before the subtraction: an empty menu gives -1 and is caught
        // below, where an unsigned 0 - 1 would wrap to a huge index.
        const auto header = static_cast<std::int64_t>(bar.menuDataArray().size()) - 1;
        if (header < 0) return false;
        for (const auto& option : bar.menuDataArray()[static_cast<std::size_t>(header)])
            if (option.name == name) {
                bar.handleSelectDataBlock()(option, header);
                return true;
            }
        return false;
    }
    // Reads the list's data, not its cells, so rows scrolled out of view count too. A homework
    // without an id shows up as an empty string, which keeps positions equal to row numbers.
    static std::vector<std::string> shownIds(const BaseHomeWorkViewController& list) {
        std::vector<std::string> ids;
        for (const auto& h : list.dataSource()) ids.push_back(h->homeworkId().value_or(""));
        return ids;
    }
    // Opens the homework's row of the list: the detail, loaded.
    std::shared_ptr<HomeworkDetailViewController> openRow(BaseHomeWorkViewController& list, const std::string& id) {
        const auto ids = shownIds(list);
        const auto at = std::find(ids.begin(), ids.end(), id);
        if (at == ids.end()) return nullptr;
        // The position in the data is the row number in section 0. The selection handler is called
        // directly, so the row need not be visible.
        list.tableViewDidSelectRowAtIndexPath(*list.mainTableView(),
                                              ui::IndexPath::indexPathForRowInSection(long(at - ids.begin()), 0));
        settle(1);
        return top<HomeworkDetailViewController>();
    }
    // Takes the first `count` photos of the album for the first item of a new composition. It
    // returns void because the ASSERT macros need that.
    void pickAlbumPhotos(UploadAnswerViewController& screen, int count) {
        auto& table = *screen.mainTableView();
        table.layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<AnswerItemTableCell>(
            table.cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, 0)));
        ASSERT_TRUE(cell);
        tapButton(cell->answerView()->addImageBtn());
        std::shared_ptr<KVRActionSheetViewForPad> sheet;
        for (const auto& sub : screen.view()->subviews())
            if (auto s = std::dynamic_pointer_cast<KVRActionSheetViewForPad>(sub)) sheet = s;
        ASSERT_TRUE(sheet);
        // The choice goes straight to the screen's handler, 2 being the album. The sheet itself
        // was never tapped, so it is taken away by hand afterwards.
        screen.actionSheetClickedButtonAtIndex(*sheet, 2);
        sheet->removeFromSuperview();
        pf::testing::runFor(1);
        std::shared_ptr<KVRImagePickerViewController> picker;
        // The picker is the root of a window of its own, not a screen presented by the navigation
        // controller, so the windows are searched.
        for (const auto& w : ui::Application::shared().windows())
            if (auto p = std::dynamic_pointer_cast<KVRImagePickerViewController>(w->rootViewController())) picker = p;
        ASSERT_TRUE(picker);
        auto grid = picker->firstGrid();
        // The grid gets its album some time after it appears; before that there are no photos to
        // tap.
        ASSERT_TRUE(pf::testing::runUntil([&] { return grid->groupModel() != nullptr; }, 10));
        pf::testing::runFor(0.5);
        for (int i = 0; i < count; ++i) {
            grid->collectionView()->layoutIfNeeded();
            const auto ip = ui::IndexPath::indexPathForItemInSection(i, 0);
            // A collection view has cells only for items in view, so each photo is scrolled to and
            // laid out before its cell is asked for.
            grid->collectionView()->scrollToItemAtIndexPathAtScrollPositionAnimated(ip, 0, false);
            grid->collectionView()->layoutIfNeeded();
            auto photo = std::dynamic_pointer_cast<SelectImageViewCell>(grid->collectionView()->cellForItemAtIndexPath(ip));
            ASSERT_TRUE(photo);
            pf::testing::tap(photo->selectedButton());
            pf::testing::runFor(0.3);
        }
        pf::testing::tap(picker->okBtn());
        // A new composition has one item: the first photo fills it and each further photo adds
        // one, so 2 photos end at 2 items. The size signals arrival only from two photos up.
        ASSERT_TRUE(pf::testing::runUntil([&] { return screen.dataSource().size() == std::size_t(count); }, 20));
        pf::testing::runFor(0.5);
    }

    std::string album;
};

// The parts build on each other: HW1003 is handed in, marked and read back, and the picture
// addresses kept in `answerPicture` and `remark` are compared at the end.
TEST_P(HomeworkSubmitAndCheck, TheStudentSubmitsTheTeacherAnnotatesAndChecksAndTheStudentSeesIt) {
    // --- The student: every state filter, then the homework not handed in yet.
    ASSERT_TRUE(signIn("student01"));
    auto list = openList();
    struct Filter {
        const char* name;
        std::vector<std::string> ids;
    };
    // An empty id list means only the number of rows is checked. The unfiltered entry has to stay
    // last: the list keeps the filter of the last round, and HW1003 must still be in it for
    // openRow below.
    for (const Filter& f : {Filter{"未提交", {"HW1003"}}, Filter{"已提交", {"HW1002"}}, Filter{"已完成", {"HW1001"}},
                            Filter{"全部类型", {}}}) {
        ASSERT_TRUE(pickState(*list, f.name)) << f.name;
        settle(1);
        if (f.ids.empty())
            EXPECT_EQ(shownIds(*list).size(), 3u) << f.name;
        else
            EXPECT_EQ(shownIds(*list), f.ids) << f.name;
    }
    auto detail = openRow(*list, "HW1003");
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->confirmButton());
    EXPECT_EQ(detail->confirmButton()->titleForState(ui::ControlStateNormal).value_or(""), "上传答案");
    detail->uploadClick();
    pf::testing::runFor(1);
    auto compose = top<UploadAnswerViewController>();
    ASSERT_TRUE(compose);
    EXPECT_EQ(compose->homeworkId(), "HW1003");
    pickAlbumPhotos(*compose, 2);
    compose->mainTableView()->layoutIfNeeded();
    auto firstRow = std::dynamic_pointer_cast<AnswerItemTableCell>(
        compose->mainTableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(0, 0)));
    ASSERT_TRUE(firstRow);
    // Typed text goes to whichever view has the focus, so the first item's text box must take it
    // before typeText.
    firstRow->answerView()->textView()->textView()->becomeFirstResponder();
    pf::testing::typeText("第1-2题");
    compose->dismissKeyboard();
    compose->showConfirmView();
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(pf::testing::runUntil([&] { return !compose->isUploading(); }, 30));
    settle(1);
    // Back on the detail, which reloaded: the answers, no button.
    ASSERT_EQ(top<HomeworkDetailViewController>(), detail);
    ASSERT_TRUE(detail->detailModel());
    // The type is 2 once the answers are in and 3 after the teacher has finished.
    EXPECT_EQ(detail->detailModel()->homeworkType(), 2);
    ASSERT_EQ(detail->detailModel()->answers().size(), 2u);
    EXPECT_EQ(detail->detailModel()->answers()[0]->picDesc().value_or(""), "第1-2题");
    const std::string answerPicture = detail->detailModel()->answers()[0]->picUrl().value_or("");
    ASSERT_FALSE(answerPicture.empty());

    // --- The teacher: the answers, an annotation of the first picture, both marks, done.
    ASSERT_TRUE(signIn("teacher01"));
    list = openList();
    detail = openRow(*list, "HW1003");
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->confirmButton());
    EXPECT_EQ(detail->confirmButton()->titleForState(ui::ControlStateNormal).value_or(""), "批改作业");
    EXPECT_TRUE(detail->confirmButton()->isEnabled());
    // The same call that opened the composition for the student opens the marking screen for the
    // teacher.
    detail->uploadClick();
    settle(2);
    auto check = top<HomeWorkCheckViewController>();
    ASSERT_TRUE(check);
    ASSERT_EQ(check->dataSource().size(), 2u);
    EXPECT_EQ(check->page(), 0);
    auto cell = check->getCurrentCell();
    ASSERT_TRUE(cell);
    tapButton(cell->buttonComment());
    auto comment = std::dynamic_pointer_cast<HomeWorkCommentViewController>(nav->presentedViewController());
    ASSERT_TRUE(comment);
    // The picture arrives after the screen does, and the size read below means something only once
    // it is there.
    ASSERT_TRUE(pf::testing::runUntil([&] { return comment->imageView()->image() != nullptr; }, 20));
    settle(1);
    const ui::Size shown = comment->imageSize();
    ASSERT_GT(shown.width, 100);
    // A thick diagonal of the pen across the picture's middle.
    auto& layer = *comment->drawView();
    // Both ends lie at 0.3 of the height, so the stroke is level. On a 600 x 800 picture it runs
    // from (120, 240) to (480, 240); the colour checks at the end rely on these fractions.
    const ui::Point from{shown.width * 0.2, shown.height * 0.3}, to{shown.width * 0.8, shown.height * 0.3};
    auto touch = pf::testing::touchDown(layer, from);
    // Twenty even steps, the last landing exactly on `to`; at a width of 600 each is 18 points.
    for (int i = 1; i <= 20; ++i)
        pf::testing::touchMove(touch, {from.x + (to.x - from.x) * i / 20, from.y});
    pf::testing::touchUp(touch);
    tapButton(comment->buttonSumit());
    ASSERT_TRUE(pf::testing::runUntil([&] { return !comment->isSaving(); }, 60));
    settle(2);
    EXPECT_FALSE(nav->presentedViewController());
    const std::string remark = check->dataSource()[0]->remarkPicUrl().value_or("");
    ASSERT_FALSE(remark.empty());
    // The visible cell must hold the new address too, not only the screen's data.
    EXPECT_EQ(check->getCurrentCell()->answerModel()->remarkPicUrl().value_or(""), remark);

    tapButton(check->arrayToolButton()[0]);  // 正确
    settle();
    tapButton(check->buttonNext());
    pf::testing::runFor(1);
    tapButton(check->arrayToolButton()[1]);  // 半对
    settle();
    // On the last answer the same button no longer moves on but asks whether to finish, hence the
    // alert.
    tapButton(check->buttonNext());           // 完成批改
    ASSERT_TRUE(tapAlertButton("确定"));
    settle(2);
    EXPECT_EQ(server_->requestsTo("homework/done").size(), 1u);
    ASSERT_EQ(top<HomeworkDetailViewController>(), detail);
    ASSERT_TRUE(detail->detailModel());
    EXPECT_EQ(detail->detailModel()->homeworkType(), 3);
    EXPECT_FALSE(detail->confirmButton());

    // --- The student again: the marks and the annotated picture.
    ASSERT_TRUE(signIn("student01"));
    list = openList();
    ASSERT_TRUE(pickState(*list, "已完成"));
    settle(1);
    // The order is compared as well: the newly finished homework comes before the older one.
    EXPECT_EQ(shownIds(*list), (std::vector<std::string>{"HW1003", "HW1001"}));
    detail = openRow(*list, "HW1003");
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->detailModel());
    const auto& answers = detail->detailModel()->answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]->checked(), 1);
    // The stored mark is not the button's index: the first button gives 1, the second 3.
    EXPECT_EQ(answers[1]->checked(), 3);
    // The annotated picture is shown where there is one; the second answer was not drawn on and
    // keeps the student's own.
    EXPECT_EQ(answers[0]->showPicUrl().value_or(""), remark);
    EXPECT_EQ(answers[1]->showPicUrl().value_or(""), answers[1]->picUrl().value_or(""));

    // Red where the strokes went, the student's own picture elsewhere.
    auto annotated = fetchPicture(remark);
    auto original = fetchPicture(answerPicture);
    ASSERT_TRUE(annotated);
    ASSERT_TRUE(original);
    EXPECT_NEAR(annotated->size().width, shown.width, 1);
    // Turns a position in the annotated picture into one in the original: widths of 1000 and 600
    // give about 1.67.
    const double scale = original->size().width / annotated->size().width;
    for (double t : {0.3, 0.5, 0.7}) {
        // The pen is 2.4 points wide here: the reddest of the rows across it.
        const int x = int(shown.width * t), y = int(shown.height * 0.3);
        // Redness is red less the larger of green and blue, from -255 to 255. White or grey gives
        // 0, while (230, 60, 50) gives 170 and passes the 90 below.
        int redness = -255;
        for (int dy = -2; dy <= 2; ++dy) {
            const auto c = annotated->rgbaAtPixel(x, y + dy);
            redness = std::max(redness, int(c[0]) - std::max(int(c[1]), int(c[2])));
        }
        EXPECT_GT(redness, 90) << t;
    }
    // A point well below the stroke, at 0.75 of the height against 0.3. On 600 x 800 it is (300,
    // 600), read in a 1000-wide original at (500, 1000).
    const int px = int(shown.width * 0.5), py = int(shown.height * 0.75);
    const auto here = annotated->rgbaAtPixel(px, py);
    const auto there = original->rgbaAtPixel(int(px * scale), int(py * scale));
    // Red, green and blue only, not alpha. The margin of 40 leaves room for the two pictures being
    // at different scales.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(int(here[c]), int(there[c]), 40) << c;
}

// A TEST_P body runs only once its suite is instantiated, which happens here.
KVR_IN_EVERY_REPLY_FORM(HomeworkSubmitAndCheck);

}  // namespace
}  // namespace kvr
