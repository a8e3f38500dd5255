#pragma once
// The tablet board's tool bar: a role-dependent row of drawing and page tools. Pen,
// width and shape choices go straight to the lesson's drawing view (through the board
// state); every other tap is reported to the owner as a tool type. A tap disables the
// row's buttons for 0.5 s.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UI/View.h"
#include "TAVCourse/Board/BackgroundView.h"
#include "TAVCourse/Board/CourseToolPage.h"
#include "TAVCourse/Board/CourseToolPopMenuView.h"

namespace ui {
class Button;
class Image;
}  // namespace ui

namespace kvr {

class DoodleMainManager;
class DoodleMainView;
class PaintingBrushView;

// What the bar reports; the flag is the one of each type's row.
enum CourseToolType : long {
    CourseToolTypeDraw = 1,
    CourseToolTypeEraserOff = 2,  // never sent by the bar
    CourseToolTypeShape = 3,
    CourseToolTypeEraser = 4,
    CourseToolTypeClear = 5,
    CourseToolTypePaper = 6,
    CourseToolTypeTakePhoto = 7,
    CourseToolTypeAlbum = 8,
    CourseToolTypePhotoPages = 9,
    CourseToolTypeThumbnails = 10,
    CourseToolTypePrev = 11,
    CourseToolTypeNext = 12,
    CourseToolTypeHide = 13,
    CourseToolTypeScreenshot = 14,
    CourseToolTypeOwnCamera = 15,
};

class CourseToolDelegate {
public:
    virtual ~CourseToolDelegate() = default;
    virtual void clickWithToolTypeAndIsSelected(long toolType, bool isSelected) { (void)toolType, (void)isSelected; }
    virtual std::shared_ptr<ui::Image> currentDrawbtnSelectedImage() { return nullptr; }
    virtual std::shared_ptr<ui::Image> currentDrawbtnImage() { return nullptr; }
};

class CourseTool : public ui::View,
                   public CourseToolPageDelegate,
                   public CourseToolPopMenuViewDelegate,
                   public BackgroundViewDelegate {
public:
    static constexpr double kCourseToolPauseSeconds = 0.5;
    static constexpr ui::Float kCourseToolHeight = 50;

    // Over the application's board state unless another is given.
    static std::shared_ptr<CourseTool> create(std::shared_ptr<DoodleMainManager> board = nullptr);

    std::shared_ptr<CourseToolDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseToolDelegate>& delegate) { delegate_ = delegate; }

    void setStyleWithFullScreen(bool fullScreen);
    void setPageWithNowPageAndAllPage(int nowPage, int allPage);
    void drawBtnClickAction() {}
    // The width of the role's row.
    ui::Float rowWidth() const { return rowWidth_; }

    void drawButtonClick();
    void penButtonClick();
    void graphButtonClick();
    void eraserButtonClick();
    void clearButtonClick();
    void paperButtonClick();
    void cameraButtonClick();
    void pickerButtonClick();
    void shortButtonClick();
    void closeButtonClick();
    void pickUpHeadButtonClick();

    void clickWithPrev() override;
    void clickWithNext() override;
    void clickMenuWithIndex(int index) override;
    void btnClick() override;

    const std::shared_ptr<ui::View>& container() const { return container_; }
    const std::shared_ptr<ui::Button>& drawButton() const { return drawButton_; }
    const std::shared_ptr<ui::Button>& penButton() const { return penButton_; }
    const std::shared_ptr<ui::Button>& graphButton() const { return graphButton_; }
    const std::shared_ptr<ui::Button>& eraserButton() const { return eraserButton_; }
    const std::shared_ptr<ui::Button>& clearButton() const { return clearButton_; }
    const std::shared_ptr<ui::Button>& paperButton() const { return paperButton_; }
    const std::shared_ptr<ui::Button>& cameraButton() const { return cameraButton_; }
    const std::shared_ptr<ui::Button>& pickerButton() const { return pickerButton_; }
    const std::shared_ptr<ui::Button>& shortButton() const { return shortButton_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::Button>& pageButton() const { return pageButton_; }
    const std::shared_ptr<ui::Button>& pickUpHeadButton() const { return pickUpHeadButton_; }
    const std::shared_ptr<CourseToolPage>& pageView() const { return pageView_; }
    const std::shared_ptr<PaintingBrushView>& paintintView() const { return paintintView_; }
    const std::shared_ptr<BackgroundView>& bgView() const { return bgView_; }

    void layoutSubviews() override;

protected:
    CourseTool(const ui::Rect& frame, std::shared_ptr<DoodleMainManager> board);
    void init() override;

private:
    void initUI();
    bool isStaff() const;
    void pause();
    bool report(long toolType, bool isSelected);
    std::shared_ptr<DoodleMainView> drawingView() const;
    // Steps shared by both pickers: close an open one, lay the overlay over the window.
    std::shared_ptr<ui::Window> openOverlayFor(const std::shared_ptr<ui::Button>& anchor, ui::Rect& anchorRect);
    void closePicker();
    void applyPenChoice(long tag);
    void applyShapeChoice(long tag);

    std::weak_ptr<CourseToolDelegate> delegate_;
    std::shared_ptr<DoodleMainManager> board_;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::Button> drawButton_, penButton_, graphButton_, eraserButton_, clearButton_, paperButton_,
        cameraButton_, pickerButton_, shortButton_, closeButton_, pageButton_, pickUpHeadButton_;
    std::shared_ptr<CourseToolPage> pageView_;
    std::shared_ptr<PaintingBrushView> paintintView_;
    std::shared_ptr<BackgroundView> bgView_;
    // The row, left to right, with each item's width.
    std::vector<std::pair<std::shared_ptr<ui::View>, ui::Float>> row_;
    ui::Float rowWidth_ = 0;
};

}  // namespace kvr
