#pragma once
// The reusable views of a collection view: the base of cells and of the supplementary
// (header and footer) views, and the cell with its content view and selection looks.

#include <memory>
#include <string>

#include "Platform/UI/CollectionViewLayout.h"
#include "Platform/UI/View.h"

namespace ui {

class CollectionReusableView : public View {
public:
    static std::shared_ptr<CollectionReusableView> create(const Rect& frame = {}) {
        return make<CollectionReusableView>(frame);
    }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called before a dequeued view is handed out again.
    virtual void prepareForReuse() {}
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);

protected:
    explicit CollectionReusableView(const Rect& frame) : View(frame) {}

private:
    friend class CollectionView;
    std::string reuseIdentifier_;
};

class CollectionViewCell : public CollectionReusableView {
public:
    static std::shared_ptr<CollectionViewCell> create(const Rect& frame = {}) { return make<CollectionViewCell>(frame); }

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // Shown under the content while selected or highlighted.
    std::shared_ptr<View> selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool on);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool on);

    void prepareForReuse() override;
    void layoutSubviews() override;

protected:
    explicit CollectionViewCell(const Rect& frame) : CollectionReusableView(frame) {}
    void init() override;

private:
    void updateLooks();

    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

using CollectionViewCellPtr = std::shared_ptr<CollectionViewCell>;

}  // namespace ui
