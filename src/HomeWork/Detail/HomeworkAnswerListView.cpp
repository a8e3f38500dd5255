/*
 * Shows a list of answers under a title and opens their pictures in a browser. setDataSource takes
 * the answers and rebuilds the photo list; reloadData must follow it for new rows to appear, and
 * it fixes the table's height to the sum of the measured rows. Heights come from one shared sizing
 * row rather than from the cells on screen. Photos and rows are matched by their position among
 * the answers that have a showable picture, which imgClick relies on to pair each photo with its
 * image view.
 */
#include "HomeWork/Detail/HomeworkAnswerListView.h"

#include "Base/Theme/UIColorCategory.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "HomeWork/Browser/HWPhotoBrowser.h"
#include "HomeWork/Detail/HomeworkPictureAddress.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVDatas/Model/AnswerItemModel.h"

namespace kvr {

namespace {

bool answerListIsPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }

// One measuring row for every answer list of the process (made again only if the device
// kind changed, which happens in tests alone: its margins are the kind's).
std::shared_ptr<HomeworkAnswerCell>& answerSizingRow() {
    // The flag remembers which device kind the row was made for. After a change the row is
    // dropped, and rowHeightOf, finding null, stores a new one through the returned reference.
    static std::shared_ptr<HomeworkAnswerCell> row;
    static bool madeForPad = false;
    if (row && madeForPad != answerListIsPad()) row.reset();
    madeForPad = answerListIsPad();
    return row;
}

// The one test of whether an answer has a picture. setDataSource and imgClick both use it, so they
// skip the same answers and their indexes agree. A null answer counts as having no picture.
std::optional<std::string> answerPictureAddress(const std::shared_ptr<AnswerItemModel>& answer) {
    return answer ? HomeworkPictureAddress::showable(answer->showPicUrl()) : std::nullopt;
}

}  // namespace

void HomeworkAnswerListView::init() {
    ui::View::init();
    const bool pad = answerListIsPad();
    flagLabel_ = ui::View::create();
    flagLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    flagLabel_->setBackgroundColor(UIColorCategory::colorWithHexadecimal("fbbe48"));
    addSubview(flagLabel_);

    titleLabel_ = ui::Label::create();
    titleLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    titleLabel_->setFont(ui::Font::systemFontOfSize(15));
    titleLabel_->setTextColor(ui::Color::rgba(136 / 255.0, 136 / 255.0, 136 / 255.0, 1));
    titleLabel_->setText(VNTGlobal::sharedVNTGlobal()->getIsStudent() ? "我的答案" : "学生的答案");
    addSubview(titleLabel_);

    answerTableView_ = ui::TableView::create();
    answerTableView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    answerTableView_->setScrollEnabled(false);
    answerTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    answerTableView_->setEstimatedRowHeight(50);
    answerTableView_->setBackgroundColor(ui::Color::clear());
    // The table gets weak pointers because this view owns it; strong ones would form a cycle and
    // neither would be freed.
    answerTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(sharedAs<HomeworkAnswerListView>()));
    answerTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(sharedAs<HomeworkAnswerListView>()));
    addSubview(answerTableView_);

    // On a pad the marker shrinks to 0 by 0 and the title starts at the left edge; on a phone it
    // is 3 wide and the title starts at 3 + 10 = 13. The table has no height here: reloadData adds
    // it, and the view's own height then follows from the chain title, gap, table.
    ui::LayoutConstraint::activateConstraints({
        flagLabel_->leftAnchor().constraintEqualToAnchor(leftAnchor()),
        flagLabel_->widthAnchor().constraintEqualToConstant(pad ? 0 : 3),
        flagLabel_->heightAnchor().constraintEqualToConstant(pad ? 0 : 12),
        flagLabel_->centerYAnchor().constraintEqualToAnchor(titleLabel_->centerYAnchor()),
        titleLabel_->topAnchor().constraintEqualToAnchor(topAnchor()),
        titleLabel_->leftAnchor().constraintEqualToAnchorConstant(flagLabel_->rightAnchor(), pad ? 0 : 10),
        titleLabel_->rightAnchor().constraintEqualToAnchor(rightAnchor()),
        answerTableView_->topAnchor().constraintEqualToAnchorConstant(titleLabel_->bottomAnchor(), pad ? 20 : 15),
        answerTableView_->leftAnchor().constraintEqualToAnchor(leftAnchor()),
        answerTableView_->rightAnchor().constraintEqualToAnchor(rightAnchor()),
        answerTableView_->bottomAnchor().constraintEqualToAnchor(bottomAnchor()),
    });
}

// Made on first use and then kept: setDataSource refills this same vector, so a holder of the
// pointer sees the new photos.
const std::shared_ptr<std::vector<HWPhotoPtr>>& HomeworkAnswerListView::bigImgDataSource() {
    if (!bigImgDataSource_) bigImgDataSource_ = std::make_shared<std::vector<HWPhotoPtr>>();
    return bigImgDataSource_;
}

