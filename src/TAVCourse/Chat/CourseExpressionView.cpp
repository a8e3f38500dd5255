/*
 * Splits the faces into pages inside a paging scroll view and slides that panel up from the bottom
 * of the application window. Creating a view writes the device's metrics into one settings object;
 * show adjusts them, rebuilds the pages through setUpUI, adds the view to the window and animates
 * it in, and dismiss slides it out and hides it. Taps travel from a page through this view to a
 * weakly held delegate. As the settings are shared, creating or switching one keyboard also
 * changes the metrics the others read.
 */
#include "TAVCourse/Chat/CourseExpressionView.h"

#include <cmath>
#include <mutex>
#include <numbers>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

// Pads indexes 0 to 99 to three digits: 7 gives emoji.pics/f007 and 42 gives emoji.pics/f042.
std::string courseExpressionViewImageName(std::size_t index) {
    return (index < 10 ? "emoji.pics/f00" : "emoji.pics/f0") + std::to_string(index);
}

// Prefers the window of the application delegate and falls back to the key window. The result can
// be null, so show tests it.
std::shared_ptr<ui::Window> courseExpressionViewWindow() {
    auto& app = ui::Application::shared();
    if (auto d = app.delegate())
        if (auto w = d->window()) return w;
    return app.keyWindow();
}

}  // namespace

CourseExpressionViewSettings& CourseExpressionView::settings() {
    static CourseExpressionViewSettings shared;
    return shared;
}

// The static pointer keeps this instance alive for the whole process. create() still makes
// separate views, which use the same settings.
std::shared_ptr<CourseExpressionView> CourseExpressionView::shareExpressView() {
    static std::once_flag once;
    static std::shared_ptr<CourseExpressionView> shared;
    std::call_once(once, [] { shared = create(); });
    return shared;
}

void CourseExpressionView::init() {
    View::init();
    config();
}

// Runs for each new view and leaves isLandspace alone. On a phone it puts back the portrait
// values, which show then adjusts again if landscape mode is on.
void CourseExpressionView::config() {
    auto& s = settings();
    if (ui::Screen::mainScreen().isPad()) {
        s.Lpadding = s.Rpadding = 70;
        s.Tpadding = s.Bpadding = 40;
        s.ItemWidth = s.ItemHeight = 44;
        s.ExpressViewHeight = 300;
        s.PageControlHeight = 20;
        s.PageControlPadding = 10;
        s.VitemNumber = 4;
        s.HitemNumber = 11;
    } else {
        s.Lpadding = s.Rpadding = 20;
        s.Tpadding = 20;
        s.Bpadding = 40;
        s.ItemWidth = s.ItemHeight = 30;
        s.ExpressViewHeight = 190;
        s.PageControlHeight = 10;
        s.PageControlPadding = 10;
        s.VitemNumber = 3;
        s.HitemNumber = FaceKeyBoardView::findHitemNumber();
    }
}

// Overwrites four values and leaves the item sizes, the side paddings and the row count as config
// set them.
void CourseExpressionView::horizonSettingForIphone() {
    auto& s = settings();
    if (!s.isLandspace) return;
    s.Tpadding = 15;
    s.Bpadding = 20;
    s.ExpressViewHeight = 161;
    s.PageControlPadding = 3;
}

double CourseExpressionView::getHeight() const {
    auto& s = settings();
    const double h = ui::Screen::mainScreen().isPad() ? 300 : (s.isLandspace ? 161 : 190);
    // setUpUI and the slide animations read this field, so they use the height the caller was
    // given.
    s.ExpressViewHeight = h;
    return h;
}

const std::vector<std::string>& CourseExpressionView::hanzArr() {
    // A flag and not an emptiness test, so an empty list isn't loaded again and names given
    // through setHanzArr aren't overwritten.
    if (!hanzLoaded_) {
        hanzArr_ = BaseHelper::loadEmojiHanz();
        hanzLoaded_ = true;
    }
    return hanzArr_;
}

std::vector<std::shared_ptr<FaceKeyBoardView>> CourseExpressionView::pages() const {
    std::vector<std::shared_ptr<FaceKeyBoardView>> out;
    // There is no scroll view before the first show or after setIsRealLandscape, and the result is
    // then empty.
    if (!scrollView_) return out;
    for (const auto& v : scrollView_->subviews())
        if (auto page = std::dynamic_pointer_cast<FaceKeyBoardView>(v)) out.push_back(page);
    return out;
}

void CourseExpressionView::setIsRealLandscape(bool on) {
    settings().isLandspace = on;
    // Walks over a copy, because removing a view changes the list being walked. The panel stays
    // empty until the next show builds it again.
    for (auto& v : std::vector<std::shared_ptr<ui::View>>(subviews())) v->removeFromSuperview();
    scrollView_.reset();
    pageControl_.reset();
}

