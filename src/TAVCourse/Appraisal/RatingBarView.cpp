/*
 * Turns taps on star buttons, or values set by code, into a lit row and a matching description.
 * Both ways end in RatingBarView::handleChange, which lights the stars and then calls the
 * delegate. RatingBarListView is that delegate for its three rows: it looks up the comment for the
 * row and star count and writes it back through setDesc. The buttons' tags, 1 to 5, link a button
 * to its value, both when it is tapped and when it is lit.
 */
#include "TAVCourse/Appraisal/RatingBarView.h"

#include "Base/Appraisal/AppraiseStandardsHelper.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {
constexpr const char* kStarPrompt = "请选择评分";
}  // namespace

void RatingBarView::init() {
    View::init();
    editable_ = true;
    titleLbl_ = ui::Label::create();
    titleLbl_->setFont(ui::Font::systemFontOfSize(16));
    titleLbl_->setTextColor(ui::Color::fromHex("333333"));
    addSubview(titleLbl_);
    // The row holds the buttons and they hold the handler, so a strong reference here would keep
    // the row alive for good.
    std::weak_ptr<RatingBarView> weak = sharedAs<RatingBarView>();
    for (int n = 1; n <= 5; ++n) {
        auto star = ui::Button::create();
        star->setTag(n);
        star->setImageForState(BaseHelper::themeImageWithImageName("star_normal"), ui::ControlStateNormal);
        star->setImageForState(BaseHelper::themeImageWithImageName("star_selected"), ui::ControlStateSelected);
        star->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                auto self = weak.lock();
                if (auto* b = dynamic_cast<ui::Button*>(&sender); self && b) self->btnClicked(*b);
            },
            ui::ControlEventTouchUpInside);
        addSubview(star);
        stars_btn_[static_cast<std::size_t>(n - 1)] = star;
    }
    descLbl_ = ui::Label::create();
    descLbl_->setFont(ui::Font::systemFontOfSize(14));
    descLbl_->setTextColor(ui::Color::fromHex("aaaaaa"));
    descLbl_->setText(kStarPrompt);
    addSubview(descLbl_);
}

void RatingBarView::layoutSubviews() {
    View::layoutSubviews();
    const ui::Size size = bounds().size;
    titleLbl_->setFrame({0, 0, 100, size.height});
    const ui::Float side = size.height;
    ui::Float x = 100 + 5;
    // In a row 30 high y is -2, so the stars sit 2 above the middle; x starts at 105, grows by 35
    // a star and leaves the description to begin at 280.
    const ui::Float y = size.height / 2 - 2 - side / 2;
    for (auto& star : stars_btn_) {
        star->setFrame({x, y, side, side});
        x += side + 5;
    }
    descLbl_->setFrame({x, 0, std::max<ui::Float>(size.width - 5 - x, 0), size.height});
}

void RatingBarView::setStars(std::int64_t stars) {
    stars_ = stars;
    handleChange(stars);
}

void RatingBarView::setTitle(const std::string& title) {
    title_ = title;
    titleLbl_->setText(title);
}

void RatingBarView::setDesc(std::optional<std::string> desc) {
    desc_ = std::move(desc);
    // No description shows as blank text, so the prompt from init doesn't return once this has
    // run.
    descLbl_->setText(desc_.value_or(""));
}

void RatingBarView::setStarStateNormalImageName(const std::string& name) {
    for (auto& star : stars_btn_) star->setImageForState(BaseHelper::themeImageWithImageName(name), ui::ControlStateNormal);
}

void RatingBarView::setStarStateSelectedImageName(const std::string& name) {
    for (auto& star : stars_btn_)
        star->setImageForState(BaseHelper::themeImageWithImageName(name), ui::ControlStateSelected);
}

void RatingBarView::btnClicked(ui::Button& sender) {
    if (!editable_) return;
    stars_ = sender.tag();
    handleChange(stars_);
}

void RatingBarView::handleChange(std::int64_t stars) {
    // Lights the stars up to the value: 3 selects tags 1 to 3 and clears 4 and 5, and 0 clears the
    // row. The range check and the cast skip the labels.
    for (auto& view : subviews()) {
        const long tag = view->tag();
        if (tag < 1 || tag > 5) continue;
        if (auto b = std::dynamic_pointer_cast<ui::Button>(view)) b->setSelected(tag <= stars);
    }
    // Keeps the row alive should the delegate drop it during the call.
    auto keep = sharedAs<RatingBarView>();
    if (auto d = delegate()) d->ratingBarViewIndexAtStar(*this, stars);
}

void RatingBarListView::init() {
    View::init();
    setBackgroundColor(ui::Color::whiteColor());
    // One title for each element of bars_; the loop indexes both, so they must grow together.
    const char* titles[] = {"课堂综合表现", "基础知识掌握", "综合能力运用"};
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        bars_[i] = RatingBarView::create();
        bars_[i]->setDelegate(sharedAs<RatingBarListView>());
        bars_[i]->setTitle(titles[i]);
        addSubview(bars_[i]);
    }
}

void RatingBarListView::layoutSubviews() {
    View::layoutSubviews();
    const ui::Float width = std::max<ui::Float>(bounds().size.width - 40, 0);
    ui::Float y = 20;
    for (auto& bar : bars_) {
        // The rows start at 20, 70 and 120.
        bar->setFrame({20, y, width, 30});
        y += 30 + 20;
    }
}

std::int64_t RatingBarListView::starsAtItem(std::uint64_t item) const {
    return item < bars_.size() ? bars_[item]->stars() : 0;
}

void RatingBarListView::setStarsAtItemStars(std::uint64_t item, std::int64_t stars) {
    if (item < bars_.size()) bars_[item]->setStars(stars);
}

void RatingBarListView::setEditable(bool editable) {
    editable_ = editable;
    for (auto& bar : bars_) bar->setEditable(editable);
}

void RatingBarListView::setStarStateNormalImageName(const std::string& name) {
    for (auto& bar : bars_) bar->setStarStateNormalImageName(name);
}

void RatingBarListView::setStarStateSelectedImageName(const std::string& name) {
    for (auto& bar : bars_) bar->setStarStateSelectedImageName(name);
}

void RatingBarListView::ratingBarViewIndexAtStar(RatingBarView& view, std::int64_t stars) {
    for (std::size_t item = 0; item < bars_.size(); ++item) {
        if (bars_[item].get() != &view) continue;
        // The row's index in bars_ is the item number passed to the helper, so the order of the
        // rows matters. A count outside 1 to 5 gives no comment and clears the description.
        std::string comment = stars >= 1 && stars <= 5 ? AppraiseStandardsHelper::commentByItemStars(item, std::uint64_t(stars)) : "";
        view.setDesc(comment.empty() ? std::nullopt : std::optional<std::string>(comment));
        return;
    }
}

}  // namespace kvr
