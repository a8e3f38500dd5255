/*
 * Lays out photos in 60 point cells, row_ to a line, and keeps the layout in step as photos are
 * added, replaced or deleted. The cells, their image views and the photos live in parallel lists
 * where one index means one photo, and the tags of a cell and its delete button repeat that index.
 * makeCell extends the two view lists, and deleteImage shortens all three together and renumbers
 * the tags. After setArray with fewer photos the view lists may be longer than the photo list, the
 * surplus image views being hidden for reuse.
 */
#include "PublicUIClass/Photos/PhotosGridView.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Model/ImageModel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace kvr {

namespace {
// getGridViewSizeForCountForRow writes the same 60 and 5 as plain numbers, so a new cell size or
// gap must be changed in both places.
constexpr ui::Float kGridCell = 60;
constexpr ui::Float kGridGap = 5;
constexpr ui::Float kGridStep = kGridCell + kGridGap;
}  // namespace

ui::Size PhotosGridView::getGridViewSizeForCountForRow(std::uint64_t count, std::uint64_t row) {
    // A zero row lays out nothing rather than dividing by it.
    if (count == 0 || row == 0) return {0, 0};
    // A single short line makes the grid narrower: 2 photos at 3 a line need 60 * 2 + 5 * 3 = 135
    // points, not 200.
    const std::uint64_t n = count > row ? row : count;
    // A started line counts in full. With 5 photos at 3 a line there are 2 lines, and gaps lie
    // around as well as between the cells, so the size is 200 x 135.
    const std::uint64_t lines = count / row + (count % row ? 1 : 0);
    return {static_cast<ui::Float>(60 * n + 5 * (n + 1)), static_cast<ui::Float>(60 * lines + 5 * (lines + 1))};
}

std::shared_ptr<PhotosGridView> PhotosGridView::initWithFrameWithArrayRowCanEditCanVeiwer(const ui::Rect& frame,
                                                                                         std::vector<Photo> array,
                                                                                         std::uint64_t row, bool canEdit,
                                                                                         bool canViewer) {
    auto grid = ui::make<PhotosGridView>(frame);
    grid->setUserInteractionEnabled(true);
    grid->canEdit_ = canEdit;
    grid->canViewer_ = canViewer;
    // The row and both flags must be set before the build below, as the layout divides by row_ and
    // makeCell reads the flags to choose its gestures.
    grid->row_ = row;
    grid->array_ = array;
    // This is the working list that insertions and deletions change, while array_ keeps the photos
    // as they were passed in.
    grid->photosArray_ = std::move(array);
    grid->setupConetentWithArray(grid->photosArray_);
    return grid;
}

// The appended flag matters only for plain URL strings, which then show a placeholder while
// loading. Models use the placeholder in either case.
void PhotosGridView::showPhoto(const std::shared_ptr<ui::ImageView>& view, const Photo& photo, bool appended) {
    auto placeholder = BaseHelper::imageFromBundleName("Base", "default_img");
    if (auto image = std::get_if<std::shared_ptr<ui::Image>>(&photo)) {
        view->setImage(*image);
    } else if (auto url = std::get_if<std::string>(&photo)) {
        if (appended) UIImageViewCategory::setImageWithURLStrPlaceholderImage(view, *url, placeholder);
        else UIImageViewCategory::setImageWithURLStr(view, *url);
    } else if (auto model = std::get_if<std::shared_ptr<ImageModel>>(&photo); model && *model) {
        UIImageViewCategory::setImageWithURLStrPlaceholderImage(view, (*model)->thumb(), placeholder);
    }
}

