// The web engine's module beside the program: it gives its table only to a host of its own
// build with every service filled in, so a stale or foreign file is turned away.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>

#include "Platform/Web/Module/WebEngineModule.h"

namespace {

TEST(WebEngineModule, ItsEntryAnswersOnlyItsOwnBuildWithACompleteHost) {
    const auto file = std::filesystem::read_symlink("/proc/self/exe").parent_path() / ui::kWebEngineModuleFile;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(handle) << dlerror();
    using Entry = const ui::WebEngineModule* (*)(int, const ui::WebEngineHost*);
    auto entry = reinterpret_cast<Entry>(dlsym(handle, ui::kWebEngineModuleEntry));
    ASSERT_TRUE(entry);

    const ui::WebEngineHost complete = {
        [](std::function<void()>) {},
        [](const std::string&, int) { return std::optional<nlohmann::json>(); },
        [](ui::Bitmap) { return std::shared_ptr<ui::Image>(); },
    };
    ui::WebEngineHost withoutPictures = complete;
    withoutPictures.picture = nullptr;
    EXPECT_FALSE(entry(ui::kWebEngineModuleVersion + 1, &complete)) << "another build";
    EXPECT_FALSE(entry(ui::kWebEngineModuleVersion, nullptr));
    EXPECT_FALSE(entry(ui::kWebEngineModuleVersion, &withoutPictures));
    // Refused before anything was kept: an engine already running here is untouched.
    dlclose(handle);
}

}  // namespace
