#pragma once
// A vertical list of rows in sections, built on the scroll view: only the rows in view have
// cells, which are handed back for reuse as they scroll out. Heights are fixed, asked of
// the delegate, or measured from the cell's constraints (estimated until shown).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableViewCell.h"

namespace ui {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic = 100 };
enum class TableViewCellSeparatorStyle { None, SingleLine, SingleLineEtched };

// A height that asks the cell (rows) or the title (headers) for its own.
constexpr Float TableViewAutomaticDimension = -1;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual long tableViewNumberOfRowsInSection(TableView& tableView, long section) = 0;
    virtual TableViewCellPtr tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
    // Optional from here on.
    virtual long numberOfSectionsInTableView(TableView& tableView) {
        (void)tableView;
        return 1;
    }
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView& tableView, long section) {
        (void)tableView, (void)section;
        return std::nullopt;
    }
    virtual std::optional<std::string> tableViewTitleForFooterInSection(TableView& tableView, long section) {
        (void)tableView, (void)section;
        return std::nullopt;
    }
    virtual bool tableViewCanEditRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
        return true;
    }
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(TableView& tableView, TableViewCellEditingStyle style,
                                                              const IndexPath& indexPath) {
        (void)tableView, (void)style, (void)indexPath;
    }
};

// Every operation is optional; nullopt answers mean "use the table's own setting".
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<Float> tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<Float> tableViewEstimatedHeightForRowAtIndexPath(TableView& tableView,
                                                                           const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<Float> tableViewHeightForHeaderInSection(TableView& tableView, long section) {
        (void)tableView, (void)section;
        return std::nullopt;
    }
    virtual std::optional<Float> tableViewHeightForFooterInSection(TableView& tableView, long section) {
        (void)tableView, (void)section;
        return std::nullopt;
    }
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView& tableView, long section) {
        (void)tableView, (void)section;
        return nullptr;
    }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView& tableView, long section) {
        (void)tableView, (void)section;
        return nullptr;
    }
    virtual void tableViewWillDisplayCellForRowAtIndexPath(TableView& tableView, TableViewCell& cell,
                                                           const IndexPath& indexPath) {
        (void)tableView, (void)cell, (void)indexPath;
    }
    virtual void tableViewDidEndDisplayingCellForRowAtIndexPath(TableView& tableView, TableViewCell& cell,
                                                                const IndexPath& indexPath) {
        (void)tableView, (void)cell, (void)indexPath;
    }
    // Return another path to select that one, nullopt to select nothing.
    virtual std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView& tableView,
                                                                       const IndexPath& indexPath) {
        (void)tableView;
        return indexPath;
    }
    virtual void tableViewDidSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
    }
    virtual void tableViewDidDeselectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
    }
    virtual bool tableViewShouldHighlightRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
        return true;
    }
    virtual TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TableView& tableView,
                                                                             const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
        TableView& tableView, const IndexPath& indexPath) {
        (void)tableView, (void)indexPath;
        return std::nullopt;
    }
};

class TableView : public ScrollView {
public:
    static std::shared_ptr<TableView> create(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain) {
        return make<TableView>(frame, style);
    }
    ~TableView() override;

    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(const std::weak_ptr<TableViewDelegate>& delegate);

    // --- Heights ---
    Float rowHeight() const { return rowHeight_; }
    void setRowHeight(Float height);
    Float estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(Float height);
    Float sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(Float height);
    Float sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(Float height);

