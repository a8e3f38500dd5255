/*
 * Declares a screen controller that keeps its whole form in shared_ptr members and answers the
 * picker, the buttons and the requests itself. One picker panel serves two lists: openPicker is
 * told by a flag which one is wanted, while currentPickerList takes no argument and has to work it
 * out from stored state. The two choices are kept as models, apart from the buttons. Views, lists
 * and choices start out null or empty, so code that runs early has to allow for that.
 */
#pragma once
// The trial-lesson booking form: the student's name, a contact phone, a grade and a
// subject chosen on a picker panel, the booking page's banners above, and the booking
// request, which on success is announced and opens the success page.

#include <memory>
#include <optional>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/PickerView.h"
#include "PublicUIClass/Pickers/RVToolbarPickerView.h"

namespace ui {
// Forward declarations are enough because the class holds these types only through shared_ptr; a
// source file that calls into them has to include their headers.
class Button;
class LayoutConstraint;
class TapGestureRecognizer;
class TextField;
}  // namespace ui

namespace kvr {

class AdBannersDataModel;
class AdBannersView;
class AppointmentSucModel;
class CommonGradeAndSubject;
class NameValueModel;

class ReserveCourseViewController : public BaseViewController,
                                    public RVToolbarPickerViewDelegate,
                                    public ui::PickerViewDataSource,
                                    public ui::PickerViewDelegate {
public:
    // Observers are matched by this exact string, so use the constant on both the posting and the
    // observing side.
    static constexpr const char* kReserveCourseSuccessNotification = "cn.brelo.reserveCourseSuccess";
    static constexpr long kNameMaxLength = 10;

    static std::shared_ptr<ReserveCourseViewController> create() { return ui::make<ReserveCourseViewController>(); }
    ~ReserveCourseViewController() override;

    KVR_CLASS_NAME(ReserveCourseViewController)

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void dealloc() override;

    // --- Picker wheel ---
    long numberOfComponentsInPickerView(ui::PickerView& picker) override;
    long pickerViewNumberOfRowsInComponent(ui::PickerView& picker, long component) override;
    // Rows and components arrive as signed numbers, so both ends of the range need a check before
    // a row indexes a list. An empty optional means no title, which is a different answer from an
    // empty string.
    std::optional<std::string> pickerViewTitleForRowForComponent(ui::PickerView& picker, long row,
                                                                 long component) override;
    ui::Float pickerViewWidthForComponent(ui::PickerView& picker, long component) override;
    void toolbarItemClickedToolbarPickerViewPickerView(long index, RVToolbarPickerView& panel,
                                                       ui::PickerView& picker) override;

    // --- Actions ---
    void gradeBtnClicked();
    void subjectBtnClicked();
    void submitBtnClicked();
    void keyboardHide(ui::GestureRecognizer& recognizer);
    void navigationToADWebView(const std::shared_ptr<AdBannersDataModel>& model);
    void navigationToSuccessViewController(const std::shared_ptr<AppointmentSucModel>& model);

    // --- Requests ---
    void loadAdBannersData();
    void requestAllGradeNSubject();
    void appointmentCourse();

    // --- Properties ---
    const std::shared_ptr<ui::View>& mainScrollView();
    // Unlike the inline getters, this one is not const: a call may change the controller, and it
    // is not available through a const reference.
    const std::shared_ptr<AdBannersView>& bannerView();
    // The inline getters return a reference to the member itself. It is null until the view is
    // created, and a caller that needs the object for longer than the controller lives has to copy
    // the pointer.
    const std::shared_ptr<ui::TextField>& studentNameTF() const { return studentNameTF_; }
    const std::shared_ptr<ui::TextField>& phoneTF() const { return phoneTF_; }
    const std::shared_ptr<ui::Button>& gradeBtn() const { return gradeBtn_; }
    const std::shared_ptr<ui::Button>& subjectBtn() const { return subjectBtn_; }
    const std::shared_ptr<ui::Button>& submitBtn() const { return submitBtn_; }
    const std::vector<std::shared_ptr<AdBannersDataModel>>& adBannerList() const { return adBannerList_; }
    bool isGradePickerView() const { return isGradePickerView_; }
    const std::shared_ptr<RVToolbarPickerView>& toolbarPickerView();
    const std::shared_ptr<CommonGradeAndSubject>& gradeAndSubjectModel() const { return gradeAndSubjectModel_; }
    const std::shared_ptr<NameValueModel>& currentGradeModel() const { return currentGradeModel_; }
    const std::shared_ptr<NameValueModel>& currentSubjectModel() const { return currentSubjectModel_; }
    // The name field's top anchor now in use: below the carousel, or at the container's
    // top once the carousel is withdrawn.
    const std::shared_ptr<ui::LayoutConstraint>& nameTopConstraint() const { return nameTopConstraint_; }

    ReserveCourseViewController() = default;

protected:
    void init() override;

private:
    void setupNavigationItem();
    void addSubviews();
    void addConstraints();
    void addGestureRecognizer();
    void withdrawBanners();
    // True asks for the grades, false for the subjects.
    void openPicker(bool grades);
    // The list the picker shows now (empty while there is none).
    const std::vector<std::shared_ptr<NameValueModel>>& currentPickerList() const;
    std::shared_ptr<ui::Button> makeChoiceButton(const std::string& title);

    std::shared_ptr<ui::View> mainScrollView_;
    std::shared_ptr<AdBannersView> bannerView_;
    std::shared_ptr<ui::TextField> studentNameTF_;
    std::shared_ptr<ui::TextField> phoneTF_;
    std::shared_ptr<ui::Button> gradeBtn_;
    std::shared_ptr<ui::Button> subjectBtn_;
    std::shared_ptr<ui::Button> submitBtn_;
    std::vector<std::shared_ptr<AdBannersDataModel>> adBannerList_;
    bool isGradePickerView_ = false;
    std::shared_ptr<RVToolbarPickerView> toolbarPickerView_;
    std::shared_ptr<CommonGradeAndSubject> gradeAndSubjectModel_;
    // Both choices are null in a new controller, so a reader has to test them before use.
    std::shared_ptr<NameValueModel> currentGradeModel_;
    std::shared_ptr<NameValueModel> currentSubjectModel_;
    std::shared_ptr<ui::LayoutConstraint> nameTopConstraint_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
};

}  // namespace kvr
