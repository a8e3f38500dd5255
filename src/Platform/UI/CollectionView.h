/*
 * Joins three outside parties: a data source that gives counts and cells, a layout that turns
 * counts into frames, and a delegate that is asked about selection and told of display. The view
 * owns its layout but holds the other two weakly, so someone else must keep them alive. The layout
 * reads section and item counts back from the view, so counts must be loaded before the layout
 * prepares, and the layout prepared before frames are looked up. Factories must be registered
 * under an identifier before the data source dequeues with it.
 */
#pragma once
// A scroll view of items in sections placed by a layout object; only the items and
// supplementary views in view have views, which are reused as they scroll out.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewLayout.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollView.h"

namespace ui {

class CollectionView;

// One bit for each value, so that a vertical and a horizontal position can be combined in one
// argument: Top | Left is 1 | 8 = 9.
enum CollectionViewScrollPosition : unsigned {
    CollectionViewScrollPositionNone = 0,
    CollectionViewScrollPositionTop = 1u << 0,
    CollectionViewScrollPositionCenteredVertically = 1u << 1,
    CollectionViewScrollPositionBottom = 1u << 2,
    CollectionViewScrollPositionLeft = 1u << 3,
    CollectionViewScrollPositionCenteredHorizontally = 1u << 4,
    CollectionViewScrollPositionRight = 1u << 5,
};

// The item count and the cell are pure virtual and must be supplied; the other two have defaults
// that give one section and no supplementary views.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual long collectionViewNumberOfItemsInSection(CollectionView& collectionView, long section) = 0;
    virtual CollectionViewCellPtr collectionViewCellForItemAtIndexPath(CollectionView& collectionView,
                                                                       const IndexPath& indexPath) = 0;
    // Optional from here on.
    virtual long numberOfSectionsInCollectionView(CollectionView& collectionView) {
        (void)collectionView;
        return 1;
    }
    // The flow layout uses row 0 for both the header and the footer of a section, so `kind` is
    // what tells them apart. It reserves their room from the reference sizes alone, so returning
    // nullptr here does not close the gap.
    virtual std::shared_ptr<CollectionReusableView> collectionViewViewForSupplementaryElementOfKindAtIndexPath(
        CollectionView& collectionView, const std::string& kind, const IndexPath& indexPath) {
        (void)collectionView, (void)kind, (void)indexPath;
        return nullptr;
    }
};

// Every operation is optional.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    // The default lets selection go ahead, so a delegate overrides this just to refuse some items.
    virtual bool collectionViewShouldSelectItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath) {
        (void)collectionView, (void)indexPath;
        return true;
    }
    virtual bool collectionViewShouldHighlightItemAtIndexPath(CollectionView& collectionView,
                                                              const IndexPath& indexPath) {
        (void)collectionView, (void)indexPath;
        return true;
    }
    virtual void collectionViewDidSelectItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath) {
        (void)collectionView, (void)indexPath;
    }
    virtual void collectionViewDidDeselectItemAtIndexPath(CollectionView& collectionView, const IndexPath& indexPath) {
        (void)collectionView, (void)indexPath;
    }
    virtual void collectionViewWillDisplayCellForItemAtIndexPath(CollectionView& collectionView,
                                                                 CollectionViewCell& cell, const IndexPath& indexPath) {
        (void)collectionView, (void)cell, (void)indexPath;
    }
    // This call and the one above lend the cell by reference. Cells are reused for other items, so
    // a listener should key its own state by indexPath and not by the cell.
    virtual void collectionViewDidEndDisplayingCellForItemAtIndexPath(CollectionView& collectionView,
                                                                      CollectionViewCell& cell,
                                                                      const IndexPath& indexPath) {
        (void)collectionView, (void)cell, (void)indexPath;
    }
};

class CollectionView : public ScrollView {
public:
    // The constructor is protected, which makes this the way for outside code to get a view, held
    // by shared_ptr from the start.
    static std::shared_ptr<CollectionView> create(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout) {
        return make<CollectionView>(frame, std::move(layout));
    }
    ~CollectionView() override;

