/*
 * Declares the controller together with the listener interface it reports to. Create it, set the
 * delegate, title and rows, then present it; the setters work before the view is loaded, because
 * they touch only the stored values and the table.
 */
#pragma once
// A one-column list of texts under an optional title, meant as the content of a popover.
// A tap on a row is reported; the controller never closes itself. Title and rows are
// forgotten when the view is about to disappear: the caller sets them before each showing.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

namespace kvr {

class KVRPopViewController;

// The callback has an empty default body, so an implementer overrides it only if it needs the
// pick. The controller is passed along so that one listener can tell several lists apart.
class MyDetailedInformationPopVCDelegate {
public:
    virtual ~MyDetailedInformationPopVCDelegate() = default;
    virtual void didSelectRowAtIndexPopViewController(long index, KVRPopViewController& controller) {
        (void)index, (void)controller;
    }
};

class KVRPopViewController : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    // Shared by the rows, their labels and a visible title header, so the labels fill their full
    // height.
    static constexpr ui::Float kRowHeight = 50;

    static std::shared_ptr<KVRPopViewController> create() { return ui::make<KVRPopViewController>(); }

    const std::optional<std::string>& titleStr() const { return titleStr_; }
    void setTitleStr(std::optional<std::string> title);
    const std::optional<std::vector<std::string>>& dataSource() const { return dataSource_; }
    void setDataSource(std::optional<std::vector<std::string>> rows);
    // Returns null once the listener has been destroyed; callers have to test the result.
    std::shared_ptr<MyDetailedInformationPopVCDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MyDetailedInformationPopVCDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    KVRPopViewController() = default;
    // Has to run before either setter, since both reload the table that is created here.
    void init() override;

private:
    // An empty string counts as no title.
    bool hasTitle() const { return titleStr_ && !titleStr_->empty(); }

    std::shared_ptr<ui::TableView> tableView_;
    // Weak, so a listener that itself holds this controller does not form an ownership cycle.
    std::weak_ptr<MyDetailedInformationPopVCDelegate> delegate_;
    std::optional<std::string> titleStr_;
    std::optional<std::vector<std::string>> dataSource_;
};

}  // namespace kvr
