#pragma once
// What the player's files share: the byte source of an asset.

#include <memory>
#include <string>

namespace pf {

class MediaByteSource;
class MediaURLAsset;
class MediaPlayerItem;

// The item's thread reports to its item on the main queue through these.
struct MediaPlayerItemAccess {
    static void opened(MediaPlayerItem& item, bool ok, const std::string& error);
    static void failed(MediaPlayerItem& item, const std::string& error);
};

// A file, an http(s) address read with Range requests, or the asset's resource-loader
// delegate for an address of another scheme; nullptr when a file cannot be opened.
std::shared_ptr<MediaByteSource> mediaAssetByteSource(const std::shared_ptr<MediaURLAsset>& asset);

}  // namespace pf
