#include "Messages/Feedback/FeedbackServerView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace kvr {

namespace {

std::shared_ptr<ui::Label> feedbackTileLabel(ui::Float size, const ui::Color& colour, ui::TextAlignment alignment) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

void FeedbackServerView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::whiteColor());
    addSubview(onlineView());
    addSubview(phoneView());
    addSubview(betweenLine());
    std::weak_ptr<FeedbackServerView> weak = sharedAs<FeedbackServerView>();
    onlineView()->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->contactOnlineServer();
    }));
    phoneView()->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->contactPhoneServer();
    }));
}

const std::shared_ptr<ui::View>& FeedbackServerView::onlineView() {
    if (!onlineView_) {
        onlineView_ = ui::View::create();
        onlineView_->setBackgroundColor(ui::Color::whiteColor());
        onlineView_->addSubview(onlineHeadImage());
        onlineView_->addSubview(onlineTitle());
        onlineView_->addSubview(onlinServerTime());
    }
    return onlineView_;
}

const std::shared_ptr<ui::View>& FeedbackServerView::phoneView() {
    if (!phoneView_) {
        phoneView_ = ui::View::create();
        phoneView_->setBackgroundColor(ui::Color::whiteColor());
        phoneView_->addSubview(phoneHeadImage());
        phoneView_->addSubview(phoneTitle());
        phoneView_->addSubview(phoneServerTime());
    }
    return phoneView_;
}

const std::shared_ptr<ui::ImageView>& FeedbackServerView::onlineHeadImage() {
    if (!onlineHeadImage_)
        onlineHeadImage_ = ui::ImageView::createWithImage(BaseHelper::themeImageWithBundleNameImageName("Feedback", "onlineServer"));
    return onlineHeadImage_;
}

const std::shared_ptr<ui::ImageView>& FeedbackServerView::phoneHeadImage() {
    if (!phoneHeadImage_)
        phoneHeadImage_ = ui::ImageView::createWithImage(BaseHelper::themeImageWithBundleNameImageName("Feedback", "phoneServer"));
    return phoneHeadImage_;
}

const std::shared_ptr<ui::Label>& FeedbackServerView::onlineTitle() {
    if (!onlineTitle_) {
        onlineTitle_ = feedbackTileLabel(15, ui::Color::fromHex("05a2e9"), ui::TextAlignment::Left);
        onlineTitle_->setText("在线客服");
    }
    return onlineTitle_;
}

const std::shared_ptr<ui::Label>& FeedbackServerView::phoneTitle() {
    if (!phoneTitle_) {
        phoneTitle_ = feedbackTileLabel(15, ui::Color::fromHex("7c81ce"), ui::TextAlignment::Left);
        phoneTitle_->setText("电话客服");
    }
    return phoneTitle_;
}

const std::shared_ptr<ui::Label>& FeedbackServerView::onlinServerTime() {
    if (!onlinServerTime_) {
        onlinServerTime_ = feedbackTileLabel(12, ui::Color::fromHex("bbbbbb"), ui::TextAlignment::Center);
        onlinServerTime_->setText("服务时间: 8:00-22:00");
    }
    return onlinServerTime_;
}

const std::shared_ptr<ui::Label>& FeedbackServerView::phoneServerTime() {
    if (!phoneServerTime_) {
        phoneServerTime_ = feedbackTileLabel(12, ui::Color::fromHex("bbbbbb"), ui::TextAlignment::Center);
        phoneServerTime_->setText("服务时间:  8:00-22:00");
    }
    return phoneServerTime_;
}

const std::shared_ptr<ui::View>& FeedbackServerView::betweenLine() {
    if (!betweenLine_) {
        betweenLine_ = ui::View::create();
        betweenLine_->setBackgroundColor(ThemeColorHelper::separatorColorForCell());
    }
    return betweenLine_;
}

void FeedbackServerView::contactOnlineServer() {
    if (auto d = delegate()) d->makeOnlineServerCall();
}

void FeedbackServerView::contactPhoneServer() {
    if (auto d = delegate()) d->makePhoneServerCall();
}

void FeedbackServerView::layoutTile(ui::View& tile, ui::ImageView& icon, ui::Label& title, ui::Label& hours) {
    const ui::Float t = tile.bounds().size.width;
    icon.setFrame({(t - 110) / 2, 15, 23, 23});
    title.setFrame({icon.frame().maxX() + 5, 16, 80, 20});
    hours.setFrame({0, icon.frame().maxY() + 5, t, 15});
}

void FeedbackServerView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Float w = bounds().size.width, h = bounds().size.height;
    onlineView()->setFrame({0, 0, w / 2 - 1, h});
    phoneView()->setFrame({w / 2, 0, w / 2 - 1, h});
    betweenLine()->setFrame({w / 2, 10, 0.5, h - 20});
    layoutTile(*onlineView_, *onlineHeadImage_, *onlineTitle_, *onlinServerTime_);
    layoutTile(*phoneView_, *phoneHeadImage_, *phoneTitle_, *phoneServerTime_);
}

}  // namespace kvr
