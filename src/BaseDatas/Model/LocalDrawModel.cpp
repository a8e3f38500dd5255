#include "BaseDatas/Model/LocalDrawModel.h"

#include <algorithm>
#include <cmath>

namespace kvr {

const ModelSchema& LocalDrawModel::schema() {
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<LocalDrawModel>("LocalDrawModel", {}));
    return s;
}

std::shared_ptr<LocalDrawModel> LocalDrawModel::createLocalDrawModelWithPoint(ui::Point point) {
    return createLocalDrawModelWithPointAndScreen(point, false);
}

std::shared_ptr<LocalDrawModel> LocalDrawModel::createLocalDrawModelWithPointAndScreen(ui::Point point,
                                                                                      bool screenIsHorizontal) {
    auto model = create();
    model->point_ = point;
    model->screenIsHorizontal_ = screenIsHorizontal;
    return model;
}

ui::Rect LocalDrawModel::getDrawRectWithFirstPointSecondPointLineWidth(ui::Point first, ui::Point second,
                                                                       double lineWidth) {
    (void)lineWidth;
    return ui::Rect(first.x, first.y, second.x - first.x, second.y - first.y);
}

ui::Rect LocalDrawModel::brushRectForFirstPointSecondPointLineWidth(ui::Point first, ui::Point second,
                                                                    double lineWidth) {
    const double margin = 10 * lineWidth;
    const double x = std::min(first.x, second.x) - margin;
    const double y = std::min(first.y, second.y) - margin;
    const double width = std::fabs(first.x - second.x) + margin + lineWidth;
    const double height = std::fabs(first.y - second.y) + margin + lineWidth;
    return ui::Rect(x, y, width * 1.2, height * 1.2);
}

double LocalDrawModel::distanceOfPointWithPoint(ui::Point a, ui::Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace kvr
