// The bridge's photo commands against the sandbox's file server, on the web view's
// stand-in: photos picked from the sample album or shot with the camera stand-in are
// uploaded one after another and the page hears the stored addresses; a failed upload
// answers two empty lists; "photoSave" writes the album.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "../BaseDatas/SandboxClientFixture.h"
#include "Base/Web/KVRWebViewHandler.h"
#include "Base/Overlays/ProgressHUD.h"
#include "Base/Overlays/SystemAlertView.h"
#include "Base/WTImagePickerController/WTImagePickerController.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "Platform/Web/WebView.h"
#include "PublicUIClass/Web/KVRWebViewBridge.h"
#include "PublicUIClass/Web/KVRWebViewHandlerPhotos.h"

namespace {

using kvr::KVRWebViewHandler;
using nlohmann::json;

// A one-colour picture filled edge to edge, so a test chooses only its dimensions: 64 by 48 where
// the shape matters, 8 by 8 where any picture will do.
std::shared_ptr<ui::Image> cameraShot(ui::Size size) {
    auto ctx = ui::GraphicsContext::createBitmap(size, 1, true);
    ctx->setFillColor(ui::Color::rgb255(200, 40, 40));
    ctx->fillRect(ui::Rect(0, 0, size.width, size.height));
    return ctx->makeImage();
}

// Plays two parts at once: the root of the navigation controller and the delegate of the web view
// handler. Whatever a command presents over it is therefore found through
// nav_->presentedViewController().
class PhotoPageScreen : public ui::ViewController, public kvr::KVRWebViewDelegate {
public:
    static std::shared_ptr<PhotoPageScreen> create() { return ui::make<PhotoPageScreen>(); }
};

class WebViewPhotoCommandsTest : public kvr::testing::SandboxClientFixture {
protected:
    // The base fixture goes first because it brings up the server and client that signIn at the
    // end relies on. The window and navigation controller must be in place before a command is
    // sent, since pickers are presented over them.
    void SetUp() override {
        SandboxClientFixture::SetUp();
        // The page loaded below is on a subdomain of kivora.test and uses https, so it fits this
        // list even with plain http switched off.
        ASSERT_TRUE(pf::Config::shared().mergeText(
            R"({"web": {"trustedHosts": ["kivora.test"], "trustedHostsOverHttp": false}})"));
        kvr::KVRWebViewBridge::install();
        pf::Permissions::reset();
        // Both permissions start out granted, so that a picker opens unless a test takes one away,
        // as the camera permission test does for its second case.
        pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
        pf::Permissions::setStatus(pf::PermissionKind::Camera, pf::PermissionStatus::Authorized);
        ui::Screen::mainScreen().configureAsPhone();
        album_ = pf::testing::freshDirectory("WebPhotoAlbum");
        ui::PhotoAlbum::setFolder(album_);
        // The grid must offer at least nine photos, the largest number that a test here picks.
        ASSERT_TRUE(ui::writeSamplePhotoAlbum(album_, 12, 3, pf::Date::now()));
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        screen_ = PhotoPageScreen::create();
        nav_ = ui::NavigationController::initWithRootViewController(screen_);
        window_->setRootViewController(nav_);
        handler_ = KVRWebViewHandler::initWithFrameConfiguration({0, 0, 320, 480});
        handler_->setDelegate(screen_);
        // Answers every load at once and without a network, calling done before it returns. The
        // result keeps the address that was asked for, which is how a later loadRequest becomes
        // visible through URL().
        handler_->myWebView()->setLoader([](const ui::URLRequest& r, std::function<void(ui::WebLoadResult)> done) {
            ui::WebLoadResult result;
            result.url = r.url;
            result.body = "<title>活动</title>";
            done(result);
            return std::function<void()>();
        });
        handler_->loadRequest(ui::URLRequest::requestWithURL("https://m.kivora.test/activity"));
        pf::testing::runFor(0.1);
        ASSERT_TRUE(signIn("student01"));
    }
    // The first second lets running work finish while the window and the server still exist. After
    // that come the settings that outlive a test because they are static or shared: alerts,
    // command runner, camera picture, album folder and permissions. Left alone, they would carry
    // over into the next test.
    void TearDown() override {
        pf::testing::runFor(1);
        for (auto& a : kvr::SystemAlertView::visibleAlertViews()) a->dismissWithClickedButtonIndexAnimated(0, false);
        kvr::ProgressHUD::hideHUDForViewAnimated(window_, false);
        window_->setRootViewController(nullptr);
        KVRWebViewHandler::setCommandRunner(nullptr);
        ui::ImagePickerController::resetDevice();
        ui::PhotoAlbum::setFolder("");
        pf::Permissions::reset();
        SandboxClientFixture::TearDown();
    }

