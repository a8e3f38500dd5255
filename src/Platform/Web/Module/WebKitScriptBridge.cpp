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
constexpr const char* kBridgeWorld = "kvr-bridge";
constexpr const char* kTopFrameHandler = "kvrTopFrame";
constexpr const char* kTopFrameEvent = "kvr-top-frame-message";

// The main world's handler objects for the names, as the top frame's first script.
std::string topFrameShim(const std::vector<std::string>& names) {
    std::string list = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Names are the app's own; written as JSON strings all the same.
        list += (i ? "," : "") + nlohmann::json(names[i]).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    list += "]";
    return "(function(){var names=" + list +
           ",handlers={};names.forEach(function(n){handlers[n]=Object.freeze({postMessage:function(body){"
           "document.dispatchEvent(new CustomEvent('" + std::string(kTopFrameEvent) +
           "',{detail:JSON.stringify([n,body===undefined?null:body])}));}});});"
           "Object.defineProperty(window,'webkit',{value:Object.freeze({messageHandlers:Object.freeze(handlers)})});"
           "})();";
}

// The bridge world's side: hands the top document's messages on to the app.
std::string topFrameRelay() {
    return "document.addEventListener('" + std::string(kTopFrameEvent) +
           "',function(e){if(typeof e.detail==='string')window.webkit.messageHandlers." + kTopFrameHandler +
           ".postMessage(e.detail);},true);";
}

}  // namespace

namespace {

// A message of the top frame, as its relay gives it: the JSON text of [name, body].
void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* native = static_cast<Native*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!value || !jsc_value_is_string(value)) return;
    char* text = jsc_value_to_string(value);
    const std::size_t length = text ? std::strlen(text) : 0;
    std::optional<nlohmann::json> parsed;
    // Through the one JSON entry, with its depth limit (one level for the pair).
    if (text && length <= WebEngine::kMaxScriptMessageBytes) parsed = gHost->parseJson(text, 33);
    g_free(text);
    if (length > WebEngine::kMaxScriptMessageBytes) {
        std::fprintf(stderr, "web: a script message was too long and was dropped\n");
        return;
    }
    if (!parsed || !parsed->is_array() || parsed->size() != 2 || !(*parsed)[0].is_string()) return;
    std::string name = (*parsed)[0].get<std::string>();
    if (std::find(native->names.begin(), native->names.end(), name) == native->names.end()) return;
    nlohmann::json body = std::move((*parsed)[1]);
    const char* uri = webkit_web_view_get_uri(native->view);
    std::string page = uri ? uri : "";
    native->toClient([name = std::move(name), body = std::move(body), page](EnginePageClient& c) {
        c.engineScriptMessage(name, body, page);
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

void pageEvaluate(Native* native, const std::string& script, EnginePage::Evaluated done) {
    onPage(native, [script, done = std::move(done)](Native& n) mutable {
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
                    WebError e;
                    e.domain = "WKErrorDomain";
                    e.code = 4;  // a script exception
                    e.localizedDescription = error->message ? error->message : "";
                    failure = e;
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
