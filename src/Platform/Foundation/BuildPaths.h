#pragma once
// Folders this build was made from: the source tree (saved fuzz inputs, text resources)
// and the generated pictures. A packaged app would point "resources.dir" elsewhere.

namespace pf {

struct BuildPaths {
    static const char* sourceDir();
    static const char* resourceDir();
};

}  // namespace pf
