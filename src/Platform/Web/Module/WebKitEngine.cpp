// The web engine's module: the engine and its pages' life (loads, navigation decisions,
// events, drawing, input). With the script bridge (WebKitScriptBridge.cpp) it is the one
// place that includes the engine's headers, built as a library of its own that
// WebEngine::start loads, so that a process that never shows a web page never loads the
// engine's libraries. It reaches the app only through the host it is given (main queue,
// JSON entry, pictures).
#include "Platform/Web/Module/WebKitPage.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "Platform/Foundation/Sanitizers.h"

#if KVR_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace ui {

// Runs the engine on one thread of its own and gives the app a table of functions to drive it. The
// app takes the table from the entry function, starts the engine, then creates pages; page calls
// are posted to the engine's thread with copies of their arguments, and events go back through the
// page's client. Pages share one context, so they share its data and proxy. They live in offscreen
// windows, take synthetic GDK events as input and leave as pictures. The host pointer has to be
// set first, since the helpers use it unchecked.
const WebEngineHost* gHost = nullptr;

namespace {

// The engine context's data (kept for the process), used on the engine's thread.
WebKitWebsiteDataManager* gData = nullptr;

// The page-to-app bridge's scheme: its navigations are the app's to read, never loaded.
constexpr const char* kBridgeScheme = "kvrapp";

// Every page is sandboxed with all it may do but move the top page: a frame inside a page
// inherits that, so only the top document itself navigates the top, and a frame's
// navigation of it to a bridge address (a tap in an ad is enough otherwise) never starts.
constexpr const char* kPagePolicy =
    "sandbox allow-scripts allow-same-origin allow-forms allow-popups allow-popups-to-escape-sandbox "
    "allow-modals allow-downloads allow-pointer-lock allow-orientation-lock allow-presentation";

bool isBridgeAddress(const char* uri) {
    return uri && g_ascii_strncasecmp(uri, "kvrapp:", 7) == 0;
}

// The mutex covers the start handshake and proxyURL. The context and loop are written before
// running turns true, so code that has seen running set may use them without the lock.
struct EngineState {
    std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;
    std::atomic<bool> running{false};
    GMainLoop* loop = nullptr;
    GMainContext* context = nullptr;
    std::string proxyURL;
};

// Never destroyed, so no static destructor runs at exit while the thread is still going;
// destroying a joinable std::thread would end the program.
EngineState& engineState() {
    static EngineState* state = new EngineState;  // lives for the process, as the engine does
    return *state;
}

}  // namespace

