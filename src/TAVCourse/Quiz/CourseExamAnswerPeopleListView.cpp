/*
 * Lists the users of a quiz result under a logo, with a strip below for the viewer's own time and
 * a picture with text when the list is empty. setExamResultModel sorts the users: the viewer's own
 * entry goes to the strip if it is outside the ranking, and the others become table rows in
 * dataSource_. setAnswerRight then shows either the table or the empty state. Sizes come from
 * layoutSubviews, which reloads the table when its frame changes because row height depends on it.
 */
#include "TAVCourse/Quiz/CourseExamAnswerPeopleListView.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Model/ExamRankUser.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"
#include "TAVCourse/Quiz/CourseExamAnswerStudentCell.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"

namespace kvr {

namespace {

const ui::Color kCourseExamPeopleSelf = ui::Color::fromRGB(0x62B15F);

}  // namespace

void CourseExamAnswerPeopleListView::init() {
    View::init();
    const bool pad = CourseExamConfig::usesPadSizes();
    setBackgroundColor(ui::Color::whiteColor());
    imageAnswerLogo_ = ui::ImageView::create();
    imageAnswerLogo_->setImage(BaseHelper::themeImageWithImageName("exam_answer_logo"));
    addSubview(imageAnswerLogo_);
    tableViewUserList_ = ui::TableView::create();
    tableViewUserList_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // No scrolling is needed for up to kFullRows users, as the row height is chosen so that this
    // many fill the table.
    tableViewUserList_->setScrollEnabled(false);
    tableViewUserList_->setBackgroundColor(ui::Color::whiteColor());
    auto self = sharedAs<CourseExamAnswerPeopleListView>();
    tableViewUserList_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableViewUserList_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // The table starts hidden and the empty state visible, which matches an empty dataSource_
    // until a result arrives.
    tableViewUserList_->setHidden(true);
    addSubview(tableViewUserList_);
    initMyAnswerTimeView();
    imageAnswerNo_ = ui::ImageView::create();
    imageAnswerNo_->setImage(BaseHelper::themeImageWithImageName("emptyDataIcon.pics/emptyDataIcon_defoliation"));
    imageAnswerNo_->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(imageAnswerNo_);
    labelAnswerNoBody_ = ui::Label::create();
    labelAnswerNoBody_->setText("暂时还没有答对的哦");
    labelAnswerNoBody_->setTextAlignment(ui::TextAlignment::Center);
    labelAnswerNoBody_->setTextColor(ui::Color::fromRGB(0xBBBBBB));
    labelAnswerNoBody_->setFont(ui::Font::systemFontOfSize(pad ? 16 : 15));
    labelAnswerNoBody_->setAdjustsFontSizeToFitWidth(true);
    addSubview(labelAnswerNoBody_);
}

void CourseExamAnswerPeopleListView::initMyAnswerTimeView() {
    myAnswerTimeView_ = ui::View::create();
    // The strip stays hidden until setMyAnswerTimeInfo has a time to show.
    myAnswerTimeView_->setHidden(true);
    timeLogo_ = ui::ImageView::create();
    timeLogo_->setImage(BaseHelper::themeImageWithImageName("exam_time"));
    titleLabel_ = ui::Label::create();
    titleLabel_->setText("我的用时");
    timeLabel_ = ui::Label::create();
    timeLabel_->setText("00:00");
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    // Both labels start with the size for the current mode; setFullScreen sets them again when the
    // mode changes.
    for (const auto& l : {titleLabel_, timeLabel_}) {
        l->setTextColor(kCourseExamPeopleSelf);
        l->setFont(ui::Font::systemFontOfSize(fontFloat()));
    }
    myAnswerTimeView_->addSubview(timeLogo_);
    myAnswerTimeView_->addSubview(titleLabel_);
    myAnswerTimeView_->addSubview(timeLabel_);
    addSubview(myAnswerTimeView_);
}

double CourseExamAnswerPeopleListView::fontFloat() const {
    // Pad sizes ignore the full-screen flag; only the phone layout switches between 12 and 9.
    if (CourseExamConfig::usesPadSizes()) return 16;
    return fullScreen_ ? 12 : 9;
}

void CourseExamAnswerPeopleListView::layoutSubviews() {
    View::layoutSubviews();
    const bool pad = CourseExamConfig::usesPadSizes();
    const ui::Rect b = bounds();
    const ui::Float top = pad ? 10 : 4, gap = pad ? 20 : 8, bottomGap = pad ? 20 : 0;
    const auto logo = imageAnswerLogo_->image();
    // A missing picture counts as zero size, so the table moves up instead of the layout failing.
    const ui::Size logoSize = logo ? logo->size() : ui::Size{0, 0};
    imageAnswerLogo_->setFrame({(b.size.width - logoSize.width) / 2, top, logoSize.width, logoSize.height});
    const ui::Float tableW = b.size.width * (pad ? 2.0 / 3 : 0.86);
    const ui::Float rowH = tableW * (pad ? 0.3 : 0.15);
    const ui::Float tableY = top + logoSize.height + gap;
    // The table takes what is left between the logo and the strip, and never less than zero. On a
    // pad with a 300 by 400 view and a logo 30 high, the table is 200 wide and the strip 60 high;
    // the table starts at 10 + 30 + 20 = 60 and gets 400 - 20 - 60 - 60 = 260.
    const ui::Float tableH = std::max<ui::Float>(0, b.size.height - bottomGap - rowH - tableY);
    const ui::Rect table{(b.size.width - tableW) / 2, tableY, tableW, tableH};
    // Row heights are a fraction of the table's height, so a changed frame needs a reload; an
    // unchanged one keeps its cells.
    if (tableViewUserList_->frame() != table) {
        tableViewUserList_->setFrame(table);
        tableViewUserList_->reloadData();
    }
    // The strip sits directly under the table with the same left edge and width, and its space is
    // kept even while it is hidden.
    myAnswerTimeView_->setFrame({table.origin.x, tableY + tableH, tableW, rowH});
    const auto clock = timeLogo_->image();
    const ui::Size clockSize = clock ? clock->size() : ui::Size{0, 0};
    timeLogo_->setFrame({0, (rowH - clockSize.height) / 2, clockSize.width, clockSize.height});
    const ui::Float titleX = clockSize.width + (pad ? 10 : 4);
    // The time is measured first and gets the width it needs at the right edge. The title takes
    // the rest after the clock picture, down to zero, so a long title cannot push the time out.
    const ui::Float timeW = timeLabel_->sizeThatFits({tableW, rowH}).width;
    timeLabel_->setFrame({tableW - timeW, 0, timeW, rowH});
    titleLabel_->setFrame({titleX, 0, std::max<ui::Float>(0, tableW - timeW - titleX), rowH});
    const ui::Float side = b.size.width * 0.35;
    // The picture is a square of 35 percent of the width, its centre 10 points above the middle of
    // the view.
    imageAnswerNo_->setFrame({(b.size.width - side) / 2, b.size.height / 2 - 10 - side / 2, side, side});
    const ui::Float bodyW = b.size.width * 0.8;
    const ui::Float bodyH = labelAnswerNoBody_->sizeThatFits({bodyW, b.size.height}).height;
    // The text hangs from the picture's lower edge, so the picture's frame has to be set before
    // this line.
    labelAnswerNoBody_->setFrame({(b.size.width - bodyW) / 2, imageAnswerNo_->frame().maxY() + (pad ? 14 : 8), bodyW, bodyH});
}

void CourseExamAnswerPeopleListView::setExamResultModel(const std::shared_ptr<ExamResultModel>& result) {
    // The result is stored even when the rows below are left as they are.
    examResultModel_ = result;
    // Once the list holds kFullRows users it is final, and later results no longer change the rows
    // or the strip. A null result also leaves what is shown. Until then each result replaces the
    // whole list rather than adding to it.
    if (dataSource_.size() >= kFullRows || !result) return;
    // The model keeps a missing list as an empty one: both show the empty state.
    dataSource_.clear();
    for (const auto& user : result->listUsers()) {
        if (!user) continue;
        // The viewer gets an ordinary row when ranked and the strip when not. Of three users, the
        // last being the viewer outside the ranking, two become rows and the third fills the
        // strip.
        if (user->isSelf() && !user->isInRank())
            setMyAnswerTimeInfo(user);
        else
            dataSource_.push_back(user);
    }
    tableViewUserList_->reloadData();
    // The count is taken after the sorting, so a result holding only the unranked viewer shows the
    // empty state together with the strip.
    setAnswerRight(long(dataSource_.size()));
}

void CourseExamAnswerPeopleListView::setFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    titleLabel_->setFont(ui::Font::systemFontOfSize(fontFloat()));
    timeLabel_->setFont(ui::Font::systemFontOfSize(fontFloat()));
    // Rows that have no cell now take the mode from fullScreen_ when they are configured.
    for (std::size_t r = 0; r < dataSource_.size(); ++r)
        if (auto cell = std::dynamic_pointer_cast<CourseExamAnswerStudentCell>(
                tableViewUserList_->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(long(r), 0))))
            cell->setFullScreen(fullScreen);
    // The time label's width is measured from its text and font, so a new font size needs a new
    // layout.
    setNeedsLayout();
}

