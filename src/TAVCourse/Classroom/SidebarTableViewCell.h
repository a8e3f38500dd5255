#pragma once
// A person row of the tablet side bar: avatar (or the assistant's smaller avatar), dimmed
// covers, the speaking indicator and a caption. The speaking state and the row's
// visibility live here; the classroom drives them through the side bar.

#include <memory>
#include <string>

#include "Platform/UI/TableViewCell.h"

namespace ui {
class Image;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class SidebarTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<SidebarTableViewCell> create(ui::TableViewCellStyle style, const std::string& reuseId) {
        return ui::make<SidebarTableViewCell>(style, reuseId);
    }

    // Only web addresses on the service's picture hosts load; else the placeholder.
    void setAvatarImage(const std::string& url);
    void setAssitantAvatarImg(const std::string& url);
    void setCloseImg(const std::shared_ptr<ui::Image>& image);
    void setDesc(const std::string& desc);
    void setSpeakerVisable(bool visible);
    bool speakerVisable() const;
    void setIsSpeaker(bool speaking);
    bool isSpeaker() const { return isSpeaker_; }
    void setIsVisable(bool visible);
    bool isVisable() const { return isVisable_; }
    void cellReloadMongoliaViewHidden(bool hidden);
    void cellReloadAssitantMongoliaViewHidden(bool hidden);
    void cellReloadNoAssitantMongoliaViewHidden(bool hidden);

    const std::shared_ptr<ui::ImageView>& closeImgView() const { return closeImgView_; }
    const std::shared_ptr<ui::ImageView>& avatar() const { return avatar_; }
    const std::shared_ptr<ui::View>& noAssitantMongoliaView() const { return noAssitantMongoliaView_; }
    const std::shared_ptr<ui::ImageView>& assitantAvatar() const { return assitantAvatar_; }
    const std::shared_ptr<ui::View>& assitantMongoliaView() const { return assitantMongoliaView_; }
    const std::shared_ptr<ui::ImageView>& microphone() const { return microphone_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }

    void layoutSubviews() override;

protected:
    SidebarTableViewCell(ui::TableViewCellStyle style, const std::string& reuseId) : ui::TableViewCell(style, reuseId) {}
    void init() override;

private:
    enum class MicrophoneAnchor { None, Avatar, Assistant };
    void loadAvatar(const std::shared_ptr<ui::ImageView>& view, const std::string& url);

    std::shared_ptr<ui::ImageView> closeImgView_, avatar_, assitantAvatar_, microphone_;
    std::shared_ptr<ui::View> noAssitantMongoliaView_, assitantMongoliaView_;
    std::shared_ptr<ui::Label> descLabel_;
    bool isSpeaker_ = false;
    bool isVisable_ = true;
    MicrophoneAnchor microphoneAnchor_ = MicrophoneAnchor::None;
};

}  // namespace kvr
