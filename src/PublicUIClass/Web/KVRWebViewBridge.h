#pragma once
// The commands of the page-to-app bridge: what a trusted page of the web container may ask
// of the app (alerts, toasts, a bar button, closing the screen, the course-package screen,
// the signed-in user, the app's version, another page, sharing), and how each answers the
// page with a reply script. The container decodes the bridge texts and refuses untrusted
// pages before anything here runs. The photo commands are KVRWebViewHandlerPhotos'.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

class KVRWebViewHandler;
struct PageDocument;

class KVRWebViewBridge {
public:
    KVRWebViewBridge() = delete;

    // Makes these the container's commands (at launch).
    static void install();
    // Runs one command object (`detailAction`'s dispatch).
    static void run(KVRWebViewHandler& handler, const nlohmann::json& command);

    // --- Readings of a command's fields ---
    // Absent or null: empty; a string as it is; any other value its JSON text.
    static std::string textOf(const nlohmann::json& object, const char* key);
    // Absent or null: 0; a number its integer part; a string the integer at its start.
    static std::int64_t integerOf(const nlohmann::json& object, const char* key);
    // The "callbackPara" echo (an object or an array): its pretty JSON text as the JSON
    // library writes it, so that no value of the page's becomes script; none otherwise.
    static std::optional<std::string> echoOf(const nlohmann::json& command);
    // callback(arguments...). None when the name is not a script name (a name, or names
    // joined by dots): a page's text never becomes code. An empty name gives a bare
    // parenthesised expression that calls nothing.
    static std::optional<std::string> replyScript(const std::string& callback, const std::vector<std::string>& args);
    // Evaluates callback(arguments...[, echo]) in the document that asked, while it shows;
    // a callback that is not a script name is dropped. Every argument is JSON text (or a
    // number).
    static void evaluateReply(KVRWebViewHandler& handler, const PageDocument& asker, const std::string& callback,
                              std::vector<std::string> args, const std::optional<std::string>& echo);
    // The platform number of a share type (1 to 5); -1 for any other.
    static std::int64_t platformNumberOfShareType(std::int64_t type);

    // --- Commands ---
    static void alertViewWithTitleAndMsg(KVRWebViewHandler& handler, const std::string& title, const std::string& msg);
    static void toastWithTitleAndMsg(const std::string& title, const std::string& msg);
    static void navItemWithDic(KVRWebViewHandler& handler, const nlohmann::json& command);
    static void closeWebView(KVRWebViewHandler& handler);
    static void courseNewerDetailWithDic(KVRWebViewHandler& handler, const nlohmann::json& params,
                                         std::int64_t version);
    static void courseDetailWithDic(KVRWebViewHandler& handler, const nlohmann::json& params);
    static void getCurrentUserInfoWithDicParamDicCallbackName(KVRWebViewHandler& handler, const nlohmann::json& command,
                                                              const std::string& callback);
    static void showAPPInfoWithDic(KVRWebViewHandler& handler, const nlohmann::json& command);
    static void openWebViewWithDic(KVRWebViewHandler& handler, const nlohmann::json& params);
    static void shareContentWithDis(KVRWebViewHandler& handler, const nlohmann::json& command);
    // The platform key of a share type (1 to 5); empty for 0 and any other.
    static std::string compareShareType(std::int64_t type);
};

}  // namespace kvr