    // Takes the route a page takes: the JSON is dumped, Base64-encoded, put behind the kvrapp
    // scheme and posted as a script message. The short run afterwards gives a picker or an alert
    // time to appear, and the camera tests count on it because they look straight after sending.
    void send(const json& command) {
        EXPECT_TRUE(pf::testing::postScriptMessage(*handler_->myWebView(), "KVRJsHandler",
                                                   "kvrapp://" + pf::Base64::encode(command.dump())));
        pf::testing::runFor(0.1);
    }
    // The album picker the command put over the screen, once its grid is there.
    std::shared_ptr<kvr::WTImagePickerController> albumPicker() {
        // Filled in by the polling closure and still null if no picker ever came up, which is why
        // callers assert on the result before using it.
        std::shared_ptr<kvr::WTImagePickerController> picker;
        // The command presents a navigation controller with the picker as its first controller,
        // and the picker holds a container of its own with the grid on top. A missing layer means
        // "not yet", so the closure returns false and is asked again. Waiting for assets as well
        // matters because pickFirst slices that list.
        EXPECT_TRUE(pf::testing::runUntil([&] {
            auto container = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
            if (!container || container->viewControllers().empty()) return false;
            picker = std::dynamic_pointer_cast<kvr::WTImagePickerController>(container->viewControllers().front());
            return picker && grid(picker) && !grid(picker)->assets().empty();
        }));
        return picker;
    }
    // Gives null when the picker, its container or the expected top controller is missing, so the
    // polling above can call it at any moment.
    static std::shared_ptr<kvr::WTAssetCollectionViewController> grid(
        const std::shared_ptr<kvr::WTImagePickerController>& picker) {
        auto container = picker ? picker->container() : nullptr;
        return container ? std::dynamic_pointer_cast<kvr::WTAssetCollectionViewController>(container->topViewController())
                         : nullptr;
    }
    // The person ticks the grid's first `count` photos and taps the done button.
    void pickFirst(const std::shared_ptr<kvr::WTImagePickerController>& picker, std::size_t count) {
        auto g = grid(picker);
        ASSERT_TRUE(g);
        // The count must not exceed the number of assets, because the end iterator is computed
        // without a bounds check.
        std::vector<ui::PhotoAssetPtr> chosen(g->assets().begin(), g->assets().begin() + static_cast<long>(count));
        // Calls the picker's delegate method directly instead of simulating taps. The half second
        // after it covers the dismissal, so a test can check right away that nothing is presented
        // any more.
        picker->assetCollectionViewControllerDidFinishPickingAssets(*g, chosen);
        pf::testing::runFor(0.5);
    }
    // The reply scripts evaluated so far that call `callback`.
    std::vector<std::string> replies(const std::string& callback) const {
        std::vector<std::string> out;
        // The match is anchored at the start and includes the parenthesis, so "onPhotos(" does not
        // pick up a script calling a longer name such as "onPhotosDone(".
        for (const auto& s : handler_->myWebView()->evaluatedScripts())
            if (s.rfind(callback + "(", 0) == 0) out.push_back(s);
        return out;
    }
    // A reply's arguments, each a JSON value.
    static json arguments(const std::string& script, const std::string& callback) {
        // Cuts away the name and both outer parentheses, then wraps the rest as one JSON array.
        // For "onShot([1],[2])", 15 characters long, it takes 7 characters from position 7, giving
        // "[1],[2]", which parses as [[1],[2]]. The script has to end with the closing
        // parenthesis: a trailing semicolon would leave that parenthesis in the text and make the
        // parse throw.
        return json::parse("[" + script.substr(callback.size() + 1, script.size() - callback.size() - 2) + "]");
    }
    bool uploadsEnded(std::size_t requests) {
        // Both conditions are needed, since a missing progress view alone could also mean that the
        // uploads have not begun.
        return pf::testing::runUntil([&] {
            return server_->requestsTo("rest/v1/uploadFile").size() >= requests && !kvr::ProgressHUD::HUDForView(window_);
        });
    }
    // Joins both labels, so a test need not know which of them carries the message. Without a
    // progress view the text is empty, and a comparison then fails instead of dereferencing null.
    std::string hudText() const {
        auto hud = kvr::ProgressHUD::HUDForView(window_);
        return hud ? hud->labelText() + hud->detailsLabelText() : "";
    }

