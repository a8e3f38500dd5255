#include "TAVCourse/Members/CourseMemberCell.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Helper/UserLevelHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {

std::shared_ptr<ui::ImageView> courseMemberCellImage(const char* name) {
    auto view = ui::ImageView::create();
    if (name) view->setImage(BaseHelper::themeImageWithImageName(name));
    return view;
}

}  // namespace

std::string CourseMemberCellParts::avatarAddress(const std::string& address) {
    // A peer publishes its avatar: only a web address is ever fetched.
    auto url = pf::Url::parse(address);
    return url && url->isWeb() && !url->host.empty() ? address : std::string();
}

void CourseMemberCellParts::fill(const ParticipantModel& member, bool thumbnail) {
    nameLabel->setText(member.getUName());
    std::string avatar = avatarAddress(member.getUAvatar());
    if (thumbnail && !avatar.empty()) avatar = avatarAddress(BaseHelper::getThumImageUrlWithType(avatar, 0).value_or(""));
    UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(logoImageView, avatar,
                                                                  BaseHelper::themeImageWithImageName("person_head"));
    blockFlagView->setHidden(!(UserLevelHelper::isCanDoWithFunctionName("LevelForBlockIMMsg") && member.isBlocked()));
    auto global = VNTGlobal::sharedVNTGlobal();
    const auto& display = member.displayModel();
    if (member.getIsTeacher()) {
        identityFlagView->setImage(BaseHelper::themeImageWithImageName("isTeacherFlag"));
        identityFlagView->setHidden(false);
        blockFlagView->setHidden(true);
    } else if ((global->getIsTeacher() || global->getIsAdministrator()) && display &&
               UserModel::isAdministratorByLevel(display->level())) {
        identityFlagView->setImage(BaseHelper::themeImageWithImageName("isManagerFlag"));
        identityFlagView->setHidden(false);
        blockFlagView->setHidden(true);
    } else {
        identityFlagView->setHidden(true);
    }
}

// --- Tablet row ---

void CourseMemberCell::init() {
    TableViewCell::init();
    setBackgroundColor(ui::Color::clear());
    parts_.logoImageView = courseMemberCellImage("head_default");
    parts_.blockFlagView = courseMemberCellImage("blockFlag");
    parts_.nameLabel = ui::Label::create();
    parts_.nameLabel->setTextColor(ui::Color::whiteColor());
    parts_.nameLabel->setFont(ui::Font::systemFontOfSize(14));
    parts_.nameLabel->setTextAlignment(ui::TextAlignment::Left);
    parts_.nameLabel->setText("姓名");
    parts_.identityFlagView = courseMemberCellImage(nullptr);
    parts_.identityFlagView->setHidden(true);
    for (auto& v : std::initializer_list<std::shared_ptr<ui::View>>{parts_.logoImageView, parts_.blockFlagView,
                                                                     parts_.nameLabel, parts_.identityFlagView})
        contentView()->addSubview(v);
    setNeedsLayout();
}

void CourseMemberCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    const ui::Float side = std::max<ui::Float>(0, b.size.height - 16);
    parts_.logoImageView->setFrame({10, 8, side, side});
    const ui::Float nameX = 10 + side + 15;
    parts_.nameLabel->setFrame({nameX, 8, std::max<ui::Float>(100, b.size.width - nameX), side});
    parts_.blockFlagView->setFrame({10 + side - 8, 8 + 5, 8, 8});
    parts_.identityFlagView->setFrame({b.size.width - 40 - 18, (b.size.height - 18) / 2, 18, 18});
}

void CourseMemberCell::setModel(const std::shared_ptr<ParticipantModel>& model) {
    model_ = model;
    if (model) parts_.fill(*model, false);
}

bool CourseMemberCell::canPerformActionWithSender(const std::string& action, ui::Object* sender) const {
    return action == kBlockUserAction || TableViewCell::canPerformActionWithSender(action, sender);
}

bool CourseMemberCell::performActionWithSender(const std::string& action, ui::Object* sender) {
    if (action != kBlockUserAction) return TableViewCell::performActionWithSender(action, sender);
    blockUser(sender);
    return true;
}

void CourseMemberCell::blockUser(ui::Object* sender) {
    if (auto d = delegate()) d->blockUserCell(sender, *this);
}

ui::Rect CourseMemberCell::rectForShowUIMenuController() const {
    const ui::Rect name = parts_.nameLabel->frame();
    return {name.origin.x - 50, name.origin.y + 20, name.size.width, name.size.height};
}

// --- Phone tile ---

void CourseMemberCell_iPhone::init() {
    CollectionViewCell::init();
    parts_.logoImageView = courseMemberCellImage(nullptr);
    parts_.blockFlagView = courseMemberCellImage("blockFlag");
    parts_.identityFlagView = courseMemberCellImage(nullptr);
    parts_.identityFlagView->setHidden(true);
    parts_.nameLabel = ui::Label::create();
    parts_.nameLabel->setFont(ui::Font::systemFontOfSize(14));
    parts_.nameLabel->setTextAlignment(ui::TextAlignment::Center);
    for (auto& v : std::initializer_list<std::shared_ptr<ui::View>>{parts_.logoImageView, parts_.blockFlagView,
                                                                     parts_.identityFlagView, parts_.nameLabel})
        contentView()->addSubview(v);
    setNeedsLayout();
}

void CourseMemberCell_iPhone::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    const ui::Rect b = contentView()->bounds();
    const ui::Float side = b.size.width * 0.6;
    const ui::Rect logo{(b.size.width - side) / 2, 10, side, side};
    parts_.logoImageView->setFrame(logo);
    const ui::Float nameHeight = 17;
    parts_.nameLabel->setFrame({0, b.size.height - 2 - nameHeight, b.size.width, nameHeight});
    parts_.blockFlagView->setFrame({logo.origin.x + side - 10, logo.origin.y + 5, 10, 10});
    parts_.identityFlagView->setFrame({logo.origin.x + side - 10, logo.origin.y + side - 5 - 10, 10, 10});
}

void CourseMemberCell_iPhone::bindData(const std::shared_ptr<ParticipantModel>& member) {
    if (member) parts_.fill(*member, true);
}

}  // namespace kvr
