/*
 * Lays out and updates a person row that can show an avatar or the smaller assistant avatar, each
 * with its own dimming cover, plus a microphone and a caption. The views are created once in init,
 * and the setters then change pictures, text and hidden flags. The avatar setters also decide
 * where the microphone sits, which takes effect at the next layout pass. setIsVisable rewrites the
 * hidden flag of the subviews, so the microphone and the covers have to be set after it.
 */
#include "TAVCourse/Classroom/SidebarTableViewCell.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {

// The radius must be half the side given in layoutSubviews to make a circle: 25 for 50 points, 20
// for 40. sidebarCellRound follows the same rule.
std::shared_ptr<ui::View> sidebarCellCover(double radius) {
    auto cover = ui::View::create();
    cover->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.5));
    cover->layer()->setCornerRadius(radius);
    cover->setClipsToBounds(true);
    cover->setHidden(true);
    return cover;
}

std::shared_ptr<ui::ImageView> sidebarCellRound(double radius) {
    auto view = ui::ImageView::create();
    view->layer()->setCornerRadius(radius);
    view->setClipsToBounds(true);
    return view;
}

}  // namespace

void SidebarTableViewCell::init() {
    TableViewCell::init();
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    closeImgView_ = ui::ImageView::create();
    avatar_ = sidebarCellRound(25);
    noAssitantMongoliaView_ = sidebarCellCover(25);
    assitantAvatar_ = sidebarCellRound(20);
    assitantMongoliaView_ = sidebarCellCover(20);
    microphone_ = ui::ImageView::create();
    descLabel_ = ui::Label::create();
    descLabel_->setTextAlignment(ui::TextAlignment::Center);
    descLabel_->setFont(ui::Font::systemFontOfSize(15));
    descLabel_->setTextColor(ui::Color::fromHex("888888"));
    // The order is the stacking order: each cover comes after its avatar so that it dims it, and
    // the microphone comes after both covers so that it stays bright.
    for (const std::shared_ptr<ui::View>& v : std::vector<std::shared_ptr<ui::View>>{
             closeImgView_, avatar_, noAssitantMongoliaView_, assitantAvatar_, assitantMongoliaView_, microphone_,
             descLabel_})
        addSubview(v);
}

void SidebarTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect a{20, 0, 50, 50};
    avatar_->setFrame(a);
    noAssitantMongoliaView_->setFrame(a);
    closeImgView_->setFrame({a.origin.x + 13, a.origin.y + 26, 24, 24});
    const ui::Rect assistant{a.origin.x + 5, a.origin.y + 10, 40, 40};
    assitantAvatar_->setFrame(assistant);
    assitantMongoliaView_->setFrame(assistant);
    // Both avatars are centred at x 45, but at y 25 and y 30, so the 32-point microphone starts at
    // (29, 9) or (29, 14). With no avatar set it shrinks to nothing at the centre.
    const ui::Rect anchor = microphoneAnchor_ == MicrophoneAnchor::Assistant ? assistant : a;
    if (microphoneAnchor_ == MicrophoneAnchor::None)
        microphone_->setFrame({anchor.origin.x + anchor.size.width / 2, anchor.origin.y + anchor.size.height / 2, 0, 0});
    else
        microphone_->setFrame({anchor.origin.x + anchor.size.width / 2 - 16, anchor.origin.y + anchor.size.height / 2 - 16,
                               32, 32});
    // A 15-point box cuts the 15-point glyphs and reaches the row's bottom edge: the caption
    // takes its font's line, centred in the 25 points under the avatar.
    const ui::Float below = 75 - a.maxY();
    // A line height of 17.9 rounds up to 18 and leaves 7 of the 25 points, so the caption starts
    // at y 53.5. The min keeps a taller font inside the row.
    const ui::Float line = std::min(below, std::ceil(descLabel_->font()->lineHeight()));
    descLabel_->setFrame({a.origin.x + 25 - 45, a.maxY() + (below - line) / 2, 90, line});
}

void SidebarTableViewCell::loadAvatar(const std::shared_ptr<ui::ImageView>& view, const std::string& url) {
    // Avatars come from the members themselves: fetch only from the service's hosts.
    const bool fetchable = !url.empty() && LessonCommandSession::shareInstance()->isFetchableImageUrl(url);
    ui::ImageDownloader::setImageWithURLPlaceholderImageOptionsCompleted(
        view, fetchable ? url : std::string(), BaseHelper::themeImageWithImageName("person_head_placeholder"));
}

void SidebarTableViewCell::setAvatarImage(const std::string& url) {
    loadAvatar(avatar_, url);
    // A layout pass is requested because the microphone's frame depends on this anchor.
    microphoneAnchor_ = MicrophoneAnchor::Avatar;
    setNeedsLayout();
}

void SidebarTableViewCell::setAssitantAvatarImg(const std::string& url) {
    loadAvatar(assitantAvatar_, url);
    microphoneAnchor_ = MicrophoneAnchor::Assistant;
    setNeedsLayout();
}

void SidebarTableViewCell::setCloseImg(const std::shared_ptr<ui::Image>& image) { closeImgView_->setImage(image); }

void SidebarTableViewCell::setDesc(const std::string& desc) { descLabel_->setText(desc); }

void SidebarTableViewCell::setSpeakerVisable(bool visible) { microphone_->setHidden(!visible); }

bool SidebarTableViewCell::speakerVisable() const { return !microphone_->isHidden(); }

void SidebarTableViewCell::setIsSpeaker(bool speaking) {
    // Kept apart from visibility: the microphone's hidden flag does not change here, so a hidden
    // one can be set to speaking.
    isSpeaker_ = speaking;
    if (speaking) {
        std::vector<std::shared_ptr<ui::Image>> frames;
        // Pictures that cannot be loaded are left out, so the animation may get fewer than five.
        for (int i = 1; i <= 5; ++i)
            if (auto image = BaseHelper::themeImageWithImageName("speaking.pics/default_" + std::to_string(i)))
                frames.push_back(image);
        microphone_->setImage(BaseHelper::themeImageWithImageName("speaking.pics/default_1"));
        microphone_->setAnimationImages(frames);
        microphone_->setAnimationDuration(1.0);
        microphone_->setAnimationRepeatCount(0);
        microphone_->startAnimating();
    } else {
        microphone_->stopAnimating();
        microphone_->setImage(BaseHelper::themeImageWithImageName("microphone_close"));
    }
}

void SidebarTableViewCell::setIsVisable(bool visible) {
    isVisable_ = visible;
    // Showing the row also unhides the microphone and the assistant's cover, whatever they were
    // before; only the larger cover is hidden.
    for (const auto& view : subviews()) view->setHidden(visible ? view == noAssitantMongoliaView_ : true);
}

void SidebarTableViewCell::cellReloadMongoliaViewHidden(bool hidden) {
    noAssitantMongoliaView_->setHidden(hidden);
    assitantMongoliaView_->setHidden(hidden);
}

// The two covers get opposite flags: hidden false shows the assistant's cover and hides the other.
// cellReloadMongoliaViewHidden gives both the same flag.
void SidebarTableViewCell::cellReloadAssitantMongoliaViewHidden(bool hidden) {
    assitantMongoliaView_->setHidden(hidden);
    noAssitantMongoliaView_->setHidden(!hidden);
}

void SidebarTableViewCell::cellReloadNoAssitantMongoliaViewHidden(bool hidden) {
    noAssitantMongoliaView_->setHidden(hidden);
    assitantMongoliaView_->setHidden(!hidden);
}

}  // namespace kvr
