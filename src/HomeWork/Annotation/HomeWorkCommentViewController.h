#pragma once
// The teacher's annotation of one answer picture: the answer's own picture as large as
// fits, the drawing layer exactly over it, pen, eraser and clear, and saving: the strokes
// are kept for the answer, the picture with its strokes is uploaded to the file server and
// recorded as the answer's annotated picture ("remark"), and the checking screen hears
// the address. Presented modally; closes without animation.

#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "HomeWork/Annotation/HomeWorkCommentToolItem.h"

namespace ui {
class Button;
class Image;
class ImageView;
}

namespace kvr {

class AnswerItemModel;
class HomeWorkCommentView;

class HomeWorkCommentViewControllerDelegate {
public:
    virtual ~HomeWorkCommentViewControllerDelegate() = default;
    virtual void homeWorkCommentViewResultImage(const std::shared_ptr<ui::Image>& image) = 0;
    virtual void homeWorkCommentViewResultImageUrl(const std::string& url) = 0;
};

class HomeWorkCommentViewController : public BaseViewController {
public:
    static std::shared_ptr<HomeWorkCommentViewController> create() { return ui::make<HomeWorkCommentViewController>(); }
    KVR_CLASS_NAME(HomeWorkCommentViewController)

    std::shared_ptr<HomeWorkCommentViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<HomeWorkCommentViewControllerDelegate>& d) { delegate_ = d; }
    const std::string& homeworkId() const { return homeworkId_; }
    void setHomeworkId(std::string id) { homeworkId_ = std::move(id); }
    const std::shared_ptr<AnswerItemModel>& answerModel() const { return answerModel_; }
    // Loads the answer's own picture (never the annotated one) once the view exists.
    void setAnswerModel(const std::shared_ptr<AnswerItemModel>& answer);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void confData();
    void initUI();
    // Fits the picture's frame (and the drawing layer's) into the middle area.
    void resetImageSize(ui::Size pictureSize);
    static ui::Size fittedSize(ui::Size area, ui::Size picture);

    void actionTool(ui::Button& button);
    void cleanDoodle();
    void actionCancel();
    void actionSumit();
    void uploadImage(const std::shared_ptr<ui::Image>& image);
    void requestPicRemark(const std::string& url);

    const std::shared_ptr<HomeWorkCommentView>& drawView() const { return drawView_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    ui::Size imageSize() const { return imageSize_; }
    const std::shared_ptr<ui::View>& containerMiddle() const { return containerMiddle_; }
    const std::shared_ptr<ui::View>& containerImage() const { return containerImage_; }
    const std::shared_ptr<ui::View>& containerBottom() const { return containerBottom_; }
    const std::shared_ptr<ui::Button>& buttonCancel() const { return buttonCancel_; }
    const std::shared_ptr<ui::Button>& buttonSumit() const { return buttonSumit_; }
    const std::shared_ptr<ui::View>& toolView() const { return toolView_; }
    const std::vector<HomeWorkCommentToolItem>& arrayTool() const { return arrayTool_; }
    const std::vector<std::shared_ptr<ui::Button>>& arrayToolButton() const { return arrayToolButton_; }
    const std::shared_ptr<ui::Button>& arrayToolSelectButton() const { return arrayToolSelectButton_; }
    // A save is on its way (upload or remark): a second tap of "保存" waits for it.
    bool isSaving() const { return saving_; }

protected:
    HomeWorkCommentViewController() = default;

private:
    void loadPicture();
    void selectToolButton(const std::shared_ptr<ui::Button>& button);
    void closeScreen();

    std::weak_ptr<HomeWorkCommentViewControllerDelegate> delegate_;
    std::shared_ptr<AnswerItemModel> answerModel_;
    std::string homeworkId_;
    std::shared_ptr<HomeWorkCommentView> drawView_;
    std::shared_ptr<ui::ImageView> imageView_;
    ui::Size imageSize_;
    std::shared_ptr<ui::View> containerMiddle_, containerImage_, containerBottom_;
    std::shared_ptr<ui::Button> buttonCancel_, buttonSumit_;
    std::shared_ptr<ui::View> toolView_;
    std::vector<HomeWorkCommentToolItem> arrayTool_;
    std::vector<std::shared_ptr<ui::Button>> arrayToolButton_;
    std::shared_ptr<ui::Button> arrayToolSelectButton_;
    // The address the shown picture came from, and one in flight.
    std::string loadedUrl_, loadingUrl_;
    bool saving_ = false;
};

}  // namespace kvr
