/*
 * Brings up the sandbox client, then a key window whose navigation stack holds a plain root
 * screen, and takes them down in reverse. A test signs in first, then passes its screen to open,
 * which returns once the lessons are listed; only then can cellAt find rows.
 */
#pragma once
// A package detail against the loopback sandbox: a signed-in sample account, a window
// with a navigation stack, and the screen pushed on it once its replies have arrived.

#include <gtest/gtest.h>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Screens/BaseViewController.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/TableView.h"
#include "TAVCourse/PackageDetail/PkgDetailSupport.h"
#include "TAVCourse/PackageDetail/BaseSketchDetailViewController.h"

namespace kvr::pkgtest {

class PkgSandboxFixture : public kvr::testing::SandboxClientFixture {
protected:
    static constexpr const char* kPkgStudent = "13800000004";
    static constexpr const char* kPkgParent = "13800000002";

    void SetUp() override {
        SandboxClientFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is checked
        // here. Stopping early leaves window_ null, which TearDown tests for.
        if (HasFatalFailure()) return;
        window_ = ui::Window::create();
        window_->setBackgroundColor(ui::Color::whiteColor());
        window_->makeKeyAndVisible();
        nav_ = BaseNavigationController::initWithRootViewController(BaseViewController::create());
        window_->setRootViewController(nav_);
        pf::testing::runFor(0.2);
    }
    void TearDown() override {
        if (window_) {
            // The pushed screen is popped and the loop run while the client still exists; the base
            // is torn down only after window and stack are released.
            nav_->popToRootViewControllerAnimated(false);
            pf::testing::runFor(0.2);
            window_->setHidden(true);
        }
        window_.reset();
        nav_.reset();
        SandboxClientFixture::TearDown();
        pkgResetDevice();
    }

    // Pushes the screen and waits for its package and lessons.
    void open(const std::shared_ptr<BaseSketchDetailViewController>& screen, std::size_t entries) {
        nav_->pushViewControllerAnimated(screen, false);
        // A timeout leaves only this function, so the calling test carries on unless it checks for
        // itself. The entries count is the size of dataSources, which can differ by device for one
        // package.
        ASSERT_TRUE(pf::testing::runUntil(
            [&] { return !screen->tableView()->isHidden() && screen->dataSources().size() == entries; }, 10));
        pf::testing::runFor(0.3);
        screen->tableView()->layoutIfNeeded();
    }

    template <class Cell>
    std::shared_ptr<Cell> cellAt(const std::shared_ptr<BaseSketchDetailViewController>& screen, long section,
                                 long row) {
        auto table = screen->tableView();
        table->scrollToRowAtIndexPathAtScrollPositionAnimated({section, row}, ui::TableViewScrollPosition::Middle,
                                                              false);
        table->layoutIfNeeded();
        // Gives null when the row has no cell or its cell is of another type, so callers must
        // check the result.
        return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath({section, row}));
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<BaseNavigationController> nav_;
};

}  // namespace kvr::pkgtest
