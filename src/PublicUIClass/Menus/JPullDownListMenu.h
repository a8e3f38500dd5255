#pragma once
// A bar of equally wide filter headers. Tapping a header turns its arrow, grows the bar
// downwards and springs that header's option list open below the header row over a
// dimming mask; a pick writes the choice into the header, is reported and closes the list.
// On a tablet the list hangs in a white bubble under the header; on a phone it spans the
// screen. Any part of the application closes an open list by posting
// "DisMissJPullDownListMenuView".

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/TableView.h"

namespace kvr {

class CustomIconAndTitleButton;
class DownMenuListCell;
class ListTableView;

// One option of a filter: the name the bar shows and the screen's own object, handed back
// unchanged with the pick.
struct JPullDownMenuOption {
    std::string name;
    std::any object;
};
using JPullDownMenuOptionList = std::vector<JPullDownMenuOption>;

inline constexpr const char* kDisMissJPullDownListMenuView = "DisMissJPullDownListMenuView";

class JPullDownListMenu : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using SelectBlock = std::function<void(const JPullDownMenuOption& option, std::int64_t headerIndex)>;

    static constexpr long kHeaderTagBase = 321000;
    static constexpr ui::Float kRowHeight = 40;

    static std::shared_ptr<JPullDownListMenu> initWithFrame(const ui::Rect& frame);
    // The header titles come from the first option of each list.
    static std::shared_ptr<JPullDownListMenu> initWithFrameMenuTitleArray(
        const ui::Rect& frame, const std::vector<JPullDownMenuOptionList>& lists);
    ~JPullDownListMenu() override;

    // Builds the headers the first time; afterwards only replaces the lists (titles,
    // colours and an open list stay; the new lists show at the next opening).
    void setMenuDataArray(std::vector<JPullDownMenuOptionList> lists);
    const std::vector<JPullDownMenuOptionList>& menuDataArray() const { return menuDataArray_; }
    // Replaces the lists and sets every header title to its list's first option name;
    // collapses the list area. A header without a list gets an empty one.
    void setDefauldSelectedCellWithMenuDataArray(const std::vector<JPullDownMenuOptionList>& lists);

    void setHandleSelectDataBlock(SelectBlock block) { handleSelectDataBlock_ = std::move(block); }
    const SelectBlock& handleSelectDataBlock() const { return handleSelectDataBlock_; }

    bool isShow() const { return isShow_; }
    std::int64_t currentSelectedIndex() const { return currentSelectedIndex_; }
    ui::Float selfOriginalHeight() const { return selfOriginalHeight_; }
    ui::Float tableViewMaxHeight() const { return tableViewMaxHeight_; }
    const std::vector<std::shared_ptr<CustomIconAndTitleButton>>& buttonMenuArray() const { return buttonMenuArray_; }
    const JPullDownMenuOptionList& tableDataArray() const { return tableDataArray_; }
    const std::shared_ptr<ui::View>& headerRowView() const { return headerRow_; }
    std::shared_ptr<ui::View> maskBackGroundView();
    std::shared_ptr<ui::TableView> tableView();
    std::shared_ptr<ListTableView> tableViewContainerView();

    // Internal steps, named for reference and tests.
    void titleButtonClick(const std::shared_ptr<CustomIconAndTitleButton>& button);
    void openCustomIconAndTitleButtonAnimation(std::int64_t tag);
    void expandWithTableViewHeight(ui::Float height);
    void takeBackTableView();
    void maskBackGroundViewTapClick();
    void disMissDisplayView();
    void changeButtonStatusWithTransformAngleButtonTag(double angle, std::int64_t tag);
    ui::Float adjustTheTableViewInitialPositionWithTag(std::int64_t tag) const;

    // Table data source and delegate.
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    explicit JPullDownListMenu(const ui::Rect& frame);
    void init() override;

private:
    void registrationNotice();
    void configBaseMenuUI();
    static void showSpringAnimationWithDurationAnimationsCompletion(double duration, std::function<void()> animations,
                                                                   std::function<void(bool)> completion);
    const JPullDownMenuOptionList& listAt(std::size_t index) const;
    std::shared_ptr<CustomIconAndTitleButton> headerWithTag(std::int64_t tag) const;
    ui::Float headerRowWidth() const;

    bool pad_ = false;
    std::vector<JPullDownMenuOptionList> menuDataArray_;
    std::vector<std::shared_ptr<CustomIconAndTitleButton>> buttonMenuArray_;
    JPullDownMenuOptionList tableDataArray_;
    std::weak_ptr<CustomIconAndTitleButton> tempButton_;
    std::int64_t currentSelectedIndex_ = -1;
    bool isShow_ = false;
    bool isFirstInitUI_ = true;
    ui::Float selfOriginalHeight_ = 0;
    ui::Float tableViewMaxHeight_ = 240;
    std::shared_ptr<ui::View> maskBackGroundView_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ListTableView> tableViewContainerView_;
    std::shared_ptr<ui::View> headerRow_;
    std::weak_ptr<DownMenuListCell> firseCell_;
    SelectBlock handleSelectDataBlock_;
};

}  // namespace kvr
