/*
 * Turns plain text with face codes into attributed text, where each recognised code becomes one
 * placeholder character carrying an attachment of fixed size. Changes to the text or font go
 * through rebuild(), which starts again from the stored plain text and requests a layout. The
 * layout pass then lays an image view over each placeholder, so text flow and pictures stay in
 * step.
 */
#include "PublicUIClass/PublicView/other/Glyphet.h"

#include "Base/Helper/BaseHelper.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TextLayout.h"

namespace kvr {

namespace {

// The object replacement character an inline picture stands on.
constexpr const char* kAttachmentCharacter = "\xEF\xBF\xBC";

bool isFaceCode(const std::string& piece) {
    // Four characters is the shortest form: "<f", one more character and ">". The part between the
    // brackets must also name an existing image, so "<f000>" looks up "f000" and an unknown code
    // stays visible as text.
    if (piece.size() < 4 || !piece.starts_with("<f") || piece.back() != '>') return false;
    return static_cast<bool>(ui::Image::imageNamed(piece.substr(1, piece.size() - 2)));
}

}  // namespace

std::shared_ptr<Glyphet> Glyphet::cellSubtitle(const ui::Rect& frame, const ui::Color& colour) {
    auto label = create(frame);
    label->setUserInteractionEnabled(false);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setDisableThreeCommon(true);
    label->setTextColor(colour);
    return label;
}

void Glyphet::setText(const std::string& text) {
    plainText_ = text;
    rebuild();
}

void Glyphet::setFont(ui::FontPtr font) {
    // The base label gets the font first, because rebuild() reads it back to size the pictures.
    Label::setFont(std::move(font));
    rebuild();
}

void Glyphet::setDisableThreeCommon(bool disable) {
    disableThreeCommon_ = disable;
    rebuild();
}

void Glyphet::rebuild() {
    std::vector<std::string> pieces;
    BaseHelper::getImageRangeArray(plainText_, pieces);
    // The metrics need some font even while the label has none.
    const ui::FontPtr f = font() ? font() : ui::Font::systemFontOfSize(17);
    ui::MutableAttributedString text;
    for (const auto& piece : pieces) {
        if (!isFaceCode(piece)) {
            text.appendAttributedString(ui::AttributedString(piece));
            continue;
        }
        // The attachment reserves the room: the font's own ascent and descent keep the line height
        // unchanged, and one line height of width is left for the picture.
        auto face = std::make_shared<ui::TextAttachment>();
        face->ascent = f->ascender();
        face->descent = -f->descender();
        face->width = f->lineHeight();
        face->imageName = piece.substr(1, piece.size() - 2);
        ui::TextAttributes attributes;
        attributes.attachment = face;
        text.appendAttributedString(ui::AttributedString(kAttachmentCharacter, attributes));
    }
    Label::setAttributedText(text);
    setNeedsLayout();
}

void Glyphet::layoutSubviews() {
    Label::layoutSubviews();
    // Pictures from the previous pass are dropped first; otherwise every layout would stack
    // another set on top.
    for (const auto& view : faceViews_) view->removeFromSuperview();
    faceViews_.clear();
    const ui::Rect area = textRectForBounds(bounds());
    const ui::TextLayout layout = textLayoutForRect(area);
    const ui::Float dy = textOffsetInRect(area, layout);
    // Run rectangles are relative to the text layout, so the area's origin and the vertical text
    // offset are added: with the area at (0, 0) and an offset of 10, a run at (28, 0) gets its
    // picture at (28, 10).
    layout.enumerateRunsUsingBlock([&](const ui::TextRun& run, bool&) {
        const auto& face = run.attributes.attachment;
        if (!face || face->imageName.empty()) return;
        auto view = ui::ImageView::create(run.rect.offsetBy(area.origin.x, area.origin.y + dy));
        view->setImage(ui::Image::imageNamed(face->imageName));
        addSubview(view);
        faceViews_.push_back(view);
    });
}

}  // namespace kvr
