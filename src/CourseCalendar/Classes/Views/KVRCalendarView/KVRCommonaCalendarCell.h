/*
 * Declares the grid cell that shows a day model and, independently of it, a selected state. The
 * item view binds a model first and then marks the selection, because binding resets the mark. The
 * view getters create their view on first use and return the same one afterwards.
 */
#pragma once
// One day of a month page: the day number, today's ring or the selection disc, and an
// orange dot on lesson days.

#include <memory>

#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarModel.h"
#include "Platform/UI/CollectionViewCell.h"

namespace ui {
class Label;
}

namespace kvr {

// Instances come from the collection view's reuse pool, so nothing set for one day may be relied
// on after another model is bound.
class KVRCommonaCalendarCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<KVRCommonaCalendarCell> create(const ui::Rect& frame = {}) {
        return ui::make<KVRCommonaCalendarCell>(frame);
    }

    const std::shared_ptr<KVRCalendarModel>& kvrCalendarModel() const { return kvrCalendarModel_; }
    void setKvrCalendarModel(const std::shared_ptr<KVRCalendarModel>& model);
    // Changes the look and the flag only; the item view remembers which day is selected.
    void updateCellSelectedStatus(bool selected);
    bool isMarkedSelected() const { return markedSelected_; }

    const std::shared_ptr<ui::Label>& dayContentLabel();
    const std::shared_ptr<ui::View>& markBgView();
    const std::shared_ptr<ui::View>& dotMarkView();
    const std::shared_ptr<ui::View>& cellBGView();

    void layoutSubviews() override;

protected:
    explicit KVRCommonaCalendarCell(const ui::Rect& frame) : CollectionViewCell(frame) {}
    void init() override;

private:
    ui::Color numberColorForStyle() const;

    std::shared_ptr<KVRCalendarModel> kvrCalendarModel_;
    std::shared_ptr<ui::Label> dayContentLabel_;
    std::shared_ptr<ui::View> markBgView_;
    std::shared_ptr<ui::View> dotMarkView_;
    std::shared_ptr<ui::View> cellBGView_;
    // Mirrors the last updateCellSelectedStatus call and goes back to false when a model is bound.
    bool markedSelected_ = false;
};

}  // namespace kvr
