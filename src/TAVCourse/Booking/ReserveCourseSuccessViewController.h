#pragma once
// The result of a successful trial-lesson booking: the success line, the server's tips
// and notice (the operator's contact handle highlighted) and the counsellor's QR picture,
// which a long press saves to the photo album. "完成" returns to the first screen of the
// navigation stack, past the booking form.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "KVRActionSheetView/KVRActionSheetView.h"

namespace ui {
class GestureRecognizer;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

namespace kvr {

class AppointmentSucModel;

class ReserveCourseSuccessViewController : public BaseViewController, public KVRActionSheetViewDelegate {
public:
    static constexpr const char* kSaveFailedText = "保存图片错误";
    static constexpr const char* kSavedText = "已保存到相册";
    static constexpr const char* kSaveImageAction = "saveImage:";
    // The setting that holds the operator's contact handle.
    static constexpr const char* kOperatorHandleSetting = "booking.operatorContactHandle";

    static std::shared_ptr<ReserveCourseSuccessViewController> create() {
        return ui::make<ReserveCourseSuccessViewController>();
    }

    KVR_CLASS_NAME(ReserveCourseSuccessViewController)

    const std::shared_ptr<AppointmentSucModel>& sucModel() const { return sucModel_; }
    void setSucModel(std::shared_ptr<AppointmentSucModel> model) { sucModel_ = std::move(model); }

    void viewDidLoad() override;
    void popViewController() override;
    void longPressGestureRecognized(ui::GestureRecognizer& recognizer);
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformActionWithSender(const std::string& action, ui::Object* sender) const override;
    bool performActionWithSender(const std::string& action, ui::Object* sender) override;
    void actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) override;
    // Saves the QR picture now shown; before the real picture has arrived it reports the
    // save error instead of saving the placeholder.
    void saveImage();
    void imageDidFinishSavingWithError(const std::optional<std::string>& error);

    const std::shared_ptr<ui::ScrollView>& mainScrollView() const { return mainScrollView_; }
    const std::shared_ptr<ui::ImageView>& qrImageView() const { return qrImageView_; }
    const std::shared_ptr<ui::Label>& tipsLabel() const { return tipsLabel_; }
    const std::shared_ptr<ui::Label>& noticeLabel() const { return noticeLabel_; }
    const std::shared_ptr<KVRActionSheetView>& actionSheet() const { return actionSheet_; }
    bool qrImageLoaded() const { return qrImageLoaded_; }

    ReserveCourseSuccessViewController() = default;

private:
    void setupNavigationItem();
    void addSubviews();
    void loadQRImage(const std::string& address);

    std::shared_ptr<AppointmentSucModel> sucModel_;
    std::shared_ptr<ui::ScrollView> mainScrollView_;
    std::shared_ptr<ui::ImageView> qrImageView_;
    std::shared_ptr<ui::Label> tipsLabel_;
    std::shared_ptr<ui::Label> noticeLabel_;
    std::shared_ptr<KVRActionSheetView> actionSheet_;
    bool qrImageLoaded_ = false;
};

}  // namespace kvr
