/*
 * Chooses the app's home folder, creates the standard folders beneath it and hands out their
 * paths. The home lives in one mutex-guarded string that is filled either by an explicit set at
 * start-up or lazily by the first path request. Either way the path is normalised first and a
 * generation counter goes up, which lets holders of old paths notice the change.
 */
#include "Platform/Foundation/AppFolders.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

namespace pf {
namespace {

namespace fs = std::filesystem;

std::mutex& folderMutex() {
    static std::mutex m;
    return m;
}

// Empty until a home is chosen, which is what currentHome() tests.
std::string& homeSlot() {
    static std::string h;
    return h;
}

// Atomic, so generation() can read it without taking the folder mutex.
std::atomic<std::uint64_t> gGeneration{0};

// Works on the text alone and does not resolve symbolic links: "/data//a/../b/" becomes "/data/b".
// A lone "/" is kept.
std::string normalise(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec) p = fs::path(path);
    p = p.lexically_normal();
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Folders made here are the owner's alone (0700): they hold the account's databases and
// settings. A home that already existed keeps the modes its owner gave it.
bool makeFolders(const std::string& home) {
    std::error_code ec;
    auto makeOwnerOnly = [&ec](const fs::path& path) {
        // The missing ancestors have to be noted before creation, because afterwards new folders
        // look like old ones and the modes of existing folders must stay untouched.
        std::vector<fs::path> missing;
        for (fs::path p = path; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
            missing.push_back(p);
            // The root is its own parent, so without this the walk could go on forever.
            if (p == p.parent_path()) break;
        }
        fs::create_directories(path, ec);
        if (ec) return false;
        for (const auto& p : missing) fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, ec);
        return !ec;
    };
    // "Library" needs no entry: it is made, with owner-only modes, as a missing parent of
    // "Library/Caches".
    for (const char* sub : {"Documents", "Library/Caches", "Library/Preferences", "tmp"})
        if (!makeOwnerOnly(fs::path(home) / sub)) return false;
    return true;
}

std::string envHome() {
    const char* env = std::getenv("KVR_HOME");
    return env && *env ? std::string(env) : std::string();
}

// Caller holds folderMutex().
const std::string& currentHome() {
    std::string& h = homeSlot();
    if (h.empty()) {
        std::string chosen = envHome();
        if (chosen.empty()) chosen = AppFolders::defaultHome();
        h = normalise(chosen);
        makeFolders(h);
        ++gGeneration;
    }
    return h;
}

// Joins the path while the lock is held, as currentHome() returns a reference to the shared
// string.
std::string under(const char* sub) {
    std::lock_guard<std::mutex> lock(folderMutex());
    return currentHome() + "/" + sub;
}

}  // namespace

std::string AppFolders::home() {
    std::lock_guard<std::mutex> lock(folderMutex());
    return currentHome();
}

std::string AppFolders::documents() { return under("Documents"); }
std::string AppFolders::library() { return under("Library"); }
std::string AppFolders::caches() { return under("Library/Caches"); }
std::string AppFolders::preferences() { return under("Library/Preferences"); }
std::string AppFolders::temporary() { return under("tmp"); }

bool AppFolders::setHome(const std::string& path) {
    if (path.empty()) return false;
    std::string h = normalise(path);
    // Done before the slot is touched, so a failure leaves both the old home and the generation in
    // place.
    if (!makeFolders(h)) return false;
    std::lock_guard<std::mutex> lock(folderMutex());
    homeSlot() = h;
    // Setting the same path again also counts as a change.
    ++gGeneration;
    return true;
}

bool AppFolders::configure(int argc, const char* const* argv) {
    std::string chosen;
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        const char* a = argv[i];
        // The first match wins. A "--home" at the very end has no value and is passed over.
        if (std::strcmp(a, "--home") == 0 && i + 1 < argc && argv[i + 1]) {
            chosen = argv[i + 1];
            break;
        }
        if (std::strncmp(a, "--home=", 7) == 0) {
            chosen = a + 7;
            break;
        }
    }
    // Also reached after "--home=" with nothing behind it, which thus acts like a missing option.
    if (chosen.empty()) chosen = envHome();
    if (chosen.empty()) chosen = defaultHome();
    return setHome(chosen);
}

std::string AppFolders::defaultHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return (fs::path(xdg) / "kivora").string();
    const char* userHome = std::getenv("HOME");
    if (userHome && *userHome) return (fs::path(userHome) / ".local" / "share" / "kivora").string();
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    // Without any of these, a folder under the working directory.
    if (ec) return "kivora-home";
    return (tmp / "kivora-home").string();
}

std::uint64_t AppFolders::generation() { return gGeneration.load(); }

}  // namespace pf
