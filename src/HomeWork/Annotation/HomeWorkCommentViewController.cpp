/*
 * Builds the annotation screen and runs its two flows. Each layout pass sets the answer again,
 * which downloads the picture or, if it is already shown, fits it anew and gives the drawing layer
 * the same frame size. Saving goes in one chain: strokes to the settings, a snapshot of picture
 * and strokes, the upload, the remark request, then the delegate and closing. One flag spans both
 * requests and is released at each failure and at the end. Callbacks hold the controller weakly,
 * so an answer arriving after it is gone changes nothing on the screen.
 */
#include "HomeWork/Annotation/HomeWorkCommentViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "HomeWork/HomeWorkToolButtons.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "Base/Layout/UIViewCategory.h"
#include "BaseDatas/Model/ImageModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "HomeWork/Annotation/HomeWorkCommentView.h"
#include "HomeWork/Detail/HomeworkPictureAddress.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVDatas/Model/AnswerItemModel.h"
#include "TAVDatas/Model/UploadPicRemarkParam.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"

namespace kvr {

namespace {

constexpr double kCommentTop = 20;
constexpr double kCommentBarHeight = 50;
// The widest a tool gets; narrower screens shrink it during layout.
constexpr double kCommentToolWidth = 160;
constexpr double kCommentSideButtonWidth = 60;

std::shared_ptr<ui::Button> hwCommentTextButton(const std::string& title) {
    auto button = ui::Button::create();
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(18));
    return button;
}

// The standard question with "取消" (nothing) and "确定".
void hwCommentAsk(const std::optional<std::string>& title, const std::string& message, std::function<void()> yes) {
    auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        title, message, KVRAlertButtonItem::itemWithLabel("取消"),
        {KVRAlertButtonItem::itemWithLabelAction("确定", std::move(yes))});
    alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
    alert->show();
}

}  // namespace

// Scales the picture to the largest size of its own proportions inside the area. An area of 300 x
// 200 (1.5) is wider in shape than a 400 x 400 picture (1), so the height decides: 400 / (400 /
// 200) = 200, giving 200 x 200. A 600 x 200 picture (3) is limited by the width: 200 / (600 / 300)
// = 100, giving 300 x 100.
ui::Size HomeWorkCommentViewController::fittedSize(ui::Size area, ui::Size picture) {
    // Before the first layout or without a picture a side can be zero; the early answer avoids
    // dividing by it, and the caller then leaves the frames alone.
    if (area.width <= 0 || area.height <= 0 || picture.width <= 0 || picture.height <= 0) return {};
    if (area.width / area.height > picture.width / picture.height)
        return {picture.width / (picture.height / area.height), area.height};
    return {area.width, picture.height / (picture.width / area.width)};
}

void HomeWorkCommentViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The tools come first, because the buttons are made from them.
    confData();
    initUI();
}

void HomeWorkCommentViewController::confData() {
    // The order here is the order of the buttons, and a tap finds its tool by that position. The
    // titles are also what the tap handler compares, so changing one means changing it there too.
    arrayTool_ = {
        {"涂鸦", "/Homework/homework_doodle", "/Homework/homework_doodle_selected"},
        {"橡皮擦", "/Homework/homework_eraser", "/Homework/homework_eraser_selected"},
        {"清除", "/Homework/homework_clean", "/Homework/homework_clean_selected"},
    };
}

