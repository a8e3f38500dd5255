/*
 * Holds the state of one tab and reports changes through a single callback. Once
 * setChangeHandler() has installed it, the property setters other than setTag() store their value
 * and then run it. The callback carries no arguments, so the receiver has to read the item again
 * to learn what changed.
 */
#pragma once
// One item of a tab bar: title, image (and the one shown selected), badge.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/Object.h"

namespace ui {

class Image;

class TabBarItem : public Object {
public:
    static std::shared_ptr<TabBarItem> initWithTitleImageTag(const std::string& title, std::shared_ptr<Image> image,
                                                             long tag);
    static std::shared_ptr<TabBarItem> initWithTitleImageSelectedImage(const std::string& title,
                                                                       std::shared_ptr<Image> image,
                                                                       std::shared_ptr<Image> selectedImage);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    // nullptr: the image, tinted.
    const std::shared_ptr<Image>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<Image> image);
    // nullopt: no badge; an empty text shows a dot.
    const std::optional<std::string>& badgeValue() const { return badgeValue_; }
    void setBadgeValue(std::optional<std::string> value);
    std::optional<Color> badgeColor() const { return badgeColor_; }
    void setBadgeColor(std::optional<Color> color);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    long tag() const { return tag_; }
    // Stored without notify(), so a new tag is not announced to the handler.
    void setTag(long tag) { tag_ = tag; }

    // Replaces the previous handler, so one listener is served at a time; an empty function turns
    // notification off.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

protected:
    TabBarItem() = default;

private:
    // Calling an empty std::function throws std::bad_function_call, hence the test for items
    // nobody listens to.
    void notify() {
        if (changed_) changed_();
    }

    std::string title_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> selectedImage_;
    std::optional<std::string> badgeValue_;
    std::optional<Color> badgeColor_;
    bool enabled_ = true;
    long tag_ = 0;
    std::function<void()> changed_;
};

}  // namespace ui
