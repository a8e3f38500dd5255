#include "TAVCourse/Appraisal/CommentRateTypeSelectedView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {

const ui::Color kRateFill = ui::Color::rgb255(228, 126, 17);
const ui::Color kRateBorder = ui::Color::rgb255(196, 196, 196, 0.5);

}  // namespace

void CommentRateTypeSelectedView::init() {
    View::init();
    setBackgroundColor(ui::Color::whiteColor());
    editable_ = true;
    titleLbl_ = ui::Label::create();
    titleLbl_->setText("总体评价");
    titleLbl_->setFont(ui::Font::systemFontOfSize(17));
    addSubview(titleLbl_);
    struct Choice {
        std::shared_ptr<ui::Button>* button;
        const char* title;
        const char* image;
        const char* selected;
        std::int64_t value;
    };
    const Choice choices[] = {{&goodButton_, "好评", "goodComment", "goodComment_selected", 1},
                              {&notBadButton_, "中评", "notBadComment", "notBadComment_selected", 2},
                              {&badButton_, "差评", "badComment", "badComment_selected", 3}};
    std::weak_ptr<CommentRateTypeSelectedView> weak = sharedAs<CommentRateTypeSelectedView>();
    for (const Choice& c : choices) {
        auto button = ui::Button::create();
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
        const std::int64_t value = c.value;
        button->addTargetActionForControlEvents(
            [weak, value](ui::Control&) {
                if (auto self = weak.lock()) self->apply(value);
            },
            ui::ControlEventTouchUpInside);
        button->setImageForState(BaseHelper::themeImageWithImageName(c.image), ui::ControlStateNormal);
        button->setImageForState(BaseHelper::themeImageWithImageName(c.selected), ui::ControlStateSelected);
        button->setTitleForState(c.title, ui::ControlStateNormal);
        button->layer()->setBorderWidth(1);
        button->setClipsToBounds(true);
        button->layer()->setCornerRadius(5);
        button->setTitleColorForState(ui::Color::rgb255(136, 136, 136), ui::ControlStateNormal);
        button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateSelected);
        button->layer()->setBorderColor(kRateBorder);
        button->setImageEdgeInsets({0, -10, 0, 0});
        addSubview(button);
        *c.button = button;
    }
}

void CommentRateTypeSelectedView::layoutSubviews() {
    View::layoutSubviews();
    const ui::Size size = bounds().size;
    titleLbl_->setFrame({20, 0, std::max<ui::Float>(size.width - 20, 0), size.height});
    const ui::Float w = 90, h = 40, y = (size.height - h) / 2;
    const ui::Float badX = size.width - 15 - w, notBadX = badX - 10 - w, goodX = notBadX - 10 - w;
    badButton_->setFrame({badX, y, w, h});
    notBadButton_->setFrame({notBadX, y, w, h});
    goodButton_->setFrame({goodX, y, w, h});
}

void CommentRateTypeSelectedView::setSelectedIndex(std::int64_t index) {
    selectedIndex_ = index;
    if (index >= 1 && index <= 3) apply(index);
}

void CommentRateTypeSelectedView::setEditable(bool editable) {
    editable_ = editable;
    for (auto* b : {&goodButton_, &notBadButton_, &badButton_}) (*b)->setUserInteractionEnabled(editable);
}

void CommentRateTypeSelectedView::apply(std::int64_t choice) {
    selectedIndex_ = choice;
    std::int64_t value = 1;
    for (auto* b : {&goodButton_, &notBadButton_, &badButton_}) {
        const bool chosen = value++ == choice;
        (*b)->setSelected(chosen);
        (*b)->setBackgroundColor(chosen ? kRateFill : ui::Color::whiteColor());
        (*b)->layer()->setBorderWidth(chosen ? 0 : 1);
    }
}

}  // namespace kvr
