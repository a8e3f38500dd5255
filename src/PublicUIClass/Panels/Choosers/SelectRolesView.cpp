/*
 * Builds a card with a title and a table of user records, shows it over a dimming layer and hands
 * the tapped record to a weakly held delegate. The factory creates the child views once;
 * showSelectRolesView then stores the rows, and showInView sizes the card from their number before
 * fading it in. The table callbacks read the same stored rows, so the list has to be in place
 * before the table reloads. A row tap and a tap on the dimming layer both end in fadeOut, which
 * takes card and layer off the screen when its animation has finished.
 */
#include "PublicUIClass/Panels/Choosers/SelectRolesView.h"

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

constexpr const char* kSelectRolesCellId = "SelectedIdentifierViewStr";
// The card grows with its rows up to this count; with more, the table stays four rows high and the
// rest are reached by scrolling.
constexpr std::size_t kSelectRolesVisibleRows = 4;
// Covers the 49-point title label and the 1-point line under it. The table starts at this height,
// and showInView adds it back when it computes the card's height.
constexpr ui::Float kSelectRolesTitleHeight = 50;

// Type 1 has a fixed width, while the other branch follows the screen and leaves 20 points free on
// each side once the card is centred: a 390-point screen gives 350.
ui::Float selectRolesCardWidth(std::int64_t type) {
    return type == 1 ? 450 : ui::Screen::mainScreen().bounds().size.width - 40;
}

}  // namespace

std::shared_ptr<SelectRolesView> SelectRolesView::initWithTitleDelegateCustomUITypeRolesDataSpurces(
    const std::string& title, const std::weak_ptr<SelectRolesViewDelegate>& delegate, std::int64_t customUIType,
    const Users&) {
    ui::Rect frame{};
    // The height of 370 is the 50-point title strip plus four rows of 80. It is only a starting
    // value, since showInView computes it again from the real number of rows.
    if (customUIType == 0 || customUIType == 1) frame = {0, 0, selectRolesCardWidth(customUIType), 370};
    auto view = ui::make<SelectRolesView>(frame);
    view->setUserInteractionEnabled(true);
    view->titleStr_ = title;
    view->delegate_ = delegate;
    view->customUIType_ = customUIType;
    if (customUIType == 0) {
        view->topTextFont_ = ui::Font::systemFontOfSize(16);
        view->bottomTextFont_ = ui::Font::systemFontOfSize(14);
        view->rolesTypeTextFont_ = ui::Font::systemFontOfSize(12);
    } else if (customUIType == 1) {
        view->topTextFont_ = ui::Font::systemFontOfSize(18);
        view->bottomTextFont_ = ui::Font::systemFontOfSize(16);
        view->rolesTypeTextFont_ = ui::Font::systemFontOfSize(14);
    }
    // Comes after the title and fonts are stored, because the setup reads them for the title label
    // and does not look at them again.
    view->setupUIWithFrame(frame);
    return view;
}

// Needs a view that a shared pointer already owns, because sharedAs is used for the table's weak
// links; that is why the factory calls it after ui::make and not the constructor.
void SelectRolesView::setupUIWithFrame(const ui::Rect& frame) {
    const ui::Float W = frame.size.width;
    setBackgroundColor(ui::Color::whiteColor());
    layer()->setBorderColor(ui::Color::lightGray());
    layer()->setBorderWidth(1);
    layer()->setCornerRadius(12);
    setClipsToBounds(true);

    titleLabel_ = ui::Label::create({0, 0, W, 49});
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFont(topTextFont_);
    titleLabel_->setTextColor(ui::Color::rgba(0.4549, 0.4549, 0.4549, 1));
    titleLabel_->setText(titleStr_);
    addSubview(titleLabel_);

    auto line = ui::View::create({0, 49, W, 1});
    line->setBackgroundColor(ui::Color::rgba(0.8431, 0.8431, 0.8431, 1));
    addSubview(line);

    // 20 points of the table lie beyond the card's right edge, clipped.
    tableView_ = ui::TableView::create({20, kSelectRolesTitleHeight, W, 320});
    tableView_->setTableFooterView(ui::View::create());
    tableView_->setSeparatorInset({});
    auto self = sharedAs<SelectRolesView>();
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    addSubview(tableView_);

    // The layer is built here but joins the screen only in showInView, as a sibling of the card,
    // so it can cover the area around it.
    overlayView_ = ui::Control::create(ui::Screen::mainScreen().bounds());
    overlayView_->setBackgroundColor(ui::Color::rgba(0.16, 0.17, 0.21, 0.3));
    // The card owns the layer and the layer owns this handler, so a strong capture would form a
    // cycle that keeps both alive.
    std::weak_ptr<SelectRolesView> weakSelf = self;
    overlayView_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            if (auto me = weakSelf.lock()) me->dismiss();
        },
        ui::ControlEventTouchUpInside);
}

