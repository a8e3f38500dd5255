#pragma once
// The teacher's checking of one homework ("批改作业"): the answers one page each, three mark
// buttons sent to the server one request per tap, "上一个" and "下一个", and on the last
// answer "完成批改", which after a confirmation, and only when every answer is marked, closes
// the homework. A page opens the annotation of its answer and the picture browser over all
// answer pictures. Leaving returns to the homework detail, which reloads when anything
// changed here.

#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "HomeWork/Annotation/HomeWorkCommentViewController.h"
#include "HomeWork/Check/HomeWorkCheckCell.h"
#include "HomeWork/Check/HomeWorkCheckToolItem.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"

namespace ui {
class Button;
}

namespace kvr {

class AnswerItemModel;

class HomeWorkCheckViewController : public BaseViewController,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegateFlowLayout,
                                    public HomeWorkCheckCellDelegate,
                                    public HomeWorkCommentViewControllerDelegate {
public:
    static constexpr const char* kCellIdentifier = "HomeWorkCheckCellIdentifier";
    using AnswerList = std::vector<std::shared_ptr<AnswerItemModel>>;

    // Builds the marks and the whole screen at once, as the detail expects.
    static std::shared_ptr<HomeWorkCheckViewController> create();
    KVR_CLASS_NAME(HomeWorkCheckViewController)

    const std::string& homeworkId() const { return homeworkId_; }
    void setHomeworkId(std::string id) { homeworkId_ = std::move(id); }
    const AnswerList& dataSource() const { return dataSource_; }
    // Reloads the pages, then opens at the first unmarked answer (the last when all are).
    void setDataSource(AnswerList answers);
    std::int64_t page() const { return page_; }
    bool dataChanged() const { return dataChanged_; }
    // How often leaving asked the homework detail to load the homework again.
    int detailReloads() const { return detailReloads_; }
    const std::vector<HomeWorkCheckToolItem>& arrayTool() const { return arrayTool_; }
    const std::vector<std::shared_ptr<ui::Button>>& arrayToolButton() const { return arrayToolButton_; }
    const std::shared_ptr<ui::Button>& arrayToolSelectButton() const { return arrayToolSelectButton_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::View>& containerBottom() const { return containerBottom_; }
    const std::shared_ptr<ui::View>& toolView() const { return toolView_; }
    const std::shared_ptr<ui::Button>& buttonLast() const { return buttonLast_; }
    const std::shared_ptr<ui::Button>& buttonNext() const { return buttonNext_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void confData();
    void initUI();
    void needUpdateUI();

    std::shared_ptr<ui::Button> getToolButton(std::int64_t status) const;
    void setArrayToolSelectButton(const std::shared_ptr<ui::Button>& button);
    std::shared_ptr<HomeWorkCheckCell> getCurrentCell();
    bool isHomeworkCheckFinish() const;

    void actionTool(ui::Button& button);
    void requestHomeworkCheckAndSelectedButton(std::int64_t check, const std::shared_ptr<ui::Button>& button);
    void actionLast();
    void actionNext();
    void requestHomeworkCheckDone();
    // Back to the homework detail, which reloads when something changed here.
    void popViewController() override;

    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

    void homeWorkCheckCellComment(const std::shared_ptr<AnswerItemModel>& answerModel) override;
    void homeWorkCheckCellImageClick() override;
    void homeWorkCommentViewResultImage(const std::shared_ptr<ui::Image>& image) override;
    void homeWorkCommentViewResultImageUrl(const std::string& url) override;

protected:
    HomeWorkCheckViewController() = default;

private:
    void scrollToPage(bool animated);
    void trackPage();
    std::shared_ptr<AnswerItemModel> answerAtPage() const;

    std::string homeworkId_;
    AnswerList dataSource_;
    std::int64_t page_ = 0;
    bool dataChanged_ = false;
    int detailReloads_ = 0;
    std::shared_ptr<HomeWorkCheckCell> currentCell_;
    std::vector<HomeWorkCheckToolItem> arrayTool_;
    std::vector<std::shared_ptr<ui::Button>> arrayToolButton_;
    std::shared_ptr<ui::Button> arrayToolSelectButton_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::CollectionViewFlowLayout> collectionViewFlowLayout_;
    std::shared_ptr<ui::View> containerBottom_, toolView_;
    std::shared_ptr<ui::Button> buttonLast_, buttonNext_;
};

}  // namespace kvr
