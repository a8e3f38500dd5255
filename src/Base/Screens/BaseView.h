#pragma once
// A view with the screen's hook skeleton: the hooks run once, at creation, in the order
// createFields, createViews, createEvents, loadDatas. State the hooks need is set up in
// createFields, which runs first.

#include <memory>

#include "Platform/UI/View.h"

namespace kvr {

class BaseView : public ui::View {
public:
    static std::shared_ptr<BaseView> create(const ui::Rect& frame = {}) { return ui::make<BaseView>(frame); }
    static std::shared_ptr<BaseView> initWithFrame(const ui::Rect& frame) { return create(frame); }

    ui::Size viewSize() const { return viewSize_; }
    void setViewSize(ui::Size size) { viewSize_ = size; }

    virtual void createFields() {}
    virtual void createViews() {}
    virtual void createEvents() {}
    virtual void loadDatas() {}

protected:
    explicit BaseView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    ui::Size viewSize_;
};

}  // namespace kvr