// Runs work on the thread that owns the engine's context: at once when called from that thread,
// otherwise queued in the order of the calls. Work that comes while the engine is not running is
// dropped.
void onEngineThread(std::function<void()> work) {
    auto& s = engineState();
    if (!s.running) return;
    // The C callback carries a single pointer, so the function travels on the heap. GLib calls the
    // last argument, which deletes it, once the source is gone.
    auto* heap = new std::function<void()>(std::move(work));
    g_main_context_invoke_full(
        s.context, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void onMain(std::function<void()> work) { gHost->toMain(std::move(work)); }

namespace {

// Kinds the app has no name for, and values a newer engine may add, fall to Other.
NavigationType navigationTypeOf(WebKitNavigationType type) {
    switch (type) {
        case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return NavigationType::LinkActivated;
        case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return NavigationType::FormSubmitted;
        case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return NavigationType::BackForward;
        case WEBKIT_NAVIGATION_TYPE_RELOAD: return NavigationType::Reload;
        case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return NavigationType::FormResubmitted;
        default: return NavigationType::Other;
    }
}

// The domain is looked at before the code, because GError codes have a meaning only within their
// domain. A null error gives a default WebError.
WebError webErrorOf(const GError* error) {
    WebError e;
    if (!error) return e;
    e.localizedDescription = error->message ? error->message : "";
    if (error->domain == WEBKIT_NETWORK_ERROR) {
        e.code = error->code == WEBKIT_NETWORK_ERROR_CANCELLED ? URLErrorCancelled
                 : error->code == WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL ? URLErrorUnsupportedURL
                 : error->code == WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST ? URLErrorFileDoesNotExist
                                                                          : URLErrorCannotConnectToHost;
    } else if (error->domain == WEBKIT_POLICY_ERROR) {
        // A load cut short by a policy decision arrives in this domain, as when the app's answer
        // was no, so it reads as cancelled rather than as a network failure.
        e.code = URLErrorCancelled;
    } else {
        e.code = URLErrorCannotConnectToHost;
    }
    return e;
}

// Copies a snapshot into the app's own bitmap. The result is null for a surface that is not held
// in memory, is empty or has no data, and the caller then sends no picture.
std::shared_ptr<Image> pictureOf(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    // Cairo may still hold drawing back; the pixels may be read directly only after a flush.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (w <= 0 || h <= 0 || !data) return nullptr;
    Bitmap bitmap;
    bitmap.width = w;
    bitmap.height = h;
    bitmap.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // In RGB24 the top byte of a pixel is undefined, so it is filled in below: 0x00336699 becomes
    // 0xFF336699. Without that the picture could come out transparent.
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    for (int y = 0; y < h; ++y) {
        // Row by row, since the stride counts bytes and may be larger than the w * 4 bytes of
        // pixels in a row, while the bitmap has no padding.
        std::memcpy(&bitmap.pixels[static_cast<std::size_t>(y) * w], data + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(w) * 4);
        if (opaque)
            for (int x = 0; x < w; ++x) bitmap.pixels[static_cast<std::size_t>(y) * w + x] |= 0xFF000000u;
    }
    return gHost->picture(std::move(bitmap));
}

}  // namespace

// --- The engine ---

bool engineStart(const std::string& display, std::string* why) {
    auto& s = engineState();
    std::unique_lock lock(s.mutex);
    if (s.running) return true;
    if (s.thread.joinable()) {
        if (why) *why = "the engine was shut down";
        return false;
    }
    // The thread writes these through references to this stack frame. That holds because the wait
    // below does not return before done is set, and the thread leaves them alone after that.
    bool done = false, ok = false;
    std::string failure;
    // The engine's own processes open the same display through the environment they inherit.
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    s.thread = std::thread([&, display] {
#if KVR_ASAN
        // The engine's libraries keep what they make for the life of the process; the leak
        // checker looks at the app's own allocations only.
        __lsan_disable();
#endif
        GMainContext* context = g_main_context_default();
        // Ownership has to be taken before running is set. GLib lets another thread that posts to
        // an unowned default context run the work itself, so without this a call made before the
        // loop starts could run engine code on the wrong thread.
        g_main_context_acquire(context);
        // Has to come before GTK is initialised, which is when the backend is picked.
        gdk_set_allowed_backends("x11");
        std::string option = "--display=" + display;
        char arg0[] = "kvr";
        // GTK takes writable, null-terminated arguments, so the option is copied into a vector and
        // given its terminator.
        std::vector<char> arg1(option.begin(), option.end());
        arg1.push_back('\0');
        char* argvData[] = {arg0, arg1.data(), nullptr};
        char** argv = argvData;
        int argc = 2;
        // The checking form returns false where plain gtk_init would end the whole program. An
        // empty display is turned away before GTK is touched.
        bool started = !display.empty() && gtk_init_check(&argc, &argv);
        {
            std::lock_guard guard(s.mutex);
            if (started) {
                s.context = context;
                s.loop = g_main_loop_new(context, FALSE);
                // Set last: other threads test this flag without the lock and then use the context
                // straight away.
                s.running = true;
            } else {
                failure = display.empty() ? "no display" : "the display " + display + " did not open";
            }
            ok = started;
            done = true;
        }
        s.changed.notify_all();
        if (!started) return;
        g_main_loop_run(s.loop);
        g_main_context_release(context);
    });
    // Waiting releases the lock, which the thread needs to report. The predicate covers both a
    // wakeup without cause and a thread that reported before the wait began.
    s.changed.wait(lock, [&] { return done; });
    if (!ok) {
        lock.unlock();
        // Once joined, the thread is no longer joinable, so after a failed start a later call gets
        // past the check above and may try again, for example with another display.
        s.thread.join();
        lock.lock();
        if (why) *why = failure;
    }
    return ok;
}

bool engineIsRunning() { return engineState().running; }

// Stops the loop and waits for the thread to end. It must not be called on the engine's own
// thread, which would then be joining itself.
void engineShutdown() {
    auto& s = engineState();
    if (!s.running) return;
    GMainLoop* loop = s.loop;
    // Cleared before the quit is posted, so that later calls are dropped instead of queued on a
    // loop that is ending.
    s.running = false;
    // The quit goes through the context because quitting a loop that has not begun to run has no
    // effect. Queued, it waits until the loop turns, and work posted earlier gets its turn no
    // later than the quit.
    g_main_context_invoke(
        s.context,
        [](gpointer data) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(data));
            return G_SOURCE_REMOVE;
        },
        loop);
    if (s.thread.joinable()) s.thread.join();
}

