#include "TAVUCenter/Replay/AllCoursePlayBackSearchView.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"

namespace kvr {

namespace {

bool searchBarOnPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }

}  // namespace

void AllCoursePlayBackSearchView::init() {
    ui::View::init();
    setClipsToBounds(true);
    bgView_ = ui::View::create();
    bgView_->setBackgroundColor(ui::Color::whiteColor());
    bgView_->layer()->setCornerRadius(5);
    bgView_->setClipsToBounds(true);

    leftImgView_ = ui::ImageView::create();
    leftImgView_->setImage(BaseHelper::themeImageWithImageName("courseSearch"));

    searchTextField_ = ui::TextField::create();
    ui::TextAttributes placeholder;
    placeholder.font = ui::Font::systemFontOfSize(13);
    placeholder.foregroundColor = ui::Color::white(0.702);
    searchTextField_->setAttributedPlaceholder(ui::AttributedString("搜索课程名、老师名、学生名", placeholder));
    searchTextField_->setFont(ui::Font::systemFontOfSize(14));
    searchTextField_->setTextColor(ui::Color::rgb255(68, 68, 68));
    searchTextField_->setBackgroundColor(ui::Color::whiteColor());
    searchTextField_->layer()->setCornerRadius(bgView_->layer()->cornerRadius());
    searchTextField_->setClipsToBounds(true);
    searchTextField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    searchTextField_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Center);
    searchTextField_->setReturnKeyType(ui::ReturnKeyType::Search);
    searchTextField_->setDelegate(sharedAs<AllCoursePlayBackSearchView>());

    cancelBtn_ = ui::Button::create();
    cancelBtn_->setTitleForState("取消", ui::ControlStateNormal);
    cancelBtn_->setTitleColorForState(ui::Color::rgb255(102, 102, 102), ui::ControlStateNormal);
    cancelBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(searchBarOnPad() ? 16 : 14));
    std::weak_ptr<AllCoursePlayBackSearchView> weak = sharedAs<AllCoursePlayBackSearchView>();
    cancelBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->cancelBtnClick();
        },
        ui::ControlEventTouchUpInside);

    addSubview(bgView_);
    addSubview(leftImgView_);
    addSubview(searchTextField_);
    addSubview(cancelBtn_);
    layoutForDevice();
}

void AllCoursePlayBackSearchView::layoutForDevice() {
    const bool pad = searchBarOnPad();
    const ui::Float gap = pad ? 10 : 5;
    const ui::Float cancelWidth = pad ? 60 : 40;
    for (auto* v : {bgView_.get(), static_cast<ui::View*>(leftImgView_.get()),
                    static_cast<ui::View*>(searchTextField_.get()), static_cast<ui::View*>(cancelBtn_.get())})
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activateConstraints({
        leftImgView_->leftAnchor().constraintEqualToAnchorConstant(leftAnchor(), 10),
        leftImgView_->widthAnchor().constraintEqualToConstant(20),
        leftImgView_->heightAnchor().constraintEqualToConstant(20),
        leftImgView_->centerYAnchor().constraintEqualToAnchor(centerYAnchor()),
        searchTextField_->leftAnchor().constraintEqualToAnchorConstant(leftImgView_->rightAnchor(), 10),
        searchTextField_->widthAnchor().constraintGreaterThanOrEqualToConstant(100),
        searchTextField_->topAnchor().constraintEqualToAnchor(topAnchor()),
        searchTextField_->bottomAnchor().constraintEqualToAnchor(bottomAnchor()),
        cancelBtn_->leftAnchor().constraintEqualToAnchorConstant(searchTextField_->rightAnchor(), gap),
        cancelBtn_->widthAnchor().constraintEqualToConstant(cancelWidth),
        cancelBtn_->rightAnchor().constraintEqualToAnchor(rightAnchor()),
        cancelBtn_->topAnchor().constraintEqualToAnchor(topAnchor()),
        cancelBtn_->bottomAnchor().constraintEqualToAnchor(bottomAnchor()),
        bgView_->leftAnchor().constraintEqualToAnchor(leftAnchor()),
        bgView_->rightAnchor().constraintEqualToAnchorConstant(cancelBtn_->leftAnchor(), -gap),
        bgView_->topAnchor().constraintEqualToAnchor(topAnchor()),
        bgView_->bottomAnchor().constraintEqualToAnchor(bottomAnchor()),
    });
}

bool AllCoursePlayBackSearchView::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField&,
                                                                                          ui::TextRange,
                                                                                          const std::string&) {
    std::fprintf(stderr, "%s[行号:%d] 输入变化\n", __func__, __LINE__);
    return true;
}

bool AllCoursePlayBackSearchView::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    if (auto d = delegate()) d->searchViewSearchTextChangedAndToSearch(textField.text());
    return true;
}

void AllCoursePlayBackSearchView::cancelBtnClick() {
    std::fprintf(stderr, "%s[行号:%d] cancelBtnClick\n", __func__, __LINE__);
    searchTextField_->setText("");
    if (searchTextField_->isEditing()) searchTextField_->resignFirstResponder();
    if (auto d = delegate()) d->searchViewCancelClick(*cancelBtn_);
}

}  // namespace kvr
