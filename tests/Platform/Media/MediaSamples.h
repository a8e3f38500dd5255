/*
 * Builds sample videos through the sandbox's generator. sampleVideo caches its results by their
 * five parameters, shapedSample generates on every call, and writeSample puts the bytes of either
 * into a file.
 */
#pragma once
// Test-sized sample videos (the sandbox's generator), kept once per process, and written
// to files when a test needs a path.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <tuple>

#include "../../../sandbox/lib/SampleVideos.h"
#include "Platform/Testing/Testing.h"

namespace kvr::testing {

// Fields not set here keep the defaults of SampleVideoShape.
inline kvr::sandbox::SampleVideoShape sampleShape(int width, int height, double seconds, bool h264 = true,
                                                  bool audio = true) {
    kvr::sandbox::SampleVideoShape shape;
    shape.width = width;
    shape.height = height;
    shape.seconds = seconds;
    shape.h264 = h264;
    shape.audio = audio;
    return shape;
}

inline const std::string& sampleVideo(int width = 160, int height = 120, double seconds = 1, bool h264 = true,
                                      bool audio = true) {
    // Map entries do not move when others are added, so the returned reference stays good for
    // later calls.
    static std::map<std::tuple<int, int, double, bool, bool>, std::string> made;
    auto key = std::make_tuple(width, height, seconds, h264, audio);
    auto found = made.find(key);
    if (found == made.end()) {
        std::string error;
        std::string bytes = kvr::sandbox::makeSampleVideo(sampleShape(width, height, seconds, h264, audio), &error);
        EXPECT_FALSE(bytes.empty()) << error;
        // An empty result is kept as well: the first call reports the failure, and later ones with
        // the same parameters return the empty string silently.
        found = made.emplace(key, std::move(bytes)).first;
    }
    return found->second;
}

// A sample of any shape (rotated, fragmented, sound only, ...), made afresh.
inline std::string shapedSample(const kvr::sandbox::SampleVideoShape& shape) {
    std::string error;
    std::string bytes = kvr::sandbox::makeSampleVideo(shape, &error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

inline std::string writeSample(const std::string& folder, const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is written out before
    // its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace kvr::testing
