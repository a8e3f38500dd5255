/*
 * Passes the sample counts and the current time to the UI library's album writer.
 */
#include "SampleAlbum.h"

#include "Platform/Foundation/Date.h"
#include "Platform/UI/PhotoAlbumLibrary.h"

namespace kvr::sandbox {

bool seedSampleAlbum(const std::string& folder) {
    return ui::writeSamplePhotoAlbum(folder, kSampleAlbumPhotos, kSampleAlbumDays, pf::Date::now());
}

}  // namespace kvr::sandbox
