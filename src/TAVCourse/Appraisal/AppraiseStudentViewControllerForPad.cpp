/*
 * Runs an appraisal form: viewDidLoad builds the table and asks for the groups, and the reply
 * fills itemDataSource_ and reloads the table. Each group becomes a section, and one more section
 * at the end holds the text editor. Taps and edits are written to two maps and to evaluate_, and
 * cells are refilled from these whenever the table asks for them, so scrolling loses no answer.
 * Submitting first checks the stored answers, then turns them into a flat list of entries for one
 * request. Loading must come after the table is built, because its reply uses the table.
 */
#include "TAVCourse/Appraisal/AppraiseStudentViewControllerForPad.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVCourse/Appraisal/AppraisalFormSheet.h"
#include "TAVCourse/Appraisal/AppraisalScreenSupport.h"
#include "TAVCourse/Appraisal/AppraiseItemSelectCell.h"
#include "TAVDatas/Model/EvaluateParam.h"
#include "TAVDatas/Model/ExpListModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {

// Each kind of row has its own reuse identifier, so a dequeued cell is of the type that the cast
// in the cell method expects.
constexpr const char* kStudentLabelRow = "selectCollectionCell";
constexpr const char* kStudentOptionRow = "selectItemCell";
constexpr const char* kStudentTextRow = "commentViewCell";
// Practically zero yet not 0; returned where a section should show no visible header or footer.
constexpr ui::Float kStudentHairline = 0.000001;
// The text row is 200 - 20 = 180 high, while the editor inside it keeps the full 200.
constexpr ui::Float kStudentEditorHeight = 200, kStudentEditorOverlap = 20;

// An absent value and an empty one become the same string, so keys and labels can be built without
// testing each optional.
std::string studentText(const OptText& text) { return text.value_or(""); }

}  // namespace

// Ids "3" and "7" give "multiSeleceedItem_3_7". Storing, showing, checking and submitting all
// build the key here, so its format can change in this one place.
std::string AppraiseStudentViewControllerForPad::multiKey(const std::string& expId, const std::string& detailId) {
    return "multiSeleceedItem_" + expId + "_" + detailId;
}

std::string AppraiseStudentViewControllerForPad::singleKey(const std::string& expId, const std::string& detailId) {
    return "singleSeleceedItem_" + expId + "_" + detailId;
}

// A null item counts as one without labels, so callers need no test of their own.
bool AppraiseStudentViewControllerForPad::isMultiSelectedModelWith(const std::shared_ptr<ExpListItemModel>& item) {
    return item && !item->detailItems().empty();
}

// Only the first sub-item is looked at, and its answer decides how the whole group is shown,
// checked and sent. A null or empty group yields false and is handled as an option group.
bool AppraiseStudentViewControllerForPad::isLabelGroup(const std::shared_ptr<ExpListModel>& group) {
    return group && !group->expItems().empty() && isMultiSelectedModelWith(group->expItems().front());
}

AppraiseStudentViewControllerForPad::~AppraiseStudentViewControllerForPad() { removeKeyboardNoti(); }

void AppraiseStudentViewControllerForPad::dealloc() {
    removeKeyboardNoti();
    BaseViewController::dealloc();
}

void AppraiseStudentViewControllerForPad::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The table has to exist before getItemData, whose success block reloads it without a null
    // test.
    AppraisalScreenSupport::hideKeyboardOnTap(sharedAs<AppraiseStudentViewControllerForPad>());
    setupNavigationItem();
    addSubviews();
    registerKeyboardNoti();
    getItemData();
}

