/*
 * Declares a card view that is data source and delegate of its own table, so the row count, the
 * cells and the selection all work from one stored list. Instances come from the static factory,
 * which builds the child views that the protected constructor leaves unset; showSelectRolesView
 * then supplies the rows and displays the card. The delegate is held weakly, so someone else must
 * keep it alive for a choice to be reported.
 */
#pragma once
// The pop-up card from which a user picks one of the role records a sign-in returned:
// head picture, name, a coloured role badge and the school per row, over a dimming layer.
// A row closes the card and goes to the delegate; a tap on the dimming layer only closes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseView.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TableView.h"

namespace ui {
class Control;
class Label;
}  // namespace ui

namespace kvr {

class UserModel;

class SelectRolesViewDelegate {
public:
    virtual ~SelectRolesViewDelegate() = default;
    // Called after a row tap, when the card has begun to close but may still be visible. Closing
    // through the dimming layer does not lead here.
    virtual void selectRolesViewWithUserModel(const std::shared_ptr<UserModel>& user) = 0;
};

class SelectRolesView : public BaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using Users = std::vector<std::shared_ptr<UserModel>>;
    // Used both for the table's rows and for the card's height in showInView, so the two stay in
    // step. The 60-point picture sits in it with 10 points above and below.
    static constexpr ui::Float kRowHeight = 80;
    // The four tags must differ from one another, because fillCell looks them all up in the same
    // content view.
    static constexpr long kHeadTag = 866600;
    static constexpr long kNameTag = 896600;
    static constexpr long kSchoolTag = 889600;
    static constexpr long kBadgeTag = 876600;

    // `rows` is not kept: the rows come from showSelectRolesView only.
    static std::shared_ptr<SelectRolesView> initWithTitleDelegateCustomUITypeRolesDataSpurces(
        const std::string& title, const std::weak_ptr<SelectRolesViewDelegate>& delegate, std::int64_t customUIType,
        const Users& rows);

    // Replaces the whole previous list, then shows the card in the key window if there is one.
    void showSelectRolesView(const Users& users);
    // Works with the rows already stored and ignores a null view; the card is centred in the given
    // view.
    void showInView(const std::shared_ptr<ui::View>& view);
    // Returns at once; card and layer are removed only when the 0.25-second fade has finished.
    void dismiss();
    void fadeIn();
    void fadeOut();
    static std::string rolesNameWithRolesType(std::uint64_t role);

    std::shared_ptr<SelectRolesViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<SelectRolesViewDelegate>& delegate) { delegate_ = delegate; }
    const Users& dataSources() const { return dataSources_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Control>& overlayView() const { return overlayView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::string& titleStr() const { return titleStr_; }
    void setTitleStr(const std::string& title);
    std::int64_t customUIType() const { return customUIType_; }
    const ui::FontPtr& topTextFont() const { return topTextFont_; }
    const ui::FontPtr& bottomTextFont() const { return bottomTextFont_; }
    const ui::FontPtr& rolesTypeTextFont() const { return rolesTypeTextFont_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    explicit SelectRolesView(const ui::Rect& frame) : BaseView(frame) {}
    void layoutSubviews() override;

private:
    void setupUIWithFrame(const ui::Rect& frame);
    void fillCell(ui::TableViewCell& cell, const UserModel& user);

    std::weak_ptr<SelectRolesViewDelegate> delegate_;
    // The table's row index is used directly as the index into this list, so its order is the
    // order on screen.
    Users dataSources_;
    std::shared_ptr<ui::TableView> tableView_;
    // Owned by the card but placed beside it in the host view, so it has to be added and removed
    // separately.
    std::shared_ptr<ui::Control> overlayView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::string titleStr_;
    // Chooses width and font sizes in the factory: 0 follows the screen width with sizes 16, 14
    // and 12; 1 is 450 points wide with 18, 16 and 14.
    std::int64_t customUIType_ = 0;
    // Shared by the card's title and the name in each row.
    ui::FontPtr topTextFont_;
    ui::FontPtr bottomTextFont_;
    ui::FontPtr rolesTypeTextFont_;
};

}  // namespace kvr
