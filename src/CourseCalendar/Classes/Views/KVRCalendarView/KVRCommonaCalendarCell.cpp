/*
 * Draws one day of the month grid from four stacked views that are made once and then restyled for
 * each model. Binding a model first wipes what the cell showed before, then applies the colours of
 * the day's style, today's ring and the lesson dot. Selection is a separate step on top: binding
 * clears it, so updateCellSelectedStatus has to come after setKvrCalendarModel. Frames are worked
 * out in layoutSubviews alone, from the size the collection view gives the cell.
 */
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCommonaCalendarCell.h"

#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarMethodHelper.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"

namespace kvr {

namespace {

const char* const kCalendarCellOrange = "e47f11";

bool calendarCellIsPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }

ui::Color calendarCellHex(const char* hex) { return KVRCalendarMethodHelper::colorWithHexadecimalStr(hex); }

}  // namespace

// Calling all four getters here creates the views, which lets layoutSubviews, setKvrCalendarModel
// and updateCellSelectedStatus use the fields directly without a null check.
void KVRCommonaCalendarCell::init() {
    CollectionViewCell::init();
    // Bottom to top: border, ring or disc, number, dot.
    contentView()->addSubview(cellBGView());
    contentView()->addSubview(markBgView());
    contentView()->addSubview(dayContentLabel());
    contentView()->addSubview(dotMarkView());
}

const std::shared_ptr<ui::View>& KVRCommonaCalendarCell::cellBGView() {
    if (!cellBGView_) {
        cellBGView_ = ui::View::create();
        cellBGView_->layer()->setBorderWidth(0.5);
        cellBGView_->layer()->setBorderColor(calendarCellHex("dddddd"));
        cellBGView_->setUserInteractionEnabled(false);
    }
    return cellBGView_;
}

// One view serves as both marks: with a clear fill its orange border is today's ring, and with an
// orange fill it is the selection disc.
const std::shared_ptr<ui::View>& KVRCommonaCalendarCell::markBgView() {
    if (!markBgView_) {
        const ui::Float side = calendarCellIsPad() ? 28 : 26;
        markBgView_ = ui::View::create(ui::Rect(0, 0, side, side));
        // Half the side turns the square into a circle, a radius of 13 for the phone's 26.
        markBgView_->layer()->setCornerRadius(side / 2);
        markBgView_->layer()->setBorderWidth(1.5);
        markBgView_->layer()->setBorderColor(calendarCellHex(kCalendarCellOrange));
        markBgView_->setClipsToBounds(true);
        markBgView_->setUserInteractionEnabled(false);
    }
    return markBgView_;
}

const std::shared_ptr<ui::Label>& KVRCommonaCalendarCell::dayContentLabel() {
    if (!dayContentLabel_) {
        // The width stays 0 until layoutSubviews stretches the label across the cell.
        dayContentLabel_ = ui::Label::create(ui::Rect(0, 0, 0, 16));
        dayContentLabel_->setTextAlignment(ui::TextAlignment::Center);
        dayContentLabel_->setFont(ui::Font::systemFontOfSize(calendarCellIsPad() ? 17 : 16));
        dayContentLabel_->setTextColor(calendarCellHex("333333"));
    }
    return dayContentLabel_;
}

const std::shared_ptr<ui::View>& KVRCommonaCalendarCell::dotMarkView() {
    if (!dotMarkView_) {
        dotMarkView_ = ui::View::create(ui::Rect(0, 0, 5, 5));
        dotMarkView_->layer()->setCornerRadius(2.5);
        dotMarkView_->setBackgroundColor(calendarCellHex(kCalendarCellOrange));
        dotMarkView_->setUserInteractionEnabled(false);
    }
    return dotMarkView_;
}

