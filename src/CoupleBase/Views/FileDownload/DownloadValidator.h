#pragma once
// The version of a file that a partial download holds: the server's validator (ETag, else
// Last-Modified) of the bytes already in the partial file, kept beside it in
// ".<name>.validator", so that a resume after a pause or a restart asks only for the rest
// of that same version (If-Range) and a changed file is fetched again whole.

#include <string>

namespace kvr {

class DownloadValidator {
public:
    DownloadValidator() = delete;

    static std::string pathFor(const std::string& partialPath);
    // "" when none is kept (or what is kept is no header value).
    static std::string load(const std::string& partialPath);
    // An empty validator forgets it. False when it cannot be written.
    static bool save(const std::string& partialPath, const std::string& validator);
    static void forget(const std::string& partialPath);
};

}  // namespace kvr