    // Above the first section and below the last, as wide as the table, their own height.
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    // --- Separators ---
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& inset);

    // --- Cells and reuse ---
    using CellFactory = std::function<TableViewCellPtr(const std::string& reuseIdentifier)>;
    void registerCellFactoryForCellReuseIdentifier(CellFactory factory, const std::string& identifier);
    template <class Cell>
    void registerClassForCellReuseIdentifier(const std::string& identifier) {
        registerCellFactoryForCellReuseIdentifier(
            [](const std::string& id) -> TableViewCellPtr { return Cell::create(TableViewCellStyle::Default, id); },
            identifier);
    }
    // A cell waiting for reuse, else a new one of the registered class, else nullptr.
    TableViewCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier);
    // As above, but always a cell when the identifier is registered.
    TableViewCellPtr dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier,
                                                                  const IndexPath& indexPath);

    // --- Data ---
    // Subclasses that keep state about rows (an open row, say) drop it here.
    virtual void reloadData();
    void reloadSectionsWithRowAnimation(const std::vector<long>& sections, TableViewRowAnimation animation);
    void reloadRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    // The data source must already answer with the new counts; when it does not, the whole
    // table is reloaded from what it answers.
    void insertRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPathsWithRowAnimation(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void insertSectionsWithRowAnimation(const std::vector<long>& sections, TableViewRowAnimation animation);
    void deleteSectionsWithRowAnimation(const std::vector<long>& sections, TableViewRowAnimation animation);
    // Changes in between are checked against the data source once, at the end. Row deletes
    // in between name rows as they were before the batch, row inserts as they are after it.
    void beginUpdates();
    void endUpdates();

    long numberOfSections() const { return static_cast<long>(sections_.size()); }
    long numberOfRowsInSection(long section) const;

    // --- Geometry ---
    Rect rectForSection(long section) const;
    Rect rectForHeaderInSection(long section) const;
    Rect rectForFooterInSection(long section) const;
    Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    std::vector<IndexPath> indexPathsForRowsInRect(const Rect& rect) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    // Visible only.
    TableViewCellPtr cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::vector<TableViewCellPtr> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::shared_ptr<View> headerViewForSection(long section) const;
    std::shared_ptr<View> footerViewForSection(long section) const;
    void scrollToRowAtIndexPathAtScrollPositionAnimated(const IndexPath& indexPath, TableViewScrollPosition position,
                                                        bool animated);

    // --- Selection ---
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on);
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool on) { allowsSelectionDuringEditing_ = on; }
    std::optional<IndexPath> indexPathForSelectedRow() const;
    const std::vector<IndexPath>& indexPathsForSelectedRows() const { return selected_; }
    // No delegate calls, as on the phone.
    void selectRowAtIndexPathAnimatedScrollPosition(const std::optional<IndexPath>& indexPath, bool animated,
                                                    TableViewScrollPosition position);
    void deselectRowAtIndexPathAnimated(const IndexPath& indexPath, bool animated);

    // --- Editing ---
    bool isEditing() const { return editing_; }
    void setEditing(bool on) { setEditingAnimated(on, false); }
    void setEditingAnimated(bool on, bool animated);
    // The row showing its swipe-to-delete button.
    std::optional<IndexPath> indexPathForDeleteConfirmation() const { return confirming_; }
    // What a leftward swipe on a row does: shows its delete button (false when the row
    // cannot be deleted).
    bool beginSwipeToDeleteAtIndexPath(const IndexPath& indexPath);
    void endSwipeToDelete();
    // Title of the delete button: the delegate's, else "Delete".
    std::string deleteConfirmationTitleForRowAtIndexPath(const IndexPath& indexPath);

    // Cells made through the registered factories since the table was created.
    long cellsCreatedByFactories() const { return factoryCells_; }

    void layoutSubviews() override;
    void touchesBeganWithEvent(const TouchSet& touches, Event* event) override;
    void touchesMovedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesEndedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesCancelledWithEvent(const TouchSet& touches, Event* event) override;
    void setFrame(const Rect& frame) override;
    void setBounds(const Rect& bounds) override;

protected:
    TableView(const Rect& frame, TableViewStyle style);
    void init() override;
    void contentOffsetDidChange() override;

private:
    struct Section {
        long rows = 0;
        Float header = 0, footer = 0;
        std::optional<std::string> headerTitle, footerTitle;
        std::vector<Float> heights;
        std::vector<bool> measured;
        std::vector<Float> tops;  // row tops relative to the section top
        Float top = 0;            // in content coordinates
        Float height = 0;
    };
    struct SectionViews {
        std::shared_ptr<View> header, footer;
    };

    Float defaultHeaderHeight(long section, const Section& s) const;
    Float defaultFooterHeight(long section, const Section& s) const;
    Float initialRowHeight(const IndexPath& ip);
    bool usesAutomaticHeight(const IndexPath& ip, std::optional<Float>* fixed);
    Section loadSection(long section);
    void layoutSections();
    void tile();
    void showCell(const IndexPath& ip);
    void recycle(const IndexPath& ip, const TableViewCellPtr& cell);
    void recycleAll();
    Float measureCell(TableViewCell& cell, Float width);
    void placeSectionViews();
    std::shared_ptr<View> makeTitleView(const std::string& title, bool header);
    bool checkCounts();
    void shiftRows(long section, long from, long delta);
    // False when a path lies outside the rows (the caller then reloads).
    bool applyRowInserts(std::vector<IndexPath> paths);
    bool applyRowDeletes(std::vector<IndexPath> paths);
    // Applies at once, or keeps for the end of the open batch.
    void changeRows(const std::vector<IndexPath>& paths, std::vector<IndexPath>& batch,
                    bool (TableView::*apply)(std::vector<IndexPath>));
    TableViewCellPtr cellAtPoint(Point point) const;
    bool showDeleteConfirmationAt(const IndexPath& ip);
    void prepareEditing(TableViewCell& cell, const IndexPath& ip);
    void userSelect(const IndexPath& ip);

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    Float rowHeight_ = 44;
    Float estimatedRowHeight_ = 0;
    Float sectionHeaderHeight_;
    Float sectionFooterHeight_;
    std::shared_ptr<View> tableHeaderView_, tableFooterView_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::white(0.78);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    std::map<std::string, CellFactory> factories_;
    std::map<std::string, std::vector<TableViewCellPtr>> reusable_;
    std::vector<Section> sections_;
    std::map<IndexPath, TableViewCellPtr> visible_;
    std::map<long, SectionViews> sectionViews_;
    std::vector<IndexPath> selected_;
    std::optional<IndexPath> confirming_;
    std::weak_ptr<TableViewCell> highlighted_;
    std::shared_ptr<class SwipeGestureRecognizer> swipe_;
    Float rowsTop_ = 0;  // below the table header
    bool loaded_ = false;
    bool tiling_ = false;
    int updateDepth_ = 0;
    // Row changes of the open batch: deletes name rows as they were before it, inserts as
    // they are after it, so they are applied at its end, deletes first.
    std::vector<IndexPath> batchDeletes_, batchInserts_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool allowsSelectionDuringEditing_ = false;
    bool editing_ = false;
    long factoryCells_ = 0;
};

}  // namespace ui
