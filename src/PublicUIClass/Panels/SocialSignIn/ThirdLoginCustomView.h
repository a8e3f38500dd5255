#pragma once
// The strip of other ways to sign in: a title line "其他方式登录" between two hairlines and
// one round icon per social platform whose app is installed (QQ, Weibo, WeChat, in that
// order). A tap runs the platform's authorisation and hands the account, or an error
// text, to the delegate.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/CollectionView.h"

namespace kvr {

class ThirdLoginParam;

// One platform icon of the row.
struct LoginDataItem {
    std::string imageName;
    std::string title;  // for people; the row does not show it
    std::string socialPlatformName;
    std::int64_t loginType = 0;  // ThirdLoginParam.type
};

class ThirdLoginCustomDelegate {
public:
    virtual ~ThirdLoginCustomDelegate() = default;
    // The account and no error, or no account and the error text ("取消授权" when the
    // user cancelled).
    virtual void requestThirdLoginWithDataError(const std::shared_ptr<ThirdLoginParam>& data,
                                                const std::optional<std::string>& error) = 0;
};

class ThirdLoginCustomView : public ui::View,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegate {
public:
    static constexpr const char* kCancelledText = "取消授权";
    static constexpr const char* kRefreshNotification = "NotifacationDetectingLocalLoggingApp";
    static constexpr long kIconTag = 1001;

    static std::shared_ptr<ThirdLoginCustomView> initWithFrame(const ui::Rect& frame) {
        return ui::make<ThirdLoginCustomView>(frame);
    }
    ~ThirdLoginCustomView() override;

    std::shared_ptr<ThirdLoginCustomDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ThirdLoginCustomDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::vector<LoginDataItem>& dataSource() const { return dataSource_; }
    // The title line, built on first read.
    const std::shared_ptr<ui::View>& otherLoginMethodsView();

    void createCustomView();
    void configurationLoginDataItem();
    void refreshThirdLoginCustomUI();
    ui::Float getCellMinimumInteritemSpacing() const;
    ui::EdgeInsets getTheStartingPosition() const;
    // The error text of a failed authorisation's response code.
    static std::string errorTextForCode(std::int64_t code);

    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;

protected:
    explicit ThirdLoginCustomView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void reportToDelegate(const std::shared_ptr<ThirdLoginParam>& data, const std::optional<std::string>& error);

    std::shared_ptr<ui::CollectionView> collectionView_;
    std::vector<LoginDataItem> dataSource_;
    std::weak_ptr<ThirdLoginCustomDelegate> delegate_;
    std::shared_ptr<ui::View> otherLoginMethodsView_;
};

}  // namespace kvr