// On a phone row of 44 the middle is 22, so the ring covers 9 to 35, the number 14 to 30 and the
// dot 36 to 41, just below the ring. On a tablet row of 48 the ring ends at 38 and the dot starts
// at 40. A taller ring or a shorter row would make them overlap.
void KVRCommonaCalendarCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    const ui::Rect box = contentView()->bounds();
    const ui::Float midX = box.size.width / 2;
    const ui::Float midY = box.size.height / 2;
    cellBGView_->setFrame(box);
    // The side is read back from the view, so the phone and tablet sizes are chosen in
    // markBgView() only.
    const ui::Float side = markBgView_->frame().size.width;
    markBgView_->setFrame(ui::Rect(midX - side / 2, midY - side / 2, side, side));
    dayContentLabel_->setFrame(ui::Rect(0, midY - 8, box.size.width, 16));
    dotMarkView_->setFrame(ui::Rect(midX - 2.5, box.size.height - 3 - 5, 5, 5));
}

// Gives the number's colour when the day is not selected, so that deselecting restores the grey of
// a neighbouring month's day. Without a model it falls back to the dark colour.
ui::Color KVRCommonaCalendarCell::numberColorForStyle() const {
    const auto style = kvrCalendarModel_ ? kvrCalendarModel_->dayStyle() : 0;
    if (style == KVRCalendarDayStylePreviousMonth || style == KVRCalendarDayStyleFollowingMonth)
        return calendarCellHex("888888");
    return calendarCellHex("333333");
}

void KVRCommonaCalendarCell::setKvrCalendarModel(const std::shared_ptr<KVRCalendarModel>& model) {
    // Cells are reused for other days, so fills, text colour and the selection flag of the
    // previous day are reset before the new model is looked at.
    markBgView_->setBackgroundColor(ui::Color::clear());
    dotMarkView_->setBackgroundColor(ui::Color::clear());
    dayContentLabel_->setTextColor(calendarCellHex("333333"));
    contentView()->setBackgroundColor(ui::Color::clear());
    markedSelected_ = false;
    kvrCalendarModel_ = model;
    // A null model ends here, after the reset, since everything below reads from it.
    if (!model) return;
    dayContentLabel_->setText(std::to_string(model->day()));
    switch (model->dayStyle()) {
        case KVRCalendarDayStylePreviousMonth:
        case KVRCalendarDayStyleFollowingMonth:
            dayContentLabel_->setTextColor(calendarCellHex("888888"));
            contentView()->setBackgroundColor(calendarCellHex("f6f6f6"));
            markBgView_->setHidden(true);
            dotMarkView_->setHidden(true);
            break;
        case KVRCalendarDayStyleToday:
        case KVRCalendarDayStyleCurrentMonth:
            dayContentLabel_->setTextColor(calendarCellHex("333333"));
            contentView()->setBackgroundColor(calendarCellHex("ffffff"));
            // Today and the other days of the month differ only in the ring, which is shown for
            // today alone.
            markBgView_->setHidden(model->dayStyle() != KVRCalendarDayStyleToday);
            break;
        default:
            // A style outside the four values gets a white number on white, so the cell looks
            // empty.
            dayContentLabel_->setTextColor(calendarCellHex("ffffff"));
            contentView()->setBackgroundColor(calendarCellHex("ffffff"));
            break;
    }
    const auto& event = model->eventInfoModel();
    const bool dotted = event && event->hasEvent();
    dotMarkView_->setHidden(!dotted);
    if (dotted) dotMarkView_->setBackgroundColor(calendarCellHex(kCalendarCellOrange));
}

// Switches the selection on the model already bound. Today keeps its ring when deselected, with
// the fill cleared, while another day loses the mark altogether; a selected day gets the orange
// disc and a white number.
void KVRCommonaCalendarCell::updateCellSelectedStatus(bool selected) {
    markedSelected_ = selected;
    const bool today = kvrCalendarModel_ && kvrCalendarModel_->dayStyle() == KVRCalendarDayStyleToday;
    markBgView_->setHidden(!today && !selected);
    markBgView_->setBackgroundColor(selected ? calendarCellHex(kCalendarCellOrange) : ui::Color::clear());
    dayContentLabel_->setTextColor(selected ? ui::Color::whiteColor() : numberColorForStyle());
}

}  // namespace kvr
