// The profile screen's choosers against the sandbox: the avatar from the album and the
// camera (uploaded through the file server, then shown in the user centre's header), the
// tablet's crop screen and pop-overs, and the region picker.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Base/Overlays/SystemAlertView.h"
#include "BaseDatas/Model/ProvinceModel.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/PickerView.h"
#include "Platform/UI/PopoverController.h"
#include "Platform/UI/TableViewCell.h"
#include "TAVUCenter/Cells/ChangeAccountCell.h"
#include "TAVUCenter/UCenterFixture.h"
#include "TAVUCenter/UCenterMainViewControllerForPhone.h"
#include "UserInformation/Avatar/ZNImageCropperViewController.h"
#include "UserInformation/Cells/DetailedInformationCell.h"
#include "UserInformation/MyDetailedInformationViewController.h"

namespace kvr::testing {
namespace {

// One colour all over.
std::shared_ptr<ui::Image> plainPhoto(int width, int height, std::uint32_t argb) {
    // The colour word is read as ARGB: 0xff8000ff comes back from the header as red 0x80, green
    // 0x00, blue 0xff. Casting the width first makes the pixel count a size_t product, and the
    // vector must hold width times height entries.
    ui::Bitmap bitmap{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, argb)};
    return ui::Image::imageWithBitmap(std::move(bitmap), 1);
}

// tab_ is filled by pushProfile() and stays null in the tablet test, which shows the profile
// directly. tapRow() reads profile_, so one of the two ways of showing the screen has to come
// before it.
class ProfileChoosers : public UCenterFixture {
protected:
    // The pictures and the permission statuses are set through static calls and do not belong to a
    // test's own objects. They are put back before the fixture is taken down, or the next test
    // would start with this one's camera or denial.
    void TearDown() override {
        ui::ImagePickerController::resetDevice();
        pf::Permissions::reset();
        UCenterFixture::TearDown();
    }
    // Call it after signIn(), since both screens show the current user. The profile is pushed on
    // top of the user centre rather than shown alone, so that a pop leads back to tab_ and its
    // header can be looked at.
    std::shared_ptr<MyDetailedInformationViewController> pushProfile() {
        tab_ = show(UCenterMainViewControllerForPhone::create());
        settle();
        profile_ = MyDetailedInformationViewController::create();
        nav_->pushViewControllerAnimated(profile_, false);
        // The regions are read from the database on a background queue before any request
        // goes out: wait for them rather than for the sandbox alone.
        pf::testing::runUntil([this] { return !profile_->provinces().empty(); }, 10);
        settle(1);
        return profile_;
    }
    // The tap goes straight to the delegate method, so no touch is made and the row needs no
    // visible cell. The second that follows gives a sheet or pop-over time to come up.
    void tapRow(long section, long row) {
        profile_->tableViewDidSelectRowAtIndexPath(*profile_->tableView(), {section, row});
        pf::testing::runFor(1);
    }
    // The shared user is read anew at each call, which lets the waits below poll it. No user and a
    // user without an address both give "".
    std::string headImg() const {
        auto user = VNTGlobal::sharedVNTGlobal()->userModel();
        return user ? user->headImg().value_or("") : "";
    }
    std::shared_ptr<UCenterMainViewControllerForPhone> tab_;
    std::shared_ptr<MyDetailedInformationViewController> profile_;
};

TEST_F(ProfileChoosers, AlbumAvatarIsUploadedSavedAndShownInTheHeader) {
    ASSERT_TRUE(signIn("13800000004"));
    pushProfile();
    // Kept so that the wait can look for a change, since the test cannot know in advance which
    // address the server will give.
    const std::string before = headImg();
    ui::ImagePickerController::setLibraryPicture(plainPhoto(300, 200, 0xff8000ffu));
    tapRow(0, 0);
    auto sheet = profile_->avatarSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->tag(), MyDetailedInformationViewController::kAvatarSheetTag);
    // The answer is handed to the delegate with the held sheet, so one sheet can be answered
    // twice: 0 is cancel and 2 is the album.
    profile_->actionSheetClickedButtonAtIndex(*sheet, 0);
    EXPECT_FALSE(profile_->shownImagePicker()) << "cancel opens nothing";
    profile_->actionSheetClickedButtonAtIndex(*sheet, 2);
    auto picker = profile_->shownImagePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerController::SourceType::SavedPhotosAlbum);
    EXPECT_TRUE(picker->allowsEditing());
    EXPECT_EQ(picker->navigationBarTintColor(), ui::Color::fromHex("666666"));
    pf::testing::runFor(1);
    // The overlay is looked for straight after the pick. Once the test starts to wait, the upload
    // may finish and take the overlay away.
    ASSERT_TRUE(picker->pickPicture());
    EXPECT_TRUE(ProgressHUD::HUDForView(window_)) << "the overlay covers the upload";
    // The upload starts on a background queue: wait for its outcome, not for quiet.
    pf::testing::runUntil([&] { return headImg() != before; }, 20);
    settle(0.5);
    // The result of the wait is not looked at, so this is the line that fails when no new address
    // came within the 20 seconds.
    ASSERT_NE(headImg(), before);
    EXPECT_NE(headImg().find("/files/"), std::string::npos) << headImg();
    // A picture sent twice would still leave a good address on the user; the count is what shows
    // it.
    EXPECT_EQ(server_->requestsTo("rest/v1/uploadFile").size(), 1u);
    auto row = profile_->cellModelWithIndexPath({0, 0});
    EXPECT_EQ(row->iconURL, headImg());
    pf::testing::runFor(1);
    EXPECT_EQ(toast(), "修改成功");

    // Back in the user centre, the header shows the uploaded square.
    nav_->popViewControllerAnimated(false);
    // The header has to fetch the picture from its new address before its pixels mean anything.
    // The layout pass then makes sure that row {0, 0} has a cell to be asked for.
    settle(3);
    tab_->tableView()->layoutIfNeeded();
    auto header = std::dynamic_pointer_cast<ChangeAccountCell>(tab_->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(header);
    auto shown = header->headImageView()->image();
    ASSERT_TRUE(shown);
    // The middle pixel keeps clear of the edges and of any rounding of the picture. The margin of
    // 3 allows for small losses on the way through the upload: red 0x80 is 128, so 125 to 131
    // pass.
    const auto centre = shown->rgbaAtPixel(shown->pixelWidth() / 2, shown->pixelHeight() / 2);
    EXPECT_NEAR(centre[0], 0x80, 3);
    EXPECT_NEAR(centre[1], 0x00, 3);
    EXPECT_NEAR(centre[2], 0xff, 3);
    picture("avatar-header");
}