void CourseExamAnswerPeopleListView::setMyAnswerTimeInfo(const std::shared_ptr<ExamRankUser>& own) {
    // Without a user the strip keeps its present state.
    if (!own) return;
    myAnswerTimeView_->setHidden(false);
    timeLabel_->setText(CourseExamAnswerStudentCell::timeText(own->time()));
    // A different time can be wider or narrower, and the title's width depends on it.
    setNeedsLayout();
}

void CourseExamAnswerPeopleListView::setAnswerRight(long rows) {
    // Table and empty state exclude each other: one row is enough to hide the picture and its
    // text.
    const bool any = rows > 0;
    imageAnswerNo_->setHidden(any);
    labelAnswerNoBody_->setHidden(any);
    tableViewUserList_->setHidden(!any);
}

long CourseExamAnswerPeopleListView::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return long(dataSource_.size());
}

std::optional<ui::Float> CourseExamAnswerPeopleListView::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                                         const ui::IndexPath&) {
    // The divisor is the full list, not the current number of users, so rows keep their height as
    // the list grows and a short list leaves the lower part blank.
    return tableView.bounds().size.height / ui::Float(kFullRows);
}

ui::TableViewCellPtr CourseExamAnswerPeopleListView::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<CourseExamAnswerStudentCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell) cell = CourseExamAnswerStudentCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, kCellIdentifier);
    // A reused cell may carry the mode, number and user of another row, so all three are set each
    // time.
    cell->setFullScreen(fullScreen_);
    // The number passed on is the zero-based row, so the first user gets 0.
    cell->setNumber(indexPath.row);
    const std::size_t row = std::size_t(indexPath.row);
    // A row beyond the list gets a null user instead of reading past the end.
    cell->setExamRankUser(row < dataSource_.size() ? dataSource_[row] : nullptr);
    return cell;
}

}  // namespace kvr
