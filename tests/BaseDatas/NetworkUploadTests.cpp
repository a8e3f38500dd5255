// Report-server form, uploads and reachability.

#include "NetworkFixture.h"

#include <thread>

#include "BaseDatas/Model/FileUploadModel.h"
#include "BaseDatas/Model/FileUploadParam.h"
#include "BaseDatas/Model/ImageModel.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/UI/Image.h"

namespace kvr::testing {
namespace {

using NetworkUpload = NetworkFixture;

// The fixed seed makes the noise identical on each run, so the number of encodings counted by the
// compression test does not vary by chance.
std::shared_ptr<ui::Image> noiseImage(int width, int height) {
    ui::Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    // The cast comes before the multiplication so that the product is computed in size_t and not
    // in int.
    bitmap.pixels.resize(static_cast<std::size_t>(width) * height);
    std::uint32_t seed = 12345;
    for (auto& pixel : bitmap.pixels) {
        // The generator relies on unsigned arithmetic wrapping at 32 bits, which is well defined;
        // a signed seed would overflow.
        seed = seed * 1103515245u + 12345u;
        pixel = 0xFF000000u | (seed >> 8);  // opaque noise: JPEG cannot shrink it much
    }
    return ui::Image::imageWithBitmap(std::move(bitmap));
}

// A record complete enough to map. The picture test below contrasts it with one that holds only
// fileUrl, which gives no model.
json fileRecord(const std::string& url) {
    return json{{"fileName", "a.png"}, {"fileSize", 3}, {"fileType", "png"}, {"fileUrl", url}, {"userId", "u1"}};
}

TEST_F(NetworkUpload, ReportStatusIsReadAsText) {
    struct Case {
        const char* name;
        std::string body;
        bool success;
        std::string message;
    };
    // The status is compared as text, so 200 and "200" both succeed. A readable reply with another
    // status and an unreadable one both fail, but only the unreadable one brings the generic error
    // text.
    std::vector<Case> cases = {
        {"number 200", R"({"status":200,"guid":"g"})", true, ""},
        {"text 200", R"({"status":"200"})", true, ""},
        {"other status", R"({"status":500})", false, ""},
        {"not JSON", "nope", false, "网络请求发生未知错误"},
    };
    for (auto& c : cases) {
        route("report/init", c.body);
        bool done = false, ok = false;
        std::string message;
        // Both callbacks set done, so the wait ends on either outcome and ok tells which it was.
        helper_->reportForModuleParamsSuccessFailure(
            "report/init", json{{"a", 1}},
            [&](const json&) {
                ok = true;
                done = true;
            },
            [&](const std::string& m) {
                message = m;
                done = true;
            });
        ASSERT_TRUE(waitFor([&] { return done; })) << c.name;
        EXPECT_EQ(ok, c.success) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
    auto sent = seenAt("report/init").at(0);
    EXPECT_FALSE(sent.hasToken);
    // The comparison covers the entire body: the report server gets the caller's object exactly as
    // given, unlike the app server, whose requests are wrapped and completed.
    EXPECT_EQ(sent.envelope, (json{{"a", 1}})) << "no envelope, no common fields";
}

TEST_F(NetworkUpload, FileUploadSignedOutFailsWithoutSending) {
    auto param = FileUploadParam::create();
    param->setData("abc");
    bool done = false;
    std::string message;
    auto task = NetworkHelper::requestUploadFileHandleProgressSuccessFailure(
        param, returning({true}), nullptr, [&](const ResultList&) { done = true; },
        [&](const std::string& m) {
            message = m;
            done = true;
        });
    // A null task means that nothing was started, yet the failure callback still reports the
    // reason. With the network known to be down, the reachability test shows the other behaviour:
    // a null task and no callback.
    EXPECT_EQ(task, nullptr);
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(message.empty());
    EXPECT_TRUE(seen().empty());
}

TEST_F(NetworkUpload, FileUploadDeliversTheParseStepsOutcome) {
    signIn("u1", 1);
    route("rest/v1/uploadFile", replyJson("0000000", json{{"file", fileRecord("http://f/1")}}));
    auto param = FileUploadParam::create();
    param->setData("abc");
    param->setFileName("a.png");
    param->setMineType(1);
    // Sent as "0" below. The blocking picture upload sends "1" for the same form field.
    param->setIsRandomName(false);

    struct Case {
        const char* name;
        HandleBlock handle;
        bool success;
        std::size_t values;
        std::string message;
    };
    // The first element is the parse step's flag and the rest are the values: {true, "rec",
    // "extra"} delivers 2 and {true} delivers 0. A false flag and a thrown exception end in the
    // same failure, so a parse step may throw without the caller having to catch it.
    std::vector<Case> cases = {
        {"record and extra", returning({true, std::string("rec"), std::string("extra")}), true, 2, ""},
        {"record", returning({true, std::string("rec")}), true, 1, ""},
        {"lone flag", returning({true}), true, 0, ""},
        {"parse step fails", returning({false}), false, 0, "读取数据异常"},
        {"parse step raises", [](const json&) -> ResultList { throw std::runtime_error("x"); }, false, 0,
         "读取数据异常"},
    };
    for (auto& c : cases) {
        bool done = false, ok = false;
        ResultList values;
        std::string message;
        bool progressed = false;
        auto task = NetworkHelper::requestUploadFileHandleProgressSuccessFailure(
            param, c.handle, [&](std::int64_t, std::int64_t) { progressed = true; },
            [&](const ResultList& v) {
                values = v;
                ok = done = true;
            },
            [&](const std::string& m) {
                message = m;
                done = true;
            });
        ASSERT_NE(task, nullptr);
        // The param is reused from case to case, so an upload must leave it fit to be sent again.
        ASSERT_TRUE(waitFor([&] { return done; })) << c.name;
        EXPECT_EQ(ok, c.success) << c.name;
        EXPECT_EQ(values.size(), c.values) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
    auto sent = seenAt("rest/v1/uploadFile").at(0);
    auto form = sent.formFields;
    EXPECT_EQ(form["userId"], "u1");
    // Nothing above sets dirId, productCode or bizSystem, so these are the values an upload
    // carries by default.
    EXPECT_EQ(form["dirId"], "0");
    EXPECT_EQ(form["productCode"], "kvr");
    EXPECT_EQ(form["bizSystem"], "kvr");
    EXPECT_EQ(form["isRandomName"], "0");
    // The part is found by its name, so the order of parts in the form is free. The pointer refers
    // into sent.files and is valid only while sent lives.
    const pf::HttpServerFile* file = nullptr;
    for (auto& f : sent.files)
        if (f.name == "file") file = &f;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fileName, "a.png");
    // The content type follows from mineType 1 set above, not from looking at the data: "abc" is
    // no picture.
    EXPECT_EQ(file->contentType, "image/png");
    EXPECT_EQ(file->content, "abc");

    // For a reply with an error code the server's own text reaches the caller, and the parse
    // step's outcome plays no part.
    route("rest/v1/uploadFile", replyJson("3000000", nullptr, "full"));
    std::string message;
    // The progress and success callbacks may both be null.
    NetworkHelper::requestUploadFileHandleProgressSuccessFailure(param, returning({true}), nullptr, nullptr,
                                                                 [&](const std::string& m) { message = m; });
    ASSERT_TRUE(waitFor([&] { return !message.empty(); }));
    EXPECT_EQ(message, "full");
}

TEST_F(NetworkUpload, PictureUploadsBlockUntilTheReply) {
    signIn("u3", 4, "tk");
    route("upload/image", replyJson("0000000", json{{"originalUrl", "http://o"}, {"thumbUrl", "http://t"}}));
    route("rest/v1/uploadFile", replyJson("0000000", json{{"file", fileRecord("http://v")}}));
    auto image = noiseImage(16, 16);
    std::shared_ptr<ImageModel> app, vivo;
    json fields = {{"orderNum", 2}};
    // Written on the global queue and read by this thread, hence atomic. It is set last, so once
    // it reads true the plain writes to app, vivo and fields are visible here too.
    std::atomic<bool> done{false};
    // Both calls hold their thread until the reply is in, so they run on a global queue while this
    // thread waits for them.
    pf::DispatchQueue::global()->async([&] {
        app = NetworkHelper::requestForUploadImageSyncParams(image, &fields);
        vivo = NetworkHelper::requestUploadImageToVivoSync(image);
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->original(), "http://o");
    EXPECT_EQ(app->thumb(), "http://t");
    ASSERT_NE(vivo, nullptr);
    // This server returns a single address, fileUrl, which serves as both the original and the
    // thumbnail.
    EXPECT_EQ(vivo->original(), "http://v");
    EXPECT_EQ(vivo->thumb(), "http://v");
    EXPECT_EQ(fields["uid"], "u3") << "the caller's fields are completed in place";

    auto sent = seenAt("upload/image").at(0);
    EXPECT_EQ(sent.token, "tk");
    // Form fields are text, so the number 2 arrives as "2" and the role as "4".
    EXPECT_EQ(sent.formFields["orderNum"], "2");
    EXPECT_EQ(sent.formFields["role"], "4");
    EXPECT_EQ(seenAt("rest/v1/uploadFile").at(0).formFields["isRandomName"], "1");

    // A record that does not map gives none.
    route("rest/v1/uploadFile", replyJson("0000000", json{{"file", json{{"fileUrl", "x"}}}}));
    // The flag must be cleared before the second block is queued; otherwise the wait would pass at
    // once on the first round's true.
    done = false;
    pf::DispatchQueue::global()->async([&] {
        vivo = NetworkHelper::requestUploadImageToVivoSync(image);
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    // vivo still held the first round's model, so a null here proves that the second call returned
    // and gave none.
    EXPECT_EQ(vivo, nullptr);
}

// Needs no fixture, since compression talks to no server. The call writes the number of encodings
// it took into its second argument, starting afresh each time.
TEST(NetworkCompression, EncodesUntilSmallEnough) {
    int encodings = 0;
    auto small = NetworkHelper::compressImage(noiseImage(32, 32), &encodings);
    EXPECT_EQ(encodings, 1);
    EXPECT_FALSE(small.empty());
    auto large = NetworkHelper::compressImage(noiseImage(1400, 1400), &encodings);
    EXPECT_GT(encodings, 1);
    EXPECT_LE(encodings, 9);
    // The limit of nine encodings wins over the size goal: after the ninth the data is returned
    // even if it is still above 1,000,000 bytes, so callers cannot count on that size.
    EXPECT_TRUE(large.size() <= 1000000 || encodings == 9);
}

// Runs in one test: the first change of the process must be the one that shows nothing.
TEST_F(NetworkUpload, ReachabilityChangesAndTheUnavailableNetwork) {
    auto reach = helper_->reach();
    ASSERT_NE(reach, nullptr);
    // Draining the main queue runs whatever the change queued there, so the toasts can be counted
    // on the very next line.
    auto change = [&](pf::NetworkStatus status) {
        reach->setStatus(status);
        pf::testing::drainMain();
    };
    // Once the first notice has been handled the helper stays ready, so this part is passed over
    // if a notice came earlier in the process.
    if (!helper_->readyToCheckReach()) {
        EXPECT_FALSE(helper_->isNetworkAvailable());
        auto first = toasts().size();
        helper_->reachabilityChanged();  // the first notice, of status 0
        pf::testing::drainMain();
        EXPECT_EQ(toasts().size(), first);
        EXPECT_TRUE(helper_->readyToCheckReach());
    }
    // Puts a known state first, so that the next change is certain to be one from Wi-Fi to
    // cellular.
    change(pf::NetworkStatus::ReachableViaWiFi);
    auto before = toasts().size();
    change(pf::NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(toasts().size(), before) << "cellular after Wi-Fi shows nothing";
    EXPECT_EQ(helper_->currentReachabilityStatus(), 1);
    EXPECT_FALSE(helper_->isNetworkWifi());
    change(pf::NetworkStatus::NotReachable);
    ASSERT_EQ(toasts().size(), before + 1);
    EXPECT_EQ(toasts().back(), "您的网络已经断开");
    EXPECT_FALSE(helper_->isNetworkAvailable());

    // Known unavailable: the report fails without a toast, uploads toast and give none.
    std::string message;
    // The null task comes with a call to the failure callback, so a report's caller still learns
    // the reason although no toast appears.
    auto task = helper_->reportForModuleParamsSuccessFailure("report/push", json::object(), nullptr,
                                                             [&](const std::string& m) { message = m; });
    EXPECT_EQ(task, nullptr);
    pf::testing::drainMain();
    EXPECT_EQ(message, "当前网络不可用");
    EXPECT_EQ(toasts().size(), before + 1);
    // Without a user the upload would fail for that reason and call its failure callback, so the
    // sign-in is needed to reach the network check.
    signIn();
    auto param = FileUploadParam::create();
    bool called = false;
    EXPECT_EQ(NetworkHelper::requestUploadFileHandleProgressSuccessFailure(
                  param, returning({true}), nullptr, [&](const ResultList&) { called = true; },
                  [&](const std::string&) { called = true; }),
              nullptr);
    pf::testing::drainMain();
    // Neither callback runs in this case. A caller that shows progress has to look at the returned
    // task, or it would wait for an answer that does not come.
    EXPECT_FALSE(called);
    EXPECT_EQ(toasts().back(), "当前网络不可用");
    // App-server requests still go; with nobody listening the failure is "offline".
    server_->stop();
    // This request is sent although the status is still NotReachable; only the failed connection
    // ends it. The toast carries the explanation, so the caller's failure text does not repeat it.
    auto outcome = request("a/offline", nullptr, returning({true}));
    ASSERT_TRUE(waitFor([&] { return outcome->done; }));
    EXPECT_EQ(outcome->message, "");
    pf::testing::drainMain();
    EXPECT_EQ(toasts().back(), "网络连接失败");

    change(pf::NetworkStatus::ReachableViaWiFi);
    EXPECT_TRUE(helper_->isNetworkAvailable());
    EXPECT_TRUE(helper_->isNetworkWifi());
    EXPECT_EQ(toasts().back(), "网络连接失败") << "coming back shows nothing";
}

}  // namespace
}  // namespace kvr::testing
