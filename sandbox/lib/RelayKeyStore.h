#pragma once
// The sandbox's key store as the relays read it: the keys the app server issued.

#include <string>

struct sqlite3;

namespace kvr::sandbox {

// Opened read-only and safe to share between threads, waiting up to 2 s on the server's
// writes; nullptr with `error` set when it cannot be opened.
sqlite3* openRelayKeyStore(const std::string& path, std::string* error);

// Records a signalling key of `account` for the lesson `channel`, valid for `lifetime`
// seconds, and returns it ("" when it cannot be stored). For tests of lessons the sample
// week does not hold (several students in one channel): the app server issues keys only
// to a lesson's members.
std::string issueLessonSignalKey(const std::string& path, const std::string& account, const std::string& channel,
                                 double lifetime = 3600);

}  // namespace kvr::sandbox
