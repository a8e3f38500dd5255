// The script bridge of the web engine's module: the scripts a page's top frame gets, the
// messages it posts to the app, and the app's scripts evaluated in the page.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "Platform/Web/Module/WebKitPage.h"

namespace ui {

namespace {

// Script messages reach the app from the top frame only: the handlers live in a world of
// their own, which a page's scripts cannot see, and the top frame's document gets, before
// any script of its own runs, the handler objects it posts to. Those pass each message to
// that world as an event of the top document, which no other origin's frame can reach; no
// other frame has a handler at all.
//
// Each document is known by an id its bridge world makes at its start: the world stamps
// every message with it and with its document's address, as it reads them itself, so no
// page script can pass for another document. The world also tells the id to the page's
// own world, which keeps it where the page cannot change it (`kDocumentProperty`), and a
// reply for one document first checks it there, as it runs: a reply that meets another
// document does nothing.
constexpr const char* kBridgeWorld = "kvr-bridge";
constexpr const char* kTopFrameHandler = "kvrTopFrame";
constexpr const char* kTopFrameEvent = "kvr-top-frame-message";
constexpr const char* kAskDocumentEvent = "kvr-top-frame-hello";
constexpr const char* kTellDocumentEvent = "kvr-top-frame-document";
constexpr const char* kDocumentProperty = "kvrBridgeDocument";

std::string jsonText(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The main world's handler objects for the names, and the document's id, as the top
// frame's first script. It keeps its own references, so a page patching the DOM later
// changes nothing of it.
std::string topFrameShim(const std::vector<std::string>& names) {
    std::string list = "[";
    // Names are the app's own; written as JSON strings all the same.
    for (std::size_t i = 0; i < names.size(); ++i) list += (i ? "," : "") + jsonText(names[i]);
    list += "]";
    return "(function(){var names=" + list +
           ",handlers={},doc=null,asking=false,d=document,Custom=CustomEvent,freeze=Object.freeze,"
           "define=Object.defineProperty,stringify=JSON.stringify,dispatch=EventTarget.prototype.dispatchEvent;"
           "EventTarget.prototype.addEventListener.call(d,'" + std::string(kTellDocumentEvent) +
           "',function(e){if(asking&&doc===null&&typeof e.detail==='string')doc=e.detail;},true);"
           "function ask(){if(doc===null){asking=true;try{dispatch.call(d,new Custom('" + kAskDocumentEvent +
           "'));}finally{asking=false;}}return doc;}"
           "names.forEach(function(n){handlers[n]=freeze({postMessage:function(body){"
           "dispatch.call(d,new Custom('" + kTopFrameEvent +
           "',{detail:stringify([n,body===undefined?null:body])}));}});});"
           "define(window,'webkit',{value:freeze({messageHandlers:freeze(handlers)})});"
           "define(window,'" + kDocumentProperty + "',{get:ask});ask();"
           "})();";
}

// The bridge world's side: makes the document's id (one for the life of its window, as the
// page's world keeps it), tells it to the page's world when asked, announces the document
// to the app and hands the top document's messages on, each as the JSON text of
// [id, address] or [id, address, name, body].
std::string topFrameRelay() {
    return std::string("(function(){var a=new Uint32Array(4);crypto.getRandomValues(a);"
                       "var id=Array.prototype.map.call(a,function(x){return('0000000'+x.toString(16)).slice(-8);})"
                       ".join('');"
                       // A document rewritten by document.open() runs the scripts again in the
                       // same window: it keeps its id, which the page's world keeps too.
                       "if(typeof window.kvrBridgeId==='string')id=window.kvrBridgeId;"
                       "else Object.defineProperty(window,'kvrBridgeId',{value:id});"
                       "function post(v){window.webkit.messageHandlers.") +
           kTopFrameHandler + ".postMessage(JSON.stringify(v));}"
           "document.addEventListener('" + kAskDocumentEvent +
           "',function(){document.dispatchEvent(new CustomEvent('" + kTellDocumentEvent +
           "',{detail:id}));},true);"
           "document.addEventListener('" + kTopFrameEvent +
           "',function(e){if(typeof e.detail!=='string')return;var p;try{p=JSON.parse(e.detail);}catch(x){return;}"
           "if(Array.isArray(p)&&p.length===2&&typeof p[0]==='string')post([id,document.URL,p[0],p[1]]);},true);"
           "post([id,document.URL]);})();";
}

}  // namespace

namespace {

// A message of the top frame's bridge world: a new document's [id, address], or a
// message's [id, address, name, body].
void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* native = static_cast<Native*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!value || !jsc_value_is_string(value)) return;
    char* text = jsc_value_to_string(value);
    const std::size_t length = text ? std::strlen(text) : 0;
    std::optional<nlohmann::json> parsed;
    // Through the one JSON entry, with its depth limit (one level for the list).
    if (text && length <= WebEngine::kMaxScriptMessageBytes) parsed = gHost->parseJson(text, 33);
    g_free(text);
    if (length > WebEngine::kMaxScriptMessageBytes) {
        std::fprintf(stderr, "web: a script message was too long and was dropped\n");
        return;
    }
    if (!parsed || !parsed->is_array() || (parsed->size() != 2 && parsed->size() != 4)) return;
    auto& list = *parsed;
    if (!list[0].is_string() || !list[1].is_string()) return;
    std::string document = list[0].get<std::string>(), page = list[1].get<std::string>();
    if (list.size() == 2) {
        // The document the top frame shows from now on.
        native->documentId = std::move(document);
        native->documentURL = std::move(page);
        return;
    }
    if (!list[2].is_string()) return;
    std::string name = list[2].get<std::string>();
    if (std::find(native->names.begin(), native->names.end(), name) == native->names.end()) return;
    nlohmann::json body = std::move(list[3]);
    native->toClient([name = std::move(name), body = std::move(body), page = std::move(page),
                      document = std::move(document)](EnginePageClient& c) {
        c.engineScriptMessage(name, body, page, document);
    });
}

}  // namespace

