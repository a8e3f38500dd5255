/*
 * Shows chat lines as bubbles that enter at the bottom of the layer and push the older ones up.
 * setModel starts the one-second clock and posts the line; postView first parks rows that have
 * left the top, then takes a parked row or makes one, and animates the whole stack. The clock
 * counts in index_, each row keeps the count at which it was posted, and recordIndex fades rows by
 * the difference. Visible rows stand in currentArr_ from oldest to newest, and parked ones wait in
 * cacheArr_, so a row should be in one of the two lists at a time.
 */
#include "TAVCourse/Chat/KVRChatView.h"

#include "TAVCourse/Chat/ChatItemView.h"

#include <algorithm>
#include <variant>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "DataTransfer/CourseChat.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"

namespace kvr {

namespace {

bool kvrChatViewIsPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }

struct KVRChatViewSpeaker {
    std::string name;
    ui::Color color;
};

// Picks the name and colour shown before a line. The user's own id is tested before the role, so
// an own line reads "我" whatever the role; in playback that test is skipped and the role decides.
KVRChatViewSpeaker kvrChatViewSpeakerOf(const CourseChat& chat, bool playback) {
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    if (!playback && user && user->uid() && chat.userid() == *user->uid())
        return {"我", ui::Color::rgb255(170, 170, 170)};
    switch (chat.role()) {
        case 1: return {"老师", ui::Color::rgb255(250, 149, 41)};
        case 3: return {"辅导员", ui::Color::rgb255(176, 167, 213)};
        case 4: {
            // Students' names appear in playback and to parents; others, and lines with an empty
            // name, get the general word.
            const bool named = playback || VNTGlobal::sharedVNTGlobal()->getIsParent();
            std::string name = named ? chat.displayName().value_or("") : "";
            return {name.empty() ? "学生" : name, ui::Color::rgb255(144, 195, 31)};
        }
        default: return {"家长", ui::Color::rgb255(144, 195, 31)};
    }
}

// Less than half of the smallest step a pixel's alpha takes: nothing of the row shows.
constexpr ui::Float kKVRChatViewUnseenAlpha = 0.5 / 255;

// A row whose fade has nothing left to change: it is at alpha 0 and shows none of itself.
// The fade begun on the tick before is then a hair from its end (each tick comes a little
// before the last fade's second is over); fading it again would keep an animation running,
// and the window drawing, for as long as the row stays.
bool kvrChatViewRowFadedOut(const KVRChatViewRow& row) {
    if (row.alpha() != 0) return false;
    // alpha() already reads 0 once a fade has been started, so the value on screen has to come
    // from the layer's presentation state.
    const auto shown = row.layer()->presentationValue("opacity");
    const double* opacity = std::get_if<double>(&shown);
    // Without a readable value the row counts as not yet faded, and the next tick fades it again.
    return opacity && *opacity < kKVRChatViewUnseenAlpha;
}

// An own line still pending or failed stays until it is sent.
bool kvrChatViewRowUnsent(const KVRChatViewRow& row) {
    return row.line() && row.line()->sendState() != CourseChat::SendState::Sent;
}

}  // namespace

// --- Row ---

void KVRChatViewRow::init() {
    View::init();
    setClipsToBounds(true);
    background_ = ui::View::create();
    background_->setBackgroundColor(ui::Color{0, 0, 0, 0.5});
    background_->layer()->setCornerRadius(6);
    addSubview(background_);
    label_ = ui::Label::create();
    label_->setNumberOfLines(0);
    label_->setFont(ui::Font::systemFontOfSize(kvrChatViewIsPad() ? 16 : 13));
    addSubview(label_);
}

void KVRChatViewRow::setModel(const std::shared_ptr<CourseChat>& chat) {
    if (!chat) return;
    const auto speaker = kvrChatViewSpeakerOf(*chat, isPlayback_);
    const std::string head = speaker.name + ":";
    ui::MutableAttributedString text(head + BaseHelper::converFaceTextToHanz(chat->content()));
    // The white goes over the whole text first, then the speaker's colour over the head; in the
    // reverse order the white would cover it. Ranges are measured with pf::Text::length, not in
    // bytes of the string.
    text.addAttributesRange({.font = label_->font(), .foregroundColor = ui::Color::whiteColor()}, {0, pf::Text::length(text.string())});
    text.addAttributesRange({.foregroundColor = speaker.color}, {0, pf::Text::length(head)});
    label_->setAttributedText(text);
    setNeedsLayout();
}

