/*
 * Shows how many lessons are done as text and as a bar, above two buttons that report taps to a
 * delegate. The accessors create the subviews on demand and init adds them with empty or
 * provisional frames. setProgressCellValue stores the ratio in progress_ and asks for a layout;
 * layoutSubviews then places everything from top to bottom and gives the bar its ratio again.
 */
#include "TAVUCenter/Cells/StudyProgressCell.h"

#include <cstdio>

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Progress/RLProgressView.h"
#include "PublicUIClass/Shapes/RealLineView.h"
#include "TAVDatas/Model/StudyProgressModel.h"

namespace kvr {

ui::Float StudyProgressCell::getContentCellHeight() { return isPadDevice() ? 150 : 140; }

void StudyProgressCell::init() {
    ui::TableViewCell::init();
    const bool pad = isPadDevice();
    // The paddings are read by layoutSubviews; the tablet row is 150 points high and the phone row
    // 140, which leaves room for the larger vertical padding.
    cellPaddingLeft_ = pad ? 50 : 15;
    padding_ = pad ? 15 : 10;
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{titleLB(), progressLB(), progressView(),
                                                                          lineView(), appointBtn(), buyBtn()})
        contentView()->addSubview(v);
}

const std::shared_ptr<ui::Label>& StudyProgressCell::titleLB() {
    if (!titleLB_) {
        titleLB_ = ui::Label::create();
        titleLB_->setFont(ui::Font::systemFontOfSize(16));
        titleLB_->setTextColor(ui::Color::rgb255(51, 51, 51));
        titleLB_->setText("总学习进度");
    }
    return titleLB_;
}

const std::shared_ptr<ui::Label>& StudyProgressCell::progressLB() {
    if (!progressLB_) {
        progressLB_ = ui::Label::create();
        progressLB_->setFont(ui::Font::systemFontOfSize(14));
        progressLB_->setTextColor(ui::Color::rgb255(153, 153, 153));
        progressLB_->setTextAlignment(ui::TextAlignment::Right);
        // The same text that setProgressCellValue uses for a missing model, so a row not yet
        // filled reads alike.
        progressLB_->setText("已学习0/0课时");
    }
    return progressLB_;
}

const std::shared_ptr<RLProgressView>& StudyProgressCell::progressView() {
    if (!progressView_) {
        progressView_ = RLProgressView::initWithFrameWithRound({}, true);
        progressView_->setProgressColor(ui::Color::fromHex("f6b45c"));
        progressView_->setBackGroundColor(ui::Color::fromHex("eeeeee"));
        progressView_->setBorderColor(ui::Color::clear());
        progressView_->setNeedRound(true);
    }
    return progressView_;
}

const std::shared_ptr<RealLineView>& StudyProgressCell::lineView() {
    if (!lineView_) lineView_ = RealLineView::initWithFrameLineColor({}, ThemeColorHelper::separatorColorForCell());
    return lineView_;
}

// Builds a button with its icon above its title. The icon gets its final place in layoutSubviews,
// which finds it by its tag, and the button's own tag tells the delegate which one was tapped.
std::shared_ptr<ui::Button> StudyProgressCell::makeButton(const std::string& title, long tag,
                                                          const std::string& imageName) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTitleForState(title, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    button->setTitleColorForState(ui::Color::rgb255(102, 102, 102), ui::ControlStateNormal);
    // The top inset of 30 keeps the title in the lower 20 points of the 50-point button, below the
    // icon.
    button->setTitleEdgeInsets({30, 0, 0, 0});
    button->setTag(tag);
    auto icon = ui::ImageView::create({0, 0, 20, 20});
    icon->setImage(BaseHelper::themeImageWithImageName(imageName));
    // Must match the tag looked up in layoutSubviews and differ from the button tags 1 and 2.
    icon->setTag(100);
    button->insertSubviewAtIndex(icon, 0);
    // The cell owns the button and the button holds this handler, so strong captures of either
    // would form a cycle and keep both alive.
    std::weak_ptr<StudyProgressCell> weak = sharedAs<StudyProgressCell>();
    std::weak_ptr<ui::Button> weakButton = button;
    button->addTargetActionForControlEvents(
        [weak, weakButton](ui::Control&) {
            auto self = weak.lock();
            auto b = weakButton.lock();
            if (self && b) self->buttonClicked(*b);
        },
        ui::ControlEventTouchUpInside);
    return button;
}

const std::shared_ptr<ui::Button>& StudyProgressCell::appointBtn() {
    if (!appointBtn_) appointBtn_ = makeButton("预约课程", 1, "UCenter_booking_course");
    return appointBtn_;
}

const std::shared_ptr<ui::Button>& StudyProgressCell::buyBtn() {
    if (!buyBtn_) buyBtn_ = makeButton("购买课时", 2, "UCenter_buy_course_time");
    return buyBtn_;
}

void StudyProgressCell::buttonClicked(ui::Button& button) {
    // The delegate is held weakly; once it is gone, a tap does nothing.
    if (auto d = delegate()) d->progressViewButtonClicked(button);
}

void StudyProgressCell::setProgressCellValue(const std::shared_ptr<StudyProgressModel>& model) {
    // A missing model and a course count of 0 take the same path, which also avoids a division by
    // zero.
    if (model && model->courseCount() != 0) {
        // The casts prevent integer division: 3 of 12 lessons gives 0.25 and not 0.
        progress_ = static_cast<float>(model->pastCourseCount()) / static_cast<float>(model->courseCount());
        progressView()->setProgress(progress_);
        // Two 64-bit numbers of up to 20 characters each plus 16 bytes of UTF-8 text and the slash
        // fit well within 96 bytes.
        char text[96];
        std::snprintf(text, sizeof text, "已学习%lld/%lld课时", static_cast<long long>(model->pastCourseCount()),
                      static_cast<long long>(model->courseCount()));
        progressLB()->setText(text);
    } else {
        // The bar is not touched here; the layout requested below passes it the 0, which matters
        // when a reused row still shows an older ratio.
        progress_ = 0;
        progressLB()->setText("已学习0/0课时");
    }
    setNeedsLayout();
}

void StudyProgressCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Float W = frame().size.width, L = cellPaddingLeft_, P = padding_;
    // Both columns share the width inside the side paddings: 375 points with a padding of 15 gives
    // 172.5 each.
    const ui::Float half = (W - 2 * L) / 2;
    // Each frame below is derived from the one before, so the order matters. On a phone the title
    // ends at 35, the bar runs from 45 to 50, the line lies at 65 and the buttons run from 75.5 to
    // 125.5.
    titleLB()->setFrame({L, P + 5, half, 20});
    progressLB()->setFrame({titleLB()->frame().maxX(), P + 5, half, 20});
    progressView()->setFrame({L, titleLB()->frame().maxY() + P, W - 2 * L, 5});
    progressView()->setProgress(progress_);
    lineView()->setFrame({L, progressView()->frame().maxY() + 15, W - 2 * L, 0.5});
    appointBtn()->setFrame({L, lineView()->frame().maxY() + P, half, 50});
    buyBtn()->setFrame({appointBtn()->frame().maxX(), appointBtn()->frame().minY(), half, 50});
    for (const auto& b : {appointBtn(), buyBtn()})
        if (auto icon = b->viewWithTag(100)) {
            const auto bs = b->bounds().size;
            // Centred across and raised 10 points from the middle: in a 50-point button the icon
            // covers 5 to 25, clear of the title that starts at 30.
            icon->setFrame({bs.width / 2 - 10, bs.height / 2 - 10 - 10, 20, 20});
        }
}

}  // namespace kvr