void AppraiseStudentViewControllerForPad::setupNavigationItem() {
    setTitle("评价");
    AppraisalFormSheet::styleNavigationBarOf(sharedAs<AppraiseStudentViewControllerForPad>());
    // The blocks below hold the screen weakly, so they do not keep it alive and do nothing once it
    // is gone.
    std::weak_ptr<AppraiseStudentViewControllerForPad> weak = sharedAs<AppraiseStudentViewControllerForPad>();
    navItemIsLeftAndNavTextAndViewBlockAndAction(
        true, std::string("关闭"),
        [weak](ui::Button& button) {
            auto self = weak.lock();
            if (!self) return;
            self->leftItemBtn_ = button.sharedAs<ui::Button>();
            button.setTitleColorForState(UIColorCategory::colorWithHexadecimal("666666"), ui::ControlStateNormal);
        },
        [weak] {
            if (auto self = weak.lock()) self->leftItemBtnClicked();
        });
    navItemIsLeftAndNavTextAndViewBlockAndAction(
        false, std::string("提交"),
        [weak](ui::Button& button) {
            auto self = weak.lock();
            if (!self) return;
            // Kept because submitToServer hands this button on to commitEvaluate.
            self->rightItemBtn_ = button.sharedAs<ui::Button>();
            button.setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
        },
        [weak] {
            if (auto self = weak.lock()) self->rightItemBtnClicked();
        });
}

void AppraiseStudentViewControllerForPad::addSubviews() {
    mainTableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    mainTableView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    mainTableView_->setBackgroundColor(ui::Color::whiteColor());
    mainTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    BaseHelper::setExtraCellLineHidden(mainTableView_);
    mainTableView_->setRowHeight(ui::TableViewAutomaticDimension);
    mainTableView_->setEstimatedRowHeight(50);
    // The table calls back into this object for its content, which at this point is the text
    // section alone, since itemDataSource_ is still empty.
    mainTableView_->setDataSource(sharedAs<AppraiseStudentViewControllerForPad>());
    mainTableView_->setDelegate(sharedAs<AppraiseStudentViewControllerForPad>());
    view()->addSubview(mainTableView_);
}

void AppraiseStudentViewControllerForPad::getItemData() {
    std::weak_ptr<AppraiseStudentViewControllerForPad> weak = sharedAs<AppraiseStudentViewControllerForPad>();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestGetEvaluateInfoByTeacherStartSuccessFailure(
        [] {},
        [weak](const std::vector<std::shared_ptr<ExpListModel>>& items) {
            auto self = weak.lock();
            if (!self) return;
            self->itemDataSource_ = items;
            self->mainTableView_->reloadData();
            // Forces the layout now, so that the content height read on the next line belongs to
            // the new groups and not to the table as it was before the reload.
            self->mainTableView_->layoutIfNeeded();
            self->contentSizeHeight_ = self->mainTableView_->contentSize().height;
        },
        [](const std::string&) {});
}

// Null is how the table methods recognise the text section. With 3 groups, sections 0 to 2 return
// a group, and section 3, the extra one, is out of range and returns null.
std::shared_ptr<ExpListModel> AppraiseStudentViewControllerForPad::groupAt(long section) const {
    if (section < 0 || section >= static_cast<long>(itemDataSource_.size())) return nullptr;
    return itemDataSource_[static_cast<std::size_t>(section)];
}

// ---- Table ----------------------------------------------------------------------------

long AppraiseStudentViewControllerForPad::numberOfSectionsInTableView(ui::TableView&) {
    // The extra section is the text editor's, so the table has one section even before any group
    // has arrived.
    return static_cast<long>(itemDataSource_.size()) + 1;
}

long AppraiseStudentViewControllerForPad::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    auto group = groupAt(section);
    return group ? static_cast<long>(group->expItems().size()) : 1;
}

