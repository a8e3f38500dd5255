/*
 * Shows a horizontally paged guide as the root controller of the app's window, with one collection
 * section per page image and an enter button on the last page. The factory first picks artwork and
 * button spacing to suit the screen, and the collection callbacks then build their cells from
 * those stored values. Tapping the button leads to dismissView, which runs the finish callback
 * given at creation. A notification observer is registered along with the views and removed in the
 * destructor.
 */
#include "PublicUIClass/Panels/Guides/FirstInstallPageView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Base/Theme/UIColorCategory.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

constexpr const char* kFirstInstallCellId = "cell";

// Prefers the window held by the application delegate and falls back to the key window, so the
// result is null when neither exists.
std::shared_ptr<ui::Window> firstInstallAppWindow() {
    auto delegate = ui::Application::shared().delegate();
    if (auto window = delegate ? delegate->window() : nullptr) return window;
    return ui::Application::shared().keyWindow();
}

}  // namespace

void FirstInstallPageView::showFirstPageViewWithFrameShowFinish(const ui::Rect& frame, ShowFinish finish) {
    auto guide = initWithFrameShowFinish(frame, std::move(finish));
    // As root controller the guide is kept alive by the window. With no window it is released when
    // this method returns, and the finish callback is not run.
    if (auto window = firstInstallAppWindow()) window->setRootViewController(guide);
}

std::shared_ptr<FirstInstallPageView> FirstInstallPageView::initWithFrameShowFinish(const ui::Rect&,
                                                                                    ShowFinish finish) {
    auto guide = ui::make<FirstInstallPageView>();
    // The frame argument is ignored; the guide takes the full screen.
    const ui::Rect bounds = ui::Screen::mainScreen().bounds();
    auto view = guide->view();
    view->setFrame(bounds);
    view->setTag(kFirstInstallViewTag);
    view->setBackgroundColor(ui::Color::whiteColor());
    guide->showFinishBlock_ = std::move(finish);
    // Must come before the collection is connected, because the number of sections, the images and
    // the button's position are read from what it stores.
    guide->initImageData();

    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    // Without gaps each page is exactly one view width from the next, which both the paging and
    // the page computation in scrollViewDidEndDecelerating rely on.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    auto collection = ui::CollectionView::create(bounds, layout);
    collection->registerClassForCellWithReuseIdentifier<ui::CollectionViewCell>(kFirstInstallCellId);
    collection->setBackgroundColor(ui::Color::clear());
    collection->setShowsHorizontalScrollIndicator(false);
    collection->setShowsVerticalScrollIndicator(false);
    collection->setPagingEnabled(true);
    collection->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(guide));
    collection->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(guide));
    guide->photoCollectionView_ = collection;
    view->addSubview(collection);

    std::weak_ptr<FirstInstallPageView> weak = guide;
    // The raw pointer serves as the key under which the destructor removes the observer, while the
    // handler itself goes through the weak pointer and so does not prolong the guide's life.
    pf::NotificationCenter::defaultCenter().addObserver(guide.get(), "cn.brelo.kvr.logoutSuccess",
                                                        [weak](const pf::Notification&) {
                                                            if (auto self = weak.lock()) self->updateUI();
                                                        });
    return guide;
}

FirstInstallPageView::~FirstInstallPageView() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

