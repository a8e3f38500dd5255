#pragma once
// The system image picker: a full-screen controller over the camera or the photo library
// that hands the picked picture (or the cancel) to its delegate, which dismisses it.
//
// Over the library it shows the photo album's pictures (the album the other pickers show)
// as a grid: a tap marks one, and "选取" hands it on. With none marked the library gives
// its settable picture (headless, where nobody browses), and the camera is unavailable
// until a picture or source is set for it. pickPicture() and cancel() are what a person's
// taps on the picker do.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Color.h"
#include "Platform/UI/ViewController.h"

namespace ui {

class Button;
class Image;
class ImagePickerController;
class PhotoAsset;
class ScrollView;

// The picked media: its type ("public.image"), the full-size picture and, when the picker
// allows editing, the square the person kept (headless: the centred square).
struct ImagePickerMediaInfo {
    std::string mediaType;
    std::shared_ptr<Image> originalImage;
    std::shared_ptr<Image> editedImage;
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    // Without an implementation the picker dismisses itself, as the platform does.
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                                    const ImagePickerMediaInfo& info);
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

class ImagePickerController : public ViewController {
public:
    enum class SourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
    static constexpr const char* kMediaTypeImage = "public.image";

    static std::shared_ptr<ImagePickerController> create() { return make<ImagePickerController>(); }

    SourceType sourceType() const { return sourceType_; }
    void setSourceType(SourceType type) { sourceType_ = type; }
    // Empty: pictures only.
    const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ImagePickerControllerDelegate>& delegate) { delegate_ = delegate; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    const std::optional<Color>& navigationBarTintColor() const { return barTint_; }
    void setNavigationBarTintColor(std::optional<Color> color) { barTint_ = std::move(color); }

    // The headless device: the library's picture and the camera's (none: no camera).
    static void setLibraryPicture(std::shared_ptr<Image> picture);
    static void setCameraPicture(std::shared_ptr<Image> picture);
    // A camera that takes a new picture at each shot (the media engine's test card is
    // injected here, as this layer cannot draw it); a set picture wins over it.
    static void setCameraSource(std::function<std::shared_ptr<Image>()> source);
    static void resetDevice();
    static bool isSourceTypeAvailable(SourceType type);

    // The person picks the source's picture (the marked library photo, when one is marked):
    // the delegate hears it once. False (and no call) when the source has no picture, the
    // marked photo does not decode, or a result was already given.
    bool pickPicture();
    // The album's photos the library grid shows (read once the picker's view loads, when
    // the album may be read), and the one a tap marked.
    const std::vector<std::shared_ptr<PhotoAsset>>& libraryAssets() const { return libraryAssets_; }
    bool hasLoadedLibrary() const { return libraryLoaded_; }
    std::optional<std::size_t> markedAsset() const { return marked_; }
    void markLibraryAsset(std::size_t index);
    const std::shared_ptr<ScrollView>& libraryGrid() const { return libraryGrid_; }
    const std::vector<std::shared_ptr<Button>>& libraryCells() const { return libraryCells_; }
    // The person taps "取消"; once.
    void cancel();
    bool hasAnswered() const { return answered_; }

    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<Button>& pickButton() const { return pickButton_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

protected:
    ImagePickerController() = default;

private:
    SourceType sourceType_ = SourceType::PhotoLibrary;
    std::vector<std::string> mediaTypes_;
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    std::optional<Color> barTint_;
    bool answered_ = false;
    bool allowsEditing_ = false;
    std::shared_ptr<Button> cancelButton_, pickButton_;

    void loadLibrary();
    void showLibrary(std::vector<std::shared_ptr<PhotoAsset>> assets);
    void layoutLibrary();
    std::vector<std::shared_ptr<PhotoAsset>> libraryAssets_;
    bool libraryLoaded_ = false;
    std::optional<std::size_t> marked_;
    std::shared_ptr<ScrollView> libraryGrid_;
    std::vector<std::shared_ptr<Button>> libraryCells_;
};

}  // namespace ui
