/*
 * Builds the tablet's two panes and acts as the go-between for them. The list pane is created on
 * demand with this controller as its delegate, and the detail pane sits inside a navigation
 * controller placed last. A selection in the list travels through the delegate call to the detail
 * pane, which is updated in place, while a report of no rows puts one tagged cover over both panes
 * until rows arrive.
 */
#include "Messages/MessageSplitViewControllerForPad.h"

#include "Base/Screens/BaseNavigationController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Model/MessageModel.h"
#include "Messages/MessageDetailViewController.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace kvr {

// Built on the first call and reused afterwards, so the delegate and the border are set up once.
const std::shared_ptr<MessageMasterViewController>& MessageSplitViewControllerForPad::masterViewController() {
    if (!masterViewController_) {
        masterViewController_ = MessageMasterViewController::create();
        masterViewController_->setDelegate(sharedAs<MessageSplitViewControllerForPad>());
        const ui::Float height = ui::Screen::mainScreen().bounds().size.height;
        // A hairline ending at x = 360. It starts 20 points above the top and is 20 taller than
        // the screen, so its lower end meets the screen's: with a height of 1024 it runs from -20
        // to 1024.
        auto border = ui::View::create({359.5, -20, 0.5, height + 20});
        border->setBackgroundColor(ui::Color::fromHex("dddddd"));
        masterViewController_->view()->addSubview(border);
    }
    return masterViewController_;
}

void MessageSplitViewControllerForPad::viewDidLoad() {
    BaseSplitViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    initViewControllers();
}

void MessageSplitViewControllerForPad::initViewControllers() {
    auto detail = MessageDetailViewController::create();
    auto nav = BaseNavigationController::initWithRootViewController(detail);
    // The order matters: didSelectRowAtIndexPathMessageModel() looks for the detail's navigation
    // controller in the last place.
    setViewControllers({masterViewController(), nav});
}

void MessageSplitViewControllerForPad::didSelectRowAtIndexPathMessageModel(const ui::IndexPath&,
                                                                          const std::shared_ptr<MessageModel>& model) {
    if (!model || viewControllers().empty()) return;
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(viewControllers().back());
    // Reached through the navigation stack, not a stored pointer. If another kind of screen is on
    // top, the cast gives null and the selection is dropped.
    auto detail = nav ? std::dynamic_pointer_cast<MessageDetailViewController>(nav->topViewController()) : nullptr;
    if (!detail) return;
    detail->setSenderId(model->senderId());
    detail->setName(model->senderName());
}

void MessageSplitViewControllerForPad::loadMessageChatListDataSourse(bool hasRows) {
    if (!hasRows) {
        initNoMassageUI();
        return;
    }
    // Rows are back: the tag finds the cover without a member for it, and nothing happens if none
    // is up.
    if (auto cover = view()->viewWithTag(kEmptyCoverTag)) cover->removeFromSuperview();
}

void MessageSplitViewControllerForPad::initNoMassageUI() {
    // Repeated reports of an empty list must not stack covers, since one report of rows removes a
    // single one.
    if (view()->viewWithTag(kEmptyCoverTag)) return;
    auto cover = ui::View::create(view()->bounds());
    cover->setTag(kEmptyCoverTag);
    cover->setBackgroundColor(ThemeColorHelper::theNavigationBarColor());
    cover->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    const ui::Rect b = cover->bounds();
    // Centres icon and text as one block of 100 + 10 + 20 = 130 points; the 15 is half of the 30
    // below the icon. For bounds of 1024 x 768 the icon starts at (462, 319), the text at y = 429,
    // and the block ends at 449, so its middle is 384.
    auto icon = ui::ImageView::create({b.midX() - 50, b.midY() - 15 - 50, 100, 100});
    icon->setImage(BaseHelper::themeImageWithImageName("emptyDataIcon.pics/emptyDataIcon_defoliation"));
    cover->addSubview(icon);
    auto text = ui::Label::create({icon->frame().minX(), icon->frame().maxY() + 10, 100, 20});
    text->setText("暂无消息");
    text->setFont(ui::Font::systemFontOfSize(16));
    text->setTextColor(ui::Color::fromHex("bbbbbb"));
    text->setTextAlignment(ui::TextAlignment::Center);
    cover->addSubview(text);
    view()->addSubview(cover);
}

}  // namespace kvr
