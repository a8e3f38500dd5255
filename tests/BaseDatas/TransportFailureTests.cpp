// From an HTTP client's failure to what the user sees and the caller hears, for the app
// server and the report server alike (whose background pushes toast nothing).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Helper/NetworkHelper.h"
#include "Platform/Foundation/HttpClient.h"

namespace kvr {
namespace {

// Runs every failure through two steps: transportErrorOf reduces status, kind, text and the
// offline flag to one code, then transportReactionOf decides the reaction for one of the two
// servers.
TEST(TransportFailure, OneMappingForBothServers) {
    using K = pf::HttpErrorKind;
    using Text = std::optional<std::string>;
    const Text none;
    // An empty text and no text differ here. For the failure, "" means the callback runs with
    // nothing to say, while none means it is not called at all, as after a cancelled request.
    struct Outcome {
        Text toast;
        bool logRow;
        Text failure;  // none: the failure callback is not called
    };
    struct Case {
        int status;
        K kind;
        std::string text;
        bool offline;
        int code;
        Outcome app, report;
    };
    const std::string lost = "网络异常，请检查设备的网络连接或稍后再试";
    const std::string timedOut = "请求超时，请稍后再试";
    // The kind alone does not settle the code. CannotConnect gives -1009 when offline but -1003
    // for an unresolved host, and Other gives -1005 for a broken connection but -1 for text it
    // does not recognize, which is then passed on unchanged. Rejected credentials, 401 and 407,
    // share -1013. In every report column the toast is none and no log row is written, though the
    // failure text still reaches the caller.
    const std::vector<Case> cases = {
        {0, K::Cancelled, "", false, -999, {none, false, none}, {none, false, none}},
        {0, K::CannotConnect, "Failed to connect", true, -1009,
         {"网络连接失败", false, ""},
         {none, false, "The Internet connection appears to be offline."}},
        {401, K::None, "", false, -1013, {"网络错误", true, ""}, {none, false, "网络错误"}},
        {407, K::None, "", false, -1013, {"网络错误", true, ""}, {none, false, "网络错误"}},
        {0, K::Timeout, "Operation timed out", false, -1001, {timedOut, false, timedOut}, {none, false, timedOut}},
        {0, K::Other, "Recv failure: Connection reset by peer", false, -1005, {lost, false, lost}, {none, false, lost}},
        {0, K::Other, "transfer closed with 10 bytes remaining", false, -1005, {lost, false, lost},
         {none, false, lost}},
        {500, K::None, "", false, -1011, {none, false, "Request failed: internal server error (500)"},
         {none, false, "Request failed: internal server error (500)"}},
        {0, K::CannotConnect, "Could not resolve host: x", false, -1003,
         {none, false, "A server with the specified hostname could not be found."},
         {none, false, "A server with the specified hostname could not be found."}},
        {0, K::Other, "Maximum file size exceeded", false, -1, {none, false, "Maximum file size exceeded"},
         {none, false, "Maximum file size exceeded"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.text);
        // The error does not depend on the server, so it is computed once and reused for both
        // reactions.
        const TransportError error = NetworkHelper::transportErrorOf(c.status, static_cast<int>(c.kind), c.text, c.offline);
        EXPECT_EQ(error.code, c.code);
        for (bool report : {false, true}) {
            SCOPED_TRACE(report ? "report server" : "app server");
            const Outcome& expected = report ? c.report : c.app;
            const auto got = NetworkHelper::transportReactionOf(error, report);
            EXPECT_EQ(got.toast, expected.toast);
            EXPECT_EQ(got.logRow, expected.logRow);
            EXPECT_EQ(got.failure, expected.failure);
        }
    }
}

}  // namespace
}  // namespace kvr
