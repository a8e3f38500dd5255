#pragma once
// The version of a file that a partial download holds: what the server named of the bytes
// already in the partial file (its tag, weak or strong, its date and the file's length),
// kept beside it in ".<name>.validator", so that a resume after a pause or a restart joins
// only the rest of that same version and a changed file is fetched again whole.

#include <string>

#include "Platform/Foundation/HttpClient.h"

namespace kvr {

class DownloadValidator {
public:
    DownloadValidator() = delete;

    static std::string pathFor(const std::string& partialPath);
    // Nothing named when none is kept (or what is kept is not of the kept form).
    static pf::ResourceVersion load(const std::string& partialPath);
    // A version that names nothing forgets it. False when it cannot be written.
    static bool save(const std::string& partialPath, const pf::ResourceVersion& version);
    static void forget(const std::string& partialPath);
};

}  // namespace kvr
