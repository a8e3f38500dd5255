#pragma once
// A narrow strip of index titles in equal rows beside a long list; a finger on the strip
// reports the index of the title under it to the observer.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Label;
}

namespace kvr {

class IndexNavigatorViewDelegate {
public:
    virtual ~IndexNavigatorViewDelegate() = default;
    // The position of the touched title in the sorted titles.
    virtual void selectedIndex(long index) = 0;
};

class IndexNavigatorView : public ui::View {
public:
    // Makes a label for one (sorted) title instead of the built-in one; the view does not
    // frame such a label.
    using TitleLabelGenerateBlock = std::function<std::shared_ptr<ui::Label>(const std::string& title)>;

    static std::shared_ptr<IndexNavigatorView> initWithFrame(const ui::Rect& frame);

    const std::vector<std::string>& indexTitleArr() const { return indexTitleArr_; }
    // Stores the titles sorted by character code and rebuilds the labels.
    void setIndexTitleArr(const std::vector<std::string>& titles);

    std::shared_ptr<IndexNavigatorViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<IndexNavigatorViewDelegate>& delegate) { delegate_ = delegate; }
    void setTitleLabelGenerateBlock(TitleLabelGenerateBlock block) { titleLabelGenerateBlock_ = std::move(block); }

    const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<ui::View> view) { backgroundView_ = std::move(view); }
    const std::vector<std::shared_ptr<ui::Label>>& indexTitleLabelArr() const { return indexTitleLabelArr_; }

    // The first label, top first, whose frame holds the touch; nullptr when none does.
    std::shared_ptr<ui::Label> getLabelTouchedBy(const ui::Touch& touch) const;
    // Reports the title under the touch; a touch on no title reports nothing.
    void touchAction(const ui::TouchSet& touches);

    void touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesMovedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesCancelledWithEvent(const ui::TouchSet& touches, ui::Event* event) override;

protected:
    explicit IndexNavigatorView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    std::vector<std::string> indexTitleArr_;
    std::weak_ptr<IndexNavigatorViewDelegate> delegate_;
    TitleLabelGenerateBlock titleLabelGenerateBlock_;
    std::shared_ptr<ui::View> backgroundView_;
    std::vector<std::shared_ptr<ui::Label>> indexTitleLabelArr_;
};

}  // namespace kvr
