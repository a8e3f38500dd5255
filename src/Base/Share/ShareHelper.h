#pragma once
// Shares one piece of content (title, text, link, picture) to one social platform over the
// share service, and turns the service's answer into a toast, a log report and the
// caller's callbacks. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Image;
class ViewController;
}  // namespace ui

namespace kvr {

// Platform keys callers pass.
inline constexpr const char* ZNUMShareToWechatSession = "ZNWechat";
inline constexpr const char* ZNUMShareToWechatTimeline = "ZNWechatTimeline";
inline constexpr const char* ZNUMShareToWechatFavorite = "ZNWechatFavorite";
inline constexpr const char* ZNUMShareToQQ = "ZNQQ";
inline constexpr const char* ZNUMShareToQzone = "ZNQzone";
inline constexpr const char* ZNUMShareToSina = "ZNSina";
inline constexpr const char* ZNUMShareToSms = "ZNSms";

// What the caller shares; the helper writes `image` (when absent) and, for Weibo,
// `content` back into it.
struct ShareHelperModel {
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> url;
    std::shared_ptr<ui::Image> image;
    std::shared_ptr<ui::Image> defaultImage;
    std::optional<std::string> imageUrl;
    std::optional<std::string> key;
};

class ShareHelper {
public:
    using SuccessBlock = std::function<void(std::int64_t platformType)>;
    using FailureBlock = std::function<void(std::int64_t code, std::int64_t platformType)>;

    // --- Hooks of the application ---
    // The share service's application key (read once, when the instance is made).
    static void setAppKeyProvider(std::function<std::string()> provider);
    // Writes a report event (report id, keyword, text, extra fields) to the operational log.
    using Reporter = std::function<void(std::int64_t reportId, const std::string& keyword, const std::string& text,
                                        const nlohmann::json& extra)>;
    static void setReporter(Reporter reporter);

    // The instance; making it configures the share service.
    static std::shared_ptr<ShareHelper> sharedShareHelper();

    static bool canBeShareWX();
    static bool canBeShareQQ();
    static bool canBeShareSina();

    void configSharePlatform();

    // Shares to one platform. A WeChat, QQ or Weibo key whose app is missing stops at once:
    // nothing is shown and no callback runs.
    void shareModelPlatformShowInControllerSuccessBlockFailureBlock(
        const std::shared_ptr<ShareHelperModel>& model, const std::string& platform,
        const std::shared_ptr<ui::ViewController>& controller, SuccessBlock successBlock, FailureBlock failureBlock);
    // The older entry: the service's own sheet (isShowSheetView) or the first platform's
    // tap handler; the answer arrives at didFinishGetUMSocialDataInViewController.
    void shareModeIsShowSheetViewShareArrayShowInControllerSuccessBlockFailureBlock(
        const std::shared_ptr<ShareHelperModel>& model, bool isShowSheetView, const std::vector<std::string>& shareArray,
        const std::shared_ptr<ui::ViewController>& controller, SuccessBlock successBlock, FailureBlock failureBlock);
    // The service's completion of the older entry.
    void didFinishGetUMSocialDataInViewController(int responseCode);

    const SuccessBlock& successBlock() const { return successBlock_; }
    const FailureBlock& failureBlock() const { return failureBlock_; }
    std::int64_t platformType() const { return platformType_; }

    // The toast text for an answer code; empty for a code without one.
    static std::string toastTextForCode(int code);

    ShareHelper(const ShareHelper&) = delete;
    ShareHelper& operator=(const ShareHelper&) = delete;

private:
    ShareHelper() = default;
    void handleAnswer(int code, const std::shared_ptr<ShareHelperModel>& model, std::int64_t platformNumber,
                      std::int64_t reportId, const SuccessBlock& success, const FailureBlock& failure);

    SuccessBlock successBlock_;
    FailureBlock failureBlock_;
    std::int64_t platformType_ = 0;
};

}  // namespace kvr