// One screen goes through three states in turn: camera denied, allowed but with no camera picture
// set, and allowed with a picture. The order counts, because setting the camera picture is what
// makes the device have a camera. Each alert is removed before the next step so that back() is the
// new one.
TEST_F(ProfileChoosers, CameraNeedsPermissionAndACamera) {
    ASSERT_TRUE(signIn("13800000004"));
    pushProfile();
    pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Denied);
    profile_->openCamera();
    auto alerts = SystemAlertView::visibleAlertViews();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->title(), "提示");
    EXPECT_FALSE(profile_->shownImagePicker());
    alerts.back()->removeFromSuperview();

    pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Authorized);
    profile_->openCamera();
    // Asked for again, because the earlier list is a copy and still holds the alert that was just
    // removed.
    alerts = SystemAlertView::visibleAlertViews();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->message(), "该设备没有照相机");
    EXPECT_FALSE(profile_->shownImagePicker());
    alerts.back()->removeFromSuperview();

    // The camera stand-in: its square goes up at once.
    ui::ImagePickerController::setCameraPicture(plainPhoto(200, 300, 0xff00c000u));
    profile_->openCamera();
    auto picker = profile_->shownImagePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerController::SourceType::Camera);
    // Still pictures alone are asked for: a list with a movie type added would not be equal.
    EXPECT_EQ(picker->mediaTypes(), std::vector<std::string>{"public.image"});
    pf::testing::runFor(1);
    // Read just before the pick, so that the change waited for can come from this upload alone.
    const std::string before = headImg();
    picker->pickPicture();
    pf::testing::runUntil([&] { return headImg() != before; }, 20);
    EXPECT_NE(headImg(), before);
}

