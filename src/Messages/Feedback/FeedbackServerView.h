#pragma once
// The two service tiles of the feedback screen: online service (left) and telephone
// service (right), each with its icon, title and service hours.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class FeedbackServerViewDelegate {
public:
    virtual ~FeedbackServerViewDelegate() = default;
    virtual void makeOnlineServerCall() = 0;
    virtual void makePhoneServerCall() = 0;
};

class FeedbackServerView : public ui::View {
public:
    static std::shared_ptr<FeedbackServerView> create(const ui::Rect& frame) { return ui::make<FeedbackServerView>(frame); }

    std::shared_ptr<FeedbackServerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FeedbackServerViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::View>& onlineView();
    const std::shared_ptr<ui::View>& phoneView();
    const std::shared_ptr<ui::Label>& onlinServerTime();
    const std::shared_ptr<ui::Label>& phoneServerTime();
    const std::shared_ptr<ui::Label>& onlineTitle();
    const std::shared_ptr<ui::Label>& phoneTitle();
    const std::shared_ptr<ui::ImageView>& onlineHeadImage();
    const std::shared_ptr<ui::ImageView>& phoneHeadImage();
    const std::shared_ptr<ui::View>& betweenLine();

    void contactOnlineServer();
    void contactPhoneServer();
    void layoutSubviews() override;

protected:
    explicit FeedbackServerView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void layoutTile(ui::View& tile, ui::ImageView& icon, ui::Label& title, ui::Label& hours);

    std::weak_ptr<FeedbackServerViewDelegate> delegate_;
    std::shared_ptr<ui::View> onlineView_, phoneView_, betweenLine_;
    std::shared_ptr<ui::ImageView> onlineHeadImage_, phoneHeadImage_;
    std::shared_ptr<ui::Label> onlineTitle_, phoneTitle_, onlinServerTime_, phoneServerTime_;
};

}  // namespace kvr
