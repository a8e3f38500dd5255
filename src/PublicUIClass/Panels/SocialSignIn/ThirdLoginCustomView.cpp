/*
 * Builds the strip during initialisation: the installed apps decide the entries of dataSource_,
 * and their number decides the side insets and gaps of the icon line. The collection view then
 * reads dataSource_ for its count, its icons and its taps. A tap goes to SocialLoginPlatform,
 * whose answer reaches the delegate through reportToDelegate as a filled ThirdLoginParam or an
 * error text. A refresh notification fills dataSource_ again and reloads the icons. The geometry
 * is computed from the frame at build time, so the width must be set before then.
 */
#include "PublicUIClass/Panels/SocialSignIn/ThirdLoginCustomView.h"

#include "Base/Screens/BaseViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Share/ShareHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Base/Images/UIImageCategory.h"
#include "BaseDatas/Helper/SocialLoginPlatform.h"
#include "BaseDatas/Model/ThirdLoginParam.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/TextInput/TextEntrySupport.h"

namespace kvr {

namespace {

constexpr ui::Float kThirdLoginIconSide = 50;
constexpr const char* kThirdLoginCellId = "CollectionCell";

}  // namespace

// The observer is registered under this pointer, so it has to go before the address becomes
// invalid.
ThirdLoginCustomView::~ThirdLoginCustomView() { pf::NotificationCenter::defaultCenter().removeObserver(this); }

void ThirdLoginCustomView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::clear());
    createCustomView();
    // The notification centre keeps the block. A strong reference in it would keep the view alive,
    // and the destructor that removes the observer would not run.
    std::weak_ptr<ThirdLoginCustomView> weakSelf = sharedAs<ThirdLoginCustomView>();
    pf::NotificationCenter::defaultCenter().addObserver(this, kRefreshNotification, [weakSelf](const pf::Notification&) {
        if (auto self = weakSelf.lock()) self->refreshThirdLoginCustomUI();
    });
}

// Fills a fresh list and swaps it in, so a repeated call replaces the entries instead of doubling
// them. The order of the checks is the order of the icons: without QQ, Weibo moves to index 0.
void ThirdLoginCustomView::configurationLoginDataItem() {
    std::vector<LoginDataItem> items;
    if (ShareHelper::canBeShareQQ()) items.push_back({"share/qq", "QQ", "qq", 2});
    if (ShareHelper::canBeShareSina()) items.push_back({"share/weibo", "微博", "sina", 3});
    if (ShareHelper::canBeShareWX()) items.push_back({"share/weChat", "微信", "wxsession", 1});
    dataSource_ = std::move(items);
}

const std::shared_ptr<ui::View>& ThirdLoginCustomView::otherLoginMethodsView() {
    if (otherLoginMethodsView_) return otherLoginMethodsView_;
    const ui::Float W = frame().size.width;
    const ui::Color grey = UIColorCategory::colorWithHexadecimal("cccccc");
    otherLoginMethodsView_ = ui::View::create({0, 0, W, 14});
    auto left = ui::View::create({0, 7, (W - 110) / 2, 0.5});
    left->setBackgroundColor(grey);
    auto label = ui::Label::create({left->frame().maxX() + 10, 0, 90, 14});
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setBackgroundColor(ui::Color::clear());
    label->setTextColor(grey);
    label->setText("其他方式登录");
    label->setTextAlignment(ui::TextAlignment::Center);
    auto right = ui::View::create({label->frame().maxX() + 10, 7, (W - 110) / 2, 0.5});
    right->setBackgroundColor(grey);
    otherLoginMethodsView_->addSubview(left);
    otherLoginMethodsView_->addSubview(label);
    otherLoginMethodsView_->addSubview(right);
    return otherLoginMethodsView_;
}

// Shares out the width that the icons leave. On the phone, or with two icons, the result is half a
// share, one for each side of an icon: 320 points and three icons give (320 - 150) / 6, about
// 28.3. Otherwise it is a whole share per icon. An empty list returns 0, which avoids a division
// by zero.
ui::Float ThirdLoginCustomView::getCellMinimumInteritemSpacing() const {
    const ui::Float W = frame().size.width;
    const auto n = static_cast<ui::Float>(dataSource_.size());
    if (n == 0) return 0;
    if (!ui::Screen::mainScreen().isPad() || dataSource_.size() == 2) return (W - kThirdLoginIconSide * n) / (2 * n);
    return (W - kThirdLoginIconSide * n) / n;
}

ui::EdgeInsets ThirdLoginCustomView::getTheStartingPosition() const {
    // The same condition as in getCellMinimumInteritemSpacing, so the inset is always the half
    // share; change both together.
    if (!ui::Screen::mainScreen().isPad() || dataSource_.size() == 2) {
        const ui::Float s = getCellMinimumInteritemSpacing();
        return {0, s, 0, s};
    }
    return {};
}

