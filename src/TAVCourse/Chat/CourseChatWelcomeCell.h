/*
 * A table cell with fixed text, so a table has no content to give it: create it, then call
 * setFullScreen when the layout mode changes.
 */
#pragma once
// The welcome line of the lesson chat: a fixed text between two short hairlines.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Label;
}

namespace kvr {

class CourseChatWelcomeCell : public ui::TableViewCell {
public:
    static constexpr const char* kWelcomeText = "欢迎加入Kivora在线课堂";

    static std::shared_ptr<CourseChatWelcomeCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                              const std::string& reuseIdentifier) {
        return ui::make<CourseChatWelcomeCell>(style, reuseIdentifier);
    }
    bool fullScreen() const { return fullScreen_; }
    // The hairlines go in the full-screen layout.
    void setFullScreen(bool on);
    // Null until init has run; the constructor passes on its arguments and creates no views. The
    // same holds for both lines.
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& leftLine() const { return leftLine_; }
    const std::shared_ptr<ui::View>& rightLine() const { return rightLine_; }
    void layoutSubviews() override;

protected:
    CourseChatWelcomeCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    bool fullScreen_ = false;
    // False, like the 16 below, is the value outside the tablet bundle; init settles both before
    // the first layout.
    bool pad_ = false;
    ui::Float lineWidth_ = 16;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> leftLine_, rightLine_;
};

}  // namespace kvr
