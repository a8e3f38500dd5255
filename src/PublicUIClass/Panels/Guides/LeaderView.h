#pragma once
// A step-by-step guide over the whole application window: a half-transparent black layer
// with pictures at fixed points, advanced by a tap anywhere. Each guide is shown at most
// once per application version on a device: it marks itself seen the moment it shows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class LayoutConstraint;
class Window;
}  // namespace ui

namespace kvr {

// One picture of a step: a themed image name and its frame from the guide's top-left.
struct LeaderItem {
    std::string imageName;
    double left = 0, top = 0, width = 0, height = 0;
};
using LeaderStep = std::vector<LeaderItem>;

class LeaderView : public ui::View {
public:
    using VisitBlock = std::function<void(bool willShow)>;
    using CloseBlock = std::function<void()>;

    static std::shared_ptr<LeaderView> initWithKeyAndDataSource(const std::string& key,
                                                                const std::vector<LeaderStep>& steps);

    void showAndCloseBlock(VisitBlock visit, CloseBlock close);
    void show();
    bool hasVisitedLeader() const;
    void markVisitedLeader() const;
    void setShowCloseBtn(bool show);
    void setCloseBtnFrame(const ui::Rect& frame);
    void next();
    void close();
    // The guide in the application window, if any.
    static std::shared_ptr<LeaderView> leaderViewOnScreen();
    // Runs `next` once this guide has closed, or at once when it is not on screen.
    void whenClosed(std::function<void()> next);

    // "LeaderKey_<guide key>_<app version>".
    const std::string& key() const { return key_; }
    long selectIndex() const { return selectIndex_; }
    const std::shared_ptr<ui::Button>& btnBackground() const { return btnBackground_; }
    const std::shared_ptr<ui::Button>& btnClose() const { return btnClose_; }
    // The picture buttons of the step on screen.
    std::vector<std::shared_ptr<ui::Button>> itemButtons() const;

protected:
    explicit LeaderView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void initUI();
    void putOnWindow();
    std::shared_ptr<ui::Button> makeButton(const std::function<void(LeaderView&)>& action);

    std::weak_ptr<ui::Window> window_;
    std::vector<LeaderStep> dataSource_;
    long selectIndex_ = 0;
    std::string key_;
    std::shared_ptr<ui::Button> btnBackground_;
    std::shared_ptr<ui::Button> btnClose_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> closeConstraints_;  // leading, top, width, height
    bool showCloseBtn_ = false;
    VisitBlock visitBlock_;
    CloseBlock closeBlock_;
    std::vector<std::function<void()>> afterClose_;
};

}  // namespace kvr
