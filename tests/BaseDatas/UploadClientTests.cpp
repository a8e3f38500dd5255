// Picture lists, the single-file upload and the recording information.

#include "ReferenceFixture.h"

#include <set>

#include "BaseDatas/Model/CourseImageParam.h"
#include "BaseDatas/Model/FileUploadModel.h"
#include "BaseDatas/Model/FileUploadParam.h"
#include "BaseDatas/Model/ImageModel.h"
#include "BaseDatas/Model/VideoUploadParam.h"
#include "Platform/UI/Image.h"

namespace kvr::testing {
namespace {

using UploadClient = ReferenceFixture;
using Images = std::vector<std::shared_ptr<ImageModel>>;

// A complete file record as the server sends it. Tests erase one field from it to see whether the
// mapping insists on that field.
json imageFileRecord(const std::string& url) {
    return {{"fileName", "image.jpg"}, {"fileSize", 10}, {"fileType", "jpg"}, {"fileUrl", url}, {"userId", "40001"}};
}

// Signs a user in and installs an upload route whose answers are numbered by arrival, so a test
// can tell from an address which request produced it.
class UploadClientSignedIn : public UploadClient {
protected:
    void SetUp() override {
        UploadClient::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        signIn("40001", 4);
        // The n-th file-server upload answers with "f<n>", or fails when listed.
        route("rest/v1/uploadFile", [this](const SeenRequest&) {
            // Counts from 1 and includes failing uploads, so failing_ = {2} rejects the second
            // request. A rejection is still HTTP 200; only the code in the body marks it.
            int n = ++uploads_;
            if (failing_.count(n)) return Reply{200, replyJson("1000002", nullptr, "bad file")};
            return Reply{200, replyJson("0000000", json{{"file", imageFileRecord("f" + std::to_string(n))}})};
        });
    }
    // Atomic, so the route handler can count on one thread while the test reads on another. The
    // set of failing numbers has no such protection and must be filled before the first upload.
    std::atomic<int> uploads_{0};
    std::set<int> failing_;
};

// Pictures go up one after another, each waiting for the one before. That is why a failure at the
// second leaves the count at 2 instead of 3, and why one bad picture fails the whole list.
TEST_F(UploadClientSignedIn, FileServerListStopsAtTheFirstFailure) {
    failing_ = {2};
    auto h = heard<Images>();
    client_->requestForUploadImageToVivoServerStartSuccessFailure({smallPicture(), smallPicture(), smallPicture()}, onStart(h),
                                                                  onSuccess(h), onFailure(h));
    // Checked before settling: the start callback has run by the time the call returns, and it
    // runs once for the list, not once per picture.
    EXPECT_EQ(h->starts, 1);
    ASSERT_TRUE(settle(h));
    EXPECT_EQ(h->successes, 0);
    EXPECT_EQ(h->failures, 1);
    EXPECT_EQ(h->failure, "上传图片失败");
    EXPECT_EQ(uploads_.load(), 2) << "the third picture is not sent";
}

// Since the answers are numbered by arrival, f1 before f2 in the result shows that the first
// picture was sent first and kept its place.
TEST_F(UploadClientSignedIn, FileServerListKeepsTheInputOrder) {
    auto h = heard<Images>();
    client_->requestForUploadImageToVivoServerStartSuccessFailure({smallPicture(), smallPicture()}, nullptr, onSuccess(h),
                                                                  onFailure(h));
    ASSERT_TRUE(settle(h));
    ASSERT_EQ(h->value.size(), 2u) << h->failure;
    EXPECT_EQ(h->value[0]->original(), "f1");
    // This server returns a single address, which serves as both the full picture and the
    // thumbnail.
    EXPECT_EQ(h->value[0]->thumb(), "f1");
    EXPECT_EQ(h->value[1]->original(), "f2");
    auto form = seenAt("rest/v1/uploadFile").at(0).formFields;
    EXPECT_EQ(form["userId"], "40001");
    EXPECT_EQ(form["isRandomName"], "1");
}

// An empty list must still finish, or a caller waiting for the callback would hang. Both upload
// calls report start and success once, without sending a request.
TEST_F(UploadClientSignedIn, EmptyListsSucceedWithNothing) {
    auto vivo = heard<Images>();
    client_->requestForUploadImageToVivoServerStartSuccessFailure({}, onStart(vivo), onSuccess(vivo),
                                                                  onFailure(vivo));
    auto lesson = heard<Images>();
    client_->requestForUploadCourseImageCourseIdStartSuccessFailure({}, "CR1001", onStart(lesson),
                                                                    onSuccess(lesson), onFailure(lesson));
    ASSERT_TRUE(settle(vivo));
    ASSERT_TRUE(settle(lesson));
    for (auto& h : {vivo, lesson}) {
        EXPECT_EQ(h->starts, 1);
        EXPECT_EQ(h->successes, 1);
        EXPECT_TRUE(h->value.empty());
    }
    EXPECT_TRUE(seen().empty());
}

TEST_F(UploadClientSignedIn, RecordWithoutUserIdCountsAsFailed) {
    json record = imageFileRecord("f");
    record.erase("userId");
    // Takes the place of the numbered answers from SetUp. The reply code signals success, so the
    // failure can only come from the record lacking userId.
    route("rest/v1/uploadFile", replyJson("0000000", json{{"file", record}}));
    auto h = heard<Images>();
    client_->requestForUploadImageToVivoServerStartSuccessFailure({smallPicture()}, nullptr, onSuccess(h), onFailure(h));
    ASSERT_TRUE(settle(h));
    EXPECT_EQ(h->failure, "上传图片失败");
}

// Unlike the file server, this one returns separate addresses for picture and thumbnail, and each
// must land in its own field.
TEST_F(UploadClientSignedIn, LessonPicturesCarryOrderAndLesson) {
    int n = 0;
    // The handler refers to a local counter, so all requests have to be over before the test
    // returns; settling the call below ensures that.
    route("upload/image", [&n](const SeenRequest&) {
        ++n;
        return Reply{200, replyJson("0000000", json{{"originalUrl", "o" + std::to_string(n)},
                                                    {"thumbUrl", "t" + std::to_string(n)}})};
    });
    std::vector<std::shared_ptr<CourseImageParam>> params;
    // The order numbers 3 and 1 are deliberately not ascending. The first request carries 3, so
    // pictures are sent in list order and not sorted by this number.
    for (int order : {3, 1}) {
        auto p = CourseImageParam::create();
        p->setImage(smallPicture());
        p->setOrderId(order);
        params.push_back(p);
    }
    auto h = heard<Images>();
    client_->requestForUploadCourseImageCourseIdStartSuccessFailure(params, "CR1004", nullptr, onSuccess(h),
                                                                    onFailure(h));
    ASSERT_TRUE(settle(h));
    ASSERT_EQ(h->value.size(), 2u) << h->failure;
    EXPECT_EQ(h->value[1]->original(), "o2");
    EXPECT_EQ(h->value[1]->thumb(), "t2");
    auto sent = seenAt("upload/image");
    ASSERT_EQ(sent.size(), 2u);
    auto form = sent[0].formFields;
    EXPECT_EQ(form["orderNum"], "3");
    EXPECT_EQ(form["scheduleId"], "CR1004");
    EXPECT_TRUE(sent[0].hasToken);
}

TEST_F(UploadClientSignedIn, LessonPictureReplyWithoutAnAddressFails) {
    // Each reply has a success code but no usable originalUrl. A thumbnail address alone is not
    // enough, and the caller hears the same message as for a rejected upload.
    for (const json& biz : {json{{"thumbUrl", "t"}}, json{{"originalUrl", ""}, {"thumbUrl", "t"}}, json::object()}) {
        route("upload/image", replyJson("0000000", biz));
        auto p = CourseImageParam::create();
        p->setImage(smallPicture());
        auto h = heard<Images>();
        client_->requestForUploadCourseImageCourseIdStartSuccessFailure({p}, "CR1004", nullptr, onSuccess(h),
                                                                        onFailure(h));
        ASSERT_TRUE(settle(h)) << biz.dump();
        EXPECT_EQ(h->successes, 0) << biz.dump();
        EXPECT_EQ(h->failure, "上传图片失败") << biz.dump();
    }
}

// Covers one file of another kind than a picture, first with a complete record and then with one
// that lacks a field.
TEST_F(UploadClientSignedIn, SingleFileMapsItsRecordOrFails) {
    auto param = FileUploadParam::create();
    param->setFileName("notes.pdf");
    param->setData("%PDF-1.4");
    // Kind 10 stands for application/pdf in the type table, and the upload must send that as the
    // part's content type, as checked below.
    param->setMineType(10);
    route("rest/v1/uploadFile", replyJson("0000000", json{{"file", imageFileRecord("https://files.invalid/notes")}}));
    auto h = heard<std::shared_ptr<FileUploadModel>>();
    auto task = CommonalityModuleData::requestForUploadFileStartProgressSuccessFailure(param, onStart(h), nullptr,
                                                                                       onSuccess(h), onFailure(h));
    EXPECT_TRUE(task);
    ASSERT_TRUE(settle(h));
    ASSERT_TRUE(h->value) << h->failure;
    EXPECT_EQ(h->value->fileUrl(), "https://files.invalid/notes");
    auto files = seenAt("rest/v1/uploadFile").at(0).files;
    bool sentPdf = false;
    // Looks for one part with both the right name and the right type, wherever it stands among the
    // files sent.
    for (auto& f : files) sentPdf = sentPdf || (f.fileName == "notes.pdf" && f.contentType == "application/pdf");
    EXPECT_TRUE(sentPdf);

    json record = imageFileRecord("x");
    // Dropping fileType makes the record unmappable although the reply says success. Here the
    // caller gets the general read error, whereas the picture list replaces such a failure with
    // its own message.
    record.erase("fileType");
    route("rest/v1/uploadFile", replyJson("0000000", json{{"file", record}}));
    auto bad = heard<std::shared_ptr<FileUploadModel>>();
    CommonalityModuleData::requestForUploadFileStartProgressSuccessFailure(param, nullptr, nullptr, onSuccess(bad),
                                                                           onFailure(bad));
    ASSERT_TRUE(settle(bad));
    EXPECT_EQ(bad->failure, "读取数据异常") << "a record that does not map still ends the call";
}

// The value handed to the caller is the alert text itself, not the object around it. A successful
// reply without alert therefore counts as a failure.
TEST_F(UploadClientSignedIn, RecordingInformationNeedsAlert) {
    auto param = VideoUploadParam::create();
    param->setCourseId(std::string("CR1004"));
    param->setVideoOrder(1);
    param->setStatus(1);
    route("upload/video", replyJson("0000000", json{{"alert", "课堂录像已登记"}}));
    auto h = heard<json>();
    client_->requestCommitVideoInfoStartSuccessFailure(param, onStart(h), onSuccess(h), onFailure(h));
    ASSERT_TRUE(settle(h));
    EXPECT_EQ(h->value, "课堂录像已登记");
    // These are JSON fields, so status and videoOrder arrive as the number 1, unlike the form
    // fields of the uploads, which are text.
    auto fields = seenAt("upload/video").at(0).fields;
    EXPECT_EQ(fields["courseId"], "CR1004");
    EXPECT_EQ(fields["status"], 1);
    EXPECT_EQ(fields["videoOrder"], 1);
    EXPECT_FALSE(fields.contains("videoUrl")) << "unset texts stay out";

    route("upload/video", replyJson("0000000", json::object()));
    auto bad = heard<json>();
    client_->requestCommitVideoInfoStartSuccessFailure(param, nullptr, onSuccess(bad), onFailure(bad));
    ASSERT_TRUE(settle(bad));
    EXPECT_EQ(bad->failure, "读取数据异常");
}

// Plain functions and models only, so this needs neither the signed-in fixture nor a server.
TEST(UploadTypes, MimeTypesAndAddressLists) {
    struct Mime {
        std::uint64_t kind;
        const char* type;
    };
    for (auto& m : {Mime{0, "image/jpeg"}, Mime{1, "image/png"}, Mime{2, "image/gif"}, Mime{10, "application/pdf"},
                    Mime{12, "application/vnd.ms-powerpoint"}, Mime{13, "image/jpeg"}})
        EXPECT_EQ(FileUploadParam::getFileMineTypeString(m.kind), m.type) << m.kind;

    struct Split {
        std::optional<std::string> text, separator;
        std::vector<std::string> parts;
    };
    // Without a separator the text is split at commas, so "a|b" stays one address; given "|" it
    // becomes two. No text at all yields no models.
    std::vector<Split> splits = {
        {"a,b", std::nullopt, {"a", "b"}},
        {"a|b", std::string("|"), {"a", "b"}},
        {"a|b", std::nullopt, {"a|b"}},
        {"a,b", std::string(""), {"a", "b"}},
        {std::string(""), std::nullopt, {""}},
        {std::nullopt, std::nullopt, {}},
    };
    for (auto& s : splits) {
        std::vector<std::string> parts;
        for (auto& m : ImageModel::createImageModelsWithImgUrlsSeparatorChar(s.text, s.separator)) {
            // An address list has no separate thumbnails, so each address is used for both fields.
            EXPECT_EQ(m->original(), m->thumb());
            parts.push_back(m->original());
        }
        EXPECT_EQ(parts, s.parts) << s.text.value_or("(none)");
    }

    // Only the thumbnail is given. The missing original reads as "" but is left out again when the
    // model is written, so reading and writing a record adds no keys.
    auto image = BaseModel::modelWithJson<ImageModel>(json{{"thumbnail", "t.jpg"}});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->thumb(), "t.jpg");
    EXPECT_EQ(image->original(), "");
    EXPECT_EQ(image->toDictionary(), (json{{"thumbnail", "t.jpg"}}));
}

}  // namespace
}  // namespace kvr::testing
