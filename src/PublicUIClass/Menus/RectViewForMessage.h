#pragma once
// A panel of equal columns, each an icon above a caption over one background image, with
// optional grey lines between the columns; a finished touch reports its column.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Image;
}

namespace kvr {

class RectViewForMessage;

class RectViewForMessageDelegate {
public:
    virtual ~RectViewForMessageDelegate() = default;
    // Optional. The column is passed as found: a touch ending outside the panel may give
    // one outside 0..n-1.
    virtual void pressIndex(RectViewForMessage& panel, std::int32_t index) { (void)panel, (void)index; }
};

class RectViewForMessage : public ui::View {
public:
    // One column: its caption and its icon.
    using Entry = std::pair<std::string, std::shared_ptr<ui::Image>>;

    static std::shared_ptr<RectViewForMessage> initWithFrameArShowSperaBg(const ui::Rect& frame,
                                                                          std::vector<Entry> entries, bool showSpera,
                                                                          const std::string& bgName);
    // An empty panel of k + 1 columns.
    static std::shared_ptr<RectViewForMessage> initWithFrameSumOfLine(const ui::Rect& frame, std::int64_t k);
    static std::shared_ptr<RectViewForMessage> initWithFrame(const ui::Rect& frame) {
        return initWithFrameSumOfLine(frame, 0);
    }

    std::shared_ptr<RectViewForMessageDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<RectViewForMessageDelegate>& delegate) { delegate_ = delegate; }
    std::int64_t nSumOfLine() const { return nSumOfLine_; }

    // The column of an x in the panel (the integer part of x over the column width).
    std::int32_t columnForX(ui::Float x) const;

    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;
    void touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;

    static constexpr long kBackgroundTag = 32;
    static constexpr long kFirstIconTag = 33;

protected:
    RectViewForMessage(const ui::Rect& frame, std::vector<Entry> entries, std::int64_t columns, bool spera,
                       std::string bgName)
        : View(frame), nSumOfLine_(columns), arData_(std::move(entries)), bSpera_(spera), bgName_(std::move(bgName)) {}

private:
    void createLabel();

    std::int64_t nSumOfLine_;
    std::vector<Entry> arData_;
    bool bSpera_;
    std::string bgName_;
    std::weak_ptr<RectViewForMessageDelegate> delegate_;
};

}  // namespace kvr