// An empty address means a direct connection, not the system's proxy settings. For a custom proxy
// the null argument leaves no hosts excepted from it.
void applyProxy(WebKitWebsiteDataManager* data, const std::string& proxy) {
    if (!proxy.empty()) {
        WebKitNetworkProxySettings* settings = webkit_network_proxy_settings_new(proxy.c_str(), nullptr);
        webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
        webkit_network_proxy_settings_free(settings);
    } else {
        webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
    }
}

void engineSetProxyURL(const std::string& proxyURL) {
    auto& s = engineState();
    {
        std::lock_guard guard(s.mutex);
        // Kept even when the engine is not running and the post below is dropped: engineContext
        // reads it when the first page is made.
        s.proxyURL = proxyURL;
    }
    // Pages made already take it for their next connections.
    onEngineThread([proxyURL] {
        // Null until the first page has built the context, which then applies the stored address
        // itself.
        if (gData) applyProxy(gData, proxyURL);
    });
}

// --- One page, on the engine's thread ---

namespace {

// Built once, when the first page is made, and shared by later ones, so pages see the same
// cookies. The data manager is ephemeral: website data stays in memory and is gone with the
// process.
WebKitWebContext* engineContext() {
    static WebKitWebContext* context = [] {
        WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
        std::string proxy;
        {
            // proxyURL is written on the caller's thread, so it is copied under the lock and
            // applied after the lock is released.
            std::lock_guard guard(engineState().mutex);
            proxy = engineState().proxyURL;
        }
        applyProxy(data, proxy);
        gData = data;
        WebKitWebContext* c = webkit_web_context_new_with_website_data_manager(data);
        // The bridge's addresses load as an empty answer, so that the engine tells, at its
        // response decision, whether the main frame asked (see decide-policy).
        webkit_web_context_register_uri_scheme(
            c, kBridgeScheme,
            [](WebKitURISchemeRequest* request, gpointer) {
                GInputStream* empty = g_memory_input_stream_new();
                webkit_uri_scheme_request_finish(request, empty, 0, "text/plain");
                g_object_unref(empty);
            },
            nullptr, nullptr);
        // One process per page: a page that hangs takes only its own process down.
        webkit_web_context_set_cache_model(c, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        return c;
    }();
    return context;
}

}  // namespace

// Sends the page's address, title, history and progress together as one report. The strings are
// copied because the engine owns the originals and may replace them before the client gets the
// report.
void EnginePage::Native::reportState() {
    const char* uri = webkit_web_view_get_uri(view);
    const char* title = webkit_web_view_get_title(view);
    std::string url = uri ? uri : "", text = title ? title : "";
    bool back = webkit_web_view_can_go_back(view), forward = webkit_web_view_can_go_forward(view);
    double progress = webkit_web_view_get_estimated_load_progress(view);
    toClient([url, text, back, forward, progress](EnginePageClient& c) {
        c.engineStateChanged(url, text, back, forward, progress);
    });
}

// Keeps at most one snapshot under way. Calls made meanwhile fold into one: three draws during a
// snapshot lead to a single further snapshot, which shows the latest state. The flags need no
// lock, as they are used on the engine's thread alone.
void EnginePage::Native::draw() {
    if (!view) return;
    if (drawing) {
        drawAgain = true;
        return;
    }
    drawing = true;
    webkit_web_view_get_snapshot(
        view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* self = static_cast<Native*>(data);
            GError* error = nullptr;
            cairo_surface_t* surface =
                webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
            if (error) g_error_free(error);
            self->drawing = false;
            if (surface) {
                // The page may have been closed while the snapshot was being made; view is then
                // null and the surface is freed without being sent.
                auto picture = self->view ? pictureOf(surface) : nullptr;
                cairo_surface_destroy(surface);
                if (picture) self->toClient([picture](EnginePageClient& c) { c.engineDrew(picture); });
            }
            if (self->view && self->drawAgain) {
                self->drawAgain = false;
                self->draw();
            }
            g_object_unref(source);
        },
        this);
    // Keeps the view alive until the callback, which drops this reference, even if pageClose lets
    // go of its own first. The callback comes on a later turn of the loop, so taking it after the
    // call is in time.
    g_object_ref(view);
}

