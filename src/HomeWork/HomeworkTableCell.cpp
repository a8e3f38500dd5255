/*
 * Builds one row of a homework list and fills it from a model: a title line, a line with date and
 * name, and a state text whose wording and colour depend on the user's role. init() creates the
 * views and constraints once through initUI(); setHomeWorkModel() afterwards changes only texts
 * and one colour, so it can run again for another model. The getters create their views on first
 * use, so a getter has to run before its member pointer is used directly. Phone and tablet differ
 * in margins, card background and the arrow.
 */
#include "HomeWork/HomeworkTableCell.h"

#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "RVUtils/NSCategory/NSDateCategory.h"
#include "TAVDatas/Model/HomeWorkModel.h"

namespace kvr {

namespace {

bool homeworkRowIsPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }
ui::Color homeworkRowGrey() { return ui::Color::rgb255(153, 153, 153); }

// Autoresizing is switched off because initUI() places these labels by constraints; left on,
// constraints derived from the frame would conflict with them.
std::shared_ptr<ui::Label> homeworkRowLabel(ui::Float size, const ui::Color& colour) {
    auto label = ui::Label::create();
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(colour);
    return label;
}

}  // namespace

// Only state 2 changes colour with the role: stateLook(2, false) gives "待批改" in green, while
// stateLook(2, true) gives "已提交" in grey. A number other than 1, 2 or 3 gives both roles the grey
// text that a student sees for state 1.
HomeworkTableCell::StateLook HomeworkTableCell::stateLook(std::int64_t homeworkType, bool student) {
    switch (homeworkType) {
        case 1: return {student ? "未提交" : "学生未提交", homeworkRowGrey()};
        case 2: return {student ? "已提交" : "待批改", student ? homeworkRowGrey() : ui::Color::rgb255(76, 177, 36)};
        case 3: return {student ? "已完成" : "已批改", homeworkRowGrey()};
        default: return {"未提交", homeworkRowGrey()};
    }
}

void HomeworkTableCell::init() {
    TableViewCell::init();
    layer()->setCornerRadius(8);
    initUI();
}

const std::shared_ptr<ui::View>& HomeworkTableCell::containView() {
    if (!containView_) {
        containView_ = ui::View::create();
        containView_->setTranslatesAutoresizingMaskIntoConstraints(false);
        // On a tablet the list draws the card behind the row.
        if (!homeworkRowIsPad()) {
            containView_->setBackgroundColor(ui::Color::whiteColor());
            containView_->layer()->setCornerRadius(8);
        }
    }
    return containView_;
}

const std::shared_ptr<ui::Label>& HomeworkTableCell::titleLabel() {
    if (!titleLabel_) titleLabel_ = homeworkRowLabel(15, ui::Color::rgb255(51, 51, 51));
    return titleLabel_;
}

const std::shared_ptr<ui::Label>& HomeworkTableCell::dateLabel() {
    if (!dateLabel_) dateLabel_ = homeworkRowLabel(13, homeworkRowGrey());
    return dateLabel_;
}

const std::shared_ptr<ui::Label>& HomeworkTableCell::statusLabel() {
    if (!statusLabel_) {
        statusLabel_ = homeworkRowLabel(14, homeworkRowGrey());
        statusLabel_->setTextAlignment(ui::TextAlignment::Right);
    }
    return statusLabel_;
}

// initUI() calls this on a tablet only, so on a phone rarrowImageView_ stays null until someone
// else calls the getter.
const std::shared_ptr<ui::ImageView>& HomeworkTableCell::rarrowImageView() {
    if (!rarrowImageView_) {
        rarrowImageView_ = ui::ImageView::create();
        rarrowImageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
        rarrowImageView_->setImage(BaseHelper::themeImageWithImageName("setting_right_arrow"));
    }
    return rarrowImageView_;
}

