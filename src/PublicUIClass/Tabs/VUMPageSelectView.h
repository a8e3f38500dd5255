#pragma once
// A row of equal-width tab titles with a sliding indicator under the selected one. Each
// title may carry a count mark "(n)" in a mark colour and a small dot at its top right.
// Tab indexes count from 1, dot indexes from 0; indexes without a tab are ignored.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Font.h"
#include "Platform/UI/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class BasePageSelectorTitleLabel;
class VUMPageSelectView;

class VUMPageSelectViewDelegate {
public:
    virtual ~VUMPageSelectViewDelegate() = default;
    virtual void pageSelectViewDidChangeSelectIndex(VUMPageSelectView& view, long index) { (void)view, (void)index; }
};

class VUMPageSelectView : public ui::View {
public:
    static std::shared_ptr<VUMPageSelectView> initWithFrame(const ui::Rect& frame);
    ~VUMPageSelectView() override;

    // The first titles build the row (the frame must have its final size); later ones
    // retitle the tabs that exist. An empty list builds nothing.
    void setTitlesArray(const std::vector<std::string>& titles);
    const std::vector<std::string>& titlesArray() const { return titlesArray_; }

    void setPageSelectedWithIndexNeedDelegate(long index, bool needDelegate);
    void changePageSelectedTitleWithIndexTargetStr(long index, const std::string& count);
    void changePageSelectedTitleWithTargetTitleArrays(const std::vector<std::string>& counts);
    void setSelectFlagIndexShow(std::size_t index, bool show);

    const ui::FontPtr& titleFont() const { return titleFont_; }
    void setTitleFont(ui::FontPtr font);
    bool isIndicatorAndTextWidth() const { return isIndicatorAndTextWidth_; }
    void setIsIndicatorAndTextWidth(bool on);
    void setIndicatorColor(std::optional<ui::Color> color);
    ui::Float indicatorHeight() const { return indicatorHeight_; }
    void setIndicatorHeight(ui::Float height);
    void setSelectedTitleColor(std::optional<ui::Color> color);
    void setNormalTitleColor(std::optional<ui::Color> color);
    void setLabelColor(std::optional<ui::Color> color);
    void setMarkColor(const ui::Color& color);
    const ui::Color& markColor() const { return markColor_; }
    bool needMarginLine() const { return needMarginLine_; }
    void setNeedMarginLine(bool on) { needMarginLine_ = on; }
    void setIsNeedBottomLine(bool on);
    void setHasTopSeparateLine(bool on);
    void setBottomLineOffsetX(ui::Float x);

    std::shared_ptr<VUMPageSelectViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<VUMPageSelectViewDelegate> delegate) { delegate_ = std::move(delegate); }

    long selectIndex() const { return selectIndex_; }
    ui::Float tabWidth() const { return tabWidth_; }
    const std::vector<std::shared_ptr<BasePageSelectorTitleLabel>>& lablesArray() const { return lablesArray_; }
    const std::vector<ui::Float>& widthArrays() const { return widthArrays_; }
    const std::shared_ptr<ui::View>& indicateLabel() const { return indicateLabel_; }
    const std::shared_ptr<ui::View>& bottomLineImageView() const { return bottomLineImageView_; }
    const std::shared_ptr<ui::View>& topSeparateLineView() const { return topSeparateLineView_; }

    void tapGestureAction(long tag);

protected:
    explicit VUMPageSelectView(const ui::Rect& frame);

private:
    void setupUI();
    void measureWidths();
    void calculateTextWidthWithTitleStrAddTitleHeight(const std::string& title, ui::Float height);
    ui::Float startOffsetXWithTitleWidth(ui::Float width) const;
    void updateIndicatorStartXNewWidth(ui::Float x, ui::Float width);
    void moveIndicatorToSelection();
    // The current title takes the normal colour and `index` becomes the selection.
    void leaveSelectedTab(long index);
    // 0.3 s: the indicator to the selected tab, which takes the selected colour.
    void animateToSelectedTab();
    void refitFirstTabInTextMode();
    ui::Color selectedColor() const;
    ui::Color normalColor() const;
    std::shared_ptr<BasePageSelectorTitleLabel> titleAt(long index) const;

    std::vector<std::string> titlesArray_;
    ui::FontPtr titleFont_;
    bool isIndicatorAndTextWidth_ = false;
    std::optional<ui::Color> indicatorColor_;
    ui::Float indicatorHeight_ = 1;
    std::optional<ui::Color> selectedTitleColor_, normalTitleColor_, labelColor_;
    ui::Color markColor_;
    bool needMarginLine_ = false;
    bool isNeedBottomLine_ = true;
    bool hasTopSeparateLine_ = false;
    ui::Float bottomLineOffsetX_ = 0;
    std::weak_ptr<VUMPageSelectViewDelegate> delegate_;

    std::vector<std::shared_ptr<BasePageSelectorTitleLabel>> lablesArray_;
    long selectIndex_ = 1;
    ui::Float tabWidth_ = 0;
    std::vector<ui::Float> widthArrays_;
    std::shared_ptr<ui::View> indicateLabel_, bottomLineImageView_, topSeparateLineView_;
};

}  // namespace kvr