// On the tablet the way is longer than on the phone: pop-over, picker without editing, crop
// screen, upload. The second half uses the same pop-over list for the sex.
TEST_F(ProfileChoosers, PadAlbumGoesThroughTheCropScreen) {
    usePad();
    // The window is made anew after usePad(), so that it is built under the tablet's settings. The
    // tap at {1000, 740} further down needs a window of that size.
    window_ = ui::Window::create();
    window_->makeKeyAndVisible();
    ASSERT_TRUE(signIn("13800000004"));
    profile_ = show(MyDetailedInformationViewController::create());
    settle();
    ui::ImagePickerController::setLibraryPicture(plainPhoto(400, 300, 0xffff0000u));
    tapRow(0, 0);
    auto popover = profile_->picPopover();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->popoverContentSize(), (ui::Size{200, 99}));
    EXPECT_EQ(profile_->infoPopViewController()->dataSource(), (std::vector<std::string>{"拍照", "从相册选择"}));
    // The row's rectangle is in the table's own coordinates and has to be converted to the
    // window's before it can be compared with the card's frame.
    const ui::Rect rowRect = profile_->tableView()->convertRectToView(
        profile_->tableView()->rectForRowAtIndexPath({0, 0}), window_.get());
    EXPECT_GE(popover->cardView()->frame().minY(), rowRect.maxY()) << "below the row, the arrow pointing up";
    picture("profile-pad-avatar-popover");

    // Index 1 is the second entry, "从相册选择". The same list controller serves the sex pop-over
    // below, where index 1 is "女".
    profile_->didSelectRowAtIndexPopViewController(1, *profile_->infoPopViewController());
    EXPECT_FALSE(popover->isPopoverVisible());
    auto picker = profile_->shownImagePicker();
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->allowsEditing()) << "the tablet crops on its own screen";
    pf::testing::runFor(1);
    picker->pickPicture();
    pf::testing::runFor(2);
    // The crop screen is not pushed on nav_. It is presented over it inside a navigation
    // controller of its own, so it is found through presentedViewController().
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
    ASSERT_TRUE(nav);
    auto cropper = std::dynamic_pointer_cast<ZNImageCropperViewController>(nav->topViewController());
    ASSERT_TRUE(cropper);
    EXPECT_EQ(cropper->limitRatio(), 5);
    // Has to be read before submitAction(), which starts the upload.
    const std::string before = headImg();
    cropper->submitAction();
    pf::testing::runUntil([&] { return headImg() != before; }, 20);
    // The new address may arrive before the crop screen has gone; the half second covers the
    // dismissal checked below.
    settle(0.5);
    EXPECT_NE(headImg(), before);
    EXPECT_FALSE(nav_->presentedViewController());

    // The sex pop-over; a tap outside it saves nothing.
    tapRow(0, 2);
    ASSERT_TRUE(profile_->sexPopover() && profile_->sexPopover()->isPopoverVisible());
    // A real touch on the window, unlike tapRow(), far to the lower right of the pop-over's card.
    // It has to pass through hit testing to count as a tap outside.
    pf::testing::tap(*window_, ui::Point{1000, 740});
    pf::testing::runFor(1);
    EXPECT_FALSE(profile_->sexPopover()->isPopoverVisible());
    // The pop-over was closed by the outside tap, so it is opened again before an answer is given.
    // The wait is on the user's record, where 2 stands for "女"; the row's text is checked after
    // it.
    tapRow(0, 2);
    profile_->didSelectRowAtIndexPopViewController(1, *profile_->infoPopViewController());
    pf::testing::runUntil([] { return VNTGlobal::sharedVNTGlobal()->userModel()->sex() == 2; }, 20);
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->sex(), 2);
    EXPECT_EQ(profile_->cellModelWithIndexPath({0, 2})->detailText, "女");
}