void HomeworkTableCell::initUI() {
    const bool pad = homeworkRowIsPad();
    const auto& content = contentView();
    // The getter call also creates containView_, which the next line dereferences. The label
    // getters below do the same for the members used in the constraints.
    content->addSubview(containView());
    auto& card = *containView_;
    card.addSubview(titleLabel());
    card.addSubview(dateLabel());
    card.addSubview(statusLabel());
    if (pad) card.addSubview(rarrowImageView());

    // The views have to be in one tree before activation, since a constraint between views without
    // a common ancestor cannot be activated; hence the addSubview calls come first.
    std::vector<std::shared_ptr<ui::LayoutConstraint>> all;
    // Negative right and bottom constants move the edge inwards. The card is 30 points narrower
    // than the content view on a phone and 20 on a tablet; it is 15 points lower in height on both
    // (15 + 0 or 5 + 10).
    all.push_back(card.leftAnchor().constraintEqualToAnchorConstant(content->leftAnchor(), pad ? 10 : 15));
    all.push_back(card.rightAnchor().constraintEqualToAnchorConstant(content->rightAnchor(), pad ? -10 : -15));
    all.push_back(card.topAnchor().constraintEqualToAnchorConstant(content->topAnchor(), pad ? 5 : 15));
    all.push_back(card.bottomAnchor().constraintEqualToAnchorConstant(content->bottomAnchor(), pad ? -10 : 0));

    // Measured from the card's top, the title takes 10 to 35 and the date 40 to 65. Nothing ties
    // the date to the card's bottom, so the labels do not set the row height: the content view
    // needs 65 + 15 = 80 points to hold both inside the card.
    all.push_back(titleLabel_->leftAnchor().constraintEqualToAnchorConstant(card.leftAnchor(), 10));
    all.push_back(titleLabel_->topAnchor().constraintEqualToAnchorConstant(card.topAnchor(), 10));
    all.push_back(titleLabel_->rightAnchor().constraintEqualToAnchorConstant(statusLabel_->leftAnchor(), -10));
    all.push_back(titleLabel_->heightAnchor().constraintEqualToConstant(25));
    all.push_back(dateLabel_->leftAnchor().constraintEqualToAnchorConstant(card.leftAnchor(), 10));
    all.push_back(dateLabel_->topAnchor().constraintEqualToAnchorConstant(titleLabel_->bottomAnchor(), 5));
    all.push_back(dateLabel_->rightAnchor().constraintEqualToAnchorConstant(statusLabel_->leftAnchor(), -10));
    all.push_back(dateLabel_->heightAnchor().constraintEqualToConstant(25));

    if (pad) {
        const ui::Float arrow = 12;
        // Measured from the card's right edge, the arrow spans -21 to -9. The state label is
        // centred 50 left of the arrow's left edge, at -71, and spans -113.5 to -28.5, so title
        // and date end at -123.5.
        all.push_back(rarrowImageView_->centerXAnchor().constraintEqualToAnchorConstant(card.rightAnchor(), -15));
        all.push_back(rarrowImageView_->centerYAnchor().constraintEqualToAnchor(card.centerYAnchor()));
        all.push_back(rarrowImageView_->widthAnchor().constraintEqualToConstant(arrow));
        all.push_back(rarrowImageView_->heightAnchor().constraintEqualToConstant(arrow));
        all.push_back(statusLabel_->centerXAnchor().constraintEqualToAnchorConstant(rarrowImageView_->leftAnchor(), -50));
        all.push_back(statusLabel_->centerYAnchor().constraintEqualToAnchor(card.centerYAnchor()));
        all.push_back(statusLabel_->widthAnchor().constraintEqualToConstant(85));
    } else {
        // Without an arrow the state label spans -85 to -15 from the card's right edge, and title
        // and date end at -95. It lines up with the top of the title instead of the card's middle.
        all.push_back(statusLabel_->centerXAnchor().constraintEqualToAnchorConstant(card.rightAnchor(), -50));
        all.push_back(statusLabel_->topAnchor().constraintEqualToAnchorConstant(card.topAnchor(), 10));
        all.push_back(statusLabel_->widthAnchor().constraintEqualToConstant(70));
    }
    all.push_back(statusLabel_->heightAnchor().constraintEqualToConstant(20));
    ui::LayoutConstraint::activateConstraints(all);
}

void HomeworkTableCell::setHomeWorkModel(std::shared_ptr<HomeWorkModel> model) {
    homeWorkModel_ = std::move(model);
    // The null model has already been stored, so homeWorkModel() returns null while the old texts
    // stay visible.
    if (!homeWorkModel_) return;
    const auto& hw = *homeWorkModel_;
    titleLabel()->setText(hw.title().value_or("") + "   " + hw.subTitle().value_or(""));
    const bool student = VNTGlobal::sharedVNTGlobal()->getIsStudent();
    const StateLook look = stateLook(hw.homeworkType(), student);
    statusLabel()->setText(look.text);
    // The colour is set with every model because a row that showed the green state would otherwise
    // keep it for the next one.
    statusLabel_->setTextColor(look.colour);
    // A homework without a date or a name shows what it has, without the blanks between.
    const std::string date = hw.dt() ? NSDateCategory::stringFromDateFormat(hw.dt(), 3) : "";
    // A student sees teaName(), another role stuName(); an absent name becomes empty text, which
    // the next line handles.
    const std::string name = (student ? hw.teaName() : hw.stuName()).value_or("");
    dateLabel()->setText(date.empty() || name.empty() ? date + name : date + "   " + name);
}

}  // namespace kvr
