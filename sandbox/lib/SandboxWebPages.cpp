#include "sandbox/lib/SandboxWebPages.h"

#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/Url.h"

namespace kvr::sandbox {

namespace {

// The page's bridge: a command object to "kvrapp://" + Base64 of its UTF-8 JSON.
const char* const kPageBridge = R"HTML(<script>
function kvrCall(command) {
  var text = JSON.stringify(command);
  var bytes = new TextEncoder().encode(text), binary = '';
  for (var i = 0; i < bytes.length; ++i) binary += String.fromCharCode(bytes[i]);
  window.webkit.messageHandlers.KVRJsHandler.postMessage('kvrapp://' + btoa(binary));
}
function onUserInfo(user) {
  document.getElementById('user').textContent = user.displayName ? user.displayName + ' ' + user.uid : '(none)';
  document.getElementById('user').dataset.uid = user.uid || '';
}
function askUserInfo() { kvrCall({key: 'getCurrentUserInfo', callback: 'onUserInfo'}); }
function pickPhotos() { kvrCall({key: 'photoUpload', callback: 'onPhotos'}); }
function takePhoto() { kvrCall({key: 'camera', callback: 'onPhotos'}); }
function onPhotos(originals, thumbs) { document.getElementById('photos').textContent = originals.length; }
function shareIt() {
  kvrCall({key: 'share', callback: 'onShared', params: {type: 0, text: '暑期一对一', desc: '名师辅导', link: location.href}});
}
function onShared(ok, platform) { document.getElementById('shared').textContent = ok + ',' + platform; }
function openRules() { kvrCall({key: 'openWebView', params: {url: new URL('rules.html', location.href).href}}); }
function closePage() { kvrCall({key: 'closeWebview'}); }
</script>)HTML";

// An activity page: its banner, the signed-in user as the bridge gives it, and a button
// for each command a page of the service uses.
std::string activityPage(const std::string& title, const std::string& banner) {
    return R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width"><title>)HTML" +
           title + R"HTML(</title>
<style>body{margin:0;font-family:sans-serif}
#banner{height:120px;background:rgb(228,127,17);color:#fff;font-size:24px;line-height:120px;text-align:center}
button{display:block;margin:10px 16px;width:calc(100% - 32px);height:40px;font-size:16px}
#user{margin:10px 16px;min-height:20px}</style></head><body>
<div id="banner">)HTML" +
           banner + R"HTML(</div><div id="user"></div>
<button onclick="askUserInfo()">我的信息</button><button onclick="pickPhotos()">选择照片</button>
<button onclick="takePhoto()">拍照上传</button><button onclick="shareIt()">分享</button>
<button onclick="openRules()">活动规则</button><button onclick="closePage()">关闭</button>
<div id="photos"></div><div id="shared"></div>)HTML" +
           kPageBridge + "<script>askUserInfo();</script></body></html>";
}

// A page of text: a heading and its paragraphs.
std::string textPage(const std::string& title, const std::vector<std::string>& paragraphs) {
    std::string body;
    for (const auto& p : paragraphs) body += "<p>" + p + "</p>";
    return R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width"><title>)HTML" +
           title + R"HTML(</title>
<style>body{margin:16px;font-family:sans-serif;font-size:16px;line-height:1.6}h2{font-size:20px}</style>
</head><body><h2>)HTML" +
           title + "</h2>" + body + "</body></html>";
}

std::string rulesPage() {
    return std::string(R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8"><title>活动规则</title>
<style>body{margin:16px;font-family:sans-serif}</style></head><body>
<h2>活动规则</h2><p>报名后由老师安排首节课程。</p><button onclick="closePage()">关闭</button>)HTML") +
           kPageBridge + "</body></html>";
}

}  // namespace

std::shared_ptr<SandboxWebPages> SandboxWebPages::create() {
    return std::shared_ptr<SandboxWebPages>(new SandboxWebPages);
}

SandboxWebPages::~SandboxWebPages() { stop(); }

std::string SandboxWebPages::pageMarkup(const std::string& page) {
    if (page == "activity.html") return activityPage("暑期活动", "暑期一对一");
    if (page == "rules.html") return rulesPage();
    return "";
}

std::string SandboxWebPages::activityMarkup(const std::string& name) {
    // The pages the sample ads and notices open, by name.
    static const std::map<std::string, std::string> titles = {
        {"summer-class", "暑期精品班 火热报名中"},   {"junior-math", "初中数学 同步提高"},
        {"primary-reading", "小学阅读 每日一练"},    {"trial-lesson", "免费预约 一对一体验课"},
        {"new-term", "新学期 新起点"},              {"mid-term-review", "期中复习专题课"},
    };
    if (name == "rules") return rulesPage();
    auto title = titles.find(name);
    return title == titles.end() ? std::string() : activityPage(title->second, title->second);
}

std::string SandboxWebPages::helpMarkup(const std::string& name) {
    if (name == "invite-code")
        return textPage("怎么获取听课码",
                        {"听课码是家长旁听孩子一对一课程的凭证，每节课一个。",
                         "1. 孩子的辅导老师会在课前通过短信或微信把听课码发给家长。",
                         "2. 在家长登录页输入听课码，点击「进入旁听」即可旁听。",
                         "听课码只在这节课上课期间有效；如未收到，请联系辅导老师。"});
    if (name == "device-test")
        return textPage("麦克风权限如何打开",
                        {"检测或上课时听不到自己的声音，多半是本应用还没有使用麦克风的权限。",
                         "手机或平板：打开系统「设置」，找到「隐私」中的「麦克风」，打开本应用的开关。",
                         "电脑：在系统的声音设置里选好输入设备，并允许本应用使用麦克风。",
                         "打开后回到设备检测，再测一次；仍然不行，请检查耳机是否插好。"});
    return "";
}

std::string SandboxWebPages::pageURL(const std::string& host, const std::string& page) {
    return "http://" + host + "/" + page;
}

bool SandboxWebPages::start(std::string* error) {
    server_ = pf::HttpServer::create();
    // Through the proxy the request names the whole address; asked directly, the host
    // comes in its header.
    auto serve = [](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
        std::string host, page;
        if (auto url = pf::Url::parse(req.path); url && url->isWeb()) {
            host = url->host;
            page = url->path.size() > 1 ? url->path.substr(1) : "";
        } else {
            host = req.header("Host");
            if (auto colon = host.find(':'); colon != std::string::npos) host.resize(colon);
            page = req.path.size() > 1 ? req.path.substr(1) : "";
        }
        std::string markup =
            host == kTrustedHost || host == kUntrustedHost ? pageMarkup(page) : std::string();
        if (markup.empty()) {
            res.status = 404;
            res.setBody("not here", "text/plain");
            return;
        }
        res.setBody(markup, "text/html;charset=UTF-8");
    };
    server_->get("http://[A-Za-z0-9.-]+(:[0-9]+)?/[A-Za-z0-9._-]*", serve);
    server_->get("/[A-Za-z0-9._-]*", serve);
    return server_->start(0, "127.0.0.1", error);
}

void SandboxWebPages::stop() {
    if (server_) server_->stop();
}

std::string SandboxWebPages::proxyURL() const { return server_ ? server_->baseUrl() : ""; }

std::string SandboxWebPages::clientConfigText() const {
    nlohmann::json web = {{"trustedHosts", {kTrustedDomain}}, {"trustedHostsOverHttp", true}, {"proxy", proxyURL()}};
    return nlohmann::json{{"web", web}}.dump();
}

}  // namespace kvr::sandbox