ui::TableViewCellPtr AppraiseStudentViewControllerForPad::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // The section picks the kind of row: no group means the editor, a label group one collection
    // row per sub-item, and an option group one check row per sub-item.
    auto group = groupAt(indexPath.section);
    if (!group) {
        auto cell = tableView.dequeueReusableCellWithIdentifier(kStudentTextRow);
        if (!cell) {
            cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kStudentTextRow);
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        }
        // The editor is made when its row is first shown and then kept by the screen, so a later
        // request for the row reuses the same view with its delegate and limit already set.
        if (!commentView_) {
            commentView_ = EditCommentViewForPad::create();
            commentView_->setTag(kCommentViewTag);
            commentView_->setDelegate(sharedAs<AppraiseStudentViewControllerForPad>());
            commentView_->setCommentTextContentLength(kTextLimit);
            commentView_->setPlaceholder(
                "请老师详细描述学生在课堂上的表现（有无进步）、对知识点的掌握情况（薄弱点及能力突出点），提出学生日后学习的建"
                "议。");
        }
        // The editor reaches 20 above the row, over the last group's footer.
        const ui::Float width = tableView.bounds().size.width;
        cell->setFrame({0, 0, width, kStudentEditorHeight - kStudentEditorOverlap});
        // Clipping must be off on both the cell and its content view, or the editor's top 20,
        // which lies at y -20 to 0, would be cut off.
        cell->setClipsToBounds(false);
        cell->contentView()->setClipsToBounds(false);
        commentView_->setFrame({0, -kStudentEditorOverlap, width, kStudentEditorHeight});
        commentView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
        // The table may hand back a different cell than last time; the editor is moved only then,
        // and is left in place when it already sits in this cell.
        if (commentView_->superview() != cell->contentView()) cell->contentView()->addSubview(commentView_);
        // Puts back the text kept in evaluate_, which the editor's change callback updates on each
        // edit.
        if (auto editor = std::dynamic_pointer_cast<EditCommentViewForPad>(cell->viewWithTag(kCommentViewTag)))
            editor->setContent(evaluate_);
        return cell;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end yields a null item, and the code below then falls back to empty ids,
    // titles and labels.
    const auto item = row < group->expItems().size() ? group->expItems()[row] : nullptr;
    const std::string expId = studentText(group->expId());
    const std::string detailId = item ? studentText(item->detailId()) : std::string();
    if (isLabelGroup(group)) {
        auto cell = std::dynamic_pointer_cast<AppraiseItemCollectionCell>(
            tableView.dequeueReusableCellWithIdentifier(kStudentLabelRow));
        if (!cell) {
            cell = AppraiseItemCollectionCell::create(ui::TableViewCellStyle::Default, kStudentLabelRow);
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            // Set on creation only, because a reused row keeps the same screen as its delegate.
            cell->setDelegate(sharedAs<AppraiseStudentViewControllerForPad>());
        }
        cell->setFrame({0, 0, tableView.bounds().size.width, cell->frame().size.height});
        // A null item is treated as single-choice and gets 1.
        cell->setMultiSelectCount(item && item->isMulti() ? 2 : 1);
        // The row carries the sub-item's id, and the selection callback reads it back to find out
        // which sub-item changed.
        cell->setDataSourceIdentifier(detailId);
        cell->setItemTitle(item ? studentText(item->title()) : std::string());
        auto stored = multiSeleceedItemDict_.find(multiKey(expId, detailId));
        // An empty list is passed when nothing is stored, so that a reused row does not go on
        // showing the choice of the sub-item it held before.
        cell->setSelectedDataSource(stored != multiSeleceedItemDict_.end() ? stored->second : AppraiseLabelList{});
        cell->setDataSource(item ? item->detailItems() : AppraiseLabelList{});
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<AppraiseItemSelectCell>(
        tableView.dequeueReusableCellWithIdentifier(kStudentOptionRow));
    if (!cell) {
        cell = AppraiseItemSelectCell::create(ui::TableViewCellStyle::Default, kStudentOptionRow);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    // Looks up with find, so that drawing a row adds no entry to the map. A stored null would also
    // count as not chosen.
    auto chosen = singleSeleceedItemDict_.find(singleKey(expId, detailId));
    cell->setItemSelected(chosen != singleSeleceedItemDict_.end() && chosen->second);
    cell->setItemText(item ? studentText(item->title()) : std::string());
    return cell;
}

std::optional<ui::Float> AppraiseStudentViewControllerForPad::tableViewHeightForHeaderInSection(ui::TableView&,
                                                                                                long section) {
    auto group = groupAt(section);
    if (!group) return kStudentHairline;
    // These heights have to agree with the header view built in tableViewViewForHeaderInSection,
    // which uses the same 46 and 36.
    return isLabelGroup(group) ? 46 : 36;
}

std::optional<ui::Float> AppraiseStudentViewControllerForPad::tableViewHeightForFooterInSection(ui::TableView&,
                                                                                                long section) {
    auto group = groupAt(section);
    if (!group) return kStudentHairline;
    // The last group gets a footer of 20 whichever kind it is, which makes room for the 20 by
    // which the editor rises above its own row. Option groups before it get almost none.
    if (isLabelGroup(group)) return 20;
    return section == static_cast<long>(itemDataSource_.size()) - 1 ? 20 : kStudentHairline;
}

std::shared_ptr<ui::View> AppraiseStudentViewControllerForPad::tableViewViewForHeaderInSection(
    ui::TableView& tableView, long section) {
    auto group = groupAt(section);
    if (!group) return nullptr;
    const ui::Float width = tableView.bounds().size.width;
    auto header = ui::View::create({0, 0, width, isLabelGroup(group) ? 46.0 : 36.0});
    header->setBackgroundColor(ui::Color::whiteColor());
    auto marker = ui::Label::create({26, 21, 3, 12});
    marker->setBackgroundColor(UIColorCategory::colorWithHexadecimal("fbbe48"));
    header->addSubview(marker);
    // The title starts at 26 + 3 + 6 = 35 and leaves 15 on the right, so a table 540 wide gives it
    // 540 - 35 - 15 = 490. The 35 in the width repeats the marker's geometry and has to follow it.
    auto title = ui::Label::create({marker->frame().maxX() + 6, 20, std::max<ui::Float>(0, width - 35 - 15), 16});
    title->setFont(ui::Font::systemFontOfSize(16));
    title->setTextColor(UIColorCategory::colorWithHexadecimal("666666"));
    title->setText(studentText(group->title()));
    header->addSubview(title);
    return header;
}

std::shared_ptr<ui::View> AppraiseStudentViewControllerForPad::tableViewViewForFooterInSection(
    ui::TableView& tableView, long section) {
    auto group = groupAt(section);
    if (!group) return nullptr;
    const ui::Float width = tableView.bounds().size.width;
    // Option groups get an empty view with no line, even where the footer is 20 high.
    if (!isLabelGroup(group)) return ui::View::create();
    auto footer = ui::View::create({0, 0, width, 20});
    auto line = ui::View::create({20, 19, std::max<ui::Float>(0, width - 20), 1});
    line->setBackgroundColor(UIColorCategory::colorWithHexadecimal("dddddd"));
    footer->addSubview(line);
    return footer;
}

void AppraiseStudentViewControllerForPad::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
    auto group = groupAt(indexPath.section);
    // Taps on the text row and on label rows are ignored here; label choices arrive through
    // itemCollectionCellChangedSelectedDataSource.
    if (!group || isLabelGroup(group)) return;
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= group->expItems().size()) return;
    const auto item = group->expItems()[row];
    const std::string expId = studentText(group->expId());
    const std::string key = singleKey(expId, studentText(item->detailId()));
    // Tapping the chosen option again changes nothing, so an answered group cannot go back to
    // unanswered. The count comes first because operator[] would insert an empty entry for a
    // missing key.
    if (singleSeleceedItemDict_.count(key) && singleSeleceedItemDict_[key]) return;
    // Clearing the whole group first keeps at most one option chosen. In group "3", choosing "8"
    // after "7" erases singleSeleceedItem_3_7 and then stores singleSeleceedItem_3_8.
    for (const auto& other : group->expItems())
        if (other) singleSeleceedItemDict_.erase(singleKey(expId, studentText(other->detailId())));
    singleSeleceedItemDict_[key] = item;
    // The whole section is redrawn, since the option that lost its mark is in another row than the
    // one tapped.
    tableView.reloadSectionsWithRowAnimation({indexPath.section}, ui::TableViewRowAnimation::None);
}

