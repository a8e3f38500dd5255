/*
 * Builds a header bar whose controls are created on demand and laid out with constraints in init.
 * The editing flag is fixed at construction, and init reads it to decide whether the delete button
 * joins the bar. Button taps go through weakly bound handlers to the click methods, which pass
 * them to the delegate if it is still alive. The getters create and configure their controls but
 * do not add them to the view; init does that.
 */
#include "HomeWork/Browser/HomeWorkHeaderView.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"

namespace kvr {

void HomeWorkHeaderView::init() {
    ui::View::init();
    setClipsToBounds(true);
    setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    const bool pad = ui::Screen::mainScreen().isPad();
    auto close = closeBtn();
    auto page = pageLb();
    // The subviews go in before any constraint is activated, because a constraint between two
    // views needs them in one hierarchy.
    addSubview(close);
    addSubview(page);
    // The constraints are collected first so that the editing branch can append its own and one
    // call activates them all. On a pad the page text may grow beyond 150; elsewhere it is exactly
    // 150 wide.
    std::vector<std::shared_ptr<ui::LayoutConstraint>> all = {
        close->leftAnchor().constraintEqualToAnchorConstant(leftAnchor(), 10),
        close->centerYAnchor().constraintEqualToAnchorConstant(centerYAnchor(), 10),
        close->widthAnchor().constraintEqualToConstant(30),
        close->heightAnchor().constraintEqualToConstant(30),
        page->centerXAnchor().constraintEqualToAnchor(centerXAnchor()),
        page->centerYAnchor().constraintEqualToAnchorConstant(centerYAnchor(), 10),
        pad ? page->widthAnchor().constraintGreaterThanOrEqualToConstant(150)
            : page->widthAnchor().constraintEqualToConstant(150),
        page->heightAnchor().constraintLessThanOrEqualToConstant(40),
    };
    if (isEditting_) {
        auto del = deleteBtn();
        addSubview(del);
        all.push_back(del->rightAnchor().constraintEqualToAnchorConstant(rightAnchor(), -10));
        // Both cases give the same height: the close button's centre already lies 10 below the
        // bar's centre.
        all.push_back(pad ? del->centerYAnchor().constraintEqualToAnchor(close->centerYAnchor())
                          : del->centerYAnchor().constraintEqualToAnchorConstant(centerYAnchor(), 10));
        all.push_back(del->widthAnchor().constraintEqualToConstant(30));
        all.push_back(del->heightAnchor().constraintEqualToConstant(30));
    }
    ui::LayoutConstraint::activateConstraints(all);
}

const std::shared_ptr<ui::Button>& HomeWorkHeaderView::closeBtn() {
    if (!closeBtn_) {
        closeBtn_ = ui::Button::create();
        closeBtn_->setTranslatesAutoresizingMaskIntoConstraints(false);
        closeBtn_->setImageForState(BaseHelper::themeImageWithImageName("backBarButtonItemIcon"), ui::ControlStateNormal);
        // The view owns the button and the button keeps the handler, so capturing a strong pointer
        // here would form a cycle and neither would be freed.
        std::weak_ptr<HomeWorkHeaderView> weak = sharedAs<HomeWorkHeaderView>();
        closeBtn_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->closeBtnClick();
            },
            ui::ControlEventTouchUpInside);
    }
    return closeBtn_;
}

const std::shared_ptr<ui::Label>& HomeWorkHeaderView::pageLb() {
    if (!pageLb_) {
        pageLb_ = ui::Label::create();
        pageLb_->setTranslatesAutoresizingMaskIntoConstraints(false);
        pageLb_->setFont(ui::Font::systemFontOfSize(ui::Screen::mainScreen().isPad() ? 15 : 13));
        pageLb_->setTextAlignment(ui::TextAlignment::Center);
    }
    return pageLb_;
}

const std::shared_ptr<ui::Button>& HomeWorkHeaderView::deleteBtn() {
    if (!deleteBtn_) {
        deleteBtn_ = ui::Button::create();
        // Without this, constraints derived from the button's frame would compete with those init
        // activates.
        deleteBtn_->setTranslatesAutoresizingMaskIntoConstraints(false);
        deleteBtn_->setImageForState(BaseHelper::themeImageWithImageName("/Homework/homework_delete"),
                                     ui::ControlStateNormal);
        std::weak_ptr<HomeWorkHeaderView> weak = sharedAs<HomeWorkHeaderView>();
        deleteBtn_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->deleteBtnClick();
            },
            ui::ControlEventTouchUpInside);
    }
    return deleteBtn_;
}

// Goes through the getter, so the label exists whenever text is set.
void HomeWorkHeaderView::setPage(const std::string& text) { pageLb()->setText(text); }

void HomeWorkHeaderView::closeBtnClick() {
    std::fprintf(stderr, "%s[行号:%d] closeBtnClick\n", __func__, __LINE__);
    // The local pointer keeps the delegate alive during the call. closeBtn_ can be dereferenced
    // because this method runs from that button's own handler.
    if (auto d = delegate()) d->homeWorkHeaderViewCloseBtnClicked(*closeBtn_);
}

void HomeWorkHeaderView::deleteBtnClick() {
    std::fprintf(stderr, "%s[行号:%d] deleteBtnClick\n", __func__, __LINE__);
    if (auto d = delegate()) d->homeWorkHeaderViewDeleteBtnClicked(*deleteBtn_);
}

}  // namespace kvr
