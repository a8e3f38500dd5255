#pragma once
// A see-through layer that floats the lesson's newest chat lines over the board: each
// line slides in at the bottom, the others move up, and every bubble fades 20 ticks of
// the layer's one-second clock after it was posted. An own line not yet sent shows its
// state and does not fade until it is sent; the red mark of a failed one is the only
// thing of the live layer a finger can touch. Rows that leave the top are parked and
// reused. The tick timer holds the layer weakly and ends with it.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/View.h"

namespace pf {
class Timer;
}
namespace ui {
class Label;
}

namespace kvr {

class CourseChat;

// One bubble. The chat line view of the classroom plugs in through the layer's row
// maker; this plain one names the speaker by role and shows the text in one label.
class KVRChatViewRow : public ui::View {
public:
    static std::shared_ptr<KVRChatViewRow> initWithLimitWidth(ui::Float width) {
        return ui::make<KVRChatViewRow>(width);
    }
    virtual void setIsPlayback(bool playback) { isPlayback_ = playback; }
    virtual void setModel(const std::shared_ptr<CourseChat>& chat);
    // The row's size for its text.
    virtual ui::Size getDescSize() const;
    std::int64_t index() const { return index_; }
    void setIndex(std::int64_t index) { index_ = index; }
    // The line the layer last gave the row.
    const std::shared_ptr<CourseChat>& line() const { return line_; }
    void setLine(const std::shared_ptr<CourseChat>& chat) { line_ = chat; }
    // Shows the line's send state again after it changed.
    virtual void refreshSendState() {}
    // The mark a tap on which sends a failed line again; null when none shows.
    virtual std::shared_ptr<ui::View> resendMark() const { return nullptr; }

protected:
    explicit KVRChatViewRow(ui::Float limitWidth) : ui::View(ui::Rect{}), limitWidth_(limitWidth) {}
    void init() override;
    void layoutSubviews() override;

private:
    ui::Float limitWidth_;
    bool isPlayback_ = false;
    std::int64_t index_ = 0;
    std::shared_ptr<CourseChat> line_;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::View> background_;
};

class KVRChatView : public ui::View {
public:
    using RowMaker = std::function<std::shared_ptr<KVRChatViewRow>(ui::Float limitWidth)>;
    using ResendHandler = std::function<void(const std::shared_ptr<CourseChat>&)>;

    static constexpr ui::Float kLeft = 10;
    static constexpr ui::Float kGap = 10;
    static constexpr double kPostDuration = 0.25;
    static constexpr double kTick = 1.0;
    static constexpr std::int64_t kFadeAge = 20;
    static constexpr double kFadeDuration = 1.0;

    // The live layer: touches fall through to the board.
    static std::shared_ptr<KVRChatView> create();
    // The replay layer: takes touches in its area.
    static std::shared_ptr<KVRChatView> initWithIsPlayback(bool isPlayback);
    static std::shared_ptr<KVRChatView> initWithFrame(const ui::Rect& frame);
    ~KVRChatView() override;

    void setRowMaker(RowMaker maker) { rowMaker_ = std::move(maker); }
    // Called with a failed line whose red mark was tapped.
    void setResendHandler(ResendHandler handler) { resendHandler_ = std::move(handler); }
    // The line's send state changed: its bubble shows it, and a line now sent fades
    // kFadeAge ticks from now.
    void refreshSendStateOf(const std::shared_ptr<CourseChat>& chat);
    void resendRow(const KVRChatViewRow& row);
    void setModel(const std::shared_ptr<CourseChat>& chat);
    const std::shared_ptr<CourseChat>& model() const { return model_; }
    void start();
    void stop();
    void cleanCache();
    void recordIndex();

    std::int64_t index() const { return index_; }
    bool isPlayback() const { return isPlayback_; }
    bool passesTouches() const { return passesTouches_; }
    // The live layer answers a touch only on a failed line's red mark.
    std::shared_ptr<ui::View> hitTestWithEvent(ui::Point point, ui::Event* event) override;
    bool isTicking() const { return indeTimer_ != nullptr; }
    const std::vector<std::shared_ptr<KVRChatViewRow>>& currentArr() const { return currentArr_; }
    const std::vector<std::shared_ptr<KVRChatViewRow>>& cacheArr() const { return cacheArr_; }
    std::size_t rowsMade() const { return rowsMade_; }

protected:
    explicit KVRChatView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void postView();

    RowMaker rowMaker_;
    ResendHandler resendHandler_;
    std::shared_ptr<pf::Timer> timer_;
    std::shared_ptr<pf::Timer> indeTimer_;
    std::int64_t index_ = 0;
    std::vector<std::shared_ptr<KVRChatViewRow>> cacheArr_;
    std::vector<std::shared_ptr<KVRChatViewRow>> currentArr_;
    bool isPlayback_ = false;
    bool passesTouches_ = false;
    std::shared_ptr<CourseChat> model_;
    std::size_t rowsMade_ = 0;
};

}  // namespace kvr
