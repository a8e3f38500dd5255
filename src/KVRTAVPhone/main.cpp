// kvr --home DIR --config FILE
// Signs in with the account of the configuration ("run.username", "run.password"),
// loads the course home's data and prints a summary; 0 on success, 1 with a message.

#include <cstdio>
#include <string>

#include "KVRTAVPhone/KVRHeadlessRun.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/RunLoop.h"

int main(int argc, char** argv) {
    pf::RunLoop::main().bindToCurrentThread();
    std::string configFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--config" && i + 1 < argc)
            configFile = argv[++i];
        else if (arg.rfind("--config=", 0) == 0)
            configFile = arg.substr(9);
    }
    if (configFile.empty()) {
        std::fprintf(stderr, "usage: kvr --home DIR --config FILE\n");
        return 2;
    }
    if (!pf::AppFolders::configure(argc, argv)) {
        std::fprintf(stderr, "kvr: the home folder cannot be made\n");
        return 1;
    }
    std::string error;
    if (!pf::Config::shared().loadFile(configFile, &error)) {
        std::fprintf(stderr, "kvr: %s: %s\n", configFile.c_str(), error.c_str());
        return 1;
    }
    kvr::KVRHeadlessRun::Options options;
    options.username = pf::Config::shared().string(kvr::KVRHeadlessRun::kUsernameKey);
    options.password = pf::Config::shared().string(kvr::KVRHeadlessRun::kPasswordKey);
    auto run = kvr::KVRHeadlessRun::create(options);
    const int status = run->run();
    if (status != 0) {
        std::fprintf(stderr, "kvr: %s\n", run->error().c_str());
        return status;
    }
    std::fputs(run->summary().c_str(), stdout);
    return 0;
}
