/*
 * Records the frame's size before running the hooks from init.
 */
#include "Base/Screens/BaseView.h"

namespace kvr {

void BaseView::init() {
    ui::View::init();
    viewSize_ = frame().size;
    createFields();
    createViews();
    createEvents();
    loadDatas();
}

}  // namespace kvr