void EnginePage::Native::installScripts() {
    webkit_user_content_manager_remove_all_scripts(content);
    auto add = [&](const std::string& source, bool atStart, WebKitUserContentInjectedFrames frames, const char* world) {
        const auto when = atStart ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END;
        WebKitUserScript* script = world ? webkit_user_script_new_for_world(source.c_str(), frames, when, world, nullptr,
                                                                            nullptr)
                                         : webkit_user_script_new(source.c_str(), frames, when, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
    };
    if (!names.empty()) {
        add(topFrameRelay(), true, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, kBridgeWorld);
        add(topFrameShim(names), true, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, nullptr);
    }
    for (auto& [source, atStart] : userScripts) add(source, atStart, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, nullptr);
}

void connectScriptBridge(Native& native) {
    native.content = webkit_user_content_manager_new();
    std::string signal = std::string("script-message-received::") + kTopFrameHandler;
    native.messages = g_signal_connect(native.content, signal.c_str(), G_CALLBACK(onScriptMessage), &native);
    webkit_user_content_manager_register_script_message_handler_in_world(native.content, kTopFrameHandler,
                                                                         kBridgeWorld);
}

void disconnectScriptBridge(Native& native) {
    if (native.messages) g_signal_handler_disconnect(native.content, native.messages);
    native.messages = 0;
}

void pageSetScriptMessageNames(Native* native, const std::vector<std::string>& names) {
    onPage(native, [names](Native& n) {
        n.names = names;
        n.installScripts();
    });
}

void pageSetUserScripts(Native* native, const std::vector<std::pair<std::string, bool>>& scripts) {
    onPage(native, [scripts](Native& n) {
        n.userScripts = scripts;
        n.installScripts();
    });
}

void pageEvaluate(Native* native, const std::string& script, const std::string& document,
                  EnginePage::Evaluated done) {
    // For one document: checked in the page as the script runs, where the page's scripts
    // cannot change the id.
    std::string source = document.empty() ? script
                                          : "if(window." + std::string(kDocumentProperty) + "===" + jsonText(document) +
                                                "){\n" + script + "\n}";
    onPage(native, [script = std::move(source), done = std::move(done)](Native& n) mutable {
        struct Call {
            Native* native;
            EnginePage::Evaluated done;
        };
        auto* call = new Call{&n, std::move(done)};
        g_object_ref(n.view);
        webkit_web_view_evaluate_javascript(
            n.view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<Call> call(static_cast<Call*>(data));
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
                nlohmann::json out = nullptr;
                std::optional<WebError> failure;
                if (error) {
                    // The engine's text quotes the failing source, arguments and all.
                    failure = scriptFailureFromEngineText(error->message ? error->message : "");
                    g_error_free(error);
                } else if (value) {
                    if (jsc_value_is_string(value)) {
                        char* text = jsc_value_to_string(value);
                        out = std::string(text ? text : "");
                        g_free(text);
                    } else if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
                        char* text = jsc_value_to_json(value, 0);
                        if (text && std::strlen(text) <= WebEngine::kMaxScriptMessageBytes)
                            if (auto parsed = gHost->parseJson(text, 32)) out = std::move(*parsed);
                        g_free(text);
                    }
                }
                if (value) g_object_unref(value);
                g_object_unref(source);
                if (call->done)
                    onMain([done = std::move(call->done), out, failure] { done(out, failure); });
                // The script may have changed the page.
                if (call->native->view == WEBKIT_WEB_VIEW(source)) call->native->draw();
            },
            call);
    });
}

}  // namespace ui
