#pragma once
// Two notification set-up steps of the application delegate that were emptied; nothing
// calls them.

namespace kvr {

class ApplicationDelegateHelper {
public:
    ApplicationDelegateHelper() = delete;
    static void registerNotify() {}
    static void configLeftTabBarNotify() {}
};

}  // namespace kvr