// Maps the screen to the prefix of an image name and the distance of the enter button from the
// bottom edge. The tests run from specific to general, and the last return in each branch catches
// whatever did not match.
FirstInstallPageView::ScreenClass FirstInstallPageView::screenClass() {
    const auto& screen = ui::Screen::mainScreen();
    const ui::Rect bounds = screen.bounds();
    const std::string bundle = pf::Device::bundleName();
    // A tablet shows the phone edition on its whole screen here, not in a phone-sized
    // window: phone artwork would be stretched across it, so it takes the tablet's.
    if ((bundle == "KVRPhone" || bundle == "KVRTAVPhone") && !screen.isPad()) {
        // Taking the longer side gives the same answer in portrait and landscape.
        const double longSide = std::max(bounds.size.width, bounds.size.height);
        const bool phone = !screen.isPad();
        // atoi reads only the leading number, so "12.4.1" counts as 12; text without a leading
        // number gives 0 and is treated as older than 8.
        const bool system8 = std::atoi(pf::Device::systemVersion().c_str()) >= 8;
        const double native = screen.nativeScale(), scale = screen.scale();
        // Length alone does not decide: at 667 points a native scale below the logical one selects
        // the largest artwork, while equal scales select "750_1334". A 568-point screen likewise
        // moves up to "750_1334" when its native scale is the higher one. Other lengths, such as
        // 480, end at "640_960".
        if (phone && (longSide == 736 || (longSide == 667 && system8 && native < scale))) return {"1242_2208", 58};
        if (phone && ((longSide == 667 && system8 && native == scale) || (longSide == 568 && system8 && native > scale)))
            return {"750_1334", 50};
        if (phone && longSide == 568 && (!system8 || native == scale)) return {"640_1136", 40};
        return {"640_960", 35};
    }
    // Compares pixels, shorter side first, so rotation does not matter. A screen of 768 by 1024
    // points at scale 1 gets "1024_768"; at scale 2 it measures 1536 by 2048 and gets the larger
    // set. Rounding keeps the equality tests from failing on fractions.
    const double w = std::round(std::min(bounds.size.width, bounds.size.height) * screen.scale());
    const double h = std::round(std::max(bounds.size.width, bounds.size.height) * screen.scale());
    if (w == 768 && h == 1024) return {"1024_768", 78};
    return {"2048_1536", 78};
}

std::vector<std::string> FirstInstallPageView::pageImageNames() {
    // One page of artwork.
    return {screenClass().prefix + "_0"};
}

void FirstInstallPageView::initImageData() {
    spacingForEnterBtn_ = screenClass().spacingForEnterBtn;
    dataSource_ = pageImageNames();
}

// Created on first use, and the page count is taken at that moment, so dataSource_ must already be
// filled.
const std::shared_ptr<ui::PageControl>& FirstInstallPageView::pageControl() {
    if (!pageControl_) {
        const ui::Rect bounds = ui::Screen::mainScreen().bounds();
        pageControl_ = ui::PageControl::create(
            ui::Rect(0, bounds.size.height - 15 - spacingForUIPageControl_, bounds.size.width, 15));
        pageControl_->setNumberOfPages(static_cast<long>(dataSource_.size()));
        pageControl_->setCurrentPageIndicatorTintColor(ui::Color::rgba(0.667, 0.667, 0.667, 1));
        pageControl_->setPageIndicatorTintColor(ui::Color::rgba(0.898, 0.898, 0.898, 1));
    }
    return pageControl_;
}

// Raises the collection above the other subviews of the guide; it runs when the observed
// notification arrives.
void FirstInstallPageView::updateUI() {
    if (photoCollectionView_) view()->bringSubviewToFront(photoCollectionView_);
}

void FirstInstallPageView::enterBtnClicked() { dismissView(); }

void FirstInstallPageView::dismissView() {
    // The callback replaces the window's root; it runs at once and unanimated.
    auto step = [this] {
        // The earlier setting is saved and put back, so a caller that had already switched
        // animations off does not find them on afterwards.
        const bool enabled = ui::View::areAnimationsEnabled();
        ui::View::setAnimationsEnabled(false);
        // The callback is moved into a local, which keeps it valid during the call even if the
        // guide's own member goes away. An empty one is skipped.
        if (auto finish = std::move(showFinishBlock_)) finish();
        ui::View::setAnimationsEnabled(enabled);
    };
    // Replacing the root may release the last owner of this controller while the step still uses
    // its raw this pointer. The hold lasts until this method returns, which is enough because the
    // step runs within it.
    auto keep = shared_from_this();
    if (auto window = firstInstallAppWindow())
        ui::View::transitionWithViewDurationOptionsAnimationsCompletion(window, 0.3, 0, step, nullptr);
    else
        step();
}

