#pragma once
// The sample photo album a run's client finds in its home: a few dozen small photos over
// several days, each with its capture date in EXIF, so the album picker shows day sections.

#include <string>

namespace kvr::sandbox {

inline constexpr int kSampleAlbumPhotos = 36;
inline constexpr int kSampleAlbumDays = 5;

// Writes the album into `folder` (made when missing), the last day being today. False when
// a file cannot be written.
bool seedSampleAlbum(const std::string& folder);

}  // namespace kvr::sandbox
