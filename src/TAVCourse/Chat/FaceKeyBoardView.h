#pragma once
// One page of the lesson emoji keyboard: a grid of face buttons, the delete key after the
// page's last face. A tap reports the face's index in the face-name list, or a delete.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Image;
}

namespace kvr {

class FaceKeyBoardViewDelegate {
public:
    virtual ~FaceKeyBoardViewDelegate() = default;
    virtual void faceBtnClick(long index) { (void)index; }
    virtual void faceDeleteBtnClick() {}
};

// One cell of a page: a face's image, or the delete key.
struct FaceKeyBoardViewKey {
    std::shared_ptr<ui::Image> image;
    bool isDelete = false;
};

class FaceKeyBoardView : public ui::View {
public:
    static std::shared_ptr<FaceKeyBoardView> initWithFrameWithImagesWithPage(const ui::Rect& frame,
                                                                            std::vector<FaceKeyBoardViewKey> images,
                                                                            long page);
    // The column count whose horizontal gap comes closest to the target gap (the larger
    // count on a tie), from the shared settings and the main screen's width.
    static std::int32_t findHitemNumber();
    // The gaps between buttons for the shared settings and the main screen's width.
    static double horizontalGap();
    static double verticalGap();

    std::shared_ptr<FaceKeyBoardViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<FaceKeyBoardViewDelegate>& d) { delegate_ = d; }
    long page() const { return page_; }

    void faceClick(long tag);
    void deleteClick();

protected:
    FaceKeyBoardView(const ui::Rect& frame, std::vector<FaceKeyBoardViewKey> images, long page)
        : ui::View(frame), images_(std::move(images)), page_(page) {}
    void init() override;

private:
    std::weak_ptr<FaceKeyBoardViewDelegate> delegate_;
    std::vector<FaceKeyBoardViewKey> images_;
    long page_ = 0;
};

}  // namespace kvr
