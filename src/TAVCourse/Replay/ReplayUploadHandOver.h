#pragma once
// The lesson recorder's row leaves the classroom for the replay uploader: when the
// teacher ends a class, the lesson's replay files are sent by KVRVideoUploadManager.
// The recorder's handler sits below the uploader, so the launch joins the two.

namespace kvr {

class ReplayUploadHandOver {
public:
    // Gives the shared lesson-video handler the replay uploader; once per process is enough.
    static void install();
};

}  // namespace kvr
