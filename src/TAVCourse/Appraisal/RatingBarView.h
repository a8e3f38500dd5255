/*
 * Declares a row that reports its star count to a delegate, and a list that is the delegate of its
 * own three rows. The list owns the rows and each row refers back weakly, so they don't keep each
 * other alive. A count set by a tap or by code runs through handleChange to the delegate, and the
 * list answers by setting the row's description.
 */
#pragma once
// One rating row (a title, five stars and a description), and the three rows of a
// teacher's appraisal of a student, whose descriptions follow the stars given.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class RatingBarView;

class RatingBarViewDelegate {
public:
    virtual ~RatingBarViewDelegate() = default;
    // Called after the stars are lit, also when the value is unchanged or was set by code.
    virtual void ratingBarViewIndexAtStar(RatingBarView& view, std::int64_t stars) = 0;
};

class RatingBarView : public ui::View {
public:
    static std::shared_ptr<RatingBarView> create(const ui::Rect& frame = {}) { return ui::make<RatingBarView>(frame); }

    std::shared_ptr<RatingBarViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<RatingBarViewDelegate>& d) { delegate_ = d; }
    std::int64_t stars() const { return stars_; }
    // Lights the stars and tells the delegate, whatever `editable` says.
    void setStars(std::int64_t stars);
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::optional<std::string>& desc() const { return desc_; }
    void setDesc(std::optional<std::string> desc);
    bool editable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    void setStarStateNormalImageName(const std::string& name);
    void setStarStateSelectedImageName(const std::string& name);

    const std::shared_ptr<ui::Label>& titleLbl() const { return titleLbl_; }
    const std::shared_ptr<ui::Label>& descLbl() const { return descLbl_; }
    // Star n (1 to 5).
    const std::shared_ptr<ui::Button>& star(int n) const { return stars_btn_[static_cast<std::size_t>(n - 1)]; }

    void btnClicked(ui::Button& sender);
    // Lights the stars and calls the delegate but leaves stars() as it was; setStars and
    // btnClicked store the value before calling it.
    void handleChange(std::int64_t stars);
    void layoutSubviews() override;

protected:
    explicit RatingBarView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    std::weak_ptr<RatingBarViewDelegate> delegate_;
    // Kept as given to setStars, not limited to 0 to 5; a tap stores 1 to 5.
    std::int64_t stars_ = 0;
    std::string title_;
    std::optional<std::string> desc_;
    bool editable_ = true;
    std::shared_ptr<ui::Label> titleLbl_, descLbl_;
    // Star n is at index n - 1 and carries tag n.
    std::array<std::shared_ptr<ui::Button>, 5> stars_btn_;
};

class RatingBarListView : public ui::View, public RatingBarViewDelegate {
public:
    static std::shared_ptr<RatingBarListView> create(const ui::Rect& frame = {}) {
        return ui::make<RatingBarListView>(frame);
    }
    const std::shared_ptr<RatingBarView>& barView1() const { return bars_[0]; }
    const std::shared_ptr<RatingBarView>& barView2() const { return bars_[1]; }
    const std::shared_ptr<RatingBarView>& barView3() const { return bars_[2]; }
    // 0 for an item other than 0, 1 or 2.
    std::int64_t starsAtItem(std::uint64_t item) const;
    // Does nothing for an item above 2. Otherwise the row's description changes as well, as after
    // a tap.
    void setStarsAtItemStars(std::uint64_t item, std::int64_t stars);
    bool editable() const { return editable_; }
    void setEditable(bool editable);
    void setStarStateNormalImageName(const std::string& name);
    void setStarStateSelectedImageName(const std::string& name);

    void ratingBarViewIndexAtStar(RatingBarView& view, std::int64_t stars) override;
    void layoutSubviews() override;

protected:
    explicit RatingBarListView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    // Indexed by item, 0 to 2; the rows are made in init.
    std::array<std::shared_ptr<RatingBarView>, 3> bars_;
    // The last value passed to setEditable; a row changed on its own doesn't alter it.
    bool editable_ = true;
};

}  // namespace kvr