// Returns before the view exists. That is enough for the caller, since later calls on the page
// queue up behind the construction posted here. Sizes below 1 become 1.
EnginePage::Native* pageCreate(std::weak_ptr<EnginePageClient> client, int width, int height) {
    if (!engineIsRunning()) return nullptr;
    auto* native = new EnginePage::Native;
    native->client = std::move(client);
    width = std::max(width, 1);
    height = std::max(height, 1);
    onEngineThread([native, width, height] {
        // Comes first because the view is built with native->content. The content manager, the
        // context and the policy can be given to a view only while it is constructed.
        connectScriptBridge(*native);
        native->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", engineContext(),
                                                    "user-content-manager", native->content,
                                                    "default-content-security-policy", kPagePolicy, nullptr));
        // Takes over the new widget's floating reference. The window holds another, so pageClose
        // can destroy the window and still have a valid view to release.
        g_object_ref_sink(native->view);
        WebKitSettings* settings = webkit_web_view_get_settings(native->view);
        webkit_settings_set_enable_javascript(settings, TRUE);
        webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
        webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
        webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

        // Never on a screen, yet it gives the view a GdkWindow, without which the input functions
        // below do nothing.
        native->window = gtk_offscreen_window_new();
        gtk_window_set_default_size(GTK_WINDOW(native->window), width, height);
        gtk_widget_set_size_request(GTK_WIDGET(native->view), width, height);
        gtk_container_add(GTK_CONTAINER(native->window), GTK_WIDGET(native->view));
        gtk_widget_show_all(native->window);

        // Returning TRUE tells the engine that the decision is taken here, at once or later; FALSE
        // leaves it to the engine's default, which is to go on. A web address passes twice: as a
        // navigation, which the app decides, and as a response, which is decided here.
        g_signal_connect(
            native->view, "decide-policy",
            G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                           gpointer data) -> gboolean {
                auto* self = static_cast<Native*>(data);
                if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
                    // No other windows: the page stays where it is.
                    webkit_policy_decision_ignore(decision);
                    return TRUE;
                }
                if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
                    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
                    const char* asked = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
                    if (isBridgeAddress(asked)) {
                        // Never shown. Only the main frame's own navigation is the app's to
                        // read; a frame inside the page gets nothing.
                        webkit_policy_decision_ignore(decision);
                        if (webkit_response_policy_decision_is_main_frame_main_resource(response)) {
                            // Asked by the document the top frame shows (no frame moves the top).
                            std::string url = asked;
                            // The document's address and id are copied now, because the next
                            // commit overwrites them and the client would then link the message to
                            // the wrong document.
                            self->toClient([url, page = self->documentURL, document = self->documentId](
                                               EnginePageClient& c) { c.engineBridgeNavigation(url, page, document); });
                        } else {
                            std::fprintf(stderr, "web: a frame's navigation to a bridge address was refused\n");
                        }
                        return TRUE;
                    }
                    // Nothing is downloaded: what the engine cannot show is dropped.
                    if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
                        webkit_policy_decision_ignore(decision);
                        return TRUE;
                    }
                    return FALSE;
                }
                auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
                WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
                WebKitURIRequest* request = webkit_navigation_action_get_request(action);
                const char* uri = webkit_uri_request_get_uri(request);
                std::string url = uri ? uri : "";
                if (isBridgeAddress(uri)) {
                    // Goes on to its empty answer: the response decision tells which frame asked.
                    webkit_policy_decision_use(decision);
                    return TRUE;
                }
                NavigationType kind = navigationTypeOf(webkit_navigation_action_get_navigation_type(action));
                // The app answers later, so the decision has to outlive this handler. The
                // reference is dropped once the answer has been applied.
                g_object_ref(decision);
                self->toClient([url, kind, decision](EnginePageClient& c) {
                    // Shared by all copies of the answer function, so only the first answer
                    // counts. A second one would release the decision twice.
                    auto answered = std::make_shared<bool>(false);
                    c.engineDecidePolicy(url, kind, [decision, answered](bool allow) {
                        if (*answered) return;
                        *answered = true;
                        // The app may answer on another thread, while the decision may be touched
                        // only on the engine's.
                        onEngineThread([decision, allow] {
                            if (allow)
                                webkit_policy_decision_use(decision);
                            else
                                webkit_policy_decision_ignore(decision);
                            g_object_unref(decision);
                        });
                    });
                });
                return TRUE;
            }),
            native);
        // Follows a load from start through commit to finish. The engine sends the finish after a
        // failure too: the start clears failed, load-failed sets it, and the finish then still
        // reports state and draws but does not tell the app of success.
        g_signal_connect(native->view, "load-changed",
                         G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
                             auto* self = static_cast<Native*>(data);
                             const char* uri = webkit_web_view_get_uri(view);
                             std::string url = uri ? uri : "";
                             switch (event) {
                                 case WEBKIT_LOAD_STARTED:
                                     self->failed = false;
                                     self->toClient([url](EnginePageClient& c) { c.engineLoadStarted(url); });
                                     break;
                                 case WEBKIT_LOAD_COMMITTED: {
                                     // Another document: known by its address until it announces itself.
                                     self->documentId.clear();
                                     // Handed to the app with bridge navigations. Left over from
                                     // the page before, the two would credit the new page's
                                     // messages to the old document.
                                     self->documentURL = url;
                                     self->reportState();
                                     // The HTTP status of the page (0 for one that came otherwise).
                                     int status = 0;
                                     if (WebKitWebResource* page = webkit_web_view_get_main_resource(view))
                                         if (WebKitURIResponse* answer = webkit_web_resource_get_response(page))
                                             status = static_cast<int>(webkit_uri_response_get_status_code(answer));
                                     self->toClient(
                                         [url, status](EnginePageClient& c) { c.engineLoadCommitted(url, status); });
                                     break;
                                 }
                                 case WEBKIT_LOAD_FINISHED:
                                     self->reportState();
                                     // A failed load has told its failure already.
                                     if (!self->failed)
                                         self->toClient([url](EnginePageClient& c) { c.engineLoadFinished(url); });
                                     self->draw();
                                     break;
                                 default: break;
                             }
                         }),
                         native);
        g_signal_connect(native->view, "load-failed",
                         G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gchar* failingUri, GError* error,
                                        gpointer data) -> gboolean {
                             auto* self = static_cast<Native*>(data);
                             self->failed = true;
                             std::string url = failingUri ? failingUri : "";
                             WebError e = webErrorOf(error);
                             // A failure before the commit leaves the earlier document in place;
                             // one after it hits a page already partly shown. So a refused
                             // connection gives true, and one lost halfway through the body gives
                             // false.
                             bool provisional = event != WEBKIT_LOAD_COMMITTED;
                             self->toClient([url, e, provisional](EnginePageClient& c) {
                                 c.engineLoadFailed(url, e, provisional);
                             });
                             // No error page of the engine's own: the app shows its failure view.
                             return TRUE;
                         }),
                         native);
        // Scripts can change both without a new load, by setting document.title or through
        // history.pushState, and no load event would tell of it.
        for (const char* property : {"notify::title", "notify::uri"})
            g_signal_connect(native->view, property, G_CALLBACK(+[](GObject*, GParamSpec*, gpointer data) {
                                 static_cast<Native*>(data)->reportState();
                             }),
                             native);
        // A crashed page process reports no failed load, so this is passed on as one, not
        // provisional because the document was already there.
        g_signal_connect(native->view, "web-process-terminated",
                         G_CALLBACK(+[](WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer data) {
                             auto* self = static_cast<Native*>(data);
                             const char* uri = webkit_web_view_get_uri(view);
                             std::string url = uri ? uri : "";
                             WebError e;
                             e.code = URLErrorCannotConnectToHost;
                             e.localizedDescription = "the page's process ended";
                             self->toClient([url, e](EnginePageClient& c) { c.engineLoadFailed(url, e, false); });
                         }),
                         native);
        // Pages change by themselves (scripts, animations): look again a few times a second.
        native->ticker = g_timeout_add(
            250,
            [](gpointer data) -> gboolean {
                // Every 250 ms, so four times a second. When a snapshot takes longer, draw only
                // notes the wish, so slow pages do not pile up requests.
                static_cast<Native*>(data)->draw();
                return G_SOURCE_CONTINUE;
            },
            native);
    });
    return native;
}

