#pragma once
// A system line of the lesson chat (everyone muted or unmuted): its text in a small
// grey pill in the middle of the row.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Label;
}

namespace kvr {

class CourseChat;

class CourseChatBlockCell : public ui::TableViewCell {
public:
    static std::shared_ptr<CourseChatBlockCell> initWithStyleReuseIdentifier(ui::TableViewCellStyle style,
                                                                            const std::string& reuseIdentifier) {
        return ui::make<CourseChatBlockCell>(style, reuseIdentifier);
    }
    // The pill's width and the row's height (5 above and below the pill).
    static ui::Size getCellSizeWithContent(const std::string& content);
    void setModel(const std::shared_ptr<CourseChat>& chat);
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    void layoutSubviews() override;

protected:
    CourseChatBlockCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TableViewCell(style, reuseIdentifier) {}
    void init() override;

private:
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::Label> contentLabel_;
    ui::Size pill_{0, 0};
};

}  // namespace kvr