    std::string album_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<PhotoPageScreen> screen_;
    std::shared_ptr<ui::NavigationController> nav_;
    std::shared_ptr<KVRWebViewHandler> handler_;
};

TEST_F(WebViewPhotoCommandsTest, NinePhotosFromTheAlbumComeBackAsTwoListsWithTheEcho) {
    send({{"key", "photoUpload"}, {"callback", "onPhotos"}, {"callbackPara", {{"n", 1}}}});
    auto picker = albumPicker();
    ASSERT_TRUE(picker);
    pickFirst(picker, 9);
    EXPECT_FALSE(nav_->presentedViewController());
    ASSERT_TRUE(pf::testing::runUntil([&] { return !replies("onPhotos").empty(); }, 60));
    // One reply covers the whole batch; a reply for each photo would make this nine.
    ASSERT_EQ(replies("onPhotos").size(), 1u);
    const json args = arguments(replies("onPhotos")[0], "onPhotos");
    ASSERT_EQ(args.size(), 3u);
    ASSERT_EQ(args[0].size(), 9u);
    ASSERT_EQ(args[1].size(), 9u);
    // The callbackPara object comes back unchanged as the last argument, after the two lists.
    EXPECT_EQ(args[2], json({{"n", 1}}));
    // A set drops repeats, so nine entries prove that no two photos were given the same address.
    std::set<std::string> distinct;
    for (const auto& url : args[0]) {
        ASSERT_TRUE(url.is_string());
        EXPECT_EQ(url.get<std::string>().rfind("http", 0), 0u);
        distinct.insert(url.get<std::string>());
    }
    EXPECT_EQ(distinct.size(), 9u);
    EXPECT_EQ(server_->requestsTo("rest/v1/uploadFile").size(), 9u);
    // Success empties the pending pictures, whereas the failure test below finds them still there.
    EXPECT_TRUE(handler_->photoImages().empty());
    EXPECT_FALSE(kvr::ProgressHUD::HUDForView(window_));
}

TEST_F(WebViewPhotoCommandsTest, AFailedUploadStopsTheRestTellsTheUserAndAnswersWithEmptyLists) {
    // The first two uploads go through, the third is refused.
    server_->setFault("rest/v1/uploadFile", {.delaySeconds = 0.01, .count = 2});
    // The delay rule has a count of 2, so the first two uploads use it up and the third meets this
    // one, registered under a shorter form of the same path.
    server_->setFault("v1/uploadFile", {.httpStatus = 500, .count = 1});
    send({{"key", "photoUpload"}, {"callback", "onPhotos"}, {"callbackPara", {1, 2}}});
    auto picker = albumPicker();
    ASSERT_TRUE(picker);
    pickFirst(picker, 5);
    ASSERT_TRUE(pf::testing::runUntil([&] { return !replies("onPhotos").empty(); }, 30));
    EXPECT_EQ(hudText(), "上传失败");
    // Gives a fourth upload time to show itself. Three requests for five photos then prove that
    // the remaining two were never sent.
    pf::testing::runFor(1);
    EXPECT_EQ(server_->requestsTo("rest/v1/uploadFile").size(), 3u);
    ASSERT_EQ(replies("onPhotos").size(), 1u);
    // The lists are empty although two uploads had succeeded, so the page never gets a partial
    // result. The array [1, 2] arrives as one argument and is not spread into two.
    EXPECT_EQ(arguments(replies("onPhotos")[0], "onPhotos"), json::parse("[[], [], [1, 2]]"));
    // What was picked stays pending.
    EXPECT_EQ(handler_->photoImages().size(), 5u);
}

TEST_F(WebViewPhotoCommandsTest, AnUploadThatEndsAfterItsPageHasGoneAnswersNoOne) {
    // With a second of delay on each upload, the half second spent in pickFirst ends while the
    // first is still under way, so the page change below falls in the middle of the batch.
    server_->setFault("rest/v1/uploadFile", {.delaySeconds = 1, .count = 2});
    send({{"key", "photoUpload"}, {"callback", "onPhotos"}});
    auto picker = albumPicker();
    ASSERT_TRUE(picker);
    pickFirst(picker, 2);
    // Another page while the photos go up: the reply was the first page's.
    handler_->loadRequest(ui::URLRequest::requestWithURL("https://elsewhere.test/other"));
    // Changing the page does not cancel the batch: both requests still reach the server. The extra
    // second that follows gives a late reply the chance to appear, without which the empty check
    // would prove little.
    ASSERT_TRUE(uploadsEnded(2));
    pf::testing::runFor(1);
    EXPECT_EQ(handler_->myWebView()->URL(), "https://elsewhere.test/other");
    EXPECT_TRUE(replies("onPhotos").empty());
}

TEST_F(WebViewPhotoCommandsTest, NothingChosenKeepsThePickerAndACancelRepliesNothing) {
    send({{"key", "photoUpload"}, {"callback", "onPhotos"}});
    auto picker = albumPicker();
    ASSERT_TRUE(picker);
    auto g = grid(picker);
    // An empty choice is not treated as a cancel: the message asks for a selection and the picker
    // stays up, so the same picker can be cancelled afterwards.
    picker->assetCollectionViewControllerDidFinishPickingAssets(*g, {});
    pf::testing::runFor(0.1);
    EXPECT_EQ(hudText(), "请先选择图片再上传");
    EXPECT_TRUE(nav_->presentedViewController());
    picker->assetCollectionViewControllerDidCancel(*g);
    pf::testing::runFor(1);
    EXPECT_FALSE(nav_->presentedViewController());
    EXPECT_TRUE(handler_->photoImages().empty());
    EXPECT_TRUE(server_->requestsTo("rest/v1/uploadFile").empty());
    // With nothing pending an upload only says so.
    kvr::KVRWebViewHandlerPhotos::uploadPhotoToServers(*handler_);
    // Read without running the loop first, so the message has to be up by the time
    // uploadPhotoToServers returns.
    EXPECT_EQ(hudText(), "没有可上传的图片");
}

TEST_F(WebViewPhotoCommandsTest, ACameraShotIsUploadedAndRepliedWithTwoArguments) {
    // Has to come before the command, because without a camera picture the command shows an alert
    // instead of a picker.
    ui::ImagePickerController::setCameraPicture(cameraShot({64, 48}));
    send({{"key", "camera"}, {"callback", "onShot"}});
    // The camera picker is presented directly, not inside a navigation controller as the album
    // picker is, so albumPicker() would not find it.
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(nav_->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerController::SourceType::Camera);
    ASSERT_TRUE(picker->pickPicture());
    ASSERT_TRUE(pf::testing::runUntil([&] { return !replies("onShot").empty(); }, 30));
    const json args = arguments(replies("onShot")[0], "onShot");
    // No callbackPara was sent, so the echo is left out altogether instead of being passed as
    // null.
    ASSERT_EQ(args.size(), 2u);
    ASSERT_EQ(args[0].size(), 1u);
    EXPECT_EQ(args[1].size(), 1u);
    // The stored picture is the cropped square of the 64 x 48 shot.
    auto stored = pf::HttpClient::shared()->sendSync(pf::HttpRequest::get(args[0][0].get<std::string>()));
    ASSERT_TRUE(stored.ok());
    auto picture = ui::Image::imageWithData(stored.body);
    ASSERT_TRUE(picture);
    // Fetching the picture back from its replied address checks what was really stored. An
    // uncropped 64 by 48 shot would fail here.
    EXPECT_EQ(picture->pixelWidth(), picture->pixelHeight());
    pf::testing::runFor(1);
    EXPECT_FALSE(nav_->presentedViewController());
}

TEST_F(WebViewPhotoCommandsTest, WithoutACameraOrItsPermissionNoPickerOpens) {
    // Each row takes away one requirement and keeps the other, and the differing titles show which
    // of the two checks stopped the command.
    struct Case {
        bool camera;
        pf::PermissionStatus permission;
        const char* alertTitle;
    } cases[] = {{false, pf::PermissionStatus::Authorized, "温馨提示"},
                 {true, pf::PermissionStatus::Denied, "提示"}};
    for (const auto& c : cases) {
        // Removes the camera picture on each pass, so only a row that asks for a camera has one.
        ui::ImagePickerController::resetDevice();
        if (c.camera) ui::ImagePickerController::setCameraPicture(cameraShot({8, 8}));
        pf::Permissions::setStatus(pf::PermissionKind::Camera, c.permission);
        send({{"key", "camera"}, {"callback", "onShot"}});
        EXPECT_FALSE(nav_->presentedViewController()) << c.alertTitle;
        auto alerts = kvr::SystemAlertView::visibleAlertViews();
        ASSERT_EQ(alerts.size(), 1u) << c.alertTitle;
        EXPECT_EQ(alerts[0]->title(), c.alertTitle);
        if (!c.camera) EXPECT_EQ(alerts[0]->message(), "该设备没有照相机");
        // The alert must be gone before the next pass, which again expects exactly one to be
        // visible.
        alerts[0]->dismissWithClickedButtonIndexAnimated(0, false);
        pf::testing::runFor(0.5);
    }
}

TEST_F(WebViewPhotoCommandsTest, PhotoSaveWritesThePictureIntoTheAlbum) {
    // Counts files at any depth, so the test does not depend on where in the album a picture is
    // put. Folders add 0.
    auto files = [&] {
        std::size_t n = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(album_)) n += e.is_regular_file();
        return n;
    };
    const std::size_t before = files();
    // An address that does not load, or is no address: the save failed, and says so.
    for (const std::string& url : {server_->baseUrl() + "/static/avatar/missing%20one.png", std::string("nope")}) {
        send({{"key", "photoSave"}, {"params", {{"url", url}}}});
        ASSERT_TRUE(pf::testing::runUntil([&] { return hudText() == "保存图片错误"; }, 20)) << url << hudText();
        // Both addresses fail with the same text, so a message left over from the first would
        // satisfy the second wait at once.
        kvr::ProgressHUD::hideHUDForViewAnimated(window_, false);
    }
    EXPECT_EQ(files(), before);
    send({{"key", "photoSave"}, {"params", {{"url", server_->baseUrl() + "/static/avatar/S1004.png"}}}});
    ASSERT_TRUE(pf::testing::runUntil([&] { return hudText() == "已保存到相册"; }, 20)) << hudText();
    EXPECT_EQ(files(), before + 1);
}

TEST(WebViewPhotoAddressList, AddressesAreJsonStringsSoNoReplyTextBecomesScript) {
    EXPECT_EQ(kvr::KVRWebViewHandlerPhotos::addressListText({}), "[]");
    EXPECT_EQ(kvr::KVRWebViewHandlerPhotos::addressListText({"http://f.test/a.jpg", "http://f.test/b.jpg"}),
              R"(["http://f.test/a.jpg","http://f.test/b.jpg"])");
    // The quote, bracket and parenthesis in this text would end the string, the list and the
    // surrounding call if it were pasted in unescaped. Parsing back to a single, equal element
    // shows that it stayed data.
    const std::string hostile = R"(x"]);alert(1);//)";
    const json back = json::parse(kvr::KVRWebViewHandlerPhotos::addressListText({hostile}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], hostile);
}

}  // namespace