void ThirdLoginCustomView::createCustomView() {
    configurationLoginDataItem();
    if (dataSource_.empty()) return;
    addSubview(otherLoginMethodsView());
    const ui::Float W = frame().size.width;
    const ui::EdgeInsets insets = getTheStartingPosition();
    // One line spread over the width: the gaps between icons are what is left once the
    // icons and the side insets are placed.
    const auto n = static_cast<ui::Float>(dataSource_.size());
    // Three icons on a 320-point phone have insets of about 28.3, which leaves (320 - 56.7 - 150)
    // / 2, about 56.7, between icons. A single icon has no gap, and n - 1 would be a zero divisor.
    const ui::Float gaps = n > 1 ? (W - insets.left - insets.right - kThirdLoginIconSide * n) / (n - 1)
                                 : getCellMinimumInteritemSpacing();
    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
    layout->setItemSize({kThirdLoginIconSide, kThirdLoginIconSide});
    // The hair taken off keeps rounding from making the row a trace too wide, which would wrap the
    // last icon to a second line outside the 50-point height. The floor of 0 covers a view too
    // narrow for its icons.
    layout->setMinimumInteritemSpacing(std::max<ui::Float>(0, gaps - 0.001));
    layout->setSectionInset(insets);
    const ui::Float top = otherLoginMethodsView()->frame().maxY() + (ui::Screen::mainScreen().isPad() ? 24 : 20);
    collectionView_ = ui::CollectionView::create({0, top, W, kThirdLoginIconSide}, layout);
    collectionView_->setBackgroundColor(ui::Color::clear());
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->registerClassForCellWithReuseIdentifier<ui::CollectionViewCell>(kThirdLoginCellId);
    auto self = sharedAs<ThirdLoginCustomView>();
    collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
    addSubview(collectionView_);
}

void ThirdLoginCustomView::refreshThirdLoginCustomUI() {
    configurationLoginDataItem();
    // There is no collection view when createCustomView found no platform.
    if (collectionView_) collectionView_->reloadData();
}

long ThirdLoginCustomView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(dataSource_.size());
}

ui::CollectionViewCellPtr ThirdLoginCustomView::collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                                     const ui::IndexPath& indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(kThirdLoginCellId, indexPath);
    cell->setBackgroundColor(ui::Color::clear());
    // A reused cell already carries its image view; finding it by tag avoids stacking another on
    // top.
    auto imageView = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kIconTag));
    if (!imageView) {
        imageView = ui::ImageView::create({0, 0, kThirdLoginIconSide, kThirdLoginIconSide});
        imageView->setTag(kIconTag);
        cell->contentView()->addSubview(imageView);
    }
    const auto item = static_cast<std::size_t>(indexPath.item());
    std::shared_ptr<ui::Image> icon;
    if (item < dataSource_.size()) icon = BaseHelper::themeImageWithImageName(dataSource_[item].imageName);
    // A radius of 25 on a 50-point square gives a circle. Null clears the picture left in a reused
    // cell.
    imageView->setImage(icon ? UIImageCategory::createRoundedRectImageSizeRadius(
                                   icon, {kThirdLoginIconSide, kThirdLoginIconSide}, 25)
                             : nullptr);
    return cell;
}

void ThirdLoginCustomView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.item());
    if (index >= dataSource_.size()) return;
    // Copied because a refresh may replace dataSource_ before the sign-in answers.
    const LoginDataItem item = dataSource_[index];
    std::weak_ptr<ThirdLoginCustomView> weakSelf = sharedAs<ThirdLoginCustomView>();
    SocialLoginPlatform::shared()->signInWithPlatformNameCompletion(
        item.socialPlatformName, [weakSelf, item](std::int64_t code, const SocialLoginPlatform::AuthorizedAccount& account) {
            auto self = weakSelf.lock();
            if (!self) return;
            if (code != 200) {
                self->reportToDelegate(nullptr, errorTextForCode(code));
                return;
            }
            auto param = ThirdLoginParam::create();
            // The open id comes from a different account field per platform: usid for Weibo,
            // unionId for WeChat, openId for QQ.
            if (item.socialPlatformName == "sina")
                param->setOpenId(account.usid);
            else if (item.socialPlatformName == "wxsession")
                param->setOpenId(account.unionId);
            else
                param->setOpenId(account.openId);
            param->setNickname(account.userName);
            param->setHeadImg(account.iconURL);
            param->setType(item.loginType);
            self->reportToDelegate(param, std::nullopt);
        });
}

// Success and failure both end here. The delegate is held weakly and may be gone by now; then only
// a console line is written.
void ThirdLoginCustomView::reportToDelegate(const std::shared_ptr<ThirdLoginParam>& data,
                                            const std::optional<std::string>& error) {
    if (auto delegate = delegate_.lock()) {
        delegate->requestThirdLoginWithDataError(data, error);
        return;
    }
    textEntryConsoleLine(__func__, __LINE__, "未实现第三方登陆委托，无法获取数据!");
}

std::string ThirdLoginCustomView::errorTextForCode(std::int64_t code) {
    switch (code) {
        case 400: return "授权用户token错误";
        case 505: return "用户被封禁";
        case 510: return "发送失败（由于内容不符合要求或者其他原因）";
        case 5007: return "发送内容为空";
        case 5016: return "分享内容重复";
        case 5020: return "授权之后没有得到用户uid";
        case 5027: return "token过期";
        case 5050: return "网络错误,请检查网络";
        // The shared constant lets a delegate tell a cancel from a real failure by comparing
        // texts.
        case 5052: return kCancelledText;
        case 5053: return "用户没有登录";
        // An unlisted code is still a failure, never a silent success.
        default: return "授权失败";
    }
}

}  // namespace kvr
