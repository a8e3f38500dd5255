// The file-transfer page: the switch (refused off Wi-Fi), the address with its random key,
// copy, the back item while serving, the stops on leaving and in the background; the
// served pages read-only and inside the replay folder (raw requests that try to leave
// it); the page in headless Chromium driven by puppeteer-core; pictures on phone and pad.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>

#include "../../BaseDatas/DbFixture.h"
#include "../ReplayFileServer.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "CoupleBase/FileTransfer/FileTransferViewController.h"
#include "CoupleBase/FileTransfer/FileTransferWebServer.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "Platform/Foundation/BuildPaths.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/Window.h"

namespace kvr {
namespace {

using testing::patternedBytes;

// One request as a client writes it, answered with the status code (0: no answer).
int transferRawStatus(int port, const std::string& method, const std::string& target) {
    // The request goes out over a bare socket so that the target reaches the server byte for byte.
    // A URL library could tidy forms such as ../ or %2e%2e before sending, and the cases that
    // depend on them would then test nothing.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int status = 0;
    // A refused connection leaves the status at 0, which is how a test sees that a stopped server
    // no longer listens.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request =
            method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
        if (::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
            char reply[64] = {};
            // In a reply such as "HTTP/1.1 404 Not Found" the first nine characters are the
            // version and a space, so the code starts at reply + 9 and atoi stops at the space
            // after it. More than 12 bytes means the three digits have arrived. The zeroed buffer
            // is read one byte short, so the text stays terminated.
            if (::recv(fd, reply, sizeof reply - 1, 0) > 12) status = std::atoi(reply + 9);
        }
    }
    ::close(fd);
    return status;
}

// Depth-first search that tests the view itself before its subviews. The text must match a label's
// whole text, and the view must not be null, as its subviews are read without a check.
bool transferHasLabel(const std::shared_ptr<ui::View>& view, const std::string& text) {
    if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->text() == text) return true;
    for (const auto& sub : view->subviews())
        if (transferHasLabel(sub, text)) return true;
    return false;
}

// Same walk as transferHasLabel, but it stops at the first alert whatever its text;
// transferAlertShown does the matching by text.
std::shared_ptr<KVRAlertView> transferFindAlert(const std::shared_ptr<ui::View>& view) {
    if (auto alert = std::dynamic_pointer_cast<KVRAlertView>(view)) return alert;
    for (const auto& sub : view->subviews())
        if (auto alert = transferFindAlert(sub)) return alert;
    return nullptr;
}

// The alert shown with that text, or nullptr.
std::shared_ptr<KVRAlertView> transferAlertShown(const std::string& text) {
    // Hidden windows are skipped, so an alert that was dismissed by hiding its window does not
    // count as shown. A window that has the text but no alert does not end the search.
    for (const auto& window : ui::Application::shared().windows())
        if (!window->isHidden() && transferHasLabel(window, text))
            if (auto alert = transferFindAlert(window)) return alert;
    return nullptr;
}

