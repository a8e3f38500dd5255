#include "Platform/Shell/DesktopShell.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/AudioCapture.h"
#include "Platform/Media/AudioOutputDevice.h"
#include "Platform/Media/MediaEngine.h"
#include "Platform/Shell/FrameScheduler.h"
#include "Platform/Shell/ShellAudioCapture.h"
#include "Platform/Shell/ShellAudioOutput.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/Shell/ShellInput.h"
#include "Platform/Shell/ShellKeptBySDL.h"
#include "Platform/UI/AnimationEngine.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/FrameRenderer.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Responder.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextInput.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace ui {

namespace {

std::atomic<bool> gOpen{false};

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

std::string sdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

int pixels(Float points, Float scale) { return std::max(1, static_cast<int>(std::lround(points * scale))); }

}  // namespace

struct DesktopShell::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    std::uint32_t wakeEvent = 0;
    std::atomic<bool> wakePending{false};
    std::atomic<bool> stopRequested{false};
    bool closed = false;
    bool textInputOn = false;
    Size screenSize;
    Float scale = 1;
    FrameScheduler scheduler{1.0 / 60};
    ShellInput input;
    std::unique_ptr<ShellAudioOutput> audio;
    // The device a replay's player may still hold after the shell closed its sound.
    std::shared_ptr<std::atomic<const ShellAudioOutput*>> audioForPlayers;
    std::shared_ptr<ShellAudioCapture> microphone;
    std::uint64_t frames = 0;
    // The window's pixels must be put up again though nothing of the app changed (the
    // desktop uncovered, resized or moved it).
    bool showAgain = true;
    FrameRenderer frameRenderer;
    std::vector<const Layer*> roots;

    ~Impl() {
        // No one may push to SDL's queue once it is gone.
        pf::RunLoop::main().setWakeHandler({});
        input.cancelTouches();
        if (audio) {
            pf::AudioOutputDevice::setShared(nullptr);
            if (audioForPlayers) audioForPlayers->store(nullptr);
            pf::MediaEngine::setSharedPlaybackSink({});
            pf::MediaPlayer::setSharedAudioDevice(nullptr);
            audio.reset();
        }
        if (microphone) {
            pf::AudioCapture::setSharedDevice(nullptr);
            microphone.reset();
        }
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        // The shell is SDL's one user here: all of it goes, with the D-Bus link it opened.
        ShellKeptBySDL kept;
        SDL_Quit();
        gOpen = false;
    }

    void wake() {
        if (wakePending.exchange(true)) return;
        SDL_Event e{};
        e.type = wakeEvent;
        SDL_PushEvent(&e);
    }

    Size usableDesktop() const {
        SDL_Rect r{0, 0, 0, 0};
        int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
        if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &r) != 0 || r.w <= 0 || r.h <= 0) return {1280, 1024};
        return {static_cast<Float>(r.w), static_cast<Float>(r.h)};
    }

    void updateRefreshRate() {
        SDL_DisplayMode mode{};
        int display = SDL_GetWindowDisplayIndex(window);
        if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
            scheduler.setFrameInterval(1.0 / mode.refresh_rate);
    }

    // The window follows the screen (a rotation swaps its sides) at the scale it was opened
    // with, smaller only when the new shape no longer fits, and around its old centre as far
    // as the desktop allows.
    void followScreen() {
        Size size = Screen::mainScreen().bounds().size;
        if (size == screenSize) return;
        screenSize = size;
        scale = std::min(scale, chooseWindowScale(size, usableDesktop()));
        input.setScale(scale);
        int x = 0, y = 0, oldWidth = 0, oldHeight = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &oldWidth, &oldHeight);
        const int width = pixels(size.width, scale), height = pixels(size.height, scale);
        SDL_SetWindowSize(window, width, height);
        SDL_Rect desk{0, 0, 0, 0};
        int display = SDL_GetWindowDisplayIndex(window);
        if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &desk) == 0 && desk.w > 0 && desk.h > 0) {
            auto place = [](int centre, int length, int from, int span) {
                return std::max(from, std::min(centre - length / 2, from + span - length));
            };
            SDL_SetWindowPosition(window, place(x + oldWidth / 2, width, desk.x, desk.w),
                                  place(y + oldHeight / 2, height, desk.y, desk.h));
        }
        scheduler.setNeedsFrame();
    }

    // The input method's window goes where the caret is.
    void followKeyboard() {
        bool up = Keyboard::shared().currentInput() != nullptr;
        if (up != textInputOn) {
            textInputOn = up;
            if (up) SDL_StartTextInput();
            else SDL_StopTextInput();
        }
        if (!up) return;
        auto* input = Keyboard::shared().currentInput();
        auto view = std::dynamic_pointer_cast<View>(Responder::currentFirstResponder());
        if (!view || !view->window()) return;
        Rect caret = input->caretRectForPosition(input->selectedRange().location);
        auto window = view->window();
        Point p = view->convertPointToView(caret.origin, window.get());
        Point o = window->frame().origin;
        SDL_Rect r{pixels(p.x + o.x, scale), pixels(p.y + o.y, scale), pixels(std::max<Float>(1, caret.width()), scale),
                   pixels(std::max<Float>(1, caret.height()), scale)};
        SDL_SetTextInputRect(&r);
    }

    // Puts up a frame when something shows differently (or the window must be shown
    // again); a frame that changes no pixel sends nothing to the display.
    void draw() {
        View::layoutAllWindows();
        Rect screen = Screen::mainScreen().bounds();
        roots.clear();
        for (auto& w : Application::shared().windows()) roots.push_back(w->layer().get());
        const auto& drawn = frameRenderer.drawFrame(roots, screen, scale);
        roots.clear();
        const int w = frameRenderer.pixelWidth(), h = frameRenderer.pixelHeight();
        ShellKeptBySDL kept;
        bool fresh = false;
        if (!texture || w != textureWidth || h != textureHeight) {
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            textureWidth = w;
            textureHeight = h;
            fresh = true;
        }
        // Only what changed goes to the texture.
        const std::uint8_t* pixels = frameRenderer.pixels();
        const int stride = frameRenderer.stride();
        if (!fresh && drawn.empty() && !showAgain) return;
        showAgain = false;
        if (texture && pixels) {
            if (fresh) {
                SDL_UpdateTexture(texture, nullptr, pixels, stride);
            } else {
                for (const auto& box : drawn) {
                    SDL_Rect r{box.x0, box.y0, box.width(), box.height()};
                    SDL_UpdateTexture(texture, &r, pixels + static_cast<std::ptrdiff_t>(box.y0) * stride + box.x0 * 4,
                                      stride);
                }
            }
        }
        present();
        ++frames;
    }

    void present() const {
        ShellKeptBySDL kept;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (texture) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }

    void handle(const SDL_Event& e) {
        if (e.type == wakeEvent) return;
        switch (e.type) {
            case SDL_QUIT: closed = true; return;
            case SDL_CLIPBOARDUPDATE: input.pullClipboard(); return;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: input.cancelTouches(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: input.pullClipboard(); break;
                    case SDL_WINDOWEVENT_CLOSE: closed = true; break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED: updateRefreshRate(); break;
                    default: break;
                }
                showAgain = true;
                scheduler.setNeedsFrame();
                return;
            default:
                if (input.handleEvent(e)) scheduler.setNeedsFrame();
        }
    }

    // SDL's event pump also talks to the input method and the screen saver.
    static bool nextEvent(SDL_Event& e, int waitMs) {
        ShellKeptBySDL kept;
        return waitMs == 0 ? SDL_PollEvent(&e) != 0 : SDL_WaitEventTimeout(&e, waitMs) != 0;
    }

    // One turn: the main queue's ready tasks, a frame when one is due, then a wait for
    // events of at most `maxWaitMs` (-1: no limit) and the events that came.
    void turn(int maxWaitMs) {
        auto& loop = pf::RunLoop::main();
        // Cleared before the tasks run: a task posted from now on pushes a new wake-up.
        wakePending = false;
        if (loop.runReady() > 0) scheduler.setNeedsFrame();
        input.pushClipboard();
        followScreen();
        followKeyboard();
        double now = pf::Clock::monotonic();
        bool animating = AnimationEngine::runningCount() > 0;
        if (scheduler.shouldDraw(now, animating)) {
            draw();
            scheduler.didDraw(now);
        }
        if (closed || stopRequested) return;
        int wait = scheduler.waitMilliseconds(pf::Clock::monotonic(), loop.nextDueTime(), animating);
        if (maxWaitMs >= 0 && (wait < 0 || wait > maxWaitMs)) wait = maxWaitMs;
        SDL_Event e;
        if (!nextEvent(e, wait)) return;
        handle(e);
        while (!closed && nextEvent(e, 0)) handle(e);
    }
};

