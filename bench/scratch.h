#pragma once
// A folder (or file) of this process's own below the system's temporary folder, removed when the
// benchmarks have run: benchmarks also run beside each other as tests.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

inline std::vector<std::filesystem::path>& scratchPaths() {
    static auto* paths = new std::vector<std::filesystem::path>;  // read by main at the end
    return *paths;
}

// `suffix` makes it a file's name (".db").
inline std::string scratchFolder(const std::string& name, const std::string& suffix = "") {
    auto path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + suffix);
    scratchPaths().push_back(path);
    return path.string();
}

// Called by the benchmarks' main once they have run.
inline void removeScratchFolders() {
    std::error_code ec;
    for (const auto& path : scratchPaths()) std::filesystem::remove_all(path, ec);
}

}  // namespace bench
