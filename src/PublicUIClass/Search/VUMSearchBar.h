#pragma once
// A search bar with its own search overlay: it names the screen the search covers and the
// feeder of the results table; a target and action may be told when a search ends.

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/UI/SearchBar.h"
#include "PublicUIClass/Search/VUMSearchDisplayController.h"

namespace ui {
class ViewController;
}

namespace kvr {

class VUMSearchBar : public ui::SearchBar, public VUMSearchDisplayDelegate {
public:
    // An action the target may not answer: nullptr.
    using EndSearchAction = std::function<void()>;

    static std::shared_ptr<VUMSearchBar> initWithFrame(const ui::Rect& frame) { return ui::make<VUMSearchBar>(frame); }

    void addEndSearchTargetAction(const std::shared_ptr<void>& target, EndSearchAction action);
    // Held weakly, as the screen holding the bar is usually both.
    std::shared_ptr<void> endSearchTarget() const { return endSearchTarget_.lock(); }
    std::shared_ptr<ui::ViewController> searchDisplayContentViewController() const { return contents_.lock(); }
    // Both setters also reach a search overlay made before them.
    void setSearchDisplayContentViewController(const std::shared_ptr<ui::ViewController>& vc);
    const std::shared_ptr<VUMSearchTableViewDelegate>& searchTableViewDelegate() const { return tableDelegate_; }
    void setSearchTableViewDelegate(std::shared_ptr<VUMSearchTableViewDelegate> d);
    std::int32_t tsearchBarStyle() const { return tsearchBarStyle_; }
    void setTsearchBarStyle(std::int32_t style) { tsearchBarStyle_ = style; }

    // Made on first use from the two properties above.
    const std::shared_ptr<VUMSearchDisplayController>& searchDisplay();
    void changeCancelButtonText();
    void layoutSubviews() override;

    void searchDisplayControllerWillBeginSearch(VUMSearchDisplayController& controller) override;
    void searchDisplayControllerWillEndSearch(VUMSearchDisplayController& controller) override;

protected:
    explicit VUMSearchBar(const ui::Rect& frame) : ui::SearchBar(frame) {}
    void init() override;

private:
    std::weak_ptr<void> endSearchTarget_;
    EndSearchAction endSearchAction_;
    std::weak_ptr<ui::ViewController> contents_;
    std::shared_ptr<VUMSearchTableViewDelegate> tableDelegate_;
    std::shared_ptr<VUMSearchDisplayController> searchDisplay_;
    std::int32_t tsearchBarStyle_ = 0;
};

}  // namespace kvr