// ---- Choices and text -----------------------------------------------------------------

void AppraiseStudentViewControllerForPad::itemCollectionCellChangedSelectedDataSource(
    AppraiseItemCollectionCell& cell, const AppraiseLabelList& selected) {
    // The row knows only its sub-item's id, so the groups are searched for the one that holds it,
    // as the key needs the group's id too. An empty selection is stored as well, and
    // checkCanBeSubmitted treats it as unanswered.
    const std::string& detailId = cell.dataSourceIdentifier();
    for (const auto& group : itemDataSource_) {
        if (!group) continue;
        for (const auto& item : group->expItems()) {
            if (item && studentText(item->detailId()) == detailId) {
                multiSeleceedItemDict_[multiKey(studentText(group->expId()), detailId)] = selected;
                return;
            }
        }
    }
}

void AppraiseStudentViewControllerForPad::editCommentViewForPadTextViewDidChange(EditCommentViewForPad&,
                                                                                 ui::TextView& textView) {
    // This copy is what the length check counts and what refills the editor when its row is shown
    // again.
    evaluate_ = textView.text();
}

// Groups are checked before the text, in form order, and the first problem ends the check, so a
// form with both an open group and a short text reports 0.
long AppraiseStudentViewControllerForPad::checkCanBeSubmitted() const {
    for (const auto& group : itemDataSource_) {
        if (!group) return 0;
        const std::string expId = studentText(group->expId());
        if (isLabelGroup(group)) {
            // Every sub-item of a label group needs at least one label; a missing entry and an
            // empty list both fail.
            for (const auto& item : group->expItems()) {
                auto it = multiSeleceedItemDict_.find(multiKey(expId, item ? studentText(item->detailId()) : ""));
                if (it == multiSeleceedItemDict_.end() || it->second.empty()) return 0;
            }
        } else {
            // An option group needs just one chosen option among all its rows, so an option group
            // without rows can never pass.
            bool answered = false;
            for (const auto& item : group->expItems()) {
                auto it = singleSeleceedItemDict_.find(singleKey(expId, item ? studentText(item->detailId()) : ""));
                if (it != singleSeleceedItemDict_.end() && it->second) answered = true;
            }
            if (!answered) return 0;
        }
    }
    // The length is taken after trimWithSpace, and both limits are inclusive: 14 gives 1, 15 and
    // 500 pass, 501 gives 2.
    const auto length = static_cast<std::int64_t>(pf::Text::length(NSStringCategory::trimWithSpace(evaluate_)));
    if (length < kTextMinimum) return 1;
    if (length > kTextLimit) return 2;
    return -1;
}

