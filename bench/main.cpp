// The main of every benchmark program. It ends as the app does, without tearing static
// objects down: a timer's tick, a request or a picture write of the last benchmark may still
// run on a worker thread and would find the tables it uses freed under it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>

#include "scratch.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::removeScratchFolders();
    std::fflush(nullptr);
    ::_exit(0);
}