// The view is tested when the work runs, not when it is posted, so work that comes up after the
// page was closed is skipped.
void onPage(Native* native, std::function<void(Native&)> work) {
    onEngineThread([native, work = std::move(work)] {
        if (native->view) work(*native);
    });
}

// Takes the page apart on the engine's thread, behind the work already queued for it. The order
// matters: first whatever could call back into the page, then the widgets, and the memory last.
void pageClose(Native* native) {
    onEngineThread([native] {
        if (native->ticker) g_source_remove(native->ticker);
        disconnectScriptBridge(*native);
        if (native->view) {
            // Done before the process is ended, or the page's own closing would reach the app as a
            // failed load through web-process-terminated.
            g_signal_handlers_disconnect_by_data(native->view, native);
            webkit_web_view_terminate_web_process(native->view);
        }
        if (native->window) gtk_widget_destroy(native->window);
        if (native->view) g_object_unref(native->view);
        if (native->content) g_object_unref(native->content);
        // The mark of a closed page, read by onPage, draw and the snapshot callback. They can
        // still read it because the object itself is deleted only five seconds later.
        native->view = nullptr;
        // A snapshot in flight still refers to it; it ends soon after and finds no view.
        g_timeout_add_seconds(
            5,
            [](gpointer data) -> gboolean {
                delete static_cast<Native*>(data);
                return G_SOURCE_REMOVE;
            },
            native);
    });
}