// Measures the text within the width limit and adds the room that layoutSubviews takes off again;
// the two must change together. On a phone with limit 200 the text may be 200 - 10 - 10 - 5 = 175
// wide, and a text of 100 by 16 gives a row of 115 by 26, whose label is again 100 by 16.
ui::Size KVRChatViewRow::getDescSize() const {
    const ui::Float margin = kvrChatViewIsPad() ? 8 : 5;
    const ui::Float width = std::max<ui::Float>(0, limitWidth_ - 10 - 2 * margin - 5);
    const ui::Size text = label_->sizeThatFits({width, 100000});
    return {std::min(text.width, width) + 2 * margin + 5, text.height + 10};
}

void KVRChatViewRow::layoutSubviews() {
    View::layoutSubviews();
    const ui::Rect b = bounds();
    const ui::Float margin = kvrChatViewIsPad() ? 8 : 5;
    background_->setFrame({0, 0, std::max<ui::Float>(0, b.size.width - 5), b.size.height});
    label_->setFrame({margin, 5, std::max<ui::Float>(0, b.size.width - 2 * margin - 5), std::max<ui::Float>(0, b.size.height - 10)});
}

// --- Layer ---

std::shared_ptr<KVRChatView> KVRChatView::create() {
    auto layer = ui::make<KVRChatView>(ui::Rect{});
    layer->passesTouches_ = true;
    return layer;
}

std::shared_ptr<KVRChatView> KVRChatView::initWithIsPlayback(bool isPlayback) {
    auto layer = ui::make<KVRChatView>(ui::Rect{});
    layer->isPlayback_ = isPlayback;
    return layer;
}

std::shared_ptr<KVRChatView> KVRChatView::initWithFrame(const ui::Rect& frame) { return ui::make<KVRChatView>(frame); }

void KVRChatView::init() {
    View::init();
    setClipsToBounds(true);
}

KVRChatView::~KVRChatView() { stop(); }

// Asks the base class first, then, on a layer that passes touches, keeps the hit only if it is a
// visible row's resend mark or lies inside one.
std::shared_ptr<ui::View> KVRChatView::hitTestWithEvent(ui::Point point, ui::Event* event) {
    auto hit = ui::View::hitTestWithEvent(point, event);
    if (!passesTouches_ || !hit) return hit;
    for (const auto& row : currentArr_)
        if (auto mark = row->resendMark(); mark && (hit == mark || hit->isDescendantOfView(mark.get()))) return hit;
    // Everything else falls through to the board.
    return nullptr;
}

void KVRChatView::refreshSendStateOf(const std::shared_ptr<CourseChat>& chat) {
    if (!chat) return;
    for (const auto& row : currentArr_) {
        if (row->line() != chat) continue;
        row->refreshSendState();
        // The state display can change the bubble's size, so it is measured again; the origin
        // stays, and the neighbours are not moved.
        ui::Rect f = row->frame();
        f.size = row->getDescSize();
        row->setFrame(f);
        if (chat->sendState() == CourseChat::SendState::Sent) row->setIndex(index_);
    }
}

void KVRChatView::resendRow(const KVRChatViewRow& row) {
    auto chat = row.line();
    // Lets through failed lines alone, so a second tap while the line is pending does not send it
    // twice.
    if (!chat || chat->sendState() != CourseChat::SendState::Failed) return;
    if (resendHandler_) resendHandler_(chat);
    // Runs after the handler so that the bubble shows whatever state the handler left on the line.
    refreshSendStateOf(chat);
}

// The clock starts with the first line. A null line still starts it but posts nothing.
void KVRChatView::setModel(const std::shared_ptr<CourseChat>& chat) {
    model_ = chat;
    start();
    postView();
}

void KVRChatView::start() {
    // One clock at a time: a second timer would advance index_ twice a second and halve the time
    // before a fade.
    if (indeTimer_) return;
    std::weak_ptr<KVRChatView> weak = sharedAs<KVRChatView>();
    indeTimer_ = pf::Timer::scheduledTimerWithTimeInterval(kTick, true, [weak](pf::Timer& timer) {
        if (auto self = weak.lock())
            self->recordIndex();
        else
            timer.invalidate();
    });
}