void HomeWorkCommentViewController::initUI() {
    auto root = view();
    root->setBackgroundColor(ui::Color::white(1));

    containerMiddle_ = ui::View::create();
    containerMiddle_->setBackgroundColor(ui::Color::black());
    containerMiddle_->setClipsToBounds(true);
    root->addSubview(containerMiddle_);
    // Holds picture and drawing layer together, so a snapshot of this one view contains both and
    // none of the black area around them.
    containerImage_ = ui::View::create();
    containerMiddle_->addSubview(containerImage_);
    imageView_ = ui::ImageView::create();
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    containerImage_->addSubview(imageView_);
    drawView_ = HomeWorkCommentView::initWithDefaultTypeAndColor(HomeWorkCommentView::kPen,
                                                                HomeWorkCommentView::penColor());
    drawView_->setAnswerId(answerModel_ ? answerModel_->answerId().value_or("") : "");
    // Added after the picture, so it lies on top and the strokes cover it.
    containerImage_->addSubview(drawView_);

    containerBottom_ = ui::View::create();
    containerBottom_->setBackgroundColor(ui::Color::rgb255(247, 247, 247));
    root->addSubview(containerBottom_);
    toolView_ = ui::View::create();
    containerBottom_->addSubview(toolView_);
    // The controller owns the buttons and the buttons own their actions; a strong pointer in them
    // would form a cycle and keep the screen alive for good.
    std::weak_ptr<HomeWorkCommentViewController> weak = sharedAs<HomeWorkCommentViewController>();
    arrayToolButton_ = makeHomeWorkToolButtons(toolView_, homeWorkToolPictures(arrayTool_), [weak](ui::Button& button) {
        if (auto self = weak.lock()) self->actionTool(button);
    });
    // Matches the pen the drawing layer was created with; choosing a button here does not set the
    // brush.
    selectToolButton(arrayToolButton_.front());

    buttonCancel_ = hwCommentTextButton("取消");
    buttonCancel_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->actionCancel();
        },
        ui::ControlEventTouchUpInside);
    containerBottom_->addSubview(buttonCancel_);
    buttonSumit_ = hwCommentTextButton("保存");
    buttonSumit_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->actionSumit();
        },
        ui::ControlEventTouchUpInside);
    containerBottom_->addSubview(buttonSumit_);
}

void HomeWorkCommentViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    const ui::Rect b = view()->bounds();
    const double width = b.size.width, height = b.size.height;
    containerBottom_->setFrame(ui::Rect(0, height - kCommentBarHeight, width, kCommentBarHeight));
    // On a view 667 high this leaves 667 - 50 - 20 = 597 for the picture. The lower bound keeps
    // the height from going negative on a tiny view.
    containerMiddle_->setFrame(ui::Rect(0, kCommentTop, width, std::max(0.0, height - kCommentBarHeight - kCommentTop)));
    // Three tools of 160 side by side; on a screen too narrow for them beside the two
    // buttons they share what is left.
    const double count = static_cast<double>(arrayToolButton_.size());
    // At a width of 1024 there is room for 301 each, so the tools keep 160 and start at (1024 -
    // 480) / 2 = 272. At 375 they get (375 - 120) / 3 = 85 and start at 60, right beside the
    // cancel button.
    const double toolWidth = std::min(kCommentToolWidth, std::max(0.0, (width - 2 * kCommentSideButtonWidth) / count));
    toolView_->setFrame(ui::Rect((width - toolWidth * count) / 2, 10, toolWidth * count, kCommentBarHeight - 20));
    for (std::size_t i = 0; i < arrayToolButton_.size(); ++i)
        arrayToolButton_[i]->setFrame(ui::Rect(toolWidth * static_cast<double>(i), 0, toolWidth, kCommentBarHeight - 20));
    buttonCancel_->setFrame(ui::Rect(0, 0, kCommentSideButtonWidth, kCommentBarHeight));
    buttonSumit_->setFrame(ui::Rect(width - kCommentSideButtonWidth, 0, kCommentSideButtonWidth, kCommentBarHeight));
    // Every layout pass fits the picture to the area again.
    setAnswerModel(answerModel_);
}

void HomeWorkCommentViewController::setAnswerModel(const std::shared_ptr<AnswerItemModel>& answer) {
    answerModel_ = answer;
    // Before the views exist the answer is only remembered; the first layout pass comes through
    // here again and loads it.
    if (!answerModel_ || !isViewLoaded() || !imageView_) return;
    // The id decides the key the strokes are read from and saved under; it is filled in only while
    // the layer has none.
    if (drawView_ && drawView_->answerId().empty()) drawView_->setAnswerId(answerModel_->answerId().value_or(""));
    loadPicture();
}

