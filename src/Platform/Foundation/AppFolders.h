#pragma once
// The app's home folder and the standard folders under it, as a phone gives an app:
//   <home>/Documents, <home>/Library, <home>/Library/Caches,
//   <home>/Library/Preferences, <home>/tmp
// The home is chosen once at start-up (`--home`, then KVR_HOME, then a default under the
// user's data folder); tests point it at a fresh folder with setHome().

#include <cstdint>
#include <string>

namespace pf {

class AppFolders {
public:
    // The home folder (absolute, no trailing "/"). Chosen from KVR_HOME or the default on
    // first use when nothing set it.
    static std::string home();
    static std::string documents();
    static std::string library();
    static std::string caches();
    static std::string preferences();
    static std::string temporary();

    // Uses `path` as the home and creates the standard folders under it. A relative path
    // is made absolute. False (home unchanged) for an empty path or when the folders
    // cannot be created.
    static bool setHome(const std::string& path);

    // Start-up: "--home PATH" or "--home=PATH" among the arguments, else KVR_HOME, else
    // defaultHome(). False when the chosen folder cannot be made.
    static bool configure(int argc, const char* const* argv);
    // $XDG_DATA_HOME/kivora, else $HOME/.local/share/kivora, else a folder under the
    // system's temporary folder.
    static std::string defaultHome();

    // Goes up by one each time the home changes, so holders of paths under the old home
    // (user defaults, the secure store) know to reopen.
    static std::uint64_t generation();
};

}  // namespace pf
