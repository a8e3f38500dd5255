/*
 * Drives the tablet's table, where each row is drawn on a translucent card attached just before
 * the row is displayed. Member and lesson cells come from the functions shared with the phone
 * screen, while the progress row and the footer row are plain cells with a view placed inside. A
 * row of the lesson section for which lessonAt finds nothing is the footer, and the cell, height
 * and estimate methods all rely on that same test. The side margin of 30 is repeated in the card,
 * the progress view, the footer and the lesson height, so these have to change together.
 */
#include "TAVCourse/PackageDetail/SketchDetailViewControllerForPad.h"

#include <algorithm>

#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Shapes/RealLineView.h"
#include "TAVCourse/PackageDetail/SketchDetailProgressCell.h"
#include "TAVCourse/PackageDetail/SketchDetailViewController.h"
#include "TAVCourse/PackageDetail/CourseSessionHeaderView.h"
#include "TAVCourse/PackageDetail/CourseTableFootView.h"
#include "TAVCourse/PackageDetail/StudyProgressView.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

namespace {

// A row's white card, 30 in from the sides, its corners rounded by its place in the section.
class SketchPadCardView : public ui::View {
public:
    static std::shared_ptr<SketchPadCardView> create(unsigned corners) { return ui::make<SketchPadCardView>(corners); }
    unsigned corners() const { return corners_; }
    // In a 768 wide row the card runs from 30 to 738, and a row narrower than 60 gets an empty
    // card. Only the corners named in the mask are rounded, by 5, so neighbouring rows of a
    // section join into one shape.
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect&) override {
        const ui::Rect b = bounds();
        const ui::Rect card(30, 0, std::max<ui::Float>(0, b.size.width - 60), b.size.height);
        auto path = ui::BezierPath::bezierPathWithRoundedRectByRoundingCornersCornerRadii(card, corners_, {5, 5});
        // Saving and restoring the state keeps the fill colour from affecting later drawing in the
        // same context.
        ctx.saveGState();
        ctx.setFillColor(ui::Color::rgba(1, 1, 1, 0.8));
        ctx.beginPath();
        ctx.addPath(*path);
        ctx.fillPath();
        ctx.restoreGState();
    }

protected:
    // The view starts with an empty frame; whoever creates it must set the frame to the row's
    // bounds.
    explicit SketchPadCardView(unsigned corners) : View(ui::Rect{}), corners_(corners) {}
    void init() override {
        View::init();
        // The view itself has to be clear, or its background would fill the side strips and the
        // cut corners around the card.
        setBackgroundColor(ui::Color::clear());
    }

private:
    unsigned corners_;
};

}  // namespace

void SketchDetailViewControllerForPad::viewDidLoad() {
    BaseSketchDetailViewController::viewDidLoad();
    // The close button is added for backItemType_ 1 only; with any other value the navigation item
    // stays as the base class set it up.
    if (backItemType_ != 1) return;
    // The action is stored with this screen's navigation item. A strong pointer in it could keep
    // the screen alive through its own button, so it holds a weak one.
    std::weak_ptr<SketchDetailViewControllerForPad> weak = sharedAs<SketchDetailViewControllerForPad>();
    navItemIsLeftAndNavTextAndViewBlockAndAction(
        true, std::string("关闭"),
        [](ui::Button& button) { button.setTitleColorForState(ui::Color::fromHex("666666"), ui::ControlStateNormal); },
        [weak] {
            // The locked pointer lives until the action ends. Popping may release the last other
            // owner, and popVCBlock_ is still read after that.
            auto self = weak.lock();
            if (!self) return;
            // Without a navigation controller the pop is skipped, but the block still runs.
            if (auto nav = self->navigationController()) nav->popViewControllerAnimated(true);
            if (self->popVCBlock_) self->popVCBlock_();
        });
}

// The package is tested before it is dereferenced, and anyone but a student gets an empty string,
// so the header can set the result without further checks.
std::string SketchDetailViewControllerForPad::progressHint() const {
    // A closed package reads as all taken (its counts are made equal when it arrives), so
    // the phone row's hint serves.
    if (!sketchModel_ || !VNTGlobal::sharedVNTGlobal()->getIsStudent()) return "";
    return SketchDetailProgressCell::progressHintForStudent(*sketchModel_);
}

long SketchDetailViewControllerForPad::numberOfSectionsInTableView(ui::TableView&) {
    return dataSources_.empty() ? 2 : 3;
}

long SketchDetailViewControllerForPad::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // Nothing is added here for the footer, so its row has to be covered by dataSources_ itself.
    return section == 2 ? static_cast<long>(dataSources_.size()) : 1;
}

// The content is built only when a cell is created, so the identifier carries the state it was
// built for. "footViewCell_1" holds the scheduling footer and "footViewCell_0" a blank strip; with
// one shared identifier a reused cell could show the wrong one.
ui::TableViewCellPtr SketchDetailViewControllerForPad::footerCellFor(ui::TableView& tableView) {
    const bool show = isShowSetFootView();
    const std::string identifier = std::string("footViewCell_") + (show ? "1" : "0");
    if (auto reused = tableView.dequeueReusableCellWithIdentifier(identifier)) return reused;
    auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, identifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const ui::Float width = std::max<ui::Float>(0, tableView.bounds().size.width - 60);
    if (show) {
        // The height must match what the row height method returns for this state: the pad
        // footer's height here, 10 for the blank strip below.
        auto foot = makeFootView(ui::Rect(30, 0, width, footerLookForPad(true).height), true);
        cell->contentView()->addSubview(foot);
    } else {
        cell->contentView()->addSubview(ui::View::create(ui::Rect(30, 0, width, 10)));
    }
    return cell;
}