// One panel is opened three times: cancelled, confirmed with another region, and opened again to
// see that it starts from what was saved.
TEST_F(ProfileChoosers, RegionPickerStartsAtTheUsersRegionAndSaves) {
    ASSERT_TRUE(signIn("13800000004"));
    pushProfile();
    ASSERT_FALSE(profile_->provinces().empty());
    tapRow(1, 2);
    auto panel = profile_->toolbarPickerView();
    ASSERT_TRUE(panel->superview());
    auto picker = panel->pickerView();
    EXPECT_EQ(picker->numberOfComponents(), 2);
    // Dividing by 2.0 keeps the half point: the first column is 187.5 wide, where integer division
    // would give 187. The second is 10 wider, 197.5.
    EXPECT_EQ(profile_->pickerViewWidthForComponent(*picker, 0), 375 / 2.0);
    EXPECT_EQ(profile_->pickerViewWidthForComponent(*picker, 1), 375 / 2.0 + 10);
    const auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    // An account without a region has no province code to compare with, so the check is left out
    // then.
    if (!user->provinceCode().value_or("").empty())
        EXPECT_EQ(profile_->provinces()[profile_->rowInProvince()]->provinceCode(), user->provinceCode().value_or(""));
    picture("profile-region-picker");

    // "取消" saves nothing.
    const auto requests = server_->requestsTo("user/changeProfile").size();
    // Item 0 is "取消" and item 1 confirms. The number of requests is compared with the one before,
    // not with zero, so earlier saves would not upset the check.
    profile_->toolbarItemClickedToolbarPickerViewPickerView(0, *panel, *picker);
    EXPECT_FALSE(panel->superview());
    EXPECT_EQ(server_->requestsTo("user/changeProfile").size(), requests);

    // Another province and its second city.
    tapRow(1, 2);
    long target = -1;
    // The loop does not stop at the first match, so the last fitting province is taken: with
    // matches at 3 and 7, target is 7. Two cities are needed because city row 1 is chosen below,
    // and the province must differ from the user's or the wait would end before anything is saved.
    for (long p = 0; p < static_cast<long>(profile_->provinces().size()); ++p)
        if (profile_->provinces()[p]->cityList().size() >= 2 &&
            profile_->provinces()[p]->provinceCode() != user->provinceCode().value_or(""))
            target = p;
    // Stops the test while target is still -1, before it is used as an index.
    ASSERT_GE(target, 0);
    // The province goes first, since row 1 of the second column is meant as a city of that
    // province.
    picker->userDidSelectRowInComponent(target, 0);
    picker->userDidSelectRowInComponent(1, 1);
    const auto province = profile_->provinces()[target];
    const auto city = province->cityList()[1];
    profile_->toolbarItemClickedToolbarPickerViewPickerView(1, *panel, *picker);
    EXPECT_FALSE(panel->superview());
    // The user object fetched at the start is polled, so the save has to update that same object.
    // Were it replaced by another, the wait would run out.
    pf::testing::runUntil([&] { return user->provinceCode().value_or("") == province->provinceCode(); }, 20);
    settle(0.2);
    const std::string shown = province->provinceName() + " " + city->areaName().value_or("");
    EXPECT_EQ(profile_->cellModelWithIndexPath({1, 2})->detailText, shown);
    EXPECT_EQ(user->provinceCode().value_or(""), province->provinceCode());
    EXPECT_EQ(user->areaCode().value_or(""), city->areaCode().value_or(""));
    // back() takes the latest request, which is the confirmed one. The defaults turn a missing
    // field into "" or null, so it shows as a failed comparison. Type 3 marks the region.
    const auto sent = nlohmann::json::parse(server_->requestsTo("user/changeProfile").back().fieldsJson);
    EXPECT_EQ(sent.value("cityName", ""), city->areaName().value_or(""));
    EXPECT_EQ(sent.value("type", nlohmann::json()), 3);

    // Opened again it starts at the saved region.
    tapRow(1, 2);
    // The screen's own row numbers are checked first, then the city row of the picker itself,
    // because the numbers could be right while the wheel still stands elsewhere.
    EXPECT_EQ(profile_->rowInProvince(), target);
    EXPECT_EQ(profile_->rowInCity(), 1);
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);
}

}  // namespace
}  // namespace kvr::testing
