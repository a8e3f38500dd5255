#include "BaseDatas/Helper/FreespaceAlertViewHelper.h"

#include <cstdio>
#include <mutex>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace kvr {

namespace {

std::mutex gMutex;
FreespaceAlertPresenter gPresenter;

FreespaceAlertPresenter presenter() {
    std::lock_guard<std::mutex> lock(gMutex);
    FreespaceAlertPresenter p = gPresenter;
    if (!p.showAlert)
        p.showAlert = [](const FreespaceAlert& alert) {
            std::fprintf(stderr, "%s[行号:%d] %s %s\n", __func__, __LINE__, alert.title.value_or("").c_str(),
                         alert.message.c_str());
        };
    if (!p.showProgress)
        p.showProgress = [](const std::string& text) {
            std::fprintf(stderr, "%s[行号:%d] %s\n", __func__, __LINE__, text.c_str());
        };
    if (!p.showToast)
        p.showToast = [](const std::string& text) {
            std::fprintf(stderr, "%s[行号:%d] %s\n", __func__, __LINE__, text.c_str());
        };
    return p;
}

void onMainQueue(std::function<void()> work) {
    if (pf::DispatchQueue::main()->isCurrent())
        work();
    else
        pf::DispatchQueue::main()->async(std::move(work));
}

constexpr const char* kLowTitle = "存储空间不足，是否立即清理缓存？";
constexpr const char* kLowMessage = "为保证正常使用Kivora授课，请至少留出400M的存储空间";

}  // namespace

void FreespaceAlertViewHelper::setPresenter(FreespaceAlertPresenter p) {
    std::lock_guard<std::mutex> lock(gMutex);
    gPresenter = std::move(p);
}

void FreespaceAlertViewHelper::checkFreeSpace() {
    float space = BaseHelper::getFreeDiskSpace();
    if (space > kLowSpace) return;
    showAlertViewType(space >= kTooLittleSpace ? 1 : 2);
}

void FreespaceAlertViewHelper::showAlertViewType(int kind) {
    FreespaceAlert alert;
    alert.kind = kind;
    alert.width = pf::Device::idiom() == pf::DeviceIdiom::Pad ? 350 : 300;
    switch (kind) {
        case 1:
            alert.title = kLowTitle;
            alert.message = kLowMessage;
            alert.buttons.push_back({"取消", true, "", nullptr});
            alert.buttons.push_back({"清理", false, "", [] { cleanCache(); }});
            break;
        case 2:
            alert.title = kLowTitle;
            alert.message = kLowMessage;
            alert.buttons.push_back({"立即清理", true, kThemeColorHex, [] {
                                         cleanCache();
                                         if (BaseHelper::getFreeDiskSpace() < kTooLittleSpace) showAlertViewType(3);
                                     }});
            break;
        case 3:
            alert.message = "当前存储空间不足200M，请检查后清理";
            alert.buttons.push_back({"确定", true, kThemeColorHex, nullptr});
            break;
        default:
            return;
    }
    onMainQueue([alert] { presenter().showAlert(alert); });
}

void FreespaceAlertViewHelper::cleanCache() {
    onMainQueue([] {
        auto p = presenter();
        p.showProgress("正在清理缓存...");
        if (p.clearImageDiskCache) p.clearImageDiskCache();
        pf::NotificationCenter::defaultCenter().postNotificationName(kClearCacheNotification);
        p.showToast("清理缓存成功");
    });
}

}  // namespace kvr