// The fields replace those of the same name, so of two "A" headers in the list the last one is
// sent. A request that is not HTTP has no header list, and the headers are then left out.
void pageLoad(Native* native, const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers) {
    onPage(native, [url, headers](Native& n) {
        WebKitURIRequest* request = webkit_uri_request_new(url.c_str());
        if (SoupMessageHeaders* fields = webkit_uri_request_get_http_headers(request))
            for (auto& [name, value] : headers) soup_message_headers_replace(fields, name.c_str(), value.c_str());
        webkit_web_view_load_request(n.view, request);
        g_object_unref(request);
    });
}

void pageLoadHTML(Native* native, const std::string& html, const std::string& baseURL) {
    onPage(native, [html, baseURL](Native& n) {
        // With no base address the engine takes about:blank, so relative links in the HTML lead
        // nowhere.
        webkit_web_view_load_html(n.view, html.c_str(), baseURL.empty() ? nullptr : baseURL.c_str());
    });
}

void pageReload(Native* native) {
    // Fetches the page and what it uses again from the server instead of from the cache.
    onPage(native, [](Native& n) { webkit_web_view_reload_bypass_cache(n.view); });
}
void pageStop(Native* native) {
    // If a load is under way, the engine answers with load-failed and its cancelled code, which
    // reaches the app as URLErrorCancelled.
    onPage(native, [](Native& n) { webkit_web_view_stop_loading(n.view); });
}
void pageGoBack(Native* native) {
    onPage(native, [](Native& n) { webkit_web_view_go_back(n.view); });
}
void pageGoForward(Native* native) {
    onPage(native, [](Native& n) { webkit_web_view_go_forward(n.view); });
}

