#pragma once
// The full-screen grade chooser a student meets after a first sign-in: two tabs, "初中"
// and "高中" (school sections 2 and 3), each over a page of round grade buttons of that
// section, and an enter button "进入Kivora" that wakes once a grade is chosen. When no
// grades are stored and the request fails, the page area offers a retry.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UI/View.h"
#include "PublicUIClass/Tabs/SlidingTabView.h"

namespace ui {
class Button;
class Label;
class ScrollView;
}  // namespace ui

namespace kvr {

class GradeModel;

class SelectGradeViewDelegate {
public:
    virtual ~SelectGradeViewDelegate() = default;
    virtual void didSelectGradeModel(const std::shared_ptr<GradeModel>& grade) = 0;
};

class SelectGradeView : public ui::View, public SlidingTabViewDelegate {
public:
    static constexpr const char* kLoadFailedText = "年级加载失败";
    static constexpr const char* kRetryTitle = "重新加载";

    static std::shared_ptr<SelectGradeView> initWithFrame(const ui::Rect& frame) {
        return ui::make<SelectGradeView>(frame);
    }

    void showGradeView();
    void dismissView();
    void selectedTabIndex(long index) override;
    void gradeButtonAction(ui::Button& button);
    void jumpButtonAction();
    // Asks the server for every grade again (after a failure).
    void reloadGrades();

    // The school section of tab `index` ("初中" 2, "高中" 3); 0 for any other index.
    static std::int64_t sectionIdOfTab(long index);

    std::shared_ptr<SelectGradeViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<SelectGradeViewDelegate>& delegate) { delegate_ = delegate; }
    std::int64_t currentTabIndex() const { return currentTabIndex_; }
    std::int64_t currentButtonIndex() const { return currentButtonIndex_; }
    const std::vector<std::shared_ptr<GradeModel>>& gradesArray() const { return gradesArray_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttonsArray() const { return buttonsArray_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<SlidingTabView>& slidingTabView() const { return slidingTabView_; }
    const std::shared_ptr<ui::ScrollView>& gradeScrollView() const { return gradeScrollView_; }
    const std::shared_ptr<ui::Button>& jumpButton() const { return jumpButton_; }
    const std::shared_ptr<ui::Label>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<ui::Button>& retryButton() const { return retryButton_; }

protected:
    explicit SelectGradeView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void crateView();
    void takeGrades(const std::vector<std::shared_ptr<GradeModel>>& stored);
    void crateGradesView();
    void showLoadError(bool shown);
    std::shared_ptr<ui::Button> addButtonWithFrameTitle(const ui::Rect& frame, const std::string& title,
                                                        const ui::Color& selectedColor);
    ui::Float pageWidth() const;

    std::int64_t currentTabIndex_ = 1;
    std::int64_t currentButtonIndex_ = 0;
    std::vector<std::shared_ptr<GradeModel>> gradesArray_;
    std::vector<std::shared_ptr<ui::Button>> buttonsArray_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<SlidingTabView> slidingTabView_;
    std::shared_ptr<ui::ScrollView> gradeScrollView_;
    std::shared_ptr<ui::Button> jumpButton_;
    std::shared_ptr<ui::Label> errorLabel_;
    std::shared_ptr<ui::Button> retryButton_;
    std::weak_ptr<SelectGradeViewDelegate> delegate_;
};

}  // namespace kvr