DesktopShell::DesktopShell(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DesktopShell::~DesktopShell() = default;

std::unique_ptr<DesktopShell> DesktopShell::open(const ShellOptions& options, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<DesktopShell> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (options.headless) return fail("headless by choice");
    if (!hasDisplay()) return fail("no display");
    if (gOpen.exchange(true)) return fail("a window shell is already open");
    // The process keeps its own signal handling; a first click on the window counts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Nothing else here speaks D-Bus: SDL may shut the library down when it quits.
    SDL_SetHint("SDL_SHUTDOWN_DBUS_ON_QUIT", "1");
    bool initialised;
    {
        ShellKeptBySDL kept;
        initialised = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    if (!initialised) {
        std::string why = sdlError("no display");
        gOpen = false;
        return fail(why);
    }
    auto impl = std::make_unique<Impl>();  // from here its destructor undoes what was done
    configureScreenForDevice(options.device);
    impl->screenSize = Screen::mainScreen().bounds().size;
    impl->scale = chooseWindowScale(impl->screenSize, impl->usableDesktop());
    impl->input.setScale(impl->scale);
    ShellKeptBySDL kept;
    impl->window = SDL_CreateWindow("Kivora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    pixels(impl->screenSize.width, impl->scale),
                                    pixels(impl->screenSize.height, impl->scale), SDL_WINDOW_SHOWN);
    if (!impl->window) return fail(sdlError("cannot open a window"));
    impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) return fail(sdlError("cannot draw in the window"));
    impl->wakeEvent = SDL_RegisterEvents(1);
    if (impl->wakeEvent == static_cast<std::uint32_t>(-1)) return fail(sdlError("no user event left"));
    impl->updateRefreshRate();
    SDL_StopTextInput();
    impl->input.setClipboard({
        [] () -> std::optional<std::string> {
            if (!SDL_HasClipboardText()) return std::nullopt;
            char* text = SDL_GetClipboardText();
            if (!text) return std::nullopt;
            std::string out(text);
            SDL_free(text);
            return out;
        },
        [](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
    });
    // The lesson's sound plays when the desktop has a sound device; without one the lesson
    // goes on silent.
    impl->audio = ShellAudioOutput::open();
    if (impl->audio) pf::MediaEngine::setSharedPlaybackSink(impl->audio->sink());
    // A replay's audio plays through the same device and takes its clock from it.
    if (const ShellAudioOutput* out = impl->audio.get()) {
        impl->audioForPlayers = std::make_shared<std::atomic<const ShellAudioOutput*>>(out);
        pf::AudioOutputDevice::setShared(pf::AudioOutputDevice::withSink(
            out->sink(),
            [alive = impl->audioForPlayers]() -> std::size_t {
                const ShellAudioOutput* device = alive->load();
                return device ? device->ring().size() : 0;
            },
            out->ring().capacity()));
    }
    // Course videos play on the same device, their clock its played sound.
    if (impl->audio) {
        auto device = std::make_shared<pf::MediaAudioDevice>();
        const ShellAudioRing* ring = &impl->audio->ring();
        device->push = [sink = impl->audio->sink(), ring](const std::int16_t* samples, std::size_t count) {
            const std::size_t n = std::min(count, ring->capacity() - std::min(ring->capacity(), ring->size()));
            sink(samples, n);
            return n;
        };
        device->queued = [ring] { return ring->size(); };
        // The lesson's sound and a replay's share the ring: the players tell theirs apart by it.
        device->played = [ring] { return ring->popped(); };
        pf::MediaPlayer::setSharedAudioDevice(device);
    }
    // Recordings and the lesson take the desktop's microphone; without one, a generated tone.
    std::string noMicrophone;
    impl->microphone = ShellAudioCapture::find(&noMicrophone);
    if (impl->microphone) {
        pf::AudioCapture::setSharedDevice(impl->microphone);
        std::fprintf(stderr, "window shell: microphone \"%s\" (sound driver %s)\n", impl->microphone->name().c_str(),
                     impl->microphone->driverName().c_str());
    } else {
        std::fprintf(stderr, "window shell: no microphone (%s): recordings and the lesson take a generated tone\n",
                     noMicrophone.c_str());
    }
    Impl* raw = impl.get();
    pf::RunLoop::main().setWakeHandler([raw] { raw->wake(); });
    return std::unique_ptr<DesktopShell>(new DesktopShell(std::move(impl)));
}

void DesktopShell::run() {
    impl_->stopRequested = false;
    while (!impl_->closed && !impl_->stopRequested) impl_->turn(-1);
}

bool DesktopShell::runFor(double seconds) {
    impl_->stopRequested = false;
    double end = pf::Clock::monotonic() + seconds;
    for (;;) {
        if (impl_->closed || impl_->stopRequested) return false;
        double left = end - pf::Clock::monotonic();
        if (left <= 0) return true;
        impl_->turn(static_cast<int>(std::ceil(left * 1000)));
    }
}

void DesktopShell::stop() {
    impl_->stopRequested = true;
    impl_->wake();
}

bool DesktopShell::isClosed() const { return impl_->closed; }
Float DesktopShell::windowScale() const { return impl_->scale; }
Rect DesktopShell::windowFrame() const {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(impl_->window, &x, &y);
    SDL_GetWindowSize(impl_->window, &w, &h);
    return Rect(x, y, w, h);
}
std::uint32_t DesktopShell::windowID() const { return SDL_GetWindowID(impl_->window); }
std::uint64_t DesktopShell::frameCount() const { return impl_->frames; }
const ShellAudioOutput* DesktopShell::audioOutput() const { return impl_->audio.get(); }
const ShellAudioCapture* DesktopShell::microphone() const { return impl_->microphone.get(); }

std::vector<std::uint32_t> DesktopShell::readPixels(int* width, int* height) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
    if (w <= 0 || h <= 0) return {};
    // What a present shows is gone from some renderers' back buffers: put the frame back first.
    impl_->present();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) != 0) return {};
    return out;
}

bool DesktopShell::writePNG(const std::string& path) const {
    int w = 0, h = 0;
    auto data = readPixels(&w, &h);
    if (data.empty()) return false;
    for (auto& p : data) p |= 0xff000000u;  // shown pixels are opaque
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(data.data()),
                                                             CAIRO_FORMAT_ARGB32, w, h, w * 4);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace ui