ui::TableViewCellPtr SketchDetailViewControllerForPad::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                      const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) return sketchDetailMemberCellFor(tableView, *this);
    if (indexPath.section == 1) {
        auto cell = tableView.dequeueReusableCellWithIdentifier("progressCell");
        if (!cell) {
            cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "progressCell");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            auto progress = StudyProgressView::initWithFrame(
                ui::Rect(30, 0, std::max<ui::Float>(0, tableView.bounds().size.width - 60),
                         StudyProgressView::getViewHeight()));
            progress->setTag(kProgressViewTag);
            cell->contentView()->addSubview(progress);
        }
        // The row is a plain cell with no field for its progress view, so the view is found by its
        // tag. This runs for new and reused cells alike, which keeps the values current.
        if (auto progress = std::dynamic_pointer_cast<StudyProgressView>(cell->contentView()->viewWithTag(kProgressViewTag)))
            progress->setProgressViewValue(sketchModel_);
        return cell;
    }
    // The footer test has to come first, because the shared lesson function would return a lesson
    // cell for this row too.
    if (!lessonAt(indexPath.row)) return footerCellFor(tableView);
    return sketchDetailLessonCellFor(tableView, *this, indexPath.row);
}

std::optional<ui::Float> SketchDetailViewControllerForPad::tableViewHeightForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) return SketchDetailMemberCell::getCellHeight();
    if (indexPath.section == 1) return StudyProgressView::getViewHeight();
    auto lesson = lessonAt(indexPath.row);
    if (!lesson) return isShowSetFootView() ? footerLookForPad(true).height : 10;
    // The title is measured against the card's width, not the table's: a 768 wide table gives 708.
    // Using the full width could count too few lines for a long title.
    return SketchDetailCouserCell::getCellHeightWidth(lesson->title().value_or(""),
                                                      tableView.bounds().size.width - 60);
}

std::optional<ui::Float> SketchDetailViewControllerForPad::tableViewEstimatedHeightForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (indexPath.section < 2) return tableViewHeightForRowAtIndexPath(tableView, indexPath);
    // 115 is only a first guess for the footer row, whichever of its two forms it takes; the
    // height method gives the real value.
    return lessonAt(indexPath.row) ? 80 : 115;
}

std::optional<ui::Float> SketchDetailViewControllerForPad::tableViewHeightForHeaderInSection(ui::TableView&,
                                                                                           long section) {
    // The 40 equals the height of the header frames built in the view method below.
    return section == 0 ? 20 : 40;
}

std::optional<ui::Float> SketchDetailViewControllerForPad::tableViewHeightForFooterInSection(ui::TableView&,
                                                                                           long section) {
    return section == 2 ? 10 : 15;
}

std::shared_ptr<ui::View> SketchDetailViewControllerForPad::tableViewViewForHeaderInSection(ui::TableView& tableView,
                                                                                          long section) {
    if (section == 0) return ui::View::create();
    const ui::Float width = tableView.bounds().size.width;
    // The progress header is inset by 25 on each side, so a 768 wide table gives it 718; the
    // lesson header spans the whole width.
    auto header = section == 1 ? CourseSessionHeaderView::initWithFrame(ui::Rect(25, 0, width - 50, 40))
                               : CourseSessionHeaderView::initWithFrame(ui::Rect(0, 0, width, 40));
    header->titleLb()->setText(section == 1 ? "学习进度" : "课程列表");
    header->titleLb()->setTextColor(ui::Color::fromHex("999999"));
    header->titleLb()->setFont(ui::Font::systemFontOfSize(15));
    // The header class is shared with the phone, which leaves its mark and line alone; here both
    // are hidden.
    header->redMarkView()->setHidden(true);
    header->lineView()->setHidden(true);
    if (section == 1) {
        header->rightLb()->setFont(ui::Font::systemFontOfSize(14));
        header->rightLb()->setText(progressHint());
    }
    return header;
}

void SketchDetailViewControllerForPad::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView,
                                                                               ui::TableViewCell& cell,
                                                                               const ui::IndexPath& indexPath) {
    const long rows = tableView.numberOfRowsInSection(indexPath.section);
    unsigned corners = 0;
    // A single row is both first and last, so it must be tested before the other cases. With three
    // rows, row 0 rounds the top corners, row 1 none and row 2 the bottom ones.
    if (rows == 1) {
        corners = ui::RectCornerAllCorners;
    } else if (indexPath.row == 0) {
        corners = ui::RectCornerTopLeft | ui::RectCornerTopRight;
    } else if (indexPath.row == rows - 1) {
        corners = ui::RectCornerBottomLeft | ui::RectCornerBottomRight;
    }
    cell.setBackgroundColor(ui::Color::clear());
    // A new card is made at each display because a reused cell may return at another position and
    // need other corners.
    auto card = SketchPadCardView::create(corners);
    card->setFrame(cell.bounds());
    cell.setBackgroundView(card);
}

void SketchDetailViewControllerForPad::courseMemberCellBtnClicked(ui::Button&) {
    const std::string phone = sketchModel_ ? sketchModel_->assistantPhone().value_or("") : std::string();
    // The alert has only its cancel button, labelled "确定", so closing it is the only choice and no
    // action is attached.
    auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        std::string("温馨提示"), "该设备不支持拨打电话，您可以使用手机拨打 " + phone, std::string("确定"));
    alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
    showAlert(alert);
}

}  // namespace kvr