    // A reference to the member itself, so it shows the new layout after a change; copy the
    // pointer to keep hold of the old one.
    const std::shared_ptr<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
        setCollectionViewLayoutAnimated(std::move(layout), false);
    }
    void setCollectionViewLayoutAnimated(std::shared_ptr<CollectionViewLayout> layout, bool animated);

    // Locks the weak reference, so the result is null once the data source is gone and must be
    // tested before use. Holding the result keeps the object alive for the length of a call.
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    // The flow layout fetches this in each prepareLayout and casts it to
    // CollectionViewDelegateFlowLayout, so one delegate object can both handle selection and
    // supply sizes and spacing.
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return collectionDelegate_.lock(); }
    // Also the scroll view's delegate (and the flow layout's, when it answers those).
    void setDelegate(const std::weak_ptr<CollectionViewDelegate>& delegate);

    // --- Reuse ---
    using CellFactory = std::function<CollectionViewCellPtr()>;
    using SupplementaryFactory = std::function<std::shared_ptr<CollectionReusableView>()>;
    void registerCellFactoryForCellWithReuseIdentifier(CellFactory factory, const std::string& identifier);
    // Cell needs a static create that takes a Rect and returns a pointer convertible to
    // CollectionViewCellPtr. A subclass without its own create inherits the base one, and this
    // would then build plain CollectionViewCell objects. The empty frame is a placeholder until
    // layout attributes are applied.
    template <class Cell>
    void registerClassForCellWithReuseIdentifier(const std::string& identifier) {
        registerCellFactoryForCellWithReuseIdentifier([] { return Cell::create(Rect{}); }, identifier);
    }
    void registerFactoryForSupplementaryViewOfKindWithReuseIdentifier(SupplementaryFactory factory,
                                                                      const std::string& kind,
                                                                      const std::string& identifier);
    // The same rule holds for V::create as for cells above: a class that only inherits create
    // registers its base class. An identifier is given together with a kind, so headers and
    // footers are registered separately.
    template <class V>
    void registerClassForSupplementaryViewOfKindWithReuseIdentifier(const std::string& kind,
                                                                    const std::string& identifier) {
        registerFactoryForSupplementaryViewOfKindWithReuseIdentifier([] { return V::create(Rect{}); }, kind,
                                                                     identifier);
    }
    // nullptr only when nothing is registered under the identifier.
    CollectionViewCellPtr dequeueReusableCellWithReuseIdentifierForIndexPath(const std::string& identifier,
                                                                            const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryViewOfKindWithReuseIdentifierForIndexPath(
        const std::string& kind, const std::string& identifier, const IndexPath& indexPath);

    // --- Data ---
    void reloadData();
    void reloadSections(const std::vector<long>& sections);
    void reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths);
    void insertItemsAtIndexPaths(const std::vector<IndexPath>& paths);
    void deleteItemsAtIndexPaths(const std::vector<IndexPath>& paths);
    void performBatchUpdatesCompletion(const std::function<void()>& updates, std::function<void(bool)> completion);
    // Answers from the cached counts, not from the data source. The flow layout loops up to this
    // number when it prepares, so stale counts would give it stale sections.
    long numberOfSections() const { return static_cast<long>(counts_.size()); }
    // The flow layout sizes its item list with this; it treats a zero or negative count as a
    // section with no lines, whose insets, header and footer still take up room.
    long numberOfItemsInSection(long section) const;

    // --- Queries (visible only for views) ---
    std::vector<CollectionViewCellPtr> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    CollectionViewCellPtr cellForItemAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point point) const;
    std::shared_ptr<CollectionReusableView> supplementaryViewForElementKindAtIndexPath(const std::string& kind,
                                                                                        const IndexPath& indexPath) const;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& indexPath);
    // `position`: CollectionViewScrollPosition flags, one per axis.
    void scrollToItemAtIndexPathAtScrollPositionAnimated(const IndexPath& indexPath, unsigned position, bool animated);

    // --- Selection ---
    bool allowsSelection() const { return allowsSelection_; }
    // Stores the flag and nothing more: items already selected stay in the selection when this is
    // turned off.
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    // Likewise leaves the present selection alone, so turning this off does not cut several
    // selected items down to one.
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    // A reference to the live list. Copy it before a loop that selects or deselects, since
    // changing a vector while iterating over it can invalidate the iterators.
    const std::vector<IndexPath>& indexPathsForSelectedItems() const { return selected_; }
    // No delegate calls.
    void selectItemAtIndexPathAnimatedScrollPosition(const std::optional<IndexPath>& indexPath, bool animated,
                                                     unsigned position);
    void deselectItemAtIndexPathAnimated(const IndexPath& indexPath, bool animated);

    // Called by the layout's invalidateLayout.
    void layoutInvalidated();

    void layoutSubviews() override;
    void setFrame(const Rect& frame) override;
    void setBounds(const Rect& bounds) override;
    void touchesBeganWithEvent(const TouchSet& touches, Event* event) override;
    void touchesEndedWithEvent(const TouchSet& touches, Event* event) override;
    void touchesCancelledWithEvent(const TouchSet& touches, Event* event) override;

protected:
    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewLayout> layout);
    void init() override;
    void contentOffsetDidChange() override;

private:
    using SupplementaryKey = std::pair<std::string, IndexPath>;
    // The order of work matters here: prepareLayout builds its sections from the counts, and the
    // frames needed for tiling exist only after it has run.
    void loadCounts();
    void prepareIfNeeded();
    void tile();
    void recycleCell(const IndexPath& ip, const CollectionViewCellPtr& cell);
    void recycleAll();
    void userSelect(const IndexPath& ip);

    // Shared ownership: the view keeps its layout alive, and the layout reaches back through
    // collectionView(), whose result it tests for null before use.
    std::shared_ptr<CollectionViewLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> collectionDelegate_;
    std::map<std::string, CellFactory> cellFactories_;
    // Keyed by two strings, as a supplementary view is registered under a kind as well as an
    // identifier; the pool of reusable ones below has the same key type.
    std::map<std::pair<std::string, std::string>, SupplementaryFactory> supplementaryFactories_;
    std::map<std::string, std::vector<CollectionViewCellPtr>> reusableCells_;
    std::map<std::pair<std::string, std::string>, std::vector<std::shared_ptr<CollectionReusableView>>>
        reusableSupplementary_;
    // Being a map, it holds at most one cell for an index path and iterates in index path order,
    // whatever order the cells came in.
    std::map<IndexPath, CollectionViewCellPtr> visible_;
    // The kind has to be part of the key: a section's header and footer share the path {section,
    // 0}, so with the path alone one would displace the other.
    std::map<SupplementaryKey, std::shared_ptr<CollectionReusableView>> visibleSupplementary_;
    std::vector<long> counts_;
    // Selection is kept as paths because a cell's own selected flag is cleared by prepareForReuse
    // and cannot remember an item that has scrolled away.
    std::vector<IndexPath> selected_;
    // Weak, so that remembering the highlighted cell does not keep it alive; lock it and test for
    // null before use.
    std::weak_ptr<CollectionViewCell> highlighted_;
    bool loaded_ = false;
    // Starts true because a layout has no frames until its first prepareLayout.
    bool needsPrepare_ = true;
    bool tiling_ = false;
    // A count and not a flag, so that it can represent batches nested inside one another.
    int batchDepth_ = 0;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
};

}  // namespace ui