void FirstInstallPageView::setShowSkipBtn(bool show) {
    showSkipBtn_ = show;
    if (!skipBtn_) skipBtn_ = ui::Button::create(ui::Rect(20, 10, 60.5, 44));
    view()->addSubview(skipBtn_);
}

// Each page is a section with a single item, so indexPath.section is the page number throughout
// the callbacks.
long FirstInstallPageView::numberOfSectionsInCollectionView(ui::CollectionView&) {
    return static_cast<long>(dataSource_.size());
}

long FirstInstallPageView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) { return 1; }

ui::CollectionViewCellPtr FirstInstallPageView::collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                                     const ui::IndexPath& indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(kFirstInstallCellId, indexPath);
    const auto& content = cell->contentView();
    auto imageView = std::dynamic_pointer_cast<ui::ImageView>(content->viewWithTag(kFirstInstallImageTag));
    // A reused cell already contains the tagged image view and button, so they are created only
    // when the lookup finds none.
    if (!imageView) {
        imageView = ui::ImageView::create(content->bounds());
        imageView->setTag(kFirstInstallImageTag);
        imageView->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
        content->addSubview(imageView);
    }
    const auto section = static_cast<std::size_t>(indexPath.section);
    // Assigned on every call, so a section beyond the list clears the image left from the cell's
    // earlier use.
    imageView->setImage(section < dataSource_.size() ? ui::Image::imageNamed(dataSource_[section]) : nullptr);

    auto enter = std::dynamic_pointer_cast<ui::Button>(content->viewWithTag(kFirstInstallEnterTag));
    if (!enter) {
        const ui::Rect bounds = ui::Screen::mainScreen().bounds();
        const bool pad = ui::Screen::mainScreen().isPad();
        const ui::Size size = pad ? ui::Size{210, 70} : ui::Size{160, 45};
        // Centred horizontally and measured up from the bottom: on a 390 by 844 screen with a 160
        // by 45 button and a spacing of 35, x is 115 and y is 844 - 45 - 35 = 764.
        enter = ui::Button::create(ui::Rect((bounds.size.width - size.width) / 2,
                                            bounds.size.height - size.height - spacingForEnterBtn_, size.width,
                                            size.height));
        enter->setTag(kFirstInstallEnterTag);
        enter->setBackgroundColor(ui::Color::clear());
        enter->layer()->setCornerRadius(8);
        // With a blank title and a clear background the button is an invisible tap area lying over
        // the page image.
        enter->setTitleForState(" ", ui::ControlStateNormal);
        enter->titleLabel()->setFont(ui::Font::systemFontOfSize(pad ? 24 : 16));
        enter->setTitleColorForState(UIColorCategory::colorWithHexadecimal("847fe0"), ui::ControlStateNormal);
        // The guide owns the button through its view, the collection and the cell, so a strong
        // capture in the handler would close a cycle.
        std::weak_ptr<FirstInstallPageView> weak = sharedAs<FirstInstallPageView>();
        enter->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->enterBtnClicked();
            },
            ui::ControlEventTouchUpInside);
        content->addSubview(enter);
    }
    // Decided again on every call, since a reused cell may have served another page. With one
    // page, section 0 is also the last and shows the button.
    enter->setHidden(indexPath.section != static_cast<long>(dataSource_.size()) - 1);
    return cell;
}

std::optional<ui::Size> FirstInstallPageView::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView&,
                                                                                         ui::CollectionViewLayout&,
                                                                                         const ui::IndexPath&) {
    // Each item fills the guide's view, so one paging step moves by exactly one page.
    return view()->frame().size;
}

void FirstInstallPageView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double width = scrollView.frame().size.width;
    // Guards the division below against a view that has no width yet.
    if (width <= 0) return;
    // The cast drops the fraction: an offset of 780 at a width of 390 gives page 2. The first call
    // also creates the page control.
    pageControl()->setCurrentPage(static_cast<long>(scrollView.contentOffset().x / width));
}

}  // namespace kvr
