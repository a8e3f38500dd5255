#pragma once
// The full-screen notice pop-up: an activity picture, an upgrade message or a text
// announcement with transparent button zones over the picture's bottom band and a close
// button. It dims the screen, lies in the key window above every screen but below the
// first-install guide (tag 9992), fades in and out, and reports taps to its delegate. A
// forced upgrade never leaves the screen by its own operations.

#include <memory>
#include <functional>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Image;
class ImageView;
class TextView;
class Window;
}  // namespace ui

namespace kvr {

class CommonNoticeModel;

class BannerComboViewDelegate {
public:
    virtual ~BannerComboViewDelegate() = default;
    // A button zone was tapped; `index` from 0.
    virtual void didSelectButtonWithIndexNoticeMode(long index, const std::shared_ptr<CommonNoticeModel>& notice) = 0;
    virtual bool respondsToDidClosePopViewWithMode() const { return false; }
    virtual void didClosePopViewWithMode(const std::shared_ptr<CommonNoticeModel>& notice) { (void)notice; }
    virtual bool respondsToDidSelectBackgroundImage() const { return false; }
    virtual void didSelectBackgroundImage(const std::shared_ptr<CommonNoticeModel>& notice) { (void)notice; }
};

class BannersComboView : public ui::View {
public:
    static constexpr long kBannersComboViewTag = 9991;
    enum class Layout { None, PictureOnly, TextOnly, Picture };

    static std::shared_ptr<BannersComboView> initWithFrameBannerImageNoticeModel(
        const ui::Rect& frame, std::shared_ptr<ui::Image> image, std::shared_ptr<CommonNoticeModel> notice);

    void showComboView();
    void dismissComboView();
    // A pop-up is in the key window (its display level is applied again).
    static bool isShow();
    static void dismissComboViewInKeyWindow();
    // The pop-up in the key window, if any.
    static std::shared_ptr<BannersComboView> comboViewOnScreen();
    // Runs `next` once this pop-up has left the window, or at once when it is not in one.
    void whenRemoved(std::function<void()> next);

    const std::shared_ptr<CommonNoticeModel>& noticeModel() const { return noticeModel_; }
    const std::shared_ptr<ui::Image>& bgImage() const { return bgImage_; }
    std::shared_ptr<BannerComboViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<BannerComboViewDelegate>& delegate) { delegate_ = delegate; }

    Layout layout() const { return layout_; }
    const std::shared_ptr<ui::ImageView>& comboImageview() const { return comboImageview_; }
    const std::shared_ptr<ui::TextView>& comboTextView() const { return comboTextView_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::vector<std::shared_ptr<ui::Button>>& bottomButtons() const { return bottomButtons_; }

    void controlViewDisplayLevel(ui::Window& window);

protected:
    explicit BannersComboView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void runAfterRemoval();

    std::vector<std::function<void()>> afterRemoval_;
    struct Measures {
        double margin, width, maxHeight, textHeight;
    };
    Measures measures() const;
    void buildContents();
    void buildPictureOnly(const Measures& m);
    void createTextViewOnlyWithMaxWidth(const Measures& m);
    void buildPicture(const Measures& m);
    // The picture with its middle band stretched to `textHeight` points of one colour.
    std::shared_ptr<ui::Image> stretchedPicture(double t, double b, double textHeight) const;
    void createCloseButtonWithPointAlwaysClose(ui::Point point, bool alwaysClose);
    std::shared_ptr<ui::TextView> makeTextView(const ui::Rect& frame, const ui::EdgeInsets& insets) const;
    void bottomButtonAction(ui::Button& button);
    void closeButtonAction();
    void tapBannersAction();
    bool hasContent() const;

    std::shared_ptr<CommonNoticeModel> noticeModel_;
    std::shared_ptr<ui::Image> bgImage_;
    std::weak_ptr<BannerComboViewDelegate> delegate_;
    std::shared_ptr<ui::ImageView> comboImageview_;
    std::shared_ptr<ui::TextView> comboTextView_;
    std::shared_ptr<ui::Button> closeButton_;
    std::vector<std::shared_ptr<ui::Button>> bottomButtons_;
    double scale_ = 2;
    std::vector<long> topToSelfViewTags_{9992};
    Layout layout_ = Layout::None;
};

}  // namespace kvr
