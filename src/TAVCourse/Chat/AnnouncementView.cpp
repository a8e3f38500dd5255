/*
 * Shows a heading, a wrapped text and a close button, and works out how high the banner must be
 * for a given text. The height is computed apart from the live views, so the measuring values, the
 * label settings and the constraints have to agree. Setting the content replaces the text and
 * rebuilds the constraints. The close button hides nothing itself; it just tells the delegate.
 */
#include "TAVCourse/Chat/AnnouncementView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "PublicUIClass/Emoji/Glyphet.h"

namespace kvr {

namespace {

// The text label is inset by 10 points on each side, so this measure matches a banner 216 points
// wide. At another width the text may wrap differently from what was measured.
constexpr double kAnnouncementViewMeasureWidth = 196;

}  // namespace

std::shared_ptr<AnnouncementView> AnnouncementView::initWithFrameWithContent(const ui::Rect& frame,
                                                                             const std::string& content) {
    auto view = ui::make<AnnouncementView>(frame);
    // Comes after make because setContent uses the labels that init creates.
    view->setContent(content);
    return view;
}

void AnnouncementView::init() {
    View::init();
    setBackgroundColor(ui::Color::rgb255(136, 136, 136));
    setClipsToBounds(true);
    titleLb_ = ui::Label::create();
    titleLb_->setFont(ui::Font::systemFontOfSize(15));
    titleLb_->setTextColor(ui::Color::whiteColor());
    titleLb_->setTextAlignment(ui::TextAlignment::Left);
    addSubview(titleLb_);
    contentLb_ = Glyphet::create();
    contentLb_->setFont(ui::Font::systemFontOfSize(15));
    contentLb_->setTextColor(ui::Color::whiteColor());
    // Font, line spacing and insets have to stay equal to those in caculateHeight, or the computed
    // height no longer fits the text.
    contentLb_->setLineSpacing(5);
    contentLb_->setTextInsets(ui::EdgeInsets::zero());
    // Zero means no line limit, so the text wraps as far as it needs.
    contentLb_->setNumberOfLines(0);
    addSubview(contentLb_);
    closeBtn_ = ui::Button::create();
    closeBtn_->setImageForState(BaseHelper::themeImageWithImageName("announce_close"), ui::ControlStateNormal);
    // The button keeps its handler, and the view keeps the button; a strong pointer here would
    // close that circle and keep the view alive.
    std::weak_ptr<AnnouncementView> weak = sharedAs<AnnouncementView>();
    closeBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->close();
        },
        ui::ControlEventTouchUpInside);
    addSubview(closeBtn_);
}

double AnnouncementView::caculateHeight(const std::string& text) {
    return Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(
               kAnnouncementViewMeasureWidth, text, ui::Font::systemFontOfSize(15), 5, ui::EdgeInsets::zero())
        .height;
}

// The 35 is the top margin of 10, the heading's 15 and the gap of 10; the last 10 is the bottom
// margin. A text 41 high gives 35 + 41 + 10 = 86. These numbers mirror the constraints in
// setContent.
double AnnouncementView::totalHeight(const std::string& text) { return 35 + caculateHeight(text) + 10; }

void AnnouncementView::setContent(const std::string& text) {
    content_ = text;
    contentLb_->setText(text);
    titleLb_->setText(kAnnouncementViewHeading);
    // Remade on every call.
    ui::LayoutConstraint::deactivateConstraints(layout_);
    auto self = sharedView();
    // Without this, constraints derived from each view's own frame would conflict with the ones
    // below.
    for (auto* v : {static_cast<ui::View*>(titleLb_.get()), static_cast<ui::View*>(contentLb_.get()),
                    static_cast<ui::View*>(closeBtn_.get())})
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
    layout_ = {
        titleLb_->topAnchor().constraintEqualToAnchorConstant(self->topAnchor(), 10),
        titleLb_->leftAnchor().constraintEqualToAnchorConstant(self->leftAnchor(), 3),
        titleLb_->widthAnchor().constraintEqualToConstant(80),
        titleLb_->heightAnchor().constraintEqualToConstant(15),
        contentLb_->leftAnchor().constraintEqualToAnchorConstant(self->leftAnchor(), 10),
        contentLb_->topAnchor().constraintEqualToAnchorConstant(titleLb_->bottomAnchor(), 10),
        contentLb_->rightAnchor().constraintEqualToAnchorConstant(self->rightAnchor(), -10),
        contentLb_->bottomAnchor().constraintEqualToAnchorConstant(self->bottomAnchor(), -10),
        // It overhangs the top edge by 5 points and is clipped.
        closeBtn_->topAnchor().constraintEqualToAnchorConstant(self->topAnchor(), -5),
        closeBtn_->rightAnchor().constraintEqualToAnchorConstant(self->rightAnchor(), -10),
        closeBtn_->widthAnchor().constraintEqualToConstant(44),
        closeBtn_->heightAnchor().constraintEqualToConstant(44),
    };
    // The previous set was deactivated before the list was overwritten; otherwise those
    // constraints would stay active beside the new ones, with no handle left here to remove them.
    ui::LayoutConstraint::activateConstraints(layout_);
    setNeedsLayout();
}

void AnnouncementView::close() {
    // Without a living delegate the tap has no effect, and the banner stays where it is.
    if (auto d = delegate_.lock()) d->announcementViewControlVisiable();
}

}  // namespace kvr
