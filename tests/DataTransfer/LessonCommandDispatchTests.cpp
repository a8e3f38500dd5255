// The dispatcher of received lesson commands: who may send what (roles from the
// relay-stamped account, membership of the channel), what each command reaches, and
// what the replay path may still do.

#include "CommandFixture.h"
#include "DataTransfer/SendOperator.h"

namespace commandtest {
namespace {

// kWhoO: a teacher in the channel who is not the lesson's own teacher. kWhoP: a signed-in
// parent. kWhoL: the listener who entered by class code, which may only ask for the
// current page.
enum CmdWho : unsigned {
    kWhoT = 1,
    kWhoA = 2,
    kWhoS = 4,
    kWhoP = 8,
    kWhoO = 16,
    kWhoL = 32,
    kWhoAny = kWhoT | kWhoA | kWhoS | kWhoP | kWhoO
};
constexpr const char* kCmdOtherTeacher = "10002_1_610002";
constexpr const char* kCmdListener = "0_2_690001";

struct SenderRow {
    const char* what;
    const char* name;
    json data;
    unsigned allowed;
    bool compressed = false;
    bool answerAsSender = false;  // "userId" set to the sender's own identity
    bool answersBySending = false;  // applied means a send a second later
};

const std::string kCmdPhoto = std::string("https://") + kCmdImageHost + "/p/1.png";

std::vector<SenderRow> senderRows() {
    return {
        {"clear", "data_name_clean", {{"PageIdKey", 3}}, kWhoT | kWhoA},
        {"page turn", "data_name_select", {{"PageIdKey", 3}}, kWhoT | kWhoA},
        {"scroll", "data_name_scroll", {{"OffSetYKey", 0.5}}, kWhoT | kWhoA},
        {"class started", "data_name_coursestate", {{"StateKey", "6"}}, kWhoT},
        {"class finished", "data_name_coursestate", {{"StateKey", "2"}}, kWhoT},
        {"clear the board", "data_name_coursestate", {{"StateKey", "8"}}, kWhoT},
        {"page sync request", "data_name_coursestate_uri", {{"StateKey", 7}, {"ImageUriKey", kCmdStudent}},
         kWhoAny | kWhoL},
        {"page sync request as text", "data_name_coursestate_uri", {{"StateKey", "7"}, {"ImageUriKey", kCmdListener}},
         kWhoAny | kWhoL},
        {"started, naming the teacher", "data_name_coursestate_uri", {{"StateKey", 6}, {"ImageUriKey", kCmdTeacher}},
         kWhoT},
        {"photo page", "send_conf_image_url", {{"ImageUriKey", kCmdPhoto}, {"PageIdKey", 30}}, kWhoT | kWhoA},
        {"photo list", "send_conf_page_image_urls",
         {{"PageIdKey", 30}, {"ImageUriKey", "30," + kCmdPhoto}, {"UserUriKey", kCmdStudent}, {"ImageNameKey", "wee"}},
         kWhoT | kWhoA},
        {"quiz", "send_exam", {{"id", 3}, {"pageId", 2}, {"type", 1}}, kWhoT},
        {"own answer", "answer_exam", {{"id", 1}, {"pageId", 2}}, kWhoS, false, true},
        {"answer for another", "answer_exam", {{"id", 1}, {"userId", "40002_4"}}, 0},
        {"quiz result", "report_exam", {{"id", 1}, {"total", 2}}, kWhoT, true},
        {"quiz end", "complete_exam", {{"id", 2}, {"pageId", 2}}, kWhoT},
        {"answer again", "require_exam_result", {{"id", 1}}, kWhoT, false, false, true},
        {"stroke", "data_name_action", sampleStrokeData(3), kWhoAny},
        {"chat", "chat", {{"userid", "10001"}, {"role", 1}, {"content", "hi"}, {"msgtype", 1}}, kWhoAny},
        {"mute", "send_mute", {{"msgtype", 5}, {"content", "{}"}}, kWhoT | kWhoA, true},
        {"photo offer", "send_conf_image_url_stu", {{"ImageNameKey", "filename"}, {"ImageUriKey", kCmdPhoto}}, kWhoAny},
        {"photo answer", "send_conf_image_url_confirm",
         {{"result", "9"}, {"ImageUriKey", kCmdPhoto}, {"PageIdKey", 31}, {"AccountKey", kCmdStudent}},
         kWhoT | kWhoA},
        {"assistant visible", "send_assistant_visible", {{"status", 1}, {"model", 0}}, kWhoA},
        {"microphone", "send_microphone_status", {{"status", 1}, {"roleType", 1}}, kWhoAny},
    };
}

using LessonDispatch = CommandTest;

TEST_F(LessonDispatch, SenderRulesPerCommandAndRole) {
    // Quiz 1 is open, and the local user has answered it.
    auto exams = kvr::ExamModuleData::sharedExamModuleData();
    ASSERT_TRUE(exams->insertPublishExam(sampleExam("CR1004", 1)));
    auto mine = kvr::ReplyExamModel::create();
    mine->setCourseId("CR1004");
    mine->setExamOrder(1);
    mine->setUserId("49999_4");
    mine->setAnswer({1});
    ASSERT_TRUE(exams->insertReplyExam(mine));
    // The answer is sent again a second later on the clock.
    pf::testing::VirtualClockScope clock;
    auto applies = [&](const std::function<void()>& deliver, const SenderRow& row) {
        const std::size_t heard = heardCount(), sends = sendCount();
        deliver();
        if (!row.answersBySending) return heardCount() > heard;
        pf::testing::runFor(1.1);
        return pf::testing::runUntil([&] { return sendCount() > sends; }, 0.3);
    };
    struct Who {
        const char* account;
        unsigned bit;  // 0: not in the channel
    };
    const Who senders[] = {{kCmdTeacher, kWhoT},
                           {kCmdAssistant, kWhoA},
                           {kCmdStudent, kWhoS},
                           {kCmdParent, kWhoP},
                           {kCmdOtherTeacher, kWhoO},
                           {kCmdListener, kWhoL},
                           {"10009_1_610009", 0}};  // a teacher's account that is no member
    session_->userLists().push_back(kCmdOtherTeacher);
    session_->userLists().push_back(kCmdListener);
    for (const auto& row : senderRows()) {
        for (const auto& who : senders) {
            json data = row.data;
            if (row.answerAsSender) {
                std::string account = who.account;
                data["userId"] = account.substr(0, account.rfind('_'));
            }
            std::string text = envelopeText(row.name, data);
            if (row.compressed) text = *kvr::LessonCommandFrame::gzipFrame(text);
            const bool applied = applies([&] { receive(who.account, text); }, row);
            EXPECT_EQ(applied, (row.allowed & who.bit) != 0) << row.what << " from " << who.account;
        }
    }
    // The same commands replayed from the record (no sender) are all applied.
    for (const auto& row : senderRows()) {
        if (row.allowed == 0) continue;
        json data = row.data;
        if (row.answerAsSender) data["userId"] = "40003_4";
        EXPECT_TRUE(applies([&] { commands_->doDetailActionWithMessageDic(kvr::LessonCommandFrame::envelope(row.name, data)); },
                            row))
            << row.what << " replayed";
    }
}

TEST_F(LessonDispatch, BodiesNeverNameTheSender) {
    // A student's chat line that claims to be the teacher's.
    receiveCommand(kCmdStudent, "chat",
                   {{"userid", "10001"}, {"role", 1}, {"displayName", "老师"}, {"content", "下课"}, {"msgtype", 1},
                    {"imageurl", "https://elsewhere.test/a.png"}, {"useruri", kCmdTeacher}});
    ASSERT_EQ(commandDelegate_->chats.size(), 1u);
    auto chat = commandDelegate_->chats[0];
    EXPECT_EQ(chat->userid(), "40001");
    EXPECT_EQ(chat->role(), 4);
    EXPECT_EQ(chat->useruri(), kCmdStudent);
    EXPECT_EQ(chat->content(), "下课");
    EXPECT_FALSE(chat->imageurl());  // not a host avatars are fetched from

    // A microphone state reports the sender's own role.
    receiveCommand(kCmdStudent, "send_microphone_status", {{"status", 1}, {"roleType", 1}});
    EXPECT_EQ(commandDelegate_->lines.back(), "mic on 4");
    // The replay keeps what was recorded.
    commands_->doDetailActionWithMessageDic(
        kvr::LessonCommandFrame::envelope("send_microphone_status", {{"status", 0}, {"roleType", 1}}));
    EXPECT_EQ(commandDelegate_->lines.back(), "mic off 1");
}

TEST_F(LessonDispatch, PhotoAddressesMustBeHttpsOnTheFileHosts) {
    struct Case {
        std::string url;
        bool fetched;
    };
    const Case cases[] = {
        {kCmdPhoto, true},
        {std::string("http://") + kCmdImageHost + "/p/1.png", false},
        {"https://evil.test/p/1.png", false},
        {std::string("https://") + kCmdImageHost + ".evil.test/p.png", false},
        {std::string("https://sub.") + kCmdImageHost + "/p.png", false},
        {std::string("file:///etc/passwd"), false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commands_->isFetchableImageUrl(c.url), c.fetched) << c.url;
        const std::size_t before = heardCount();
        receiveCommand(kCmdTeacher, "send_conf_image_url", {{"ImageUriKey", c.url}, {"PageIdKey", 30}});
        EXPECT_EQ(heardCount() > before, c.fetched) << c.url;
    }
    // One bad address spoils a list.
    const std::size_t before = heardCount();
    receiveCommand(kCmdTeacher, "send_conf_page_image_urls",
                   {{"PageIdKey", 30}, {"ImageUriKey", "30," + kCmdPhoto + ",31,http://evil.test/x.png"},
                    {"UserUriKey", kCmdStudent}});
    EXPECT_EQ(heardCount(), before);
}

TEST_F(LessonDispatch, ReceivePathFramesEchoesAndBadInput) {
    // The own channel echo is dropped; the same text as a peer message is dispatched.
    const std::string own = session_->name();
    ASSERT_EQ(own, "49999_4_649999");
    const std::string sync = envelopeText("data_name_coursestate_uri", {{"StateKey", 7}, {"ImageUriKey", own}});
    receive(own, sync);
    EXPECT_TRUE(view_->lines.empty());
    client_->events().onMessageInstantReceive(own, 0, sync);
    EXPECT_EQ(view_->lines, std::vector<std::string>{"stateFor 7 " + own});
    view_->lines.clear();
    client_->events().onMessageInstantReceive(kCmdTeacher, 0, envelopeText("data_name_select", {{"PageIdKey", 5}}));

    // Orders read as integers whether text or number.
    receiveCommand(kCmdTeacher, "data_name_coursestate", {{"StateKey", "6"}});
    receiveCommand(kCmdStudent, "data_name_coursestate_uri", {{"StateKey", 7}});
    // Photo answers: "9" is accepted, anything else refused.
    for (json result : {json("9"), json("10"), json(9), json()}) {
        json data = {{"ImageUriKey", kCmdPhoto}, {"PageIdKey", 31}, {"AccountKey", kCmdStudent}};
        if (!result.is_null()) data["result"] = result;
        receiveCommand(kCmdTeacher, "send_conf_image_url_confirm", data);
    }
    const std::vector<std::string> expected = {
        "select 5",
        "state 6",
        "stateFor 7 ",
        "confirm yes " + kCmdPhoto + " 31 " + kCmdStudent,
        "confirm no " + kCmdPhoto + " 31 " + kCmdStudent,
        "confirm yes " + kCmdPhoto + " 31 " + kCmdStudent,
        "confirm no " + kCmdPhoto + " 31 " + kCmdStudent,
    };
    EXPECT_EQ(view_->lines, expected);

    // Nothing of these reaches the board: not objects, unknown names (another letter
    // case too), a frame that does not inflate, a stroke or chat line that does not parse.
    view_->lines.clear();
    for (const std::string text : {"[1,2]", "42", "\"text\"", "not json", "gzip|zz", "gzip|1f8b0800"})
        receive(kCmdTeacher, text);
    receiveCommand(kCmdTeacher, "Data_Name_Select", {{"PageIdKey", 3}});
    receiveCommand(kCmdTeacher, "data_name_nothing", {{"PageIdKey", 3}});
    json stroke = sampleStrokeData(3);
    stroke.erase("type");
    board_->setClassStatus(1);
    commands_->setPlaybackManager(recorder_);
    receiveCommand(kCmdTeacher, "data_name_action", stroke);
    receiveCommand(kCmdTeacher, "chat", {{"userid", "1"}, {"role", 1}, {"msgtype", 1}});
    EXPECT_TRUE(view_->lines.empty());
    EXPECT_TRUE(commandDelegate_->chats.empty());
    EXPECT_TRUE(recorder_->lines.empty());

    // A quiz command naming quiz 0 reaches nothing.
    receiveCommand(kCmdTeacher, "complete_exam", {{"id", 0}});
    receiveCommand(kCmdTeacher, "require_exam_result", json::object());
    EXPECT_TRUE(view_->lines.empty());
}

TEST_F(LessonDispatch, APhotoRefusalNamesNoPageOnTheWireAndOnReceipt) {
    auto sender = kvr::SendOperator::create(board_);
    sender->setDelegate(commands_);
    sender->teacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(false, kCmdPhoto, -1, kCmdStudent);
    auto all = sent(1);
    ASSERT_EQ(all.size(), 1u);
    // As written on the wire (json's own comparison takes the unsigned -1 for -1).
    EXPECT_EQ(all[0].second["data"]["PageIdKey"].dump(), "-1");
    std::string wire;
    {
        std::lock_guard<std::mutex> lock(client_->sendMutex);
        wire = client_->sends[0].text;
    }

    // The same text from the teacher reads as refused with page -1, and so do the unsigned
    // -1 of earlier senders and a page given as text.
    receive(kCmdTeacher, wire);
    for (json sentPage : {json(UINT64_MAX), json("-1")})
        receiveCommand(kCmdTeacher, "send_conf_image_url_confirm",
                       {{"result", "10"}, {"ImageUriKey", kCmdPhoto}, {"PageIdKey", sentPage}, {"AccountKey", kCmdStudent}});
    const std::string refused = "confirm no " + kCmdPhoto + " -1 " + kCmdStudent;
    EXPECT_EQ(view_->lines, (std::vector<std::string>{refused, refused, refused}));
}

TEST_F(LessonDispatch, ReceivedBoardCommandsAreRecordedInClass) {
    commands_->setPlaybackManager(recorder_);
    receiveCommand(kCmdTeacher, "data_name_action", sampleStrokeData(3));
    EXPECT_TRUE(recorder_->lines.empty());  // before class

    board_->setClassStatus(1);
    receiveCommand(kCmdTeacher, "data_name_action", sampleStrokeData(3));
    receiveCommand(kCmdTeacher, "data_name_select", {{"PageIdKey", 4}});
    receiveCommand(kCmdTeacher, "data_name_clean", {{"PageIdKey", 4}});
    receiveCommand(kCmdTeacher, "data_name_scroll", {{"OffSetYKey", 0.5}});
    receiveCommand(kCmdStudent, "chat", {{"userid", "40001"}, {"role", 4}, {"content", "ok"}, {"msgtype", 1}});
    EXPECT_EQ(recorder_->lines,
              (std::vector<std::string>{"1 3 data_name_action", "3 4 data_name_select", "2 4 data_name_clean", "chat ok"}));
}

TEST_F(LessonDispatch, PageIdsOutOfRangeAreIgnored) {
    commands_->setPlaybackManager(recorder_);
    board_->setClassStatus(1);
    for (const json& id : {json(4294967297ULL), json(-1), json(2147483648LL), json(18446744073709551615ULL)}) {
        SCOPED_TRACE(id.dump());
        receiveCommand(kCmdTeacher, "data_name_select", {{"PageIdKey", id}});
        receiveCommand(kCmdTeacher, "data_name_clean", {{"PageIdKey", id}});
    }
    EXPECT_TRUE(view_->lines.empty());
    EXPECT_TRUE(recorder_->lines.empty());
    receiveCommand(kCmdTeacher, "data_name_select", {{"PageIdKey", 2147483647}});
    receiveCommand(kCmdTeacher, "data_name_clean", {{"PageIdKey", "5"}});
    EXPECT_EQ(view_->lines, (std::vector<std::string>{"select 2147483647", "clean"}));
    EXPECT_EQ(recorder_->lines, (std::vector<std::string>{"3 2147483647 data_name_select", "2 5 data_name_clean"}));
}

TEST_F(LessonDispatch, NoBoardNoEffect) {
    board_->setDoodleMainView(nullptr);
    receiveCommand(kCmdTeacher, "data_name_action", sampleStrokeData(3));
    receiveCommand(kCmdTeacher, "data_name_select", {{"PageIdKey", 4}});
    EXPECT_TRUE(view_->lines.empty());
}

}  // namespace
}  // namespace commandtest
