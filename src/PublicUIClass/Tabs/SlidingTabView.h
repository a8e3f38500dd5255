#pragma once
// A row of equally wide text tabs with a short underline that slides to the tapped tab.
// Right after a build the second tab is the selected one (none with a single title).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"

namespace kvr {

class SlidingTabViewDelegate {
public:
    virtual ~SlidingTabViewDelegate() = default;
    // After each tap on a tab, the selected one included.
    virtual void selectedTabIndex(long index) { (void)index; }
};

class SlidingTabView : public ui::View {
public:
    static std::shared_ptr<SlidingTabView> initWithFrame(const ui::Rect& frame);

    using Titles = std::shared_ptr<const std::vector<std::string>>;
    // The very array already held changes nothing; any other one rebuilds the tabs.
    void setDataArray(Titles titles);
    const Titles& dataArray() const { return dataArray_; }

    void setTextNormalColor(const ui::Color& color);
    const ui::Color& textNormalColor() const { return textNormalColor_; }
    void setTextSelectedColor(const ui::Color& color);
    const ui::Color& textSelectedColor() const { return textSelectedColor_; }
    void setLineColor(const ui::Color& color);
    const ui::Color& lineColor() const { return lineColor_; }
    void setTitleFont(ui::Float size);
    ui::Float titleFont() const { return titleFont_; }

    std::shared_ptr<SlidingTabViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SlidingTabViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::vector<ui::ButtonPtr>& buttonArray() const { return buttonArray_; }
    const std::shared_ptr<ui::ImageView>& lineImageView() const { return lineImageView_; }

    // The tap step of tab `index` (what a finger on the tab runs); out of range is ignored.
    void tapTabAtIndex(long index);

protected:
    explicit SlidingTabView(const ui::Rect& frame);

private:
    void createView();

    std::weak_ptr<SlidingTabViewDelegate> delegate_;
    Titles dataArray_;
    ui::Color textNormalColor_ = ui::Color::black();
    ui::Color textSelectedColor_ = ui::Color::orange();
    ui::Color lineColor_ = ui::Color::orange();
    ui::Float titleFont_;
    std::vector<ui::ButtonPtr> buttonArray_;
    std::shared_ptr<ui::ImageView> lineImageView_;
};

}  // namespace kvr
