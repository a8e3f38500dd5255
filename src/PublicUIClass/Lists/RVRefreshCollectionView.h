#pragma once
// The collection twin of RVRefreshTableView; its no-more-data changes show a hidden footer
// first.

#include <memory>

#include "Base/Refresh/RefreshEnds.h"
#include "Platform/UI/CollectionView.h"

namespace kvr {

class RVRefreshCollectionView : public ui::CollectionView, public RefreshEnds {
public:
    static std::shared_ptr<RVRefreshCollectionView> create(const ui::Rect& frame,
                                                           std::shared_ptr<ui::CollectionViewLayout> layout) {
        return ui::make<RVRefreshCollectionView>(frame, std::move(layout));
    }

    void noticeNoMoreData() override;
    void resetNoMoreData() override;

protected:
    RVRefreshCollectionView(const ui::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout)
        : ui::CollectionView(frame, std::move(layout)) {}
    std::shared_ptr<ui::ScrollView> refreshScrollView() const override {
        return std::const_pointer_cast<RVRefreshCollectionView>(sharedAs<RVRefreshCollectionView>());
    }
};

}  // namespace kvr