void AppraiseStudentViewControllerForPad::rightItemBtnClicked() {
    view()->endEditing(true);
    // The cases mirror the return values of checkCanBeSubmitted; -1 falls to the default and is
    // the one result that sends. A new code needs its own case here, or it would be submitted.
    switch (checkCanBeSubmitted()) {
        case 0: BaseHelper::showProgressHudWithText("您还有未填项"); return;
        case 1: BaseHelper::showProgressHudWithText("输入字数不满15字，请修改!"); return;
        case 2: BaseHelper::showProgressHudWithText("输入字数超过500字，请修改!"); return;
        default: submitToServer(); return;
    }
}

void AppraiseStudentViewControllerForPad::submitToServer() {
    auto param = EvaluateParam::create();
    param->setCourseId(courseId_);
    param->setTargetUid(targetUid_);
    // The editor does not exist until its row has been shown, hence the fallback to the stored
    // text.
    param->setEvaluate(commentView_ ? commentView_->content() : evaluate_);
    std::vector<std::shared_ptr<ExpItem>> entries;
    for (const auto& group : itemDataSource_) {
        if (!group) continue;
        const std::string expId = studentText(group->expId());
        if (isLabelGroup(group)) {
            // A label group sends one entry per sub-item with its label ids joined by commas: "4"
            // and "9" become "4,9". The comma is added only when something precedes it, so skipped
            // null labels leave no gap.
            for (const auto& item : group->expItems()) {
                const std::string detailId = item ? studentText(item->detailId()) : std::string();
                std::string labels;
                if (auto it = multiSeleceedItemDict_.find(multiKey(expId, detailId)); it != multiSeleceedItemDict_.end())
                    for (const auto& label : it->second) {
                        if (!label) continue;
                        if (!labels.empty()) labels += ",";
                        labels += label->labelId();
                    }
                entries.push_back(ExpItem::initWithExpIdDetailIdLabelId(expId, detailId, labels));
            }
            continue;
        }
        // An option group sends one entry, for its chosen option and without label ids; the break
        // relies on selection keeping at most one per group.
        for (const auto& item : group->expItems()) {
            const std::string detailId = item ? studentText(item->detailId()) : std::string();
            auto it = singleSeleceedItemDict_.find(singleKey(expId, detailId));
            if (it == singleSeleceedItemDict_.end() || !it->second) continue;
            entries.push_back(ExpItem::initWithExpIdDetailIdLabelId(expId, detailId, std::nullopt));
            break;
        }
    }
    param->setExpItems(std::move(entries));
    auto self = sharedAs<AppraiseStudentViewControllerForPad>();
    // This block holds the screen strongly, unlike the others, so the screen still exists to be
    // dismissed for as long as the block is kept.
    AppraisalScreenSupport::commitEvaluate(self, param, rightItemBtn_, [self] {
        self->dismissViewControllerAnimatedCompletion(true);
        if (auto block = self->popCompletionBlock_) block();
    });
}

