// links: BaseDatas Base RVUtils PlatformFoundation
// Storing an account's role list as a sign-in does (twice: the sign-in call and the role
// step), with every role's tokens in the keychain file, then reading it back. The cost per
// role should stay flat as the list grows: compare the per-role times of 50 and 200 roles.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/AppFolders.h"
#include "scratch.h"

namespace {

void useFreshHome() {
    static bool done = false;
    if (done) return;
    done = true;
    auto dir = std::filesystem::path(bench::scratchFolder("kvr-bench-role-list"));
    std::filesystem::remove_all(dir);
    pf::AppFolders::setHome(dir.string());
}

kvr::VNTGlobal::UserList roles(std::int64_t count) {
    kvr::VNTGlobal::UserList users;
    for (std::int64_t i = 0; i < count; ++i) {
        auto user = kvr::UserModel::create();
        user->setUid(std::to_string(40000 + i));
        user->setRole(4);
        user->setName(std::string("学生") + std::to_string(i));
        user->setValidToken("valid-token-" + std::to_string(i));
        users.push_back(user);
    }
    return users;
}

void BM_SaveAndReadRoleList(benchmark::State& state) {
    useFreshHome();
    const auto users = roles(state.range(0));
    auto service = kvr::UserModuleData::sharedUserModuleData();
    for (auto _ : state) {
        service->saveLoginUserToDisk(users);
        service->saveLoginUserToDisk(users);
        auto back = service->getLoginUserFromDisk();
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveAndReadRoleList)->Arg(50)->Arg(200)->Complexity()->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
