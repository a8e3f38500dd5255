#pragma once
// What the phone and tablet announcement editors share: the counter of at most 30
// UTF-16 units, the checks before publishing, and publishing itself: the text is stored
// on the server for the lesson, then sent on the lesson channel as a line of type 3.
// The server's acceptance is the success: the others load the stored announcement.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {
class Label;
class TextView;
class View;
}  // namespace ui

namespace kvr {

class KVRAlertView;

class SendAnnouncementPublisher {
public:
    static constexpr std::int64_t kLimit = 30;

    // Sets the counter from the input ("N/30", red N past the limit unless a simplified
    // Chinese composition runs); returns N.
    static std::int64_t updateCounter(const ui::TextView& input, ui::Label& counter, double fontSize);
    // "0/30".
    static std::string emptyCounterText();

    // Checks length and blankness (with the toasts), then stores and sends with a loading
    // overlay in `overlayIn`; `published` runs once the server accepted the text.
    static void publish(const std::string& courseId, const std::string& text, std::int64_t length,
                        const std::shared_ptr<ui::View>& overlayIn, std::function<void()> published);
    // The checks alone (false when publishing stops, its toast shown).
    static bool textMayBePublished(const std::string& text, std::int64_t length);
    // Leaving the editor: at once when the text is blank, else after "确定放弃编辑？" is
    // confirmed (the alert it shows, nullptr when it left at once).
    static std::shared_ptr<KVRAlertView> confirmLeaving(const std::string& text, std::function<void()> leave);
};

}  // namespace kvr
