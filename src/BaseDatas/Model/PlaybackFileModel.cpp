/*
 * Describes replay files as table rows and decides the local name of each. Both creators copy
 * address, kind and page from a source item and then derive the file name from them. That name is
 * half of the row's key, so getFileNameWithTypePageIdUrl must give the same result for the same
 * input; a changed rule would no longer match rows already stored.
 */
#include "BaseDatas/Model/PlaybackFileModel.h"

#include "BaseDatas/Model/AgoraPlayInfoItemModel.h"
#include "BaseDatas/Model/CoursewareItemModel.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Crypto.h"
#include "RVUtils/NSCategory/NSStringRVUrl.h"

namespace kvr {

namespace {

constexpr std::size_t kMaxFileNameBytes = 255;

// A fixed-length name of an address: the hex SHA-1 of it.
std::string addressDigest(const std::string& url) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // Each byte becomes two digits, high half first: 0xA7 gives "a7". SHA-1 has 20 bytes, so the
    // name is always 40 characters.
    for (auto byte : pf::Crypto::sha1(url)) {
        hex.push_back(digits[(byte >> 4) & 0xF]);
        hex.push_back(digits[byte & 0xF]);
    }
    return hex;
}

}  // namespace

const ModelSchema& PlaybackFileModel::schema() {
    using M = PlaybackFileModel;
    // Lesson id and file name form the key together, so the same name, such as "im_index", can
    // occur once in each lesson. The numeric columns other than the key default to 0.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("PlaybackFileModel", {
        {"courseId", &M::courseId_, kOptional | kPrimaryKey},
        {"fileName", &M::fileName_, kOptional | kPrimaryKey},
        {"url", &M::url_, kOptional},
        FieldDef("type", &M::type_, kOptional).withDefault("0"),
        FieldDef("pageId", &M::pageId_, kOptional).withDefault("0"),
        FieldDef("size", &M::size_, kOptional).withDefault("0"),
        FieldDef("uploadBuffer", &M::uploadBuffer_, kOptional).withDefault("0"),
        {"createTime", &M::createTime_, kOptional},
    }, TableHooks::named("PlaybackFileTable", isInPublicDb())));
    return s;
}

std::string PlaybackFileModel::getFileNameWithTypePageIdUrl(std::uint64_t type, std::uint64_t pageId,
                                                            const std::string& url) {
    std::string name;
    switch (type) {
        case 1:
        case 2:
        case 9:
            // The page number keeps the pages of a lesson apart; kinds 1, 2 and 9 share this form,
            // so the same page and extension give the same name for all three.
            name = std::to_string(pageId) + NSStringRVUrl::getUrlExtension(url);
            break;
        case 3:
            // One body per page, for example "doodle_body_3", while the index below has a fixed
            // name without a page.
            name = "doodle_body_" + std::to_string(pageId);
            break;
        case 4:
            name = "doodle_index";
            break;
        case 5:
            name = "im_body";
            break;
        case 6:
            name = "im_index";
            break;
        case 7:
            name = "voice" + NSStringRVUrl::getUrlExtension(url);
            break;
        case 8:
            name = "ver";
            break;
        default:
            // An unlisted kind leaves the name empty, which selects the Base64 form below.
            break;
    }
    // The URL-safe alphabet keeps "/" out of the name.
    if (name.empty() && !url.empty()) name = pf::Base64::encodeUrlSafe(url.data(), url.size());
    // File systems take names of at most 255 bytes; long signed addresses give longer.
    if (name.size() > kMaxFileNameBytes) name = addressDigest(url);
    // Base64 turns 3 bytes into 4 characters, so a 300-byte address gives 400 and is replaced by
    // its digest. The result is empty only for an unlisted kind with an empty address.
    return name;
}

std::shared_ptr<PlaybackFileModel> PlaybackFileModel::createWithAgoraPlayInfoItemModelCourseId(
    const std::shared_ptr<AgoraPlayInfoItemModel>& item, const OptText& courseId) {
    // No item gives no record, so callers must check for nullptr.
    if (!item) return nullptr;
    auto record = create();
    record->setCourseId(courseId);
    record->setUrl(item->url());
    record->setSize(item->size());
    record->setPageId(static_cast<std::uint64_t>(item->pageId()));
    record->setType(item->type());
    // The name uses the page number as stored in the record, so both agree after the cast; a
    // missing address counts as empty.
    record->setFileName(getFileNameWithTypePageIdUrl(item->type(), record->pageId(), item->url().value_or("")));
    return record;
}

std::shared_ptr<PlaybackFileModel> PlaybackFileModel::createWithCoursewareItemModelCourseIdPlaybackFileTypePageId(
    const std::shared_ptr<CoursewareItemModel>& item, const OptText& courseId, std::uint64_t type,
    std::uint64_t pageId) {
    if (!item) return nullptr;
    auto record = create();
    record->setCourseId(courseId);
    record->setType(type);
    record->setPageId(pageId);
    record->setUrl(item->original());
    record->setSize(0);
    // Kind and page come from the caller, not from the item: kind 1 and page 3 give "3" plus the
    // extension of the original picture's address.
    record->setFileName(getFileNameWithTypePageIdUrl(type, pageId, item->original()));
    return record;
}

}  // namespace kvr