// The index passed in must be the cell's coming position in containerArray_, because deleteImage
// uses the tag to index the lists.
std::shared_ptr<CellContainer> PhotosGridView::makeCell(const ui::Rect& frame, const Photo& photo, std::int64_t index,
                                                        ui::Point badge, bool appended) {
    auto cell = CellContainer::create(frame);
    auto imageView = ui::ImageView::create({0, 0, kGridCell, kGridCell});
    imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView->setClipsToBounds(true);
    cell->addSubview(imageView);
    auto del = ui::Button::create({25, 0, 25, 25});
    del->setHidden(true);
    del->setImageForState(BaseHelper::imageFromBundleName("Base", "circle_delete_btn"), ui::ControlStateNormal);
    // Weak, as the grid owns the cell and the cell its button, so a strong capture would form a
    // cycle.
    std::weak_ptr<PhotosGridView> weak = sharedAs<PhotosGridView>();
    del->addTargetActionForControlEvents(
        [weak](ui::Control& c) {
            if (auto self = weak.lock()) self->deleteImage(static_cast<ui::Button&>(c));
        },
        ui::ControlEventTouchUpInside);
    // Overrides the origin given at creation, so of that frame only the 25 x 25 size remains.
    del->setCenter(badge);
    del->setTag(static_cast<long>(index));
    cell->setTag(del->tag());
    cell->addSubview(del);
    // This push and the one to containerArray_ below belong together. Without either, the two
    // lists would no longer agree on an index.
    imageViewsArray_.push_back(imageView);
    showPhoto(imageView, photo, appended);
    cell->imageView = imageView;
    cell->delBtn = del;
    std::weak_ptr<ui::Button> weakDel = del;
    if (canEdit_) {
        auto press = ui::LongPressGestureRecognizer::create([weakDel](ui::GestureRecognizer&) {
            std::fprintf(stderr, "%s[行号:%d] long press\n", __func__, __LINE__);
            if (auto d = weakDel.lock()) d->setHidden(false);
        });
        // The delete button is hidden at first and appears after a press of one second, in
        // editable grids only.
        press->setMinimumPressDuration(1.0);
        cell->addGestureRecognizer(press);
    }
    if (canViewer_) {
        cell->addGestureRecognizer(ui::TapGestureRecognizer::create([weakDel](ui::GestureRecognizer&) {
            if (auto d = weakDel.lock()) d->setHidden(true);
        }));
    }
    addSubview(cell);
    containerArray_.push_back(cell);
    return cell;
}

void PhotosGridView::setupConetentWithArray(const std::vector<Photo>& list) {
    // With nothing to lay out, the frame stays as it is and the delegate is not told. The row test
    // also keeps the modulo below from dividing by zero.
    if (list.empty() || row_ == 0) return;
    ui::Rect f = frame();
    f.size = getGridViewSizeForCountForRow(list.size(), row_);
    setFrame(f);
    ui::Float x = kGridGap, y = kGridGap;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const ui::Rect cellFrame{x, y, kGridCell, kGridCell};
        // The frame above is already fixed, so this moves on to the next cell. At 3 a line, k = 2
        // ends the line, x returns to 5 and y goes from 5 to 70.
        if ((k + 1) % row_ == 0) x = kGridGap, y += kGridStep;
        else x += kGridStep;
        makeCell(cellFrame, list[k], static_cast<std::int64_t>(k), {58, 2}, false);
    }
    responseToDelegate();
}

void PhotosGridView::setRow(std::uint64_t row) {
    row_ = row;
    // One cell a photo, in order: the old cells go before the new build.
    for (auto& c : containerArray_) c->removeFromSuperview();
    containerArray_.clear();
    imageViewsArray_.clear();
    // Builds from the working list, so photos inserted or deleted since creation are respected.
    setupConetentWithArray(photosArray_);
}

// Adds cells behind the existing ones. The new photos must already be in photosArray_, because the
// grid's size is computed from that list and not from the argument.
void PhotosGridView::contentInsertWith(const std::vector<Photo>& list) {
    if (row_ == 0) return;
    auto self = sharedAs<PhotosGridView>();
    const ui::Size size = getGridViewSizeForCountForRow(photosArray_.size(), row_);
    ui::View::animateWithDurationAnimations(0.4, [self, size] {
        ui::Rect f = self->frame();
        f.size = size;
        self->setFrame(f);
    });
    // Must be read before the loop below, which adds further cells to the end.
    const ui::Rect last = containerArray_.empty() ? ui::Rect{} : containerArray_.back()->frame();
    const std::size_t n = imageViewsArray_.size();
    ui::Float x, y;
    // An unfinished line is continued and a full one starts the next. With 4 cells at 3 a line the
    // last sits at (5, 70), so the new one goes to (70, 70). An empty grid starts at (5, 5).
    if (n % row_ != 0) x = last.origin.x + kGridStep, y = last.origin.y;
    else x = kGridGap, y = n > 0 ? last.origin.y + kGridStep : kGridGap;
    // Counts from 1, so a multiple of row_ marks the last cell of a line. In the example above
    // position 5 stays on the line and position 6 ends it.
    std::size_t position = n + 1;
    for (const auto& photo : list) {
        const ui::Rect cellFrame{x, y, kGridCell, kGridCell};
        if (position % row_ == 0) x = kGridGap, y += kGridStep;
        else x += kGridStep;
        ++position;
        // The index is read before makeCell adds its view, so it equals the new cell's position.
        makeCell(cellFrame, photo, static_cast<std::int64_t>(imageViewsArray_.size()), {55, 5}, true);
    }
    responseToDelegate();
}

// A null pointer is ignored. The photos join the list first because contentInsertWith relies on it
// for the size.
void PhotosGridView::insertPhotosWithArray(const std::vector<Photo>* array) {
    if (!array) return;
    photosArray_.insert(photosArray_.end(), array->begin(), array->end());
    contentInsertWith(*array);
}

