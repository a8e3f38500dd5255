#pragma once
// One line of a course offer's price: the price or "免费", the struck-through list price,
// and after a thin divider a coin icon with the offer's coin count. Two looks, chosen
// at creation: the series look (style 2) and the special look (any other style).

#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/View.h"

namespace ui {
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace ui

namespace kvr {

class CourseOTMDetailModel;

class CoursePriceView : public ui::View {
public:
    static constexpr std::uint64_t kSeriesCourseStyle = 2;

    // Stores the look only; the owner calls setUpUI once.
    static std::shared_ptr<CoursePriceView> initWithFrameStyle(const ui::Rect& frame, std::uint64_t style);

    void setUpUI();
    // A missing model changes nothing.
    void updateUIWithCourseOTMDetailModel(const std::shared_ptr<CourseOTMDetailModel>& model);
    void setCourseStyleFont(bool large);
    void seriesCourseStyle();
    void SpecialCourseStyle();

    std::uint64_t style() const { return style_; }
    const ui::FontPtr& fontFree() const { return fontFree_; }
    const ui::FontPtr& fontPriceIcon() const { return fontPriceIcon_; }
    const ui::FontPtr& fontPrice() const { return fontPrice_; }
    const ui::FontPtr& fontPriceOrigin() const { return fontPriceOrigin_; }

    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    void setPriceLabel(std::shared_ptr<ui::Label> label) { priceLabel_ = std::move(label); }
    const std::shared_ptr<ui::Label>& originPriceLabel() const { return originPriceLabel_; }
    void setOriginPriceLabel(std::shared_ptr<ui::Label> label) { originPriceLabel_ = std::move(label); }
    const std::shared_ptr<ui::View>& verticalLineView() const { return verticalLineView_; }
    void setVerticalLineView(std::shared_ptr<ui::View> view) { verticalLineView_ = std::move(view); }
    const std::shared_ptr<ui::Label>& coinsLabel() const { return coinsLabel_; }
    void setCoinsLabel(std::shared_ptr<ui::Label> label) { coinsLabel_ = std::move(label); }
    const std::shared_ptr<ui::ImageView>& coinIconImgView() const { return coinIconImgView_; }
    void setCoinIconImgView(std::shared_ptr<ui::ImageView> view) { coinIconImgView_ = std::move(view); }
    const std::optional<ui::Color>& rebuildBackgroundColor() const { return rebuildBackgroundColor_; }
    void setRebuildBackgroundColor(const ui::Color& color);

    // The gap between the price and the list price now (0 while the list price is hidden).
    double originPriceGap() const;

    CoursePriceView(const ui::Rect& frame, std::uint64_t style) : ui::View(frame), style_(style) {}

private:
    ui::FontPtr fontFree_, fontPriceIcon_, fontPrice_, fontPriceOrigin_;
    std::uint64_t style_ = 0;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Label> originPriceLabel_;
    std::shared_ptr<ui::View> verticalLineView_;
    std::shared_ptr<ui::Label> coinsLabel_;
    std::optional<ui::Color> rebuildBackgroundColor_;
    std::shared_ptr<ui::ImageView> coinIconImgView_;
    std::shared_ptr<ui::LayoutConstraint> originPriceLeft_;
};

}  // namespace kvr
