// The app's side of the web engine: finds and loads the engine's module on the first
// start and forwards to it. Nothing here includes the engine's headers.
#include "Platform/Web/WebEngine.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Web/Module/WebEngineModule.h"

namespace ui {

namespace {

// What loading and proxy changes share. The mutex orders the two against each other; the pointer
// is atomic so that page calls can read it without the lock. It goes from null to the module once
// and is never set back.
struct ModuleState {
    std::mutex mutex;
    std::atomic<const WebEngineModule*> module{nullptr};
    std::string proxyURL;  // kept until the module is there to take it
};

ModuleState& moduleState() {
    static ModuleState* state = new ModuleState;  // lives for the process, as the module does
    return *state;
}

// Null until a load has succeeded. The acquire pairs with the release store in loadModule, so a
// thread that sees the pointer also sees the setup done before it.
const WebEngineModule* loadedModule() { return moduleState().module.load(std::memory_order_acquire); }

// The calls the module makes back into the app, filled in by position, so their order must match
// the fields of WebEngineHost. The module is given this object's address, which is why it has
// static storage. Work for the main queue is posted, not run in place.
const WebEngineHost kWebEngineHost = {
    [](std::function<void()> work) { pf::DispatchQueue::main()->async(std::move(work)); },
    [](const std::string& text, int maxDepth) { return pf::Json::parse(text, nullptr, maxDepth); },
    [](Bitmap bitmap) { return Image::imageWithBitmap(std::move(bitmap), 1); },
};

// The module file beside this program; only that folder is searched.
std::string moduleFile() {
    // With the error code a failed read returns here instead of throwing, and the empty result
    // tells loadModule that the folder is unknown. A program at /opt/app/bin/demo looks in
    // /opt/app/bin.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    return (self.parent_path() / kWebEngineModuleFile).string();
}

// Loads the module once (under the state's lock); nullptr with `why` when it cannot.
const WebEngineModule* loadModule(ModuleState& s, std::string* why) {
    // A failed attempt stores nothing, so a later start tries the whole load again.
    if (auto* module = s.module.load()) return module;
    const std::string file = moduleFile();
    if (file.empty()) {
        if (why) *why = "the program's folder is unknown";
        return nullptr;
    }
    // Never unloaded: the engine's libraries keep threads and state for the whole process.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW binds every function during dlopen, so a missing symbol ends here with a reason and
    // not in the middle of a later call.
    if (!handle) {
        const char* error = dlerror();
        if (why) *why = "the web engine module did not load: " + std::string(error ? error : file);
        return nullptr;
    }
    using Entry = const WebEngineModule* (*)(int, const WebEngineHost*);
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kWebEngineModuleEntry));
    const WebEngineModule* module = entry ? entry(kWebEngineModuleVersion, &kWebEngineHost) : nullptr;
    // A missing entry point, a null answer and a different version all end in the same refusal.
    // The version goes to the entry and is compared again here, before any function of the table
    // is called.
    if (!module || module->version != kWebEngineModuleVersion) {
        if (why) *why = "the web engine module " + file + " is not of this build";
        dlclose(handle);
        return nullptr;
    }
    // Comes before the store, so no other thread can find the module while it still lacks the
    // address kept for it.
    module->setProxyURL(s.proxyURL);
    s.module.store(module, std::memory_order_release);
    return module;
}

std::atomic<bool> newPagesUseEngine{true};

}  // namespace

// --- The engine ---

bool WebEngine::start(const std::string& display, std::string* why) {
    // The lock covers the load only. The module's own start runs outside it, so a proxy change on
    // another thread need not wait for that.
    auto& s = moduleState();
    const WebEngineModule* module = nullptr;
    {
        std::lock_guard guard(s.mutex);
        module = loadModule(s, why);
    }
    return module && module->start(display, why);
}

bool WebEngine::isRunning() {
    const WebEngineModule* module = loadedModule();
    return module && module->isRunning();
}

