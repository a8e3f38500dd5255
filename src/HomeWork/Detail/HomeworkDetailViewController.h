#pragma once
// One homework, "作业详情": its pictures at the top and the answers handed in below. A
// student whose homework is not submitted gets "上传答案" (the answer composition); a
// teacher whose homework is not checked gets "批改作业" (the checking screen); everyone
// else reads only. Every detail reply rebuilds the screen; an answer upload or a finished
// check, of any homework, asks again.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"

namespace ui {
class Button;
class ScrollView;
}  // namespace ui

namespace kvr {

class HomeWorkDetailModel;
class HomeworkAnswerListView;
class ImageBrowsingView;

class HomeworkDetailViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "作业详情";
    static constexpr const char* kUploadTitle = "上传答案";
    static constexpr const char* kCheckTitle = "批改作业";
    // A homework with more answers is refused whole: every answer is laid out at once, and
    // a cut list would let the checking finish with answers unseen.
    static constexpr std::size_t kMaxAnswers = 100;
    // The screens the button opens, by their route names.
    static constexpr const char* kUploadAnswerScreen = "UploadAnswerViewController";
    static constexpr const char* kCheckScreen = "HomeWorkCheckViewController";

    static std::shared_ptr<HomeworkDetailViewController> create() { return ui::make<HomeworkDetailViewController>(); }
    KVR_CLASS_NAME(HomeworkDetailViewController)

    const std::string& homeworkId() const { return homeworkId_; }
    void setHomeworkId(const std::string& homeworkId) { homeworkId_ = homeworkId; }
    const std::shared_ptr<HomeWorkDetailModel>& detailModel() const { return detailModel_; }
    const std::vector<std::string>& picListData() const { return picListData_; }
    ui::Float bottomButtonViewHeight() const { return bottomButtonViewHeight_; }
    const std::shared_ptr<ui::ScrollView>& mainScrollView() const { return mainScrollView_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ImageBrowsingView>& picListView() const { return picListView_; }
    const std::shared_ptr<HomeworkAnswerListView>& answerListView() const { return answerListView_; }
    const std::shared_ptr<ui::View>& uploadAnswerButtonView() const { return uploadAnswerButtonView_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }

    // The layout tests of the signed-in role and the homework's state.
    bool studenUnCommitHomework() const;
    bool checkHomework() const;

    void viewDidLoad() override;
    void getHomeworkDetail();
    void refreshHomeworkDetail();
    void initUI();
    void uploadClick();

protected:
    HomeworkDetailViewController() = default;

private:
    void addNotification();
    void removeAllUI();
    void getPicListViewData();
    void initBottomButtonUI();
    void initAnswerUI();
    void reloadAnswerData();
    std::shared_ptr<ImageBrowsingView> makePicListView(ui::Float sideInset, ui::Float topInset, ui::View& host);

    std::string homeworkId_;
    std::shared_ptr<HomeWorkDetailModel> detailModel_;
    std::vector<std::string> picListData_;
    ui::Float bottomButtonViewHeight_ = 0;
    std::shared_ptr<ui::ScrollView> mainScrollView_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ImageBrowsingView> picListView_;
    std::shared_ptr<HomeworkAnswerListView> answerListView_;
    std::shared_ptr<ui::View> uploadAnswerButtonView_;
    std::shared_ptr<ui::Button> confirmButton_;
};

}  // namespace kvr