// Gives each test a signed-in user, Wi-Fi up, the server bound to loopback and a small replay
// folder on disk. Tests then call show() to build the page and flip() to start or stop serving;
// port() and key() make sense after serving has started.
class FileTransferPageTest : public testing::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        signIn("10001", 1);
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::setWifiIPv4Address("127.0.0.1");
        // Port 0 conventionally asks the system for a free port, so parallel runs do not collide.
        // Tests must therefore read the real number through port() and not assume one.
        ASSERT_TRUE(pf::Config::shared().mergeText(R"({"fileTransfer":{"host":"127.0.0.1","port":0}})"));
        setWifi(true);
        folder = documents_ + "/PlaybackData";
        std::filesystem::create_directories(folder + "/CR1001");
        std::filesystem::create_directories(folder + "/CR1002");
        std::ofstream(folder + "/CR1001/doodle_index") << "0,12,34\n";
        // A name starting with a dot, to prove that such files are listed too.
        std::ofstream(folder + "/CR1001/.ver") << "3";
        // The bytes follow a pattern that patternedBytes(300000, 3) can produce again, so tests
        // compare a served copy in full without keeping the original.
        std::ofstream(folder + "/CR1001/voice.aac", std::ios::binary) << patternedBytes(300000, 3);
        std::ofstream(folder + "/CR1002/im_index") << "1\n";
        // This file lies beside the replay folder, one level above what is served. It is the
        // target that the escape requests below try to reach.
        std::ofstream(documents_ + "/secret.txt") << "not for the browser";
        // Two links inside the served folder that lead out of it, one to a directory and one to a
        // file. Neither path contains "..", so a check on the path text alone would not catch
        // them.
        std::filesystem::create_directory_symlink(documents_, folder + "/CR1001/outside");
        std::filesystem::create_symlink(documents_ + "/secret.txt", folder + "/CR1001/secret.txt");
    }
    void TearDown() override {
        // The page is null when a test ends before show(). Serving is stopped first, while the
        // page and window still exist, and the loop then runs so that pending work finishes before
        // they are released. The Wi-Fi state, device, screen and pasteboard are shared between
        // tests, so they are put back here.
        if (page) page->stopServer();
        pf::testing::runFor(1);
        if (window) window->setHidden(true);
        window.reset();
        page.reset();
        setWifi(false);
        pf::Device::resetOverrides();
        ui::Screen::mainScreen().configureAsPhone();
        ui::Pasteboard::generalPasteboard().reset();
        DbFixture::TearDown();
    }
    static void setWifi(bool on) {
        // Off means mobile data, not the absence of a network: the page has to refuse even though
        // the device is still online.
        if (auto reach = NetworkHelper::sharedNetworkHelper()->reach())
            reach->setStatus(on ? pf::NetworkStatus::ReachableViaWiFi : pf::NetworkStatus::ReachableViaWWAN);
    }
    void show() {
        window = ui::Window::create();
        window->makeKeyAndVisible();
        // A plain controller sits under the page, so the back item has somewhere to go and a test
        // can tell from topViewController whether the page was left.
        nav = BaseNavigationController::initWithRootViewController(BaseViewController::create());
        window->setRootViewController(nav);
        pf::testing::runFor(0.5);
        page = FileTransferViewController::initWithFolderPath(folder);
        nav->pushViewControllerAnimated(page, false);
        pf::testing::runFor(0.5);
    }
    void flip() {
        // Taps the real switch, so the effect depends on its present state: a first flip starts
        // serving and a second one stops it. After a refused start the switch is off again, and
        // the next flip is another attempt to start.
        pf::testing::tap(page->switchWebServer());
        pf::testing::runFor(0.5);
    }
    int port() const { return page->webServer()->port(); }
    // The prefix carries its closing slash but no leading one, so a target is built as "/" + key()
    // + "CR1001/".
    std::string key() const { return page->webServer()->pathPrefix(); }

    pf::testing::VirtualClockScope clock_;
    std::string folder;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BaseNavigationController> nav;
    std::shared_ptr<FileTransferViewController> page;
};

TEST_F(FileTransferPageTest, TheSwitchServesOnWifiOnlyAndShowsAnAddressToCopy) {
    show();
    EXPECT_FALSE(page->switchWebServer()->isOn());
    EXPECT_TRUE(page->labelUrl()->isHidden());
    EXPECT_TRUE(page->buttonCopy()->isHidden());

    // The status changes after the page is on screen, so the check has to happen at the moment of
    // the tap and not when the page is built.
    setWifi(false);
    flip();
    EXPECT_FALSE(page->switchWebServer()->isOn());
    EXPECT_FALSE(page->isServing());
    // The address label doubles as the place for the failure message, so it appears while the copy
    // button stays hidden: there is no address to copy.
    EXPECT_FALSE(page->labelUrl()->isHidden());
    EXPECT_EQ(page->labelUrl()->text(), "开启失败，未连接wifi");
    EXPECT_TRUE(page->buttonCopy()->isHidden());

    setWifi(true);
    flip();
    ASSERT_TRUE(page->isServing());
    EXPECT_TRUE(page->switchWebServer()->isOn());
    // The screen is kept awake while serving. The matching check after the switch goes off makes
    // sure that this is undone.
    EXPECT_TRUE(ui::Application::shared().isIdleTimerDisabled());
    // The Wi-Fi address, the port (not 80 here) and the random key.
    const std::string address = page->labelUrl()->text();
    EXPECT_TRUE(std::regex_match(address, std::regex("http://127\\.0\\.0\\.1:" + std::to_string(port()) + "/[0-9a-f]{32}/")))
        << address;
    EXPECT_FALSE(page->buttonCopy()->isHidden());
    EXPECT_FALSE(page->labelTips()->isHidden());
    pf::testing::tap(page->buttonCopy());
    EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), address);

    // Again on while on changes nothing; each start has a new key.
    page->startServer(*page->switchWebServer());
    EXPECT_EQ(page->labelUrl()->text(), address);
    flip();
    EXPECT_FALSE(page->isServing());
    EXPECT_FALSE(ui::Application::shared().isIdleTimerDisabled());
    // The port is taken from the saved address, since the server is already stopped. The last
    // colon is the one before the port, and stoi stops at the slash, so ":40123/ab" gives 40123.
    // The expected 0 means that nothing answers there.
    EXPECT_EQ(transferRawStatus(std::stoi(address.substr(address.rfind(':') + 1)), "GET", "/"), 0);
    flip();
    EXPECT_NE(page->labelUrl()->text(), address);
}