void WebEngine::setUsedByNewPages(bool used) { newPagesUseEngine = used; }
// Needs both the app's wish and a running engine: the flag begins as true, yet this stays false
// until a start has succeeded.
bool WebEngine::isUsedByNewPages() { return newPagesUseEngine && isRunning(); }

void WebEngine::shutdown() {
    // The module stays loaded and its pointer stays set, so later calls still reach it. Without a
    // load there is nothing to stop.
    if (const WebEngineModule* module = loadedModule()) module->shutdown();
}

void WebEngine::setProxyURL(const std::string& proxyURL) {
    auto& s = moduleState();
    std::lock_guard guard(s.mutex);
    // Stored and forwarded under one lock. A load on another thread either picks up this address
    // or has already published the module, which then gets it on the next line, so no change is
    // lost between the two.
    s.proxyURL = proxyURL;
    if (auto* module = s.module.load()) module->setProxyURL(proxyURL);
}

// --- One page ---

std::shared_ptr<EnginePage> EnginePage::create(std::weak_ptr<EnginePageClient> client, int width, int height) {
    // Does not load the module itself: without an earlier successful start the caller gets null.
    const WebEngineModule* module = loadedModule();
    if (!module || !module->isRunning()) return nullptr;
    Native* native = module->createPage(std::move(client), width, height);
    if (!native) return nullptr;
    std::shared_ptr<EnginePage> page(new EnginePage);
    page->native_ = native;
    return page;
}

EnginePage::~EnginePage() { close(); }

void EnginePage::close() {
    // Runs its body once: an explicit close() followed by the destructor hands the native page to
    // the module a single time. The members are cleared before that call, so a nested close()
    // returns here.
    if (closed_ || !native_) return;
    closed_ = true;
    Native* native = native_;
    native_ = nullptr;
    loadedModule()->close(native);
}

// A page exists only once the module is loaded, and the module stays.
void EnginePage::setScriptMessageNames(const std::vector<std::string>& names) {
    // When openNative() gives null the call is dropped without a report, as in the forwarding
    // calls below.
    if (Native* native = openNative()) loadedModule()->setScriptMessageNames(native, names);
}
void EnginePage::setUserScripts(const std::vector<std::pair<std::string, bool>>& scripts) {
    if (Native* native = openNative()) loadedModule()->setUserScripts(native, scripts);
}
void EnginePage::load(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers) {
    if (Native* native = openNative()) loadedModule()->load(native, url, headers);
}
void EnginePage::loadHTML(const std::string& html, const std::string& baseURL) {
    if (Native* native = openNative()) loadedModule()->loadHTML(native, html, baseURL);
}
void EnginePage::reload() { if (Native* native = openNative()) loadedModule()->reload(native); }
void EnginePage::stop() { if (Native* native = openNative()) loadedModule()->stop(native); }
void EnginePage::goBack() { if (Native* native = openNative()) loadedModule()->goBack(native); }
void EnginePage::goForward() { if (Native* native = openNative()) loadedModule()->goForward(native); }
void EnginePage::evaluate(const std::string& script, const std::string& document, Evaluated done) {
    // Here a null from openNative() also means that `done` is never called, so a caller cannot
    // count on an answer for each script.
    if (Native* native = openNative()) loadedModule()->evaluate(native, script, document, std::move(done));
}
void EnginePage::resize(int width, int height) {
    if (Native* native = openNative()) loadedModule()->resize(native, width, height);
}
void EnginePage::click(double x, double y) { if (Native* native = openNative()) loadedModule()->click(native, x, y); }
void EnginePage::scrollBy(double dx, double dy) {
    if (Native* native = openNative()) loadedModule()->scrollBy(native, dx, dy);
}
void EnginePage::insertText(const std::string& text) {
    if (Native* native = openNative()) loadedModule()->insertText(native, text);
}
void EnginePage::pressKey(unsigned keyval) {
    if (Native* native = openNative()) loadedModule()->pressKey(native, keyval);
}
void EnginePage::redraw() { if (Native* native = openNative()) loadedModule()->redraw(native); }

}  // namespace ui