void CourseExpressionView::setUpUI() {
    // Each show lays out afresh; the earlier pages go.
    for (auto& v : std::vector<std::shared_ptr<ui::View>>(subviews())) v->removeFromSuperview();
    const auto& s = settings();
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    width_ = screen.size.width;
    height_ = screen.size.height;
    const auto panelHeight = static_cast<ui::Float>(s.ExpressViewHeight);
    // Starts just below the screen's bottom edge, from where show slides it up.
    setFrame({0, height_, width_, panelHeight});

    const std::size_t faces = hanzArr().size();
    // One cell on each page is kept for the delete key: 11 columns by 4 rows leave 43 faces.
    const long perPage = static_cast<long>(s.HitemNumber) * s.VitemNumber - 1;
    // Rounds up: 100 faces at 43 a page give (100 + 42) / 43 = 3 pages, the last with 14 faces. A
    // grid without room for a face gives no pages and avoids dividing by zero.
    count_ = perPage > 0 ? static_cast<long>((faces + static_cast<std::size_t>(perPage) - 1) / static_cast<std::size_t>(perPage)) : 0;
    expressImages_.clear();
    for (long p = 0; p < count_; ++p) {
        std::vector<FaceKeyBoardViewKey> page;
        const std::size_t from = static_cast<std::size_t>(p * perPage);
        const std::size_t to = std::min(faces, from + static_cast<std::size_t>(perPage));
        for (std::size_t i = from; i < to; ++i)
            page.push_back({BaseHelper::themeImageWithImageName(courseExpressionViewImageName(i)), false});
        // The delete entry closes each page, including a partly filled last one.
        page.push_back({nullptr, true});
        expressImages_.push_back(std::move(page));
    }

    scrollView_ = ui::ScrollView::create({0, 0, width_, panelHeight});
    scrollView_->setPagingEnabled(true);
    scrollView_->setBounces(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(sharedAs<ui::ScrollViewDelegate>());
    scrollView_->setContentSize({width_ * static_cast<ui::Float>(count_), panelHeight});
    scrollView_->setContentOffset({0, 0});
    addSubview(scrollView_);
    for (long p = 0; p < count_; ++p) {
        auto page = FaceKeyBoardView::initWithFrameWithImagesWithPage(
            {static_cast<ui::Float>(p) * width_, 0, width_, panelHeight}, expressImages_[static_cast<std::size_t>(p)], p);
        page->setDelegate(sharedAs<FaceKeyBoardViewDelegate>());
        scrollView_->addSubview(page);
    }

    // Sits above the bottom edge by its own height plus the padding: a panel of 300 with 20 and 10
    // puts it at y = 270.
    pageControl_ = ui::PageControl::create(
        {(width_ - 200) / 2, static_cast<ui::Float>(s.ExpressViewHeight - s.PageControlHeight - s.PageControlPadding), 200,
         static_cast<ui::Float>(s.PageControlHeight)});
    pageControl_->setPageIndicatorTintColor(ui::Color::rgb255(193, 192, 190));
    pageControl_->setCurrentPageIndicatorTintColor(ui::Color::rgb255(119, 119, 119));
    pageControl_->setNumberOfPages(count_);
    pageControl_->setCurrentPage(0);
    // isLandscape_ belongs to this view and here only turns the page dots by a quarter; the
    // metrics follow the shared isLandspace.
    if (isLandscape_) pageControl_->setTransform(ui::AffineTransform::makeRotation(std::numbers::pi / 2));
    addSubview(pageControl_);
}

void CourseExpressionView::show() {
    setHidden(false);
    showing_ = true;
    auto& s = settings();
    if (s.isLandspace) horizonSettingForIphone();
    // Replaces the column count from config, and must come before setUpUI, which divides the faces
    // by it.
    s.HitemNumber = FaceKeyBoardView::findHitemNumber();
    setUpUI();
    if (auto window = courseExpressionViewWindow()) window->addSubview(sharedView());
    // Held weakly, so a pending animation doesn't keep the view alive.
    std::weak_ptr<CourseExpressionView> weak = sharedAs<CourseExpressionView>();
    ui::View::animateWithDurationAnimations(0.25, [weak] {
        auto self = weak.lock();
        if (!self) return;
        const auto h = static_cast<ui::Float>(settings().ExpressViewHeight);
        self->setFrame({0, self->height_ - h, self->width_, h});
    });
}

void CourseExpressionView::dismiss() {
    // Cleared before the animation starts, so isShowing() is already false while the panel is
    // still sliding out. The view stays in the window and ends up merely hidden.
    showing_ = false;
    std::weak_ptr<CourseExpressionView> weak = sharedAs<CourseExpressionView>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.25,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->setFrame({0, self->height_, self->width_, static_cast<ui::Float>(settings().ExpressViewHeight)});
        },
        [weak](bool) {
            // A show in the meantime keeps the panel up.
            if (auto self = weak.lock(); self && !self->showing_) self->setHidden(true);
        });
}

void CourseExpressionView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    // Without a width there is nothing to divide by, and without a page control nothing to update.
    if (width_ <= 0 || !pageControl_) return;
    // Pages count from 0: an offset of 750 at width 375 is page 2.
    pageControl_->setCurrentPage(static_cast<long>(std::floor(scrollView.contentOffset().x / width_)));
}

void CourseExpressionView::faceBtnClick(long index) {
    // A tap is dropped when the delegate is gone.
    if (auto d = delegate_.lock()) d->faceExpressionBtnClick(index);
}

void CourseExpressionView::faceDeleteBtnClick() {
    if (auto d = delegate_.lock()) d->faceExpressionDeleteBtnClick();
}

}  // namespace kvr