void PhotosGridView::setcontentArray(const std::vector<Photo>& list) {
    for (std::size_t i = 0; i < list.size() && i < imageViewsArray_.size(); ++i) {
        // A cell may have been hidden by an earlier, shorter setArray.
        imageViewsArray_[i]->setHidden(false);
        showPhoto(imageViewsArray_[i], list[i], true);
    }
}

// Reuses cells instead of rebuilding. With 3 cells and 5 photos the first three are refilled and
// two are added. With 2 photos the first two are refilled and the third picture is hidden, its
// cell staying for later.
void PhotosGridView::setArray(std::vector<Photo> array) {
    array_ = array;
    photosArray_ = std::move(array);
    const std::size_t c = photosArray_.size(), v = imageViewsArray_.size();
    if (c > v) {
        setcontentArray(std::vector<Photo>(photosArray_.begin(), photosArray_.begin() + static_cast<std::ptrdiff_t>(v)));
        contentInsertWith(std::vector<Photo>(photosArray_.begin() + static_cast<std::ptrdiff_t>(v), photosArray_.end()));
    } else {
        setcontentArray(photosArray_);
        for (std::size_t i = c; i < v; ++i) imageViewsArray_[i]->setHidden(true);
    }
    ui::Rect f = frame();
    f.size = getGridViewSizeForCountForRow(c, row_);
    setFrame(f);
}

void PhotosGridView::deleteImage(ui::Button& button) {
    const long idx = button.tag();
    // Only a photo the list still holds can go (hidden cells lie past its end).
    if (idx < 0 || static_cast<std::size_t>(idx) >= photosArray_.size() ||
        static_cast<std::size_t>(idx) >= containerArray_.size())
        return;
    containerArray_[static_cast<std::size_t>(idx)]->removeFromSuperview();
    auto self = sharedAs<PhotosGridView>();
    // Copied before the lists shrink: these are the cells that have to move up one place.
    const auto later = std::vector<std::shared_ptr<CellContainer>>(containerArray_.begin() + idx + 1, containerArray_.end());
    const auto row = row_;
    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
        0.25, 0, ui::ViewAnimationOptionCurveEaseInOut | ui::ViewAnimationOptionBeginFromCurrentState,
        [later, row] {
            for (const auto& cell : later) {
                ui::Rect f = cell->frame();
                // Tells the first column, at x 5, from the others, which start at 70. A
                // first-column cell goes to the end of the line above: at 3 a line x becomes 5 +
                // 65 * 2 = 135 and y drops by 65. The others move one step left.
                if (f.origin.x - kGridCell > 0) f.origin.x -= kGridStep;
                else f.origin.x += kGridStep * static_cast<ui::Float>(row - 1), f.origin.y -= kGridStep;
                cell->setFrame(f);
            }
        },
        nullptr);
    // All three lists lose the same index. Skipping one would pair later photos with the wrong
    // cells.
    imageViewsArray_.erase(imageViewsArray_.begin() + idx);
    photosArray_.erase(photosArray_.begin() + idx);
    containerArray_.erase(containerArray_.begin() + idx);
    for (std::size_t i = 0; i < containerArray_.size(); ++i) {
        // Cells behind the gap still carry their old index, so without this the next press would
        // delete the photo after the chosen one.
        containerArray_[i]->delBtn->setTag(static_cast<long>(i));
        containerArray_[i]->setTag(static_cast<long>(i));
        std::fprintf(stderr, "%s[行号:%d] del tag == %d\n", __func__, __LINE__, static_cast<int>(i + 1));
    }
    const ui::Size size = getGridViewSizeForCountForRow(photosArray_.size(), row_);
    ui::View::animateWithDurationAnimations(0.4, [self, size] {
        ui::Rect f = self->frame();
        f.size = size;
        self->setFrame(f);
    });
    // The index is the one before deletion and the photo has already left the lists, so the
    // delegate cannot look it up in the grid. The layout report follows this call.
    if (auto d = delegate_.lock()) d->gridViewDidDeleteImageIndex(*this, idx);
    responseToDelegate();
}

// A picture put back into its cell would lie above the delete button and hide it, so each button
// is raised again.
void PhotosGridView::imageViewerDidDismissWithSelectedView(BaseImageViewer&, const std::shared_ptr<ui::ImageView>&) {
    for (const auto& cell : containerArray_)
        if (cell->delBtn) cell->bringSubviewToFront(cell->delBtn);
}

void PhotosGridView::responseToDelegate() {
    if (auto d = delegate_.lock()) d->gridViewFrameDidChange(*this);
}

}  // namespace kvr
