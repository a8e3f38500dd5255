#pragma once
// What the replay rows of phone and tablet share: the labels' looks, their texts from a
// package, and the measuring of a label's text.

#include <memory>
#include <string>

#include "Platform/UI/Font.h"
#include "Platform/UI/Geometry.h"

namespace kvr {

class Glyphet;
class SketchTAVModel;

struct AllCoursePlayBackRowText {
    // Title, subject and teacher, grade and student name of the rows.
    static constexpr ui::Float kTitleFontSize = 15;
    static constexpr ui::Float kDetailFontSize = 13;
    static constexpr ui::Float kLineSpacing = 5;
    // The width the row heights are measured at.
    static constexpr ui::Float kMeasureWidth = 500;

    // One line cut at the end, or as many lines as needed wrapped by characters.
    static std::shared_ptr<Glyphet> makeLabel(ui::Float fontSize, int grey, bool oneLine);
    // "subject/teacher"; only the one there is when the other is missing.
    static std::string subjectAndTeacher(const SketchTAVModel& model);
    // Fills the four labels from the package.
    static void fill(const SketchTAVModel& model, Glyphet& course, Glyphet& subTea, Glyphet& grade, Glyphet& stu);
    // The size the label's text takes at `width`.
    static ui::Size textSize(const std::string& text, ui::Float fontSize, ui::Float width);
    // margin + title + 10 + student name + margin, measured at the measuring width.
    static ui::Float totalHeight(const SketchTAVModel& model, ui::Float margin);
    // The label's own text, measured on one line and capped at `maxWidth`.
    static ui::Size fitted(const Glyphet& label, ui::Float fontSize, ui::Float maxWidth);
};

}  // namespace kvr
