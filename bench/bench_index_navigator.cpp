// links: PublicUIClass
// Grouping a long contact list by pinyin initials, as a list beside the side index does.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "PublicUIClass/Lists/NSStringPinyin.h"

namespace {

// Builds the same list on every run from the index alone: the family name changes with each entry
// in a cycle of 16, the given name moves on every 16 entries, and every seventh entry gets a
// second given name. Entry 7 is 黄 + 伟 + 娜 (7 / 16 = 0, 7 / 3 = 2).
std::vector<std::string> names(std::size_t count) {
    const char* family[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴", "徐", "孙", "胡", "朱", "高", "林"};
    const char* given[] = {"伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛",
                           "明", "超", "秀兰", "霞", "平", "刚", "桂英"};
    std::vector<std::string> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = family[i % 16];
        name += given[(i / 16) % 23];
        if (i % 7 == 0) name += given[(i / 3) % 23];
        // This replaces the Chinese name, so entry 50 is just Tom50 and the grouping meets Latin
        // letters too.
        if (i % 50 == 0) name = "Tom" + std::to_string(i);
        out.push_back(std::move(name));
    }
    return out;
}

void BM_GroupChineseNamesByPinyin(benchmark::State& state) {
    auto list = names(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto groups = kvr::NSStringPinyin::groupedByFirstLetter(list);
        benchmark::DoNotOptimize(groups.data());
    }
    // The rate counts names, not groups; the list is built before the timing starts.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GroupChineseNamesByPinyin)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
