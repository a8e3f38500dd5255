#pragma once
// The lesson emoji keyboard: pages of face buttons with a delete key on each, sliding up
// from the bottom of the application window. It never edits text: it reports the face's
// index in the face-name list, or a delete, to its delegate.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"
#include "TAVCourse/Chat/CourseChatToolViewRules.h"
#include "TAVCourse/Chat/CourseExpressionViewDelegate.h"
#include "TAVCourse/Chat/FaceKeyBoardView.h"

namespace ui {
class PageControl;
}

namespace kvr {

// The layout settings every keyboard of the process shares.
struct CourseExpressionViewSettings {
    double Lpadding = 0, Rpadding = 0, Tpadding = 0, Bpadding = 0;
    double ItemWidth = 0, ItemHeight = 0;
    double ExpressViewHeight = 0;
    double PageControlHeight = 0, PageControlPadding = 0;
    std::int32_t VitemNumber = 0, HitemNumber = 0;
    bool isLandspace = false;
};

class CourseExpressionView : public ui::View,
                             public ui::ScrollViewDelegate,
                             public FaceKeyBoardViewDelegate,
                             public CourseChatToolViewPanel {
public:
    static std::shared_ptr<CourseExpressionView> create() { return ui::make<CourseExpressionView>(); }
    static std::shared_ptr<CourseExpressionView> shareExpressView();
    static CourseExpressionViewSettings& settings();

    // The panel height for the device kind (phone 190, or 161 in landscape mode; tablet
    // 300), written into the shared settings. An instance operation: it is the height of
    // the panel interface the chat inputs rise over.
    double getHeight() const override;
    void show() override;
    void dismiss() override;
    bool isShowing() const override { return showing_; }
    void setIsRealLandscape(bool on) override;

    std::shared_ptr<CourseExpressionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseExpressionViewDelegate>& d) { delegate_ = d; }
    const std::vector<std::string>& hanzArr();
    void setHanzArr(std::vector<std::string> names) { hanzArr_ = std::move(names), hanzLoaded_ = true; }
    bool isLandscape() const { return isLandscape_; }
    void setIsLandscape(bool on) { isLandscape_ = on; }
    bool isRealLandscape() const { return settings().isLandspace; }
    long count() const { return count_; }
    ui::Float width() const { return width_; }
    ui::Float height() const { return height_; }
    const std::vector<std::vector<FaceKeyBoardViewKey>>& expressImages() const { return expressImages_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
    std::vector<std::shared_ptr<FaceKeyBoardView>> pages() const;

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void faceBtnClick(long index) override;
    void faceDeleteBtnClick() override;

protected:
    CourseExpressionView() = default;
    void init() override;

private:
    static void config();
    static void horizonSettingForIphone();
    void setUpUI();

    std::weak_ptr<CourseExpressionViewDelegate> delegate_;
    std::vector<std::string> hanzArr_;
    bool hanzLoaded_ = false;
    std::vector<std::vector<FaceKeyBoardViewKey>> expressImages_;
    long count_ = 0;
    ui::Float width_ = 0, height_ = 0;
    bool isLandscape_ = false;
    bool showing_ = false;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::PageControl> pageControl_;
};

}  // namespace kvr
