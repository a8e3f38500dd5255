#pragma once
// The sandbox's key store as the relays read it: the keys the app server issued.

#include <string>

struct sqlite3;

namespace kvr::sandbox {

// Opened read-only and safe to share between threads, waiting up to 2 s on the server's
// writes; nullptr with `error` set when it cannot be opened.
sqlite3* openRelayKeyStore(const std::string& path, std::string* error);

}  // namespace kvr::sandbox