// The view's size request and the window change together, so that the view fills the window. The
// minimum of 1 is needed because GTK refuses to resize a window to zero, and -1 as a request means
// no size at all.
void pageResize(Native* native, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    onPage(native, [width, height](Native& n) {
        gtk_widget_set_size_request(GTK_WIDGET(n.view), width, height);
        gtk_window_resize(GTK_WINDOW(n.window), width, height);
        n.draw();
    });
}

namespace {

// Hands the widget one pointer event, as if the mouse had sent it, at a point in the view's own
// coordinates. A view without a window yet gets nothing.
void sendButton(GtkWidget* widget, GdkEventType type, double x, double y) {
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window) return;
    GdkEvent* event = gdk_event_new(type);
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    if (type == GDK_MOTION_NOTIFY) {
        // Freeing the event releases its window, so the event needs a reference of its own. The
        // same holds for the scroll and key events below.
        event->motion.window = GDK_WINDOW(g_object_ref(window));
        event->motion.send_event = TRUE;
        event->motion.time = GDK_CURRENT_TIME;
        event->motion.x = x;
        event->motion.y = y;
    } else {
        event->button.window = GDK_WINDOW(g_object_ref(window));
        event->button.send_event = TRUE;
        event->button.time = GDK_CURRENT_TIME;
        event->button.x = x;
        event->button.y = y;
        event->button.button = 1;
    }
    // GTK expects an input event to name its device, so the seat's pointer stands for the mouse.
    if (seat) gdk_event_set_device(event, gdk_seat_get_pointer(seat));
    gtk_widget_event(widget, event);
    gdk_event_free(event);
}

}  // namespace

void pageClick(Native* native, double x, double y) {
    onPage(native, [x, y](Native& n) {
        GtkWidget* widget = GTK_WIDGET(n.view);
        // The move comes first, so that the page has its hover state and the element under the
        // pointer settled before the press. Press and release at the same point then make a click.
        sendButton(widget, GDK_MOTION_NOTIFY, x, y);
        sendButton(widget, GDK_BUTTON_PRESS, x, y);
        sendButton(widget, GDK_BUTTON_RELEASE, x, y);
        n.draw();
    });
}

