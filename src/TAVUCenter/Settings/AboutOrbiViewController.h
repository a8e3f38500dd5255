/*
 * Declares a screen driven by its own table callbacks and the web page that it can push. The
 * service model, header and footer are made on first request by their getters and kept in the
 * fields below, while the table and the © label come from createViews. The rows depend on the
 * service model, so a new model has to pass through initDataSource and a table reload before it is
 * seen.
 */
#pragma once
// The about screen: logo and version, the edition's row (the service hotline in this
// edition, the feature introduction in the other) and a © line. The introduction page
// is the web screen of the other edition.

#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Base/Web/BaseWebViewController.h"
#include "Platform/UI/TableView.h"
#include "UserInformation/Cells/DetailedInformationCellModel.h"

namespace kvr {

class SysServiceModel;

class AboutOrbiViewController : public BaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    // The constructor is protected, so screens are made here and are held by a shared_ptr, which
    // sharedAs in the callbacks relies on.
    static std::shared_ptr<AboutOrbiViewController> create() { return ui::make<AboutOrbiViewController>(); }

    KVR_CLASS_NAME(AboutOrbiViewController)

    static std::string getCurrentVersion();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    const std::shared_ptr<ui::Label>& copyrightLabel() const { return copyrightLabel_; }
    const std::vector<std::vector<DetailedInformationCellModelPtr>>& sectionArray() const { return sectionArray_; }
    const std::string& aboutTitle() const { return aboutTitle_; }
    // Returns a reference to the field, which a service reply may replace; copy the pointer to
    // keep one particular model.
    const std::shared_ptr<SysServiceModel>& sysServiceModel();
    const std::shared_ptr<ui::View>& headerView();
    const std::shared_ptr<ui::View>& footerView();

    void viewDidLoad() override;
    void createViews() override;
    void initDataSource();
    void requestSysServices();
    // Accepts an empty number; the device decides which message follows.
    void callPhone(const std::string& number);

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;

protected:
    AboutOrbiViewController() = default;

private:
    std::shared_ptr<ui::TableView> tableView_;
    // Outer index is the section, inner index the row.
    std::vector<std::vector<DetailedInformationCellModelPtr>> sectionArray_;
    std::string aboutTitle_;
    std::shared_ptr<SysServiceModel> sysServiceModel_;
    // Null until headerView() is first called; the footer works likewise and is never built by
    // createViews in the TAV edition.
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::View> footerView_;
    std::shared_ptr<ui::Label> copyrightLabel_;
};

// Fetches its own address after loading, so whoever pushes it sets only the page options.
class IntroductionWebViewController : public BaseWebViewController {
public:
    static std::shared_ptr<IntroductionWebViewController> create() {
        return ui::make<IntroductionWebViewController>();
    }

    KVR_CLASS_NAME(IntroductionWebViewController)

    void viewDidLoad() override;

protected:
    IntroductionWebViewController() = default;
};

}  // namespace kvr
