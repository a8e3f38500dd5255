// The booking form against the sandbox: prefill, the submit checks in their order, the
// picker (and "确定" with nothing to take), the booking that reaches the success page, a
// failed booking that keeps the input, and the banners: withdrawn when there are none,
// links opened only as web pages, with the bridge off on other hosts.

#include <nlohmann/json.hpp>

#include "Base/Web/BaseWebViewController.h"
#include "BaseDatas/Model/NameValueModel.h"
#include "BookingFixture.h"
#include "KVRAdvBanner/View/AdBannersView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/PickerView.h"
#include "TAVCourse/Booking/ReserveCourseSuccessViewController.h"
#include "TAVCourse/Booking/ReserveCourseViewController.h"
#include "TAVDatas/Model/AppointmentSucModel.h"
#include "TAVDatas/Model/CommonGradeAndSubject.h"

namespace {

using booking::BookingTest;
using kvr::ReserveCourseViewController;

constexpr const char* kBookingStudent = "13800000004";

class BookingForm : public BookingTest {
protected:
    std::shared_ptr<ReserveCourseViewController> openForm() {
        auto form = ReserveCourseViewController::create();
        push(form);
        settle();
        // The spinner's fade ends on the clock.
        pf::testing::runFor(1);
        return form;
    }
    static std::string titleOf(const std::shared_ptr<ui::Button>& button) {
        return button->titleForState(ui::ControlStateNormal).value_or("");
    }
    // Opens the picker of grades or subjects and confirms the row the wheel shows.
    static void choose(const std::shared_ptr<ReserveCourseViewController>& form, bool grade, long row = 0) {
        pf::testing::tap(grade ? form->gradeBtn() : form->subjectBtn());
        auto panel = form->toolbarPickerView();
        ASSERT_TRUE(panel->superview());
        if (row > 0) panel->pickerView()->selectRowInComponentAnimated(row, 0, false);
        pf::testing::tap(panel->rightItem());
    }
};

TEST_F(BookingForm, PrefillFollowsTheAccount) {
    {
        SCOPED_TRACE("signed out");
        auto form = openForm();
        EXPECT_EQ(form->studentNameTF()->text(), "");
        EXPECT_EQ(form->phoneTF()->text(), "");
        EXPECT_EQ(titleOf(form->gradeBtn()), "年级");
        EXPECT_FALSE(form->currentGradeModel());
        nav->popToRootViewControllerAnimated(false);
    }
    auto user = signIn(kBookingStudent);
    ASSERT_TRUE(user);
    user->setGradeCode("7");
    user->setGradeName("初一");
    auto form = openForm();
    EXPECT_EQ(form->studentNameTF()->text(), kvr::VNTGlobal::sharedVNTGlobal()->getAccountName());
    EXPECT_EQ(form->phoneTF()->text(), kvr::VNTGlobal::sharedVNTGlobal()->getAccountPhone());
    EXPECT_FALSE(form->phoneTF()->text().empty());
    ASSERT_TRUE(form->currentGradeModel());
    EXPECT_EQ(form->currentGradeModel()->modelId(), 7);
    EXPECT_EQ(titleOf(form->gradeBtn()), "初一");
    EXPECT_FALSE(form->currentSubjectModel());
}

TEST_F(BookingForm, SubmitChecksRunInOrderAndCountUtf16Units) {
    ASSERT_TRUE(signIn(kBookingStudent));
    kvr::VNTGlobal::sharedVNTGlobal()->userModel()->setGradeName(std::nullopt);
    struct Case {
        const char* name;
        const char* phone;
        bool grade, subject;
        const char* message;
    };
    const Case cases[] = {
        {"", "13800000004", true, true, "请填写姓名"},
        {"  \n ", "13800000004", true, true, "请填写姓名"},
        {"一二三四五六七八九十一", "13800000004", true, true, "填写姓名不能超过10个字符"},
        // Six characters outside the basic plane are twelve UTF-16 units.
        {"𠀀𠀀𠀀𠀀𠀀𠀀", "13800000004", true, true, "填写姓名不能超过10个字符"},
        // Ten after trimming passes; the phone of blanks does not.
        {"  一二三四五六七八九十  ", "   ", true, true, "请填写手机号码"},
        {"𠀀𠀀𠀀𠀀𠀀", "1", false, true, "请选择年级"},
        {"小明", "x", true, false, "请选择科目"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message + std::string(" / ") + c.name);
        auto form = openForm();
        replaceText(form->studentNameTF(), c.name);
        replaceText(form->phoneTF(), c.phone);
        if (c.grade) choose(form, true);
        if (c.subject) choose(form, false);
        pf::testing::tap(form->submitBtn());
        EXPECT_EQ(shownToast(form->view()), c.message);
        pf::testing::runFor(2);
        EXPECT_EQ(requests("course/appointment"), 0u);
        nav->popToRootViewControllerAnimated(false);
        pf::testing::runFor(1);
    }
}

TEST_F(BookingForm, PickerTakesTheShownRowAndReusesOnePanel) {
    ASSERT_TRUE(signIn(kBookingStudent));
    auto form = openForm();
    ASSERT_TRUE(form->gradeAndSubjectModel());
    const auto grades = form->gradeAndSubjectModel()->grades();
    const auto subjects = form->gradeAndSubjectModel()->subjects();
    ASSERT_GE(grades.size(), 2u);
    ASSERT_GE(subjects.size(), 1u);

    pf::testing::tap(form->gradeBtn());
    auto panel = form->toolbarPickerView();
    EXPECT_TRUE(form->gradeBtn()->isSelected());
    EXPECT_EQ(panel->pickerView()->numberOfRowsInComponent(0), long(grades.size()));
    panel->pickerView()->selectRowInComponentAnimated(1, 0, false);
    pf::testing::tap(panel->rightItem());
    EXPECT_EQ(form->currentGradeModel(), grades[1]);
    EXPECT_EQ(titleOf(form->gradeBtn()), grades[1]->name());
    EXPECT_FALSE(form->gradeBtn()->isSelected());
    EXPECT_FALSE(panel->superview());

    pf::testing::tap(form->subjectBtn());
    EXPECT_EQ(form->toolbarPickerView(), panel);
    EXPECT_EQ(panel->pickerView()->numberOfRowsInComponent(0), long(subjects.size()));
    pf::testing::tap(panel->leftItem());  // "取消"
    EXPECT_FALSE(form->currentSubjectModel());
    EXPECT_EQ(titleOf(form->subjectBtn()), "科目");
    EXPECT_FALSE(form->subjectBtn()->isSelected());
}

TEST_F(BookingForm, ConfirmWithNothingToTakeIsIgnored) {
    server_->setFault("baseData/getCommonGradeAndSubject", kvr::sandbox::Fault{0, 500});
    auto form = ReserveCourseViewController::create();
    push(form);
    EXPECT_TRUE(pf::testing::runUntil([&] { return !shownToast(form->view()).empty(); }, 20));
    settle();
    pf::testing::runFor(2);
    EXPECT_FALSE(form->gradeAndSubjectModel());
    for (bool grade : {true, false}) {
        SCOPED_TRACE(grade ? "grades" : "subjects");
        auto& button = grade ? form->gradeBtn() : form->subjectBtn();
        pf::testing::tap(button);
        auto panel = form->toolbarPickerView();
        EXPECT_EQ(panel->pickerView()->numberOfRowsInComponent(0), 0);
        pf::testing::tap(panel->rightItem());  // "确定"
        EXPECT_FALSE(grade ? form->currentGradeModel() : form->currentSubjectModel());
        EXPECT_EQ(titleOf(button), grade ? "年级" : "科目");
        EXPECT_FALSE(panel->superview());
        EXPECT_FALSE(button->isSelected());
    }
}

TEST_F(BookingForm, BookingReachesTheSuccessPageAndIsAnnounced) {
    ASSERT_TRUE(signIn(kBookingStudent));
    int announced = 0;
    auto observer = pf::NotificationCenter::defaultCenter().addObserver(
        this, ReserveCourseViewController::kReserveCourseSuccessNotification, [&](const auto&) { ++announced; });
    auto form = openForm();
    replaceText(form->studentNameTF(), " 小明 ");
    replaceText(form->phoneTF(), "13900000000");
    choose(form, true, 1);
    choose(form, false);
    pf::testing::tap(form->submitBtn());
    ASSERT_TRUE(pf::testing::runUntil([&] { return nav->topViewController() != form; }, 20));
    pf::testing::runFor(1);
    pf::NotificationCenter::defaultCenter().removeObserver(observer);

    auto success = std::dynamic_pointer_cast<kvr::ReserveCourseSuccessViewController>(nav->topViewController());
    ASSERT_TRUE(success);
    ASSERT_TRUE(success->sucModel());
    EXPECT_EQ(success->sucModel()->tips(), "预约成功");
    EXPECT_EQ(announced, 1);
    ASSERT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_EQ(nav->viewControllers()[1], form);

    auto sent = server_->requestsTo("course/appointment");
    ASSERT_EQ(sent.size(), 1u);
    auto fields = nlohmann::json::parse(sent[0].fieldsJson);
    EXPECT_EQ(fields.value("studentName", ""), " 小明 ");
    EXPECT_EQ(fields.value("phone", ""), "13900000000");
    EXPECT_EQ(fields.value("gradeId", ""), std::to_string(form->currentGradeModel()->modelId()));
    EXPECT_EQ(fields.value("subjectId", ""), std::to_string(form->currentSubjectModel()->modelId()));
}

TEST_F(BookingForm, FailedBookingKeepsTheInput) {
    ASSERT_TRUE(signIn(kBookingStudent));
    server_->setFault("course/appointment", kvr::sandbox::Fault{0, 500});
    int announced = 0;
    auto observer = pf::NotificationCenter::defaultCenter().addObserver(
        this, ReserveCourseViewController::kReserveCourseSuccessNotification, [&](const auto&) { ++announced; });
    auto form = openForm();
    replaceText(form->studentNameTF(), "小明");
    replaceText(form->phoneTF(), "13900000000");
    choose(form, true);
    choose(form, false);
    pf::testing::tap(form->submitBtn());
    ASSERT_TRUE(pf::testing::runUntil([&] { return requests("course/appointment") == 1; }, 20));
    settle();
    pf::NotificationCenter::defaultCenter().removeObserver(observer);
    EXPECT_EQ(nav->topViewController(), form);
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(shownToast().empty());
    EXPECT_EQ(form->studentNameTF()->text(), "小明");
    EXPECT_EQ(form->phoneTF()->text(), "13900000000");
    EXPECT_TRUE(form->currentGradeModel());
    EXPECT_TRUE(form->currentSubjectModel());
}

TEST_F(BookingForm, BannersShowTheBookingAdsOrAreWithdrawn) {
    ASSERT_TRUE(signIn(kBookingStudent));
    {
        SCOPED_TRACE("the sandbox's booking ads");
        auto form = openForm();
        ASSERT_EQ(form->adBannerList().size(), 2u);
        EXPECT_EQ(form->bannerView()->dataSource().size(), 2u);
        EXPECT_EQ(form->adBannerList()[0]->advertId(), "AD2001");
        EXPECT_GT(form->studentNameTF()->frame().minY(), form->bannerView()->frame().maxY());
        EXPECT_FALSE(form->bannerView()->isHidden());
        nav->popToRootViewControllerAnimated(false);
    }
    for (int status : {500, 0}) {
        SCOPED_TRACE(status ? "failed" : "empty");
        if (status)
            server_->setFault("baseData/adlist", kvr::sandbox::Fault{0, status});
        else
            server_->setFault("baseData/adlist", kvr::sandbox::Fault{0, 0, true});
        auto form = openForm();
        pf::testing::runFor(1.5);
        EXPECT_TRUE(form->adBannerList().empty());
        EXPECT_TRUE(form->bannerView()->isHidden());
        EXPECT_DOUBLE_EQ(form->studentNameTF()->frame().minY(), 20);
        nav->popToRootViewControllerAnimated(false);
        server_->clearFaults();
    }
}

TEST_F(BookingForm, BannerLinksOpenOnlyWebPagesWithTheBridgeOffElsewhere) {
    auto form = openForm();
    for (const char* link : {"", "   ", "javascript:alert(1)", "file:///etc/passwd", "kvrapp://e30=", "not a link"}) {
        SCOPED_TRACE(link);
        auto item = kvr::AdBannersDataModel::create();
        item->setRouteURL(link);
        form->navigationToADWebView(item);
        pf::testing::runFor(1);
        EXPECT_EQ(nav->topViewController(), form);
    }
    auto item = kvr::AdBannersDataModel::create();
    item->setRouteURL("https://other.example/activity.html");
    form->navigationToADWebView(item);
    pf::testing::runFor(1);
    auto web = std::dynamic_pointer_cast<kvr::BaseWebViewController>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->urlString(), "https://other.example/activity.html");
    ASSERT_TRUE(web->webViewHandler());
    EXPECT_FALSE(web->webViewHandler()->isBridgeEnabled());
}

}  // namespace
