#pragma once
// The app in a desktop window (SDL2). The window shows the app's visible windows composited
// back to front, at the screen's size in points times a scale that fits the desktop, and
// follows the screen when the interface turns. The main run loop and the window's events
// are one loop on the main thread: it looks for changes when something may have changed
// (at most once a display refresh, and every refresh while animations run), puts a frame
// up only when a pixel changed, and otherwise sleeps until an event, a posted task or the
// next timer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Shell/ShellOptions.h"
#include "Platform/UI/Geometry.h"

namespace ui {

class ShellAudioCapture;
class ShellAudioOutput;

class DesktopShell {
public:
    // Sets the screen up for the options' device and opens the window. Nullptr, with the
    // reason in `error`, when the options ask for headless or there is no display: the
    // caller goes on headless. One shell at a time.
    static std::unique_ptr<DesktopShell> open(const ShellOptions& options, std::string* error = nullptr);
    ~DesktopShell();
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    // Runs until the window is closed or stop() is called.
    void run();
    // Runs for at most `seconds` of real time; false once the window was closed or stopped.
    bool runFor(double seconds);
    // Any thread.
    void stop();
    bool isClosed() const;

    // Window pixels per point.
    Float windowScale() const;
    // Where the window lies on the desktop, in desktop pixels.
    Rect windowFrame() const;
    // The SDL id of the window (what pushed events name).
    std::uint32_t windowID() const;
    // How many frames were put up so far: one that would change no pixel is not.
    std::uint64_t frameCount() const;
    // The sound device playing the process's media engine; none when the desktop has none.
    const ShellAudioOutput* audioOutput() const;
    // The desktop's microphone, given to recordings and the media engine; none without one.
    const ShellAudioCapture* microphone() const;

    // The window's pixels as last drawn, read back from the renderer: 0xAARRGGBB, rows top
    // to bottom. Empty when reading fails.
    std::vector<std::uint32_t> readPixels(int* width, int* height) const;
    // The same pixels as a PNG file. False when reading or writing fails.
    bool writePNG(const std::string& path) const;

private:
    struct Impl;
    explicit DesktopShell(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace ui
