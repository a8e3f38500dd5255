#pragma once
// What every chat input of the classroom shares: the two refusals of a typed line, the
// face appended at the end and the delete key; and the emoji keyboard or plus panel that
// the input lifts itself over, behind one small interface.

#include <cstddef>
#include <optional>
#include <string>

namespace kvr {

class CourseChatToolViewRules {
public:
    static constexpr std::size_t kMaxLength = 150;
    static constexpr const char* kBlankRefusal = "不能发送空白消息";
    static constexpr const char* kLengthRefusal = "消息内容不能超过150字";
    static constexpr const char* kMutedCaption = "暂不能发言";

    // The refusal of a typed line, none when it may be sent: blank once faces are converted
    // and it is trimmed, or longer than 150 UTF-16 units as typed.
    static std::optional<std::string> refusalOf(const std::string& typed);
    // "[name]" of the face at `index` appended; unchanged for an index past the faces.
    static std::string appendingFace(const std::string& text, long index);
    // A trailing four-unit bracketed group, else the last whole composed character.
    static std::string deletingBackward(const std::string& text);
};

// A panel the input bar rises over (the lesson emoji keyboard, the plus panel). The
// classroom plugs in its own; the stand-in only keeps the state and a height.
class CourseChatToolViewPanel {
public:
    virtual ~CourseChatToolViewPanel() = default;
    virtual void show() = 0;
    virtual void dismiss() = 0;
    virtual bool isShowing() const = 0;
    virtual double getHeight() const = 0;
    virtual void setIsRealLandscape(bool on) { (void)on; }
    virtual void reloadItemsAtIndexWithStatus(long index, bool status) { (void)index, (void)status; }
};

class CourseChatToolViewPanelStandIn : public CourseChatToolViewPanel {
public:
    explicit CourseChatToolViewPanelStandIn(double height) : height_(height) {}
    void show() override { showing_ = true; }
    void dismiss() override { showing_ = false; }
    bool isShowing() const override { return showing_; }
    double getHeight() const override { return height_; }
    void reloadItemsAtIndexWithStatus(long index, bool status) override { reloaded = {index, status}; }
    std::optional<std::pair<long, bool>> reloaded;

private:
    double height_;
    bool showing_ = false;
};

}  // namespace kvr
