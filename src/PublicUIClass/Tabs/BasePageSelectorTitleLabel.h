#pragma once
// A tab title that rebuilds its own text from a title and a count: "title (count)" with
// the count mark in its own colour, or the plain title for a count below 1.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Label.h"

namespace kvr {

class BasePageSelectorTitleLabel : public ui::Label {
public:
    static std::shared_ptr<BasePageSelectorTitleLabel> initWithFrame(const ui::Rect& frame) {
        return ui::make<BasePageSelectorTitleLabel>(frame);
    }

    const std::string& titleContentStr() const { return titleContentStr_; }
    // Also shows the title as plain text.
    void setTitleContentStr(const std::string& title);
    const std::string& markCountTipsContentStr() const { return markCountTipsContentStr_; }
    void setMarkCountTipsContentStr(const std::string& count) { markCountTipsContentStr_ = count; }
    const std::optional<ui::Color>& markContnetColor() const { return markContnetColor_; }
    void setMarkContnetColor(std::optional<ui::Color> color) { markContnetColor_ = std::move(color); }
    bool isShowMarkCountTips() const { return isShowMarkCountTips_; }
    void setIsShowMarkCountTips(bool on) { isShowMarkCountTips_ = on; }
    bool isCurrentSelected() const { return isCurrentSelected_; }
    void setIsCurrentSelected(bool on) { isCurrentSelected_ = on; }

    void changePageSelectedTitle();

protected:
    explicit BasePageSelectorTitleLabel(const ui::Rect& frame) : ui::Label(frame) {}

private:
    std::string titleContentStr_;
    std::string markCountTipsContentStr_;
    std::optional<ui::Color> markContnetColor_;
    bool isShowMarkCountTips_ = false;
    bool isCurrentSelected_ = false;
};

}  // namespace kvr