TEST_F(FileTransferPageTest, WithTheServiceOnThisMachinesLoopbackThePageGivesTheLoopbackAddress) {
    // The Wi-Fi interface has an address no browser of the network reaches; the service is
    // this machine's own, so the browser that can open the page is on this machine.
    pf::Device::setWifiIPv4Address("192.0.2.2");
    // The config is shared by the whole process. The text is saved when this object is built and
    // loaded again in its destructor, which also runs when an ASSERT leaves the test early.
    struct RestoreConfig {
        std::string text = pf::Config::shared().text();
        ~RestoreConfig() { pf::Config::shared().loadText(text); }
    } restore;
    // The loopback host is given once as a number and once as a name, with and without a closing
    // slash. Both must lead to the numeric address.
    for (const char* base : {"http://127.0.0.1:40123/", "http://localhost:40123"}) {
        SCOPED_TRACE(base);
        // Both base URLs get the same value, so the outcome does not depend on which of them is
        // consulted.
        ASSERT_TRUE(pf::Config::shared().mergeText(std::string(R"({"server":{"test":{"appBaseUrl":")") + base +
                                                   R"(","classAppBaseUrl":")" + base + R"("}}})"));
        show();
        flip();
        ASSERT_TRUE(page->isServing()) << page->labelUrl()->text();
        const std::string address = page->labelUrl()->text();
        // Calling rfind with position 0 looks at the start of the string alone, so a result of 0
        // means "starts with". The same idiom is used for the headers further down.
        EXPECT_EQ(address.rfind("http://127.0.0.1:" + std::to_string(port()) + "/", 0), 0u) << address;
        // The address must work as well as look right, so the page is fetched through the key.
        EXPECT_EQ(transferRawStatus(port(), "GET", "/" + key()), 200);
        // show() replaces the page and window in the fixture, and TearDown sees just the last
        // pair. Each round therefore stops its own server and hides its own window.
        page->stopServer();
        window->setHidden(true);
    }
    // A service elsewhere: the Wi-Fi address, as before.
    ASSERT_TRUE(pf::Config::shared().mergeText(
        R"({"server":{"test":{"appBaseUrl":"https://app.kivora.example/","classAppBaseUrl":"https://app.kivora.example/"}}})"));
    show();
    flip();
    EXPECT_EQ(page->labelUrl()->text().rfind("http://192.0.2.2:", 0), 0u) << page->labelUrl()->text();
}

// The network status and the interface address are separate conditions; SetUp leaves the first one
// good and this test takes away the second. The user gets the same message as when off Wi-Fi.
TEST_F(FileTransferPageTest, NothingIsServedWithoutAWifiAddress) {
    // The watcher still says Wi-Fi, but the device has no address a browser could use.
    pf::Device::setWifiIPv4Address("");
    show();
    flip();
    EXPECT_FALSE(page->isServing());
    EXPECT_FALSE(page->switchWebServer()->isOn());
    EXPECT_EQ(page->labelUrl()->text(), "开启失败，未连接wifi");
    EXPECT_TRUE(page->buttonCopy()->isHidden());
    // A refused start must not leave the screen kept awake.
    EXPECT_FALSE(ui::Application::shared().isIdleTimerDisabled());
}

TEST_F(FileTransferPageTest, ATeacherWithNoReplayFolderYetIsServedAnEmptyOne) {
    // Removes what SetUp created, to stand for a user who has recorded nothing. Serving must
    // succeed, and the folder must exist again by then.
    std::filesystem::remove_all(folder);
    show();
    flip();
    ASSERT_TRUE(page->isServing()) << page->labelUrl()->text();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_NE(page->labelUrl()->text().find("http://127.0.0.1:"), std::string::npos);
}

TEST_F(FileTransferPageTest, ServingStopsInTheBackgroundAndWhenThePageGoes) {
    show();
    flip();
    ASSERT_TRUE(page->isServing());
    // The back item refuses while serving.
    page->backItemTapped();
    pf::testing::runFor(0.5);
    auto alert = transferAlertShown("文件传输开关已开启，请关闭后再返回");
    ASSERT_TRUE(alert);
    // The refusal has two halves: the alert appears, and the page stays on top with its server
    // still running.
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_TRUE(page->isServing());
    // The alert is dismissed and the loop run before going on, so it is gone when the later taps
    // and pushes happen.
    alert->dismiss();
    pf::testing::runFor(1);

    pf::NotificationCenter::defaultCenter().postNotificationName("UIApplicationDidEnterBackgroundNotification");
    // No runFor follows the post, so the server has to be stopped before the notification call
    // returns. An app in the background may be suspended before any later work runs.
    EXPECT_FALSE(page->isServing());
    pf::NotificationCenter::defaultCenter().postNotificationName("UIApplicationDidBecomeActiveNotification");
    // Coming back does not resume serving. The switch, address and copy button must all show the
    // off state, and the user has to start again.
    EXPECT_FALSE(page->switchWebServer()->isOn());
    EXPECT_TRUE(page->labelUrl()->isHidden());
    EXPECT_TRUE(page->buttonCopy()->isHidden());

    // Another screen over the page ends the serving too.
    flip();
    ASSERT_TRUE(page->isServing());
    nav->pushViewControllerAnimated(BaseViewController::create(), false);
    pf::testing::runFor(0.5);
    EXPECT_FALSE(page->isServing());
    // Returns to the page so that the back item can be tried once more, this time with the server
    // off.
    nav->popViewControllerAnimated(false);
    pf::testing::runFor(0.5);

    // Off: the back item leaves.
    page->backItemTapped();
    pf::testing::runFor(1);
    EXPECT_NE(nav->topViewController(), page);
}

TEST_F(FileTransferPageTest, OnlyTheReplayFolderIsServedAndOnlyForReading) {
    show();
    flip();
    ASSERT_TRUE(page->isServing());
    const int p = port();
    const std::string k = "/" + key();
    // Two clients are used: this one for ordinary requests whose headers and body matter, and
    // transferRawStatus for targets that must arrive unaltered.
    auto client = pf::HttpClient::shared();
    auto listing = client->sendSync(pf::HttpRequest::get("http://127.0.0.1:" + std::to_string(p) + k + "CR1001/"));
    ASSERT_EQ(listing.statusCode, 200);
    EXPECT_NE(listing.body.find(FileTransferViewController::kHeaderText), std::string::npos);
    for (const char* name : {".ver", "doodle_index", "voice.aac"}) EXPECT_NE(listing.body.find(name), std::string::npos) << name;
    // The links are left out of the listing as well as refused when asked for directly. "secret"
    // covers the linked file's name.
    EXPECT_EQ(listing.body.find("outside"), std::string::npos);
    EXPECT_EQ(listing.body.find("secret"), std::string::npos);
    auto file = client->sendSync(pf::HttpRequest::get("http://127.0.0.1:" + std::to_string(p) + k + "CR1001/voice.aac"));
    ASSERT_EQ(file.statusCode, 200);
    EXPECT_EQ(file.body, patternedBytes(300000, 3));
    // Each file goes with its own type.
    auto picture = ui::Image::imageWithBitmap(ui::Bitmap{8, 8, std::vector<std::uint32_t>(64, 0xff3366ccu)}, 1);
    const auto png = picture->pngData();
    // Written while the server is running, so this also shows that files added after the start are
    // served.
    std::ofstream(folder + "/CR1001/3.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                   static_cast<std::streamsize>(png.size()));
    // doodle_index has no extension and must still come as text, while voice.aac is sent as plain
    // bytes.
    for (const auto& [name, type] : std::vector<std::pair<std::string, std::string>>{
             {"3.png", "image/png"}, {"doodle_index", "text/plain"}, {"voice.aac", "application/octet-stream"}}) {
        auto got = client->sendSync(pf::HttpRequest::get("http://127.0.0.1:" + std::to_string(p) + k + "CR1001/" + name));
        ASSERT_EQ(got.statusCode, 200) << name;
        EXPECT_EQ(got.header("Content-Type"), type) << name;
    }
    // A page or a drawing among the files can carry script: the browser saves it and runs
    // nothing of it on this page's address.
    std::ofstream(folder + "/CR1001/note.html") << "<!DOCTYPE html><html><body><script>alert(1)</script></body></html>";
    std::ofstream(folder + "/CR1001/mark.svg")
        << "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"><script>alert(1)</script></svg>";
    for (const char* name : {"note.html", "mark.svg"}) {
        auto got = client->sendSync(pf::HttpRequest::get("http://127.0.0.1:" + std::to_string(p) + k + "CR1001/" + name));
        ASSERT_EQ(got.statusCode, 200) << name;
        // "attachment" makes the browser save the file instead of opening it, nosniff stops it
        // from guessing another type from the content, and the policy blocks scripts should the
        // file be rendered all the same.
        EXPECT_EQ(got.header("Content-Disposition").rfind("attachment;", 0), 0u) << name;
        EXPECT_EQ(got.header("X-Content-Type-Options"), "nosniff") << name;
        EXPECT_NE(got.header("Content-Security-Policy").find("default-src 'none'"), std::string::npos) << name;
    }

    struct Case {
        const char* method;
        std::string target;
        int status;
    };
    // The rows climb out with plain dots, encoded dots, encoded slashes and backslashes, go
    // through both links, leave an empty path segment, omit or replace the key, and try to write.
    // For example CR1001%2f..%2f..%2fsecret.txt decodes to CR1001/../../secret.txt, which is the
    // file beside the replay folder.
    const std::vector<Case> cases = {
        {"GET", k, 200},
        {"GET", k + "../secret.txt", 404},
        {"GET", k + "CR1001/../../secret.txt", 404},
        {"GET", k + "%2e%2e/secret.txt", 404},
        {"GET", k + "CR1001%2f..%2f..%2fsecret.txt", 404},
        {"GET", k + "CR1001/outside/secret.txt", 404},
        {"GET", k + "CR1001/secret.txt", 404},
        {"GET", k + "CR1001//voice.aac", 404},
        {"GET", k + "CR1001\\..\\..\\secret.txt", 404},
        {"GET", "/", 404},
        {"GET", "/" + std::string(32, '0') + "/CR1001/voice.aac", 404},
        {"GET", "/../secret.txt", 404},
        {"POST", k + "CR1001/new.txt", 404},
        {"PUT", k + "CR1001/voice.aac", 404},
        {"DELETE", k + "CR1001/voice.aac", 404},
    };
    for (const auto& c : cases) {
        const int status = transferRawStatus(p, c.method, c.target);
        // A refusal may be any 4xx code, so 400 or 405 passes where the table says 404. A status
        // of 0 fails: the server has to answer and not just drop the connection.
        if (c.status == 200) EXPECT_EQ(status, 200) << c.target;
        else EXPECT_TRUE(status >= 400 && status < 500) << c.method << " " << c.target << " " << status;
    }
    // The disk is checked too, because a refusing status alone would not prove that the DELETE and
    // POST had no effect.
    EXPECT_TRUE(std::filesystem::exists(folder + "/CR1001/voice.aac"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/CR1001/new.txt"));
}

TEST_F(FileTransferPageTest, TheUploadRowsGiveTheLessonTitles) {
    auto data = CommonalityModuleData::sharedCommonalityModuleData();
    for (const auto& [id, title] : std::vector<std::pair<std::string, std::string>>{{"CR1", "数学"}, {"CR2", "英语"}}) {
        auto row = VideoUploadModel::create();
        row->setCourseId(id);
        row->setFileTitle(title);
        ASSERT_TRUE(data->insertVideoModelToDb(row));
    }
    // The result is a map from course id to title, so the order in which the rows were stored does
    // not matter.
    EXPECT_EQ(FileTransferViewController::getCourseVideoFileDictionary(),
              (std::map<std::string, std::string>{{"CR1", "数学"}, {"CR2", "英语"}}));
}

// ---- In a real browser ------------------------------------------------------------------

std::string transferCommandOutput(const std::string& command, int* status) {
    // The command runs through the shell, so arguments must pass through transferQuote first.
    // Standard output is collected until end of file. The status is the raw value from pclose, not
    // the exit code: 0 still means success, and -1 also stands for a pipe that could not be
    // opened.
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        *status = ::pclose(pipe);
    } else {
        *status = -1;
    }
    return out;
}

std::string transferQuote(const std::string& text) {
    // Inside single quotes the shell takes everything literally except the quote itself, which is
    // written by closing, adding an escaped quote and opening again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

TEST_F(FileTransferPageTest, ABrowserListsTheFilesDownloadsOneAndCannotLeave) {
    const std::string chromium = std::getenv("KVR_CHROMIUM") ? std::getenv("KVR_CHROMIUM") : "/usr/bin/chromium";
    int status = 0;
    // A missing node or Chromium skips the test, as they belong to the machine. Missing npm
    // packages fail it further down, as they belong to the build.
    transferCommandOutput("command -v node >/dev/null 2>&1", &status);
    if (status != 0) GTEST_SKIP() << "node is not installed";
    if (::access(chromium.c_str(), X_OK) != 0) GTEST_SKIP() << "no Chromium at " << chromium;

    const std::string scripts = std::string(pf::BuildPaths::sourceDir()) + "/scripts/browser-test";
    // Installing is the install step's (`make test` does it before the tests): a test may
    // run where nothing can be fetched.
    const std::string modules = pf::testing::outputDirectory() + "/browser-test";
    ASSERT_EQ(::access((modules + "/node_modules/puppeteer-core/package.json").c_str(), R_OK), 0)
        << "the browser test's npm packages are not installed: run scripts/browser-test/install " << modules;

    show();
    flip();
    ASSERT_TRUE(page->isServing());
    const std::string address = page->labelUrl()->text();
    // Fresh directories, so a file left by an earlier run cannot pass for this run's download.
    const std::string downloads = pf::testing::freshDirectory("FileTransfer/downloads");
    const std::string profile = pf::testing::freshDirectory("FileTransfer/profile");
    // The script lives in the source tree and its packages in the output directory, so NODE_PATH
    // tells node where to find them. The command is cut off after 120 seconds, below the limit of
    // 150 given to runUntil. Standard error is dropped to keep the output pure JSON.
    const std::string command = "cd " + transferQuote(modules) + " && NODE_PATH=" + transferQuote(modules + "/node_modules") +
                                " timeout 120 node " +
                                transferQuote(scripts + "/file-transfer-page.js") + " " + transferQuote(chromium) +
                                " " + transferQuote(address) + " CR1001 voice.aac " + transferQuote(downloads) + " " +
                                transferQuote(profile) + " 2>/dev/null";
    // The page is served from the server's threads; the main queue goes on meanwhile.
    auto run = std::async(std::launch::async, [&] {
        // The lambda uses the command by reference. That holds even if an ASSERT returns early,
        // because the destructor of a future from std::async waits for the thread to finish.
        int code = 0;
        std::string out = transferCommandOutput(command, &code);
        return std::make_pair(code, out);
    });
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return run.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 150));
    const auto [code, out] = run.get();
    auto seen = pf::Json::parse(out);
    // The output is checked before the exit code, so a script that fails early shows what it
    // printed.
    ASSERT_TRUE(seen && seen->is_object()) << out;
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ((*seen)["status"], 200);
    EXPECT_EQ((*seen)["header"], FileTransferViewController::kHeaderText);
    // JSON arrays compare in order, so this also fixes the sorting of the listing.
    EXPECT_EQ((*seen)["root"], nlohmann::json::array({"CR1001/", "CR1002/"}));
    // The heading shows the path inside the replay folder, without the key.
    EXPECT_EQ((*seen)["folder"], "/CR1001/");
    // Names beginning with "." are listed; links out of the folder are not.
    EXPECT_EQ((*seen)["files"], nlohmann::json::array({".ver", "doodle_index", "voice.aac"}));
    EXPECT_EQ((*seen)["folders"], nlohmann::json::array());
    EXPECT_EQ((*seen)["downloaded"], "voice.aac");
    const std::string bytes = testing::fileBytes(downloads + "/voice.aac");
    // Compared inside EXPECT_TRUE so that a mismatch prints a size and not 300000 bytes.
    EXPECT_TRUE(bytes == patternedBytes(300000, 3)) << "downloaded " << bytes.size() << " bytes";
    ASSERT_TRUE((*seen)["escapes"].is_array());
    EXPECT_EQ((*seen)["escapes"].size(), 6u);
    for (const auto& escape : (*seen)["escapes"]) EXPECT_EQ(escape["status"], 404) << escape.dump();
}

// ---- Pictures -------------------------------------------------------------------------

class FileTransferGallery : public FileTransferPageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FileTransferGallery, SwitchOffAndOn) {
    const bool pad = std::string(GetParam()) == "pad";
    // The device is set up before show(), so the page is built for the pad from the start.
    // TearDown returns it to a phone.
    if (pad) {
        ui::Screen::mainScreen().configureAsPad();
        ui::Screen::mainScreen().setBounds({0, 0, 1024, 768});
        pf::Device::setIdiom(pf::DeviceIdiom::Pad);
    }
    show();
    const std::string dir = pf::testing::outputDirectory() + "/FileTransferGallery";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(ui::render(window, dir + "/" + GetParam() + "-off.png", 1));
    flip();
    ASSERT_TRUE(page->isServing());
    pf::testing::runFor(1);
    ASSERT_TRUE(ui::render(window, dir + "/" + GetParam() + "-on.png", 1));
    // The copy button in the theme colour, the switch on, the address in the theme colour.
    auto picture = ui::renderToImage(*window, 1);
    ASSERT_TRUE(picture);
    // The button's bounds are in its own coordinates and the picture is of the window. At scale 1
    // one point is one pixel, so the converted values index the picture directly.
    const auto copy = page->buttonCopy()->convertRectToView(page->buttonCopy()->bounds(), window.get());
    const auto theme = ThemeColorHelper::currentThemeColor();
    // Samples a spot 6 pixels inside the left edge at half height, clear of the edge itself.
    const auto at = picture->rgbaAtPixel(int(copy.origin.x + 6), int(copy.origin.y + copy.size.height / 2));
    // Theme channels run from 0 to 1 and pixels from 0 to 255. The tolerance of 3 absorbs
    // rounding: a channel of 0.5 gives 127.5, so 125 to 130 pass.
    EXPECT_NEAR(at[0], theme.r * 255, 3);
    EXPECT_NEAR(at[1], theme.g * 255, 3);
    EXPECT_NEAR(at[2], theme.b * 255, 3);
    // 1.0 is the on end of the track, so the thumb must have finished sliding during the runFor
    // above.
    EXPECT_DOUBLE_EQ(page->switchWebServer()->thumbPosition(), 1.0);
    EXPECT_EQ(copy.size.width, 120);
    EXPECT_GT(page->labelUrl()->frame().size.height, 10);
    EXPECT_GT(page->labelTips()->frame().origin.y, page->buttonCopy()->frame().origin.y + 40);
}

// The parameter selects the device and also begins the picture names, as in pad-on.png, so values
// must be distinct and fit for a file name.
INSTANTIATE_TEST_SUITE_P(Devices, FileTransferGallery, ::testing::Values("phone", "pad"));

}  // namespace
}  // namespace kvr