// Expects an answer and an image view, which the caller has checked. It runs on each layout pass,
// so it must not start a second download for an address already shown or on its way.
void HomeWorkCommentViewController::loadPicture() {
    const std::string url = answerModel_->picUrl().value_or("");
    // Already shown: only the fit to the current area can have changed.
    if (url == loadedUrl_ && imageView_->image()) {
        resetImageSize(imageView_->image()->size());
        return;
    }
    // An address the client does not load leaves the frame at zero: nothing to draw on.
    if (url == loadingUrl_ || !HomeworkPictureAddress::isShowable(url)) return;
    // Marks this download as the current one; a later address replaces it, and the earlier answer
    // is then dropped.
    loadingUrl_ = url;
    std::weak_ptr<HomeWorkCommentViewController> weak = sharedAs<HomeWorkCommentViewController>();
    UIImageViewCategory::downloadNetWorkImageWithImgUrlStringProgressSuccessCompleted(
        url, nullptr,
        [weak, url](const std::shared_ptr<ui::Image>& image, const std::string&, ui::ImageCacheType, bool finished,
                    const std::string&) {
            auto self = weak.lock();
            // Takes only the finished answer for the address still wanted, so a slow earlier
            // download cannot overwrite a newer picture.
            if (!self || !finished || self->loadingUrl_ != url) return;
            // Cleared before looking at the image: after a finished download without one, the next
            // layout pass may try the address again.
            self->loadingUrl_.clear();
            if (!image) return;
            self->loadedUrl_ = url;
            self->imageView_->setImage(image);
            self->resetImageSize(image->size());
        });
}

// Picture and drawing layer get the same size at the same origin, so a touch on the layer falls on
// the picture point beneath it.
void HomeWorkCommentViewController::resetImageSize(ui::Size pictureSize) {
    const ui::Size fitted = fittedSize(containerMiddle_->bounds().size, pictureSize);
    if (fitted.width <= 0 || fitted.height <= 0) return;
    if (fitted == imageSize_ && containerImage_->bounds().size == fitted) return;
    imageSize_ = fitted;
    const ui::Size area = containerMiddle_->bounds().size;
    // Splits the spare room evenly: a 375 x 250 fit in an area of 375 x 597 starts at y = (597 -
    // 250) / 2 = 173.5.
    containerImage_->setFrame(ui::Rect((area.width - fitted.width) / 2, (area.height - fitted.height) / 2,
                                       fitted.width, fitted.height));
    imageView_->setFrame(ui::Rect(0, 0, fitted.width, fitted.height));
    drawView_->setFrame(ui::Rect(0, 0, fitted.width, fitted.height));
}

// Keeps at most one tool highlighted by releasing the former one first; choosing the current one
// again changes nothing.
void HomeWorkCommentViewController::selectToolButton(const std::shared_ptr<ui::Button>& button) {
    if (button == arrayToolSelectButton_) return;
    if (arrayToolSelectButton_) arrayToolSelectButton_->setSelected(false);
    arrayToolSelectButton_ = button;
    if (button) button->setSelected(true);
}

void HomeWorkCommentViewController::actionTool(ui::Button& button) {
    // The action receives a plain reference, so the button is found by its address and its
    // position then picks the tool.
    auto found = std::find_if(arrayToolButton_.begin(), arrayToolButton_.end(),
                              [&](const std::shared_ptr<ui::Button>& b) { return b.get() == &button; });
    if (found == arrayToolButton_.end()) return;
    const auto& tool = arrayTool_[static_cast<std::size_t>(found - arrayToolButton_.begin())];
    if (tool.title == "涂鸦") {
        drawView_->setDrawTypeNumber(HomeWorkCommentView::kPen);
        selectToolButton(*found);
    } else if (tool.title == "橡皮擦") {
        drawView_->setDrawTypeNumber(HomeWorkCommentView::kEraser);
        selectToolButton(*found);
    } else if (tool.title == "清除") {
        // Clearing is a one-off action: the highlight and brush stay with pen or eraser.
        cleanDoodle();
    }
}

void HomeWorkCommentViewController::cleanDoodle() {
    std::weak_ptr<HomeWorkCommentViewController> weak = sharedAs<HomeWorkCommentViewController>();
    hwCommentAsk("提示", "确定清空吗?", [weak] {
        // Runs only after the confirmation. The stored strokes stay until the next save, so
        // leaving afterwards without saving brings them back next time.
        if (auto self = weak.lock()) self->drawView_->clean();
    });
}

