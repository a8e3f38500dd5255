#include "TAVCourse/PackageDetail/SketchDetailMemberCell.h"

#include <algorithm>

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "PublicUIClass/Shapes/RealLineView.h"
#include "TAVCourse/PackageDetail/SketchDetailProgressCell.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

void SketchDetailMemberCell::init() {
    TableViewCell::init();
    const bool pad = isPadDevice();
    paddingTop_ = pad ? 20 : 10;
    imagePaddingTop_ = pad ? 15 : 25;
    initUI();
}

void SketchDetailMemberCell::initUI() {
    const bool pad = isPadDevice();
    const auto& content = contentView();
    const ui::Color grey102 = ui::Color::fromHex("666666");

    titleLB_ = ui::Label::create(ui::Rect(paddingLeft_, paddingTop_, 0, 24));
    titleLB_->setFont(ui::Font::systemFontOfSize(pad ? 17 : 15));
    titleLB_->setTextColor(ui::Color::fromHex("444444"));
    titleLB_->setNumberOfLines(1);
    content->addSubview(titleLB_);

    lineView_ = RealLineView::initWithFrameLineColor(ui::Rect(0, titleLB_->frame().maxY() + 10, 0, 1),
                                                     ThemeColorHelper::baseBackgroundColor());
    lineView_->setHidden(pad);
    content->addSubview(lineView_);

    // The avatars have their final 40 x 40 frames from the start: the round-avatar call
    // sizes its circle from the frame at the moment it runs.
    const ui::Float avatarTop = titleLB_->frame().maxY() + imagePaddingTop_;
    auto nameLabel = [&] {
        auto label = ui::Label::create();
        label->setFont(ui::Font::systemFontOfSize(pad ? 15 : 13));
        label->setTextColor(grey102);
        label->setNumberOfLines(1);
        return label;
    };
    teacherLB_ = nameLabel();
    content->addSubview(teacherLB_);
    teacherImageView_ = ui::ImageView::create(ui::Rect(paddingLeft_, avatarTop, imageWidth_, imageWidth_));
    content->addSubview(teacherImageView_);
    assintImageView_ = ui::ImageView::create(ui::Rect(0, avatarTop, imageWidth_, imageWidth_));
    content->addSubview(assintImageView_);
    assintLB_ = nameLabel();
    content->addSubview(assintLB_);

    contactBtn_ = ui::Button::buttonWithType(ui::ButtonType::System);
    contactBtn_->setTitleForState("联系辅导员", ui::ControlStateNormal);
    contactBtn_->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
    contactBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    contactBtn_->layer()->setBorderWidth(0.5);
    contactBtn_->layer()->setBorderColor(ThemeColorHelper::currentThemeColor());
    contactBtn_->layer()->setCornerRadius(6);
    std::weak_ptr<SketchDetailMemberCell> weak = sharedAs<SketchDetailMemberCell>();
    contactBtn_->addTargetActionForControlEvents(
        this,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->contactButtonClicked(*self->contactBtn_);
        },
        ui::ControlEventTouchUpInside);
    content->addSubview(contactBtn_);
}

ui::Float SketchDetailMemberCell::getCellHeight() { return isPadDevice() ? 120 : 114; }

std::string SketchDetailMemberCell::webAvatarAddress(const std::optional<std::string>& address) {
    if (!address) return {};
    auto url = pf::Url::parse(*address);
    return url && url->isWeb() ? *address : std::string();
}

void SketchDetailMemberCell::setCellValue(const std::shared_ptr<SketchTAVModel>& model) {
    if (!model) return;
    titleLB_->setText(model->title().value_or(""));

    const auto global = VNTGlobal::sharedVNTGlobal();
    std::optional<std::string> leftImage, leftName, rightImage, rightName;
    bool contact = true;
    if (global->getIsStudent()) {
        leftImage = model->teaHeadImg(), leftName = model->teaName();
        rightImage = model->assistantHeadImg(), rightName = model->assistantName();
    } else if (global->getIsTeacher()) {
        leftImage = model->stuHeadImg(), leftName = model->stuName();
        rightImage = model->assistantHeadImg(), rightName = model->assistantName();
    } else {
        leftImage = model->stuHeadImg(), leftName = model->stuName();
        rightImage = model->teaHeadImg(), rightName = model->teaName();
        contact = false;
    }
    teacherLB_->setText(leftName.value_or(""));
    assintLB_->setText(rightName.value_or(""));
    contactBtn_->setHidden(!contact);
    const auto placeholder = BaseHelper::themeImageWithImageName("person_head");
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(teacherImageView_, webAvatarAddress(leftImage),
                                                                  placeholder);
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(assintImageView_, webAvatarAddress(rightImage),
                                                                  placeholder);
    setNeedsLayout();
}

void SketchDetailMemberCell::contactButtonClicked(ui::Button& button) {
    if (auto listener = delegate()) listener->courseMemberCellBtnClicked(button);
}

void SketchDetailMemberCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    sketchDetailPinContentForPad(*this);
    const bool pad = isPadDevice();
    const ui::Float width = contentView()->bounds().size.width;
    titleLB_->setFrame(ui::Rect(paddingLeft_, paddingTop_, std::max<ui::Float>(0, width - 2 * paddingLeft_), 24));
    lineView_->setFrame(ui::Rect(0, titleLB_->frame().maxY() + 10, width, 1));

    const ui::Float avatarTop = titleLB_->frame().maxY() + imagePaddingTop_;
    const ui::Float middle = avatarTop + imageWidth_ / 2;
    const ui::Float nameMax = pad ? 110 : 70;
    auto nameWidth = [&](const ui::Label& label) {
        return std::min<ui::Float>(nameMax, BaseHelper::sizeOfStringWithFont(label.text(), label.font()).width);
    };
    teacherImageView_->setFrame(ui::Rect(paddingLeft_, avatarTop, imageWidth_, imageWidth_));
    teacherLB_->setFrame(ui::Rect(teacherImageView_->frame().maxX() + 5, middle - 15, nameWidth(*teacherLB_), 30));
    assintImageView_->setFrame(ui::Rect(width / 2 - 20 - imageWidth_ / 2, avatarTop, imageWidth_, imageWidth_));
    assintLB_->setFrame(ui::Rect(assintImageView_->frame().maxX() + 5, middle - 15, nameWidth(*assintLB_), 30));

    const ui::Float titleWidth =
        BaseHelper::getSizeWithStringFontContentWidthContentHight("联系辅导员", ui::Font::systemFontOfSize(13), 0, 30)
            .width;
    const ui::Float buttonHeight = 26;
    contactBtn_->setFrame(
        ui::Rect(assintLB_->frame().maxX() + 10, middle - buttonHeight / 2, titleWidth + 10, buttonHeight));
}

}  // namespace kvr
