#include "TAVCourse/Appraisal/AppraisalFormSheet.h"

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Images/UIImageCategory.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/UI/NavigationBar.h"

namespace kvr {

std::shared_ptr<BaseNavigationController> AppraisalFormSheet::presentFromViewController(
    const std::shared_ptr<ui::ViewController>& presenter, const std::shared_ptr<ui::ViewController>& screen,
    std::function<void()> completion) {
    if (!presenter || !screen) return nullptr;
    auto nav = BaseNavigationController::initWithRootViewController(screen);
    nav->navigationBar()->setBackgroundImageForBarMetrics(UIImageCategory::imageWithColor(ui::Color::whiteColor()),
                                                          ui::BarMetrics::Default);
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    presenter->presentViewControllerAnimatedCompletion(nav, true, std::move(completion));
    return nav;
}

void AppraisalFormSheet::styleNavigationBarOf(const std::shared_ptr<ui::ViewController>& screen) {
    auto nav = screen ? screen->navigationController() : nullptr;
    if (!nav) return;
    const auto& bar = nav->navigationBar();
    bar->setBackgroundImageForBarMetrics(UIImageCategory::imageWithColor(ui::Color::whiteColor()),
                                         ui::BarMetrics::Default);
    auto line = ui::View::create({0, 43.5, bar->bounds().size.width, 0.5});
    line->setBackgroundColor(UIColorCategory::colorWithHexadecimal("cccccc"));
    line->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
    bar->addSubview(line);
}

}  // namespace kvr