// Ends the clock but leaves index_ as it is, so the ages of rows still shown stay right when start
// is called again.
void KVRChatView::stop() {
    for (auto* slot : {&timer_, &indeTimer_})
        if (*slot) {
            (*slot)->invalidate();
            slot->reset();
        }
}

void KVRChatView::cleanCache() {
    // The line last posted goes too: after a replay's seek it belongs to another moment.
    model_.reset();
    currentArr_.clear();
    cacheArr_.clear();
    // Walks a copy, since removing a view changes the list being read.
    for (auto& v : std::vector<std::shared_ptr<ui::View>>(subviews())) v->removeFromSuperview();
}

// A row posted at count 7 starts to fade on the tick that makes the count 27. The test is >=, so a
// row whose tick passed while it was unsent, or whose fade has not finished, is taken up on a
// later tick.
void KVRChatView::recordIndex() {
    ++index_;
    for (const auto& row : currentArr_)
        if (index_ - row->index() >= kFadeAge && !kvrChatViewRowUnsent(*row) && !kvrChatViewRowFadedOut(*row))
            ui::View::animateWithDurationAnimations(kFadeDuration, [row] { row->setAlpha(0); });
}

void KVRChatView::postView() {
    if (!model_) return;
    const ui::Float H = bounds().size.height;
    // Park what has left the top.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(subviews())) {
        // With no visible rows there is nothing to park, and front() below needs an element.
        if (currentArr_.empty()) break;
        const ui::Float h = currentArr_.front()->frame().size.height;
        // Measured against the oldest row's height: if that is 26, a view at y -26 or higher up is
        // parked and one at -20 stays.
        if (view->frame().origin.y > -h) continue;
        auto row = std::dynamic_pointer_cast<KVRChatViewRow>(view);
        auto at = std::find(currentArr_.begin(), currentArr_.end(), row);
        if (!row || at == currentArr_.end()) continue;
        // Alpha 0 here lets a reused row fade in like a new one, as the reuse path below does not
        // set it.
        row->setFrame({kLeft, 0, 0, 0});
        row->setAlpha(0);
        currentArr_.erase(at);
        cacheArr_.push_back(row);
    }
    std::shared_ptr<KVRChatViewRow> row;
    if (!cacheArr_.empty()) {
        // The row parked longest is reused first. It takes the present count, or its old age would
        // make it fade at the next tick.
        row = cacheArr_.front();
        cacheArr_.erase(cacheArr_.begin());
        row->setIndex(index_);
        row->setLine(model_);
        row->setModel(model_);
    } else {
        const ui::Float width = bounds().size.width;
        // The classroom's chat line unless a maker was set.
        row = rowMaker_ ? rowMaker_(width) : ChatItemView::initWithLimitWidth(width);
        ++rowsMade_;
        // Must come before setModel, which picks the speaker's name by this flag.
        row->setIsPlayback(isPlayback_);
        row->setLine(model_);
        row->setModel(model_);
        row->setAlpha(0);
        row->setIndex(index_);
    }
    const ui::Size size = row->getDescSize();
    // Starts just below the visible area, so that the animation can slide it up to H - h.
    row->setFrame({kLeft, H, size.width, size.height});
    currentArr_.push_back(row);
    addSubview(row);
    // The animation works on its own copy of the list, newest last.
    auto rows = currentArr_;
    ui::View::animateWithDurationAnimations(kPostDuration, [rows, H] {
        const auto& newest = rows.back();
        const ui::Float h = newest->frame().size.height;
        newest->setFrame({kLeft, H - h, newest->frame().size.width, h});
        newest->setAlpha(1);
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            ui::Rect f = rows[i]->frame();
            // In a layer 200 high, a new row of 26 lands at 174, and the row that stood at 174
            // moves up by 26 + 10 to 138.
            f.origin.y -= h + kGap;
            rows[i]->setFrame(f);
        }
        const auto& oldest = rows.front();
        const ui::Rect f = oldest->frame();
        if (f.origin.y - h - kGap <= -f.size.height && oldest->alpha() == 1) oldest->setAlpha(0);
    });
}

}  // namespace kvr