void HomeworkAnswerListView::setDataSource(const AnswerList& answers) {
    dataSource_ = answers;
    auto photos = bigImgDataSource();
    // Emptied before the early return below, so that a list without answers keeps no photos of the
    // one before it.
    photos->clear();
    if (dataSource_.empty()) {
        titleLabel_->setText("学生还未提交答案");
        return;
    }
    for (const auto& answer : dataSource_) {
        auto address = answerPictureAddress(answer);
        if (!address) continue;
        auto photo = HWPhoto::create();
        photo->setOrignalImgUrl(address);
        photos->push_back(photo);
    }
}

// Both the fixed table height and the height the table asks for row by row come from here, so the
// rows fill the table exactly. The sizing row is shared by the process and is refilled on each
// call; nothing may depend on what it held before.
ui::Float HomeworkAnswerListView::rowHeightOf(const std::shared_ptr<AnswerItemModel>& answer) {
    auto& sizing = answerSizingRow();
    if (!sizing)
        sizing = HomeworkAnswerCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                  HomeworkAnswerCell::kIdentifier);
    sizing->setModelLoadingPicture(answer, false);
    // Before the first layout the table's width is 0 and the screen's width stands in. That can be
    // wider than the table will be, and text measured too wide wraps into too few lines, so the
    // view should be laid out before reloadData.
    const ui::Float width = answerTableView_->bounds().size.width > 0 ? answerTableView_->bounds().size.width
                                                                       : ui::Screen::mainScreen().bounds().size.width;
    // The height of 100 is provisional; the result is the height that the content needs at this
    // width.
    sizing->setFrame({0, 0, width, 100});
    sizing->contentView()->setFrame({0, 0, width, 100});
    return sizing->contentView()->systemLayoutSizeFittingSize({width, 0}).height;
}

ui::Float HomeworkAnswerListView::getTableViewHeight() {
    ui::Float total = 0;
    for (const auto& answer : dataSource_) total += rowHeightOf(answer);
    return total;
}

void HomeworkAnswerListView::reloadData() {
    // The old height goes first: two active equalities, say 120 and 180, could not both hold.
    if (tableHeight_) tableHeight_->setActive(false);
    tableHeight_ = answerTableView_->heightAnchor().constraintEqualToConstant(getTableViewHeight());
    tableHeight_->setActive(true);
    answerTableView_->reloadData();
}

long HomeworkAnswerListView::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(dataSource_.size());
}

ui::TableViewCellPtr HomeworkAnswerListView::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                            const ui::IndexPath& indexPath) {
    // Rows are not reused: the table holds few and never scrolls.
    auto cell = HomeworkAnswerCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                 HomeworkAnswerCell::kIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setDelegate(std::weak_ptr<HomeworkAnswerCellDelegate>(sharedAs<HomeworkAnswerListView>()));
    // A negative row becomes a huge unsigned value, so the one comparison covers both ends. Out of
    // range, the cell is returned without a model.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < dataSource_.size()) cell->setModel(dataSource_[row]);
    return cell;
}

std::optional<ui::Float> HomeworkAnswerListView::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= dataSource_.size()) return 0;
    return rowHeightOf(dataSource_[row]);
}

void HomeworkAnswerListView::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {}

void HomeworkAnswerListView::imgClick(HomeworkAnswerCell& cell) {
    auto indexPath = answerTableView_->indexPathForCell(cell);
    auto photos = bigImgDataSource();
    // Until reloadData runs the table may still show rows of an earlier list, so the row is
    // checked against the current answers before it is used as an index.
    if (!indexPath || photos->empty() || indexPath->row < 0 ||
        indexPath->row >= static_cast<long>(dataSource_.size()))
        return;
    const auto tapped = answerPictureAddress(dataSource_[static_cast<std::size_t>(indexPath->row)]);
    std::vector<std::shared_ptr<ui::View>> pictures;
    // Collects the image views in the order of the photos. With three answers of which the second
    // has no picture, photos 0 and 1 belong to rows 0 and 2, so a tap on row 2 starts the browser
    // at 1.
    for (long row = 0; row < static_cast<long>(dataSource_.size()); ++row) {
        if (!answerPictureAddress(dataSource_[static_cast<std::size_t>(row)])) continue;
        auto rowCell = std::dynamic_pointer_cast<HomeworkAnswerCell>(
            answerTableView_->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 0)));
        // A row without a cell still adds a null entry; leaving it out would shift the later views
        // onto the wrong photos.
        pictures.push_back(rowCell ? rowCell->imgView() : nullptr);
    }
    std::optional<std::int64_t> start;
    for (std::size_t j = 0; j < photos->size(); ++j) {
        auto& photo = (*photos)[j];
        if (j < pictures.size()) photo->setSrcImageView(pictures[j]);
        if (tapped && photo->orignalImgUrl() == tapped) start = static_cast<std::int64_t>(j);
    }
    // Stays empty when the tapped answer has no showable address, and then nothing opens.
    if (!start) return;
    auto window = ui::Application::shared().keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) return;
    auto browser = HWPhotoBrowser::initWithEditting(false);
    browser->setPhotos(photos);
    browser->setCurrentIndex(*start);
    browser->showWithPresentingVc(root);
}

}  // namespace kvr
