// The replay folder of a lesson: file paths, object keys, and the kind and page of a
// file from its name.

#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "DbFixture.h"
#include "Platform/Foundation/FileManager.h"

namespace kvr::testing {
namespace {

using ReplayFolderLayout = DbFixture;

// A lesson's folder has two forms: on-disk paths begin with the documents directory, while
// filesFolder and the upload keys begin at PlaybackData and so hold nothing of the device's own
// path. The expected strings are spelled out because a changed name would no longer match folders
// and keys already in use.
TEST_F(ReplayFolderLayout, PathsAndKeysOfALesson) {
    auto base = PlaybackManagerBase::initPathWithCourseId("123");
    const std::string root = documents_ + "/PlaybackData";
    EXPECT_EQ(PlaybackManagerBase::getFolderPath(), root);
    EXPECT_EQ(base->playbackFolderPath(), root + "/123");
    EXPECT_EQ(base->filesFolder(), "PlaybackData/123/");
    EXPECT_EQ(base->doodelIndexFilePath(), root + "/123/doodle_index");
    EXPECT_EQ(base->imIndexFilePath(), root + "/123/im_index");
    EXPECT_EQ(base->imbodyFilePath(), root + "/123/im_body");
    EXPECT_EQ(base->verFilePath(), root + "/123/ver");
    EXPECT_EQ(base->getDoodleBodyPathWithPageId(7), root + "/123/doodle_body_7");
    EXPECT_EQ(base->getFullPathWithFileName("3.png"), root + "/123/3.png");
    EXPECT_EQ(base->getUploadFileNameKey("im_body"), "PlaybackData/123/im_body");
    // Paths only: nothing is created.
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(root));
}

// An empty string is the refusal value on both levels: a bad name in a good lesson, and any name
// in a lesson whose id is bad.
TEST_F(ReplayFolderLayout, NamesThatAreNoFileOfTheFolderGiveNothing) {
    auto base = PlaybackManagerBase::initPathWithCourseId("123");
    // The last name is built with an explicit length of 3, since a plain literal would end at the
    // zero byte and test only "a".
    for (const std::string& name :
         std::vector<std::string>{"", "  \n", "..", "../123/ver", "a/b", "x\\y", std::string("a\0b", 3)}) {
        EXPECT_EQ(base->getFullPathWithFileName(name), "") << name;
        EXPECT_EQ(base->getUploadFileNameKey(name), "") << name;
    }
    // A lesson id from the server that would leave the root gives no folder at all.
    for (const std::string& id : std::vector<std::string>{"", " ", "..", "../x", "1/2", "\\"}) {
        // The object is still created for a bad id, so callers get empty paths to check rather
        // than a null pointer. Even the valid name "ver" must give nothing here, otherwise it
        // would resolve outside a lesson folder.
        auto other = PlaybackManagerBase::initPathWithCourseId(id);
        EXPECT_EQ(other->playbackFolderPath(), "") << id;
        EXPECT_EQ(other->filesFolder(), "") << id;
        EXPECT_EQ(other->verFilePath(), "") << id;
        EXPECT_EQ(other->getFullPathWithFileName("ver"), "") << id;
        EXPECT_EQ(other->getUploadFileNameKey("ver"), "") << id;
        EXPECT_EQ(other->getAudioPathWithUrl("http://a/v.mp3"), "") << id;
    }
}

// The extension is looked for in the whole address, query included, and with case: "a.mp4?b.mp3"
// gives voice.mp3, while "a.MP3" matches nothing and falls back to voice.aac, as do ".m4a" and an
// empty address.
TEST_F(ReplayFolderLayout, AudioPathIsChosenByTheFirstAddress) {
    struct Case {
        const char* url;
        const char* name;
    };
    const Case cases[] = {
        {"http://cdn.test/a.mp3?sign=x", "voice.mp3"}, {"http://cdn.test/a.m4a", "voice.aac"},
        {"http://cdn.test/a.MP3", "voice.aac"},        {"http://cdn.test/a.mp4?b.mp3", "voice.mp3"},
        {"http://cdn.test/a.mp4", "voice.mp4"},        {"", "voice.aac"},
    };
    for (const auto& c : cases) {
        // Each case needs its own object, because the first address fixes the audio path for the
        // object's lifetime.
        auto base = PlaybackManagerBase::initPathWithCourseId("9");
        EXPECT_EQ(base->getAudioPathWithUrl(c.url), base->playbackFolderPath() + "/" + c.name) << c.url;
    }
    auto base = PlaybackManagerBase::initPathWithCourseId("9");
    // After the mp3 address the path stays voice.mp3, even when an mp4 address is passed later,
    // and audioFilePath returns that same choice.
    const std::string first = base->getAudioPathWithUrl("http://cdn.test/a.mp3");
    EXPECT_EQ(base->getAudioPathWithUrl("http://cdn.test/a.mp4"), first);
    EXPECT_EQ(base->audioFilePath(), first);
    // The record's name keeps the address's own extension.
    EXPECT_EQ(PlaybackFileModel::getFileNameWithTypePageIdUrl(7, 0, "http://cdn.test/a.m4a"), "voice.m4a");
}

// Kind and page are read from the name separately, so both are checked for each name, including
// names with no page.
TEST(ReplayFileKinds, KindAndPageFromName) {
    struct Case {
        const char* name;
        std::uint64_t type;
        std::uint64_t page;
    };
    // The page is the run of digits after "doodle_body_", wherever that prefix stands:
    // "doodle_body_7x" gives 7 and "tmp_doodle_body_3" gives 3. No digits, or a number too large
    // for 64 bits, gives 0, which is also a real page, so 0 alone does not tell that a page was
    // found.
    const Case cases[] = {
        {"doodle_body_12", PlaybackFileTypeDoodleBody, 12},
        {"doodle_index", PlaybackFileTypeDoodleIndex, 0},
        {"im_index", PlaybackFileTypeIMIndex, 0},
        {"im_body", PlaybackFileTypeIMBody, 0},
        {"ver", PlaybackFileTypeVersion, 0},
        {"voice.aac", PlaybackFileTypeAudio, 0},
        {"doodle_body_", PlaybackFileTypeDoodleBody, 0},
        {"doodle_body_7x", PlaybackFileTypeDoodleBody, 7},
        {"tmp_doodle_body_3", PlaybackFileTypeDoodleBody, 3},
        {"doodle_body_99999999999999999999999", PlaybackFileTypeDoodleBody, 0},
        {"3.png", PlaybackFileTypeUnknown, 0},
        {"notes.txt", PlaybackFileTypeUnknown, 0},
        {"", PlaybackFileTypeUnknown, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaybackManagerBase::getPlaybackFileTypeWithFileName(c.name), c.type) << c.name;
        EXPECT_EQ(PlaybackManagerBase::getDoodleBodyPageIdWithFileName(c.name), c.page) << c.name;
    }
}

}  // namespace
}  // namespace kvr::testing