void SelectRolesView::layoutSubviews() {
    BaseView::layoutSubviews();
    // The table is still null if a layout pass happens before setupUIWithFrame has created it.
    if (tableView_) tableView_->setSeparatorInset({});
}

void SelectRolesView::setTitleStr(const std::string& title) {
    titleStr_ = title;
    if (titleLabel_) titleLabel_->setText(title);
}

// Codes without a case of their own, 0 included, fall to the default: role 5 reads "学生", just as
// an unset role would.
std::string SelectRolesView::rolesNameWithRolesType(std::uint64_t role) {
    switch (role) {
        case 1: return "老师";
        case 2: return "家长";
        case 3: return "辅导员";
        case 8: return "教育机构";
        default: return "学生";
    }
}

void SelectRolesView::showSelectRolesView(const Users& users) {
    // Stored before showInView runs, which derives the card's height from this list. Without a key
    // window the rows are kept and the table reloaded, but nothing appears.
    dataSources_ = users;
    tableView_->reloadData();
    auto window = ui::Application::shared().keyWindow();
    if (window) showInView(window);
}

void SelectRolesView::showInView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    // The layer goes in first so that the card lies above it and receives its own taps.
    view->addSubview(overlayView_);
    view->addSubview(sharedAs<ui::View>());
    // Two records give a table of 160 points and a card of 210; six are capped at four rows, so
    // 320 and 370. An empty list leaves just the 50-point title strip.
    const std::size_t rows = std::min(dataSources_.size(), kSelectRolesVisibleRows);
    const ui::Float tableHeight = static_cast<ui::Float>(rows) * kRowHeight;
    // Only the height is replaced; the table keeps its offset and width from the setup.
    ui::Rect table = tableView_->frame();
    table.size.height = tableHeight;
    tableView_->setFrame(table);
    if (customUIType_ == 0 || customUIType_ == 1)
        setFrame({0, 0, selectRolesCardWidth(customUIType_), tableHeight + kSelectRolesTitleHeight});
    // The centre is set in the host view's own coordinates, hence its bounds and not its frame.
    const ui::Rect area = view->bounds();
    setCenter({area.size.width / 2, area.size.height / 2});
    fadeIn();
}

// Starts enlarged and transparent, then animates to full opacity at normal size. The captured
// strong pointer keeps the card alive until the animation block is released.
void SelectRolesView::fadeIn() {
    setTransform(ui::AffineTransform::makeScale(1.2, 1.2));
    setAlpha(0);
    auto self = sharedAs<SelectRolesView>();
    ui::View::animateWithDurationAnimations(0.35, [self] {
        self->setAlpha(1);
        self->setTransform(ui::AffineTransform::makeScale(1, 1));
    });
}

void SelectRolesView::fadeOut() {
    auto self = sharedAs<SelectRolesView>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.25,
        [self] {
            self->setTransform(ui::AffineTransform::makeScale(1.2, 1.2));
            self->setAlpha(0);
        },
        [self](bool finished) {
            // An interrupted close leaves the card up; the next tap on the layer closes it.
            if (!finished) return;
            // The scale goes back to normal while the card leaves the screen, so that a later
            // showInView does not set the frame of a view still enlarged by 1.2. The alpha stays 0
            // until the next fadeIn.
            self->setTransform(ui::AffineTransform::makeScale(1, 1));
            self->overlayView_->removeFromSuperview();
            self->removeFromSuperview();
        });
}

void SelectRolesView::dismiss() { fadeOut(); }

long SelectRolesView::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataSources_.size());
}

std::optional<ui::Float> SelectRolesView::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

