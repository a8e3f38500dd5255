#pragma once
// Shared by the upload suites and the kill-and-resume soak: sample files, a sandbox
// large-file service with the client pointed at it, and one upload run to its end.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/FileManager.h"
#include "ZNUploadRequest/ZNUploadRequest.h"
#include "sandbox/lib/LargeFileService.h"

namespace kvr::uploadtest {

// A file of `size` pseudo-random bytes (the same for the same seed).
inline std::string writeSampleFile(const std::string& path, std::int64_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string data(static_cast<std::size_t>(size), '\0');
    for (auto& c : data) c = static_cast<char>(random() & 0xff);
    std::ofstream(path, std::ios::binary).write(data.data(), std::streamsize(data.size()));
    return data;
}

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points the client's six large-file addresses at the service.
inline void useService(const sandbox::LargeFileService& service) {
    pf::Config::shared().mergeText(service.clientConfigText());
}

inline std::shared_ptr<UploadParameters> businessFields() {
    return std::make_shared<UploadParameters>(UploadParameters{
        {"bizSystem", "kvr"}, {"productCode", "kvr"}, {"dirId", "0"}, {"userId", "1"}, {"isRandomName", "false"}});
}

struct UploadOutcome {
    bool ended = false;
    std::optional<ZNUploadError> error;
    std::string fileUrl;
    std::int64_t fileId = 0;
    int progressReports = 0;
    double lastProgress = 0;
};

}  // namespace kvr::uploadtest
