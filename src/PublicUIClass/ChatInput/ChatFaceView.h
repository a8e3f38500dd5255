#pragma once
// The face keyboard of the chat input bar: pages of 20 faces (3 rows of 7 cells, the last
// cell a delete key) with a page indicator. There is one per process.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

namespace ui {
class PageControl;
}

namespace kvr {

class ChatFaceViewDelegate {
public:
    virtual ~ChatFaceViewDelegate() = default;
    // The face's typed form, "[name]".
    virtual void addFaceWithText(const std::string& text) { (void)text; }
    virtual void delFace() {}
};

class ChatFaceView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr int kFacesPerPage = 20;
    static constexpr int kColumns = 7;

    // The one keyboard, made by create() on first use.
    static std::shared_ptr<ChatFaceView> sharedChatFaceView();
    // (0, 0, screen width, 160); nullptr once the keyboard exists.
    static std::shared_ptr<ChatFaceView> create();
    // nullptr once the keyboard exists.
    static std::shared_ptr<ChatFaceView> initWithFrame(const ui::Rect& frame);

    // Where face i and the delete key after it sit in a keyboard of `size`.
    static ui::Rect faceButtonFrame(int index, ui::Size size);
    static ui::Rect deleteKeyFrame(int afterIndex, ui::Size size);
    static int pageCount(int faces) { return (faces + kFacesPerPage - 1) / kFacesPerPage; }

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
    const std::vector<std::map<std::string, std::string>>& emojiArray() const { return emojiArray_; }
    ui::Float defaultHeight() const { return 160; }
    ui::Point location() const { return location_; }
    void setLocation(ui::Point p);
    std::shared_ptr<ChatFaceViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ChatFaceViewDelegate>& d) { delegate_ = d; }

    void addFace(long tag);
    void delFace();
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

protected:
    explicit ChatFaceView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    static std::shared_ptr<ChatFaceView> makeInstance(const ui::Rect& frame);
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::vector<std::map<std::string, std::string>> emojiArray_;
    std::weak_ptr<ChatFaceViewDelegate> delegate_;
    ui::Point location_{};
};

}  // namespace kvr
