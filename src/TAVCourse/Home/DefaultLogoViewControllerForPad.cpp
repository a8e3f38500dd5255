/*
 * Places one logo at a computed position when the view loads, then clears the navigation bar's
 * line on appearing and draws a grey one on leaving. The bar belongs to the navigation controller,
 * so the two appearance methods must stay paired or the clear line would outlast this page.
 */
#include "TAVCourse/Home/DefaultLogoViewControllerForPad.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "Base/Screens/BaseSplitViewController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "TAVCourse/Home/CourseHomeCellStyle.h"

namespace kvr {

void DefaultLogoViewControllerForPad::viewDidLoad() {
    BaseViewController::viewDidLoad();
    navItemIsLeftAndNavTextAndViewBlockAndAction(true, "", [](ui::Button& button) { button.setHidden(true); }, {});
    addSubviews();
}

void DefaultLogoViewControllerForPad::addSubviews() {
    // Centred in the detail column beside the list.
    const ui::Float width = BaseSplitViewController::detailColumnWidth();
    // Half of the width left over by the 100 wide logo goes to its left: a 700 wide column gives x
    // = 300.
    auto logo = ui::ImageView::create(ui::Rect((width - 100) / 2, 160, 100, 100));
    logo->setImage(BaseHelper::themeImageWithImageName("logo_grayColor"));
    view()->addSubview(logo);
}

void DefaultLogoViewControllerForPad::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->navigationBar()->setShadowImage(
            UIImageCategory::imageWithColorFrame(ui::Color::clear(), ui::Rect(0, 0, 1, 1)));
}

// Puts in a fixed grey image rather than the one that was there before viewWillAppear.
void DefaultLogoViewControllerForPad::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (auto nav = navigationController())
        nav->navigationBar()->setShadowImage(UIImageCategory::imageWithColorFrame(
            CourseHomeCellStyle::hex("dddddd"), ui::Rect(0, 0, 0.5, 0.5)));
}

}  // namespace kvr
