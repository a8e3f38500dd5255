#pragma once
// A screen-sized loading cover: a dark box with a spinning wheel and "加载中...", which
// can turn into a "处理完毕" box with a success mark. Parts are found by tag.

#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace kvr {

class LoadingIndicatorView : public ui::View {
public:
    static constexpr long kBoxTag = 100;
    static constexpr long kWheelTag = 201;
    static constexpr long kLabelTag = 202;

    static std::shared_ptr<LoadingIndicatorView> create();
    void setLoadTitle(const std::string& text);
    void doneLoading();

protected:
    explicit LoadingIndicatorView(const ui::Rect& frame) : View(frame) {}
    void init() override;
};

}  // namespace kvr