void pageScrollBy(Native* native, double dx, double dy) {
    onPage(native, [dx, dy](Native& n) {
        GtkWidget* widget = GTK_WIDGET(n.view);
        GdkWindow* window = gtk_widget_get_window(widget);
        if (!window) return;
        GdkEvent* event = gdk_event_new(GDK_SCROLL);
        event->scroll.window = GDK_WINDOW(g_object_ref(window));
        event->scroll.send_event = TRUE;
        event->scroll.time = GDK_CURRENT_TIME;
        // Only the smooth direction makes the engine read the deltas; the others stand for whole
        // wheel steps.
        event->scroll.direction = GDK_SCROLL_SMOOTH;
        // Scrolls what lies under the middle of the view: in one of 800 by 600 the event is at
        // 400, 300, so a scrollable box there takes it before the page does.
        event->scroll.x = gtk_widget_get_allocated_width(widget) / 2.0;
        event->scroll.y = gtk_widget_get_allocated_height(widget) / 2.0;
        // The engine scrolls a smooth delta of 1 by a line's worth of points.
        event->scroll.delta_x = dx / 40.0;
        // A dy of 120 points gives a delta of 3, and a positive one moves down the page.
        event->scroll.delta_y = dy / 40.0;
        if (GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window)))
            gdk_event_set_device(event, gdk_seat_get_pointer(seat));
        gtk_widget_event(widget, event);
        gdk_event_free(event);
        n.draw();
    });
}

void pageInsertText(Native* native, const std::string& text) {
    onPage(native, [text](Native& n) {
        // An editing command, not key presses, so text in any script goes in at the caret in one
        // step, without a key value for each character.
        webkit_web_view_execute_editing_command_with_argument(n.view, "InsertText", text.c_str());
        n.draw();
    });
}

// Sends a press and a release, since pages may listen for either. keyval is a GDK key value such
// as GDK_KEY_Return; no modifier is set, so Shift or Ctrl counts as not held.
void pagePressKey(Native* native, unsigned keyval) {
    onPage(native, [keyval](Native& n) {
        GtkWidget* widget = GTK_WIDGET(n.view);
        GdkWindow* window = gtk_widget_get_window(widget);
        if (!window) return;
        for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
            GdkEvent* event = gdk_event_new(type);
            event->key.window = GDK_WINDOW(g_object_ref(window));
            event->key.send_event = TRUE;
            event->key.time = GDK_CURRENT_TIME;
            event->key.keyval = keyval;
            if (GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window)))
                gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
            gtk_widget_event(widget, event);
            gdk_event_free(event);
        }
        n.draw();
    });
}

void pageRedraw(Native* native) {
    onPage(native, [](Native& n) { n.draw(); });
}

// Filled by position, so the order has to be that of WebEngineModule. Many entries have the same
// signature: with pageReload and pageStop swapped it would still compile and do the wrong thing.
const WebEngineModule kWebKitEngine = {
    kWebEngineModuleVersion,
    engineStart,
    engineIsRunning,
    engineShutdown,
    engineSetProxyURL,
    pageCreate,
    pageClose,
    pageSetScriptMessageNames,
    pageSetUserScripts,
    pageLoad,
    pageLoadHTML,
    pageReload,
    pageStop,
    pageGoBack,
    pageGoForward,
    pageEvaluate,
    pageResize,
    pageClick,
    pageScrollBy,
    pageInsertText,
    pagePressKey,
    pageRedraw,
};

}  // namespace ui

// C linkage keeps the name unmangled and the visibility keeps it exported, so that it can be found
// under the text in kWebEngineModuleEntry.
extern "C" __attribute__((visibility("default"))) const ui::WebEngineModule* kvrWebEngineModule(
    int version, const ui::WebEngineHost* host) {
    // A module from another build would not match the app's calls.
    if (version != ui::kWebEngineModuleVersion || !host || !host->toMain || !host->parseJson || !host->picture)
        return nullptr;
    // Only the pointer is kept, so the host has to live as long as the module is used. An
    // incomplete host was turned away above, which is why later calls through it need no checks.
    ui::gHost = host;
    return &ui::kWebKitEngine;
}