void AppraiseStudentViewControllerForPad::leftItemBtnClicked() {
    view()->endEditing(true);
    // The screen keeps the alert in closeAlert_, so a strong pointer in the alert's action would
    // let the two keep each other alive.
    std::weak_ptr<AppraiseStudentViewControllerForPad> weak = sharedAs<AppraiseStudentViewControllerForPad>();
    closeAlert_ = KVRFullAlertView::initWithTextAndCancelItemAndOtherItems(
        "是否关闭评价？", KVRFullAlertViewItem::initWithTextAndAction("否", nullptr),
        {KVRFullAlertViewItem::initWithTextAndColorAndAction("是", ThemeColorHelper::currentThemeColor(), [weak] {
            if (auto self = weak.lock()) self->closeScreen();
        })});
    closeAlert_->show();
}

void AppraiseStudentViewControllerForPad::closeScreen() {
    popViewController();
    // The block runs here as it does after a successful submission and takes no argument, so its
    // owner cannot tell from it which of the two happened. It is called through a local copy,
    // which stays valid if the member is replaced meanwhile.
    if (auto block = popCompletionBlock_) block();
}

// ---- Keyboard -------------------------------------------------------------------------

void AppraiseStudentViewControllerForPad::keyboardHide() { view()->endEditing(true); }

void AppraiseStudentViewControllerForPad::registerKeyboardNoti() {
    // Passes the same flag as removeKeyboardNoti, so registering and removing work on one shared
    // state.
    AppraisalScreenSupport::observeKeyboard(sharedAs<AppraiseStudentViewControllerForPad>(), keyboardObserved_);
}

// Takes the raw pointer because the destructor calls this too, when a shared pointer to the object
// can no longer be obtained.
void AppraiseStudentViewControllerForPad::removeKeyboardNoti() { AppraisalScreenSupport::stopObservingKeyboard(this, keyboardObserved_); }

void AppraiseStudentViewControllerForPad::keyboardWillShow(const pf::Notification&) {
    // A fixed lift whatever the keyboard's height; an inset, so the table's own sizing of
    // its content does not take it back.
    ui::EdgeInsets inset = mainTableView_->contentInset();
    // Assigned, not added, so several notifications in a row still leave a lift of 280.
    inset.bottom = kKeyboardLift;
    mainTableView_->setContentInset(inset);
    // Scrolls to the end of the lifted content: a content height of 900 in a table 620 high gives
    // 900 + 280 - 620 = 560. Content of 200 would give -140, which is raised to 0.
    const ui::Float height = std::max(contentSizeHeight_, mainTableView_->contentSize().height) + kKeyboardLift;
    mainTableView_->setContentOffsetAnimated({0, std::max<ui::Float>(0, height - mainTableView_->bounds().size.height)},
                                             true);
}

void AppraiseStudentViewControllerForPad::keyboardWillHide(const pf::Notification&) {
    ui::EdgeInsets inset = mainTableView_->contentInset();
    inset.bottom = 0;
    mainTableView_->setContentInset(inset);
    // Without the lift the offset would leave the form scrolled past its end, blank below.
    const ui::Float most =
        std::max<ui::Float>(-inset.top, mainTableView_->contentSize().height - mainTableView_->bounds().size.height);
    // With content 900, a table height of 620 and no top inset, the limit is 280, so an offset of
    // 560 scrolls back to 280 while one of 100 stays. Content shorter than the table limits the
    // offset to the negated top inset.
    const ui::Point at = mainTableView_->contentOffset();
    if (at.y > most) mainTableView_->setContentOffsetAnimated({at.x, most}, true);
}

}  // namespace kvr
