#pragma once
// A folder (or file) of this process's own below the system's temporary folder, removed when the
// program ends: benchmarks also run beside each other as tests.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

// `suffix` makes it a file's name (".db").
inline std::string scratchFolder(const std::string& name, const std::string& suffix = "") {
    struct Removal {
        std::vector<std::filesystem::path> paths;
        ~Removal() {
            std::error_code ec;
            for (const auto& path : paths) std::filesystem::remove_all(path, ec);
        }
    };
    static Removal removal;
    auto path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + suffix);
    removal.paths.push_back(path);
    return path.string();
}

}  // namespace bench