void HomeWorkCommentViewController::actionCancel() {
    std::weak_ptr<HomeWorkCommentViewController> weak = sharedAs<HomeWorkCommentViewController>();
    hwCommentAsk(std::nullopt, "确定要放弃此次批注？", [weak] {
        // Closes without saving, so the settings keep the strokes of the last save.
        if (auto self = weak.lock()) self->closeScreen();
    });
}

void HomeWorkCommentViewController::closeScreen() { dismissViewControllerAnimatedCompletion(false); }

void HomeWorkCommentViewController::actionSumit() {
    // A second upload would otherwise start while the first save is still running.
    if (saving_) return;
    // The strokes are kept whatever happens to the upload.
    drawView_->saveLocalPoints();
    // One pixel per point: the picture as shown with the strokes over it.
    auto picture = UIViewCategory::GetImageFromViewIsNeedOpaque(containerImage_, false);
    // A zero width means no picture has been fitted yet, so there is nothing to send. The saving
    // flag is not set at this point, so the button works again at once.
    if (!picture || imageSize_.width <= 0) {
        BaseHelper::showProgressHudWithText("上传图片失败");
        return;
    }
    uploadImage(picture);
}

void HomeWorkCommentViewController::uploadImage(const std::shared_ptr<ui::Image>& image) {
    saving_ = true;
    std::weak_ptr<HomeWorkCommentViewController> weak = sharedAs<HomeWorkCommentViewController>();
    CommonalityModuleData::sharedCommonalityModuleData()->requestForUploadImageToVivoServerStartSuccessFailure(
        {image}, [] { BaseHelper::showProgressLoading(); },
        [weak](const std::vector<std::shared_ptr<ImageModel>>& list) {
            // Held strongly from here on, so the controller cannot go away halfway through the
            // callback.
            auto self = weak.lock();
            if (!self) return;
            std::fprintf(stderr, "%s[行号:%d] 上传成功\n", __func__, __LINE__);
            // An empty list or a null first entry becomes an empty address and goes through the
            // same check as any other.
            const std::string url = list.empty() || !list.front() ? "" : list.front()->original();
            // A stored address the client would not load back is no annotated picture.
            if (!HomeworkPictureAddress::isShowable(url)) {
                self->saving_ = false;
                BaseHelper::showProgressHudWithText("上传图片失败");
                return;
            }
            // The saving flag stays set across this step: the save is complete only once the
            // remark is recorded.
            self->requestPicRemark(url);
        },
        [weak](const std::string& error) {
            if (auto self = weak.lock()) self->saving_ = false;
            // Outside the check, so the message appears even when the screen is already gone.
            BaseHelper::showProgressHudWithText(error);
        });
}

void HomeWorkCommentViewController::requestPicRemark(const std::string& url) {
    // Already set when coming from the upload; set here too because this method can be called on
    // its own.
    saving_ = true;
    auto param = UploadPicRemarkParam::create();
    param->setHomeworkId(homeworkId_);
    param->setAnswerId(answerModel_ ? answerModel_->answerId() : std::nullopt);
    param->setRemarkUrl(url);
    std::weak_ptr<HomeWorkCommentViewController> weak = sharedAs<HomeWorkCommentViewController>();
    TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->teacherUploadPicRemarkStartSuccessFailure(
        param, [] { BaseHelper::showProgressLoading(); },
        [weak, url](const std::string& alert) {
            BaseHelper::showProgressHudWithText(alert);
            auto self = weak.lock();
            if (!self) return;
            // Released before the delegate is told, so it finds the save finished if it asks.
            self->saving_ = false;
            // The delegate is held weakly and may be gone; the screen closes either way.
            if (auto d = self->delegate()) d->homeWorkCommentViewResultImageUrl(url);
            self->closeScreen();
        },
        [weak](const std::string& error) {
            if (auto self = weak.lock()) self->saving_ = false;
            BaseHelper::showProgressHudWithText(error);
        });
}

}  // namespace kvr
