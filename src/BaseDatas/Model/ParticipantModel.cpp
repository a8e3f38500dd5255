/*
 * Turns the two encoded texts of a lesson member into name, role and avatar, and manages the
 * member's render view. An account text with enough parts creates the decoded identity, which the
 * getters prefer; without one they decode the Base64 user name on each call. The role checks build
 * on getURole, so they follow the same choice. The render view is created on first placement and
 * then moved between containers until stopRender drops it.
 */
#include "BaseDatas/Model/ParticipantModel.h"

#include <cstdlib>

#include "Base/BaseHelper/BaseHelper.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "Platform/UI/View.h"
#include "RVUtils/NSCategory/NSStringBase64.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

// Keeps empty parts: "a,,b" gives three parts and an empty text gives one empty part, so the
// result is never empty.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. The pattern must not be empty.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The leading integer of a part, 0 when it does not begin with one (and saturated).
long long integerOf(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

}  // namespace

const ModelSchema& ParticipantModel::schema() {
    using M = ParticipantModel;
    // displayName is bound through its getter and setter, so a value set through the schema also
    // runs setDisplayName and decodes the identity. The decoded identity itself is not a schema
    // field.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ParticipantModel", {
        {"userUri", &M::userUri_},
        {"username", &M::username_},
        {"userRole", &M::userRole_},
        {"renderId", &M::renderId_, kOptional},
        {"confState", &M::confState_},
        {"picSize", &M::picSize_},
        {"frameRate", &M::frameRate_},
        {"volume", &M::volume_},
        {"sended", &M::sended_},
        {"displayName", &M::displayName, &M::setDisplayName},
        {"isBlocked", &M::isBlocked_},
    }));
    return s;
}

void ParticipantModel::setDisplayName(OptText accountText) {
    displayName_ = std::move(accountText);
    if (NSStringCategory::isNullOrEmpty(displayName_)) return;
    auto parts = split(*displayName_, '_');
    if (parts.size() < 3) return;
    auto identity = ParticipantDisplayModel::create();
    identity->setUid(parts[0]);
    // "u7_4_1001" gives role 4 here; a part that does not start with a number gives 0, which
    // matches none of the role checks.
    identity->setRole(static_cast<std::int32_t>(integerOf(parts[1])));
    identity->setAgoreUid(integerOf(parts[2]));
    // The new object replaces the old one whole, so a name or avatar applied to the earlier
    // identity is not carried over.
    displayModel_ = identity;
}

std::string ParticipantModel::getDataWithIndex(std::int32_t index) const {
    if (!username_ || index < 0 || index > 2) return "";
    std::string base64 = *username_;
    // The escapes must be turned back before decoding, as "_" is not in the standard Base64
    // alphabet.
    replaceAll(base64, "_plus", "+");
    replaceAll(base64, "_slash", "/");
    replaceAll(base64, "_equal", "=");
    auto text = NSStringBase64::decodeBase64String(base64);
    if (!text) return "";
    auto parts = split(*text, ',');
    // "Ann,4,a/b.png" passes and gives "4" for index 1; a name with a comma in it makes four parts
    // and yields "".
    if (parts.size() != 3) return "";
    if (index == 2) return BaseHelper::pictureCdnBase() + parts[2];
    return parts[static_cast<std::size_t>(index)];
}

std::string ParticipantModel::getUName() const {
    // An existing identity decides alone: while its name is unset the result is "", not the name
    // from username.
    return displayModel_ ? displayModel_->name().value_or("") : getDataWithIndex(0);
}

std::string ParticipantModel::getURole() const {
    return displayModel_ ? std::to_string(displayModel_->role()) : getDataWithIndex(1);
}

std::string ParticipantModel::getUAvatar() const {
    return displayModel_ ? displayModel_->headImg().value_or("") : getDataWithIndex(2);
}

// The role is compared as a number read from text; an empty role reads as 0, so all four checks
// are then false.
bool ParticipantModel::getIsTeacher() const { return integerOf(getURole()) == 1; }
bool ParticipantModel::getIsParent() const { return integerOf(getURole()) == 2; }
bool ParticipantModel::getIsAssitant() const { return integerOf(getURole()) == 3; }
bool ParticipantModel::getIsStudent() const { return integerOf(getURole()) == 4; }

void ParticipantModel::setSuperView(const std::shared_ptr<ui::View>& superView) {
    if (!superView) {
        if (renderView_) renderView_->removeFromSuperview();
        return;
    }
    if (!renderView_) {
        // The container's bounds are taken only at creation; later moves insert the same view
        // without setting its size here.
        renderView_ = ui::View::create(superView->bounds());
        superView->insertSubviewAtIndex(renderView_, 0);
        return;
    }
    // Already in this container, so it is left in place and not taken out and inserted again.
    if (renderView_->superview() == superView) return;
    renderView_->removeFromSuperview();
    superView->insertSubviewAtIndex(renderView_, 0);
}

void ParticipantModel::stopRender() {
    if (!renderView_) return;
    renderView_->removeFromSuperview();
    // Dropping the reference makes the next setSuperView with a container create a fresh view.
    renderView_.reset();
}

}  // namespace kvr
