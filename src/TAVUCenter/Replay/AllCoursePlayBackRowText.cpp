#include "TAVUCenter/Replay/AllCoursePlayBackRowText.h"

#include <algorithm>
#include <variant>

#include "PublicUIClass/Emoji/Glyphet.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

std::shared_ptr<Glyphet> AllCoursePlayBackRowText::makeLabel(ui::Float fontSize, int grey, bool oneLine) {
    auto label = Glyphet::create();
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    label->setTextColor(ui::Color::rgb255(grey, grey, grey));
    label->setLineSpacing(kLineSpacing);
    label->setTextInsets({0, 0, 0, 0});
    label->setNumberOfLines(oneLine ? 1 : 0);
    label->setLineBreakMode(oneLine ? ui::LineBreakMode::TruncateTail : ui::LineBreakMode::CharWrap);
    return label;
}

std::string AllCoursePlayBackRowText::subjectAndTeacher(const SketchTAVModel& model) {
    const std::string subject = model.subjectName().value_or("");
    const std::string teacher = model.teaName().value_or("");
    if (subject.empty() || teacher.empty()) return subject + teacher;
    return subject + "/" + teacher;
}

void AllCoursePlayBackRowText::fill(const SketchTAVModel& model, Glyphet& course, Glyphet& subTea, Glyphet& grade,
                                    Glyphet& stu) {
    course.setText(model.title().value_or(""));
    subTea.setText(subjectAndTeacher(model));
    grade.setText(model.gradeName().value_or(""));
    stu.setText(model.stuName().value_or(""));
}

ui::Size AllCoursePlayBackRowText::textSize(const std::string& text, ui::Float fontSize, ui::Float width) {
    return Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(
        width, text, ui::Font::systemFontOfSize(fontSize), kLineSpacing, {0, 0, 0, 0});
}

ui::Float AllCoursePlayBackRowText::totalHeight(const SketchTAVModel& model, ui::Float margin) {
    return margin + textSize(model.title().value_or(""), kTitleFontSize, kMeasureWidth).height + 10 +
           textSize(model.stuName().value_or(""), kDetailFontSize, kMeasureWidth).height + margin;
}

ui::Size AllCoursePlayBackRowText::fitted(const Glyphet& label, ui::Float fontSize, ui::Float maxWidth) {
    const auto* text = std::get_if<std::string>(&label.emojiText());
    const ui::Size one = textSize(text ? *text : std::string(), fontSize, 10000);
    return {std::min(one.width, std::max<ui::Float>(0, maxWidth)), one.height};
}

}  // namespace kvr