ui::TableViewCellPtr SelectRolesView::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                    const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kSelectRolesCellId);
    // Subviews are created once per cell and tagged; a reused cell already has them, and fillCell
    // only changes their contents.
    if (!cell) {
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Subtitle, kSelectRolesCellId);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        const bool pad = ui::Screen::mainScreen().isPad();
        const ui::Float W = frame().size.width;
        auto head = ui::ImageView::create({0, 10, 60, 60});
        head->setTag(kHeadTag);
        head->layer()->setCornerRadius(30);
        head->setClipsToBounds(true);
        // Positions and heights set here last for the life of the cell, but the widths are
        // provisional: fillCell fits them to the text and moves the badge next to the name.
        auto name = ui::Label::create({head->frame().maxX() + (pad ? 10 : 15), 20, W - 100, 20});
        name->setTag(kNameTag);
        name->setTextColor(UIColorCategory::colorWithHexadecimal("222222"));
        name->setFont(topTextFont_);
        auto school = ui::Label::create({head->frame().maxX() + 10, name->frame().maxY() + (pad ? 7 : 10), 120, 20});
        school->setTag(kSchoolTag);
        school->setTextColor(UIColorCategory::colorWithHexadecimal("888888"));
        school->setFont(bottomTextFont_);
        auto badge = ui::Label::create({name->frame().maxX() + 10, 20, 120, 20});
        badge->setTag(kBadgeTag);
        badge->setTextColor(ui::Color::whiteColor());
        badge->setTextAlignment(ui::TextAlignment::Center);
        badge->setFont(rolesTypeTextFont_);
        badge->layer()->setCornerRadius(3);
        badge->setClipsToBounds(true);
        badge->setBackgroundColor(ui::Color::rgba(0.996078, 0.701961, 0.309804, 1));
        for (const auto& v : std::vector<std::shared_ptr<ui::View>>{head, name, school, badge})
            cell->contentView()->addSubview(v);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // fillCell takes a reference, so a null record must be stopped here; the cell is then returned
    // without being filled.
    if (row < dataSources_.size() && dataSources_[row]) fillCell(*cell, *dataSources_[row]);
    return cell;
}

void SelectRolesView::fillCell(ui::TableViewCell& cell, const UserModel& user) {
    auto content = cell.contentView();
    // The cast and the check below let the fill stop quietly if a tagged subview is absent or of
    // another type.
    auto head = std::dynamic_pointer_cast<ui::ImageView>(content->viewWithTag(kHeadTag));
    auto name = std::dynamic_pointer_cast<ui::Label>(content->viewWithTag(kNameTag));
    auto school = std::dynamic_pointer_cast<ui::Label>(content->viewWithTag(kSchoolTag));
    auto badge = std::dynamic_pointer_cast<ui::Label>(content->viewWithTag(kBadgeTag));
    if (!head || !name || !school || !badge) return;

    auto thumb = BaseHelper::getThumImageUrlWithType(user.headImg(), 1);
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(head, thumb.value_or(""),
                                                                  BaseHelper::themeImageWithImageName("person_head"));
    name->setText(user.name().value_or(""));
    badge->setText(rolesNameWithRolesType(user.role()));
    school->setText(user.schoolName().value_or(""));

    auto widthOf = [](const ui::Label& label) {
        return BaseHelper::sizeOfStringWithFont(label.text(), label.font()).width;
    };
    // Widths are measured after the texts are set. With the name starting at 75 and measuring 48,
    // it ends at 123 and the badge begins at 133; a badge text 24 wide gets a 34-point badge, 5
    // points of room on each side of the centred text.
    ui::Rect n = name->frame();
    n.size.width = widthOf(*name);
    name->setFrame(n);
    ui::Rect b = badge->frame();
    b.size.width = widthOf(*badge) + 10;
    b.origin.x = n.maxX() + 10;
    badge->setFrame(b);
    ui::Rect s = school->frame();
    s.size.width = widthOf(*school);
    school->setFrame(s);
    // Set on each fill, because a reused cell still carries the badge colour of its previous
    // record. Roles 1 and 3 share one colour and the others get the second.
    const bool blueBadge = user.role() == 1 || user.role() == 3;
    badge->setBackgroundColor(UIColorCategory::colorWithHexadecimal(blueBadge ? "99a5d3" : "f6b45c"));
}

void SelectRolesView::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                               const ui::IndexPath&) {
    cell.setSeparatorInset({});
}

void SelectRolesView::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPathAnimated(indexPath, true);
    // This only starts the fade, so the delegate below is called while the card is still on the
    // screen.
    dismiss();
    // A negative row turns into a very large unsigned number, so the single comparison below
    // rejects both ends of the range. The card closes in that case too, but no choice is reported.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= dataSources_.size()) return;
    // The sign-in that the choice starts announces itself once it has succeeded.
    if (auto delegate = delegate_.lock()) delegate->selectRolesViewWithUserModel(dataSources_[row]);
}

}  // namespace kvr
