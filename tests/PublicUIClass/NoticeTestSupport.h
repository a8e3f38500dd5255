#pragma once
// Notices and notice pictures for the pop-up tests and the gallery, and a delegate that
// writes down what the pop-up reports.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Model/CommonNoticeButtonModel.h"
#include "BaseDatas/Model/CommonNoticeModel.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "PublicUIClass/Panels/Notices/BannersComboView.h"

namespace noticetest {

struct NoticeFields {
    std::string id = "n1";
    long type = 3;
    std::string content;
    double top = 0, bottom = 0;
    long canClose = 0;
    std::vector<std::pair<long, std::string>> buttons;  // action, link
    std::string bgUrl;
};

// Covers the common fields only; the two scales and canClose keep their defaults of 0 and have to
// be set on the result when a test needs them.
inline NoticeFields noticeFields(std::string id, long type, std::string content = "",
                       std::vector<std::pair<long, std::string>> buttons = {}, std::string bgUrl = "") {
    NoticeFields out;
    out.id = std::move(id);
    out.type = type;
    out.content = std::move(content);
    out.buttons = std::move(buttons);
    out.bgUrl = std::move(bgUrl);
    return out;
}

// Empty content, background address and link are skipped, not stored as empty strings, so the
// model stays as create() left it for those fields. The button list is set even when it is empty.
inline std::shared_ptr<kvr::CommonNoticeModel> makeNotice(const NoticeFields& fields) {
    auto notice = kvr::CommonNoticeModel::create();
    notice->setNoticeId(fields.id);
    notice->setType(fields.type);
    if (!fields.content.empty()) notice->setContent(fields.content);
    notice->setTopScale(fields.top);
    notice->setBottomScale(fields.bottom);
    notice->setCanClose(fields.canClose);
    if (!fields.bgUrl.empty()) notice->setBgUrl(fields.bgUrl);
    std::vector<std::shared_ptr<kvr::CommonNoticeButtonModel>> buttons;
    for (const auto& [action, link] : fields.buttons) {
        auto b = kvr::CommonNoticeButtonModel::create();
        b->setAction(action);
        if (!link.empty()) b->setLink(link);
        buttons.push_back(b);
    }
    notice->setButtons(buttons);
    return notice;
}

// A notice picture at 2 pixels a point: a coloured top band, a pale middle band and a
// bottom band with `buttons` drawn buttons.
inline std::shared_ptr<ui::Image> noticePicture(int width = 600, int height = 800, int buttons = 2) {
    // The sizes are used as pixels here, because the context is made with a scale of 1.
    auto ctx = ui::GraphicsContext::createBitmap(ui::Size{static_cast<ui::Float>(width), static_cast<ui::Float>(height)},
                                                 1);
    const double w = width, h = height;
    ctx->setFillColor(ui::Color::fromHex("e47f11"));
    ctx->fillRect(ui::Rect(0, 0, w, h * 0.25));
    ctx->setFillColor(ui::Color::fromHex("fff4e6"));
    ctx->fillRect(ui::Rect(0, h * 0.25, w, h * 0.5));
    ctx->setFillColor(ui::Color::fromHex("ffffff"));
    ctx->fillRect(ui::Rect(0, h * 0.75, w, h * 0.25));
    // With the defaults each zone is 600 / 2 = 300 wide, so the buttons start at 45 and 345, are
    // 210 wide, and reach from 640 to 736. With no buttons the loop body, and so the division, is
    // not reached.
    for (int i = 0; i < buttons; ++i) {
        const double zone = w / buttons;
        // The last button takes the colour of the top band and the ones before it are grey; a
        // single button counts as the last.
        ctx->setFillColor(i == buttons - 1 ? ui::Color::fromHex("e47f11") : ui::Color::fromHex("c2c2c2"));
        ctx->fillRect(ui::Rect(i * zone + zone * 0.15, h * 0.8, zone * 0.7, h * 0.12));
    }
    return ctx->makeImage();
}

// Plays a delegate with or without the optional callbacks, depending on the constructor flag. The
// counters go up on every call whatever the flag says, so a callback made in spite of a false
// answer still shows.
class RecordingDelegate : public kvr::BannerComboViewDelegate {
public:
    explicit RecordingDelegate(bool optional = true) : optional_(optional) {}
    std::vector<long> buttons;
    int closes = 0;
    int backgrounds = 0;
    void didSelectButtonWithIndexNoticeMode(long index, const std::shared_ptr<kvr::CommonNoticeModel>&) override {
        buttons.push_back(index);
    }
    bool respondsToDidClosePopViewWithMode() const override { return optional_; }
    void didClosePopViewWithMode(const std::shared_ptr<kvr::CommonNoticeModel>&) override { ++closes; }
    bool respondsToDidSelectBackgroundImage() const override { return optional_; }
    void didSelectBackgroundImage(const std::shared_ptr<kvr::CommonNoticeModel>&) override { ++backgrounds; }

private:
    bool optional_;
};

}  // namespace noticetest
