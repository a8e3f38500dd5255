/*
 * Holds a word, a current signer and a list of candidates, and leaves the choosing to its
 * delegate. A tap passes the signer and the list out; the choice comes back through
 * updateViewSigner.
 */
#pragma once
// A one-line strip for choosing who signs: a leading word ("落款" by default) and the
// current signer in blue. A tap asks the delegate to offer the signers.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/View.h"

namespace ui {
class Label;
class TapGestureRecognizer;
}  // namespace ui

namespace kvr {

class InscriberSelectDelegate {
public:
    virtual ~InscriberSelectDelegate() = default;
    // signer may be empty. Both arguments refer to the strip's own members, so copy whatever must
    // outlast the call.
    virtual void showInscriberViewWithSignerData(const std::string& signer, const std::vector<std::string>& data) = 0;
};

class InscriberSelectView : public ui::View {
public:
    static constexpr const char* kDefaultTips = "落款";

    static std::shared_ptr<InscriberSelectView> initWithFrameData(const ui::Rect& frame,
                                                                  const std::optional<std::vector<std::string>>& data);
    // "  word    signer".
    std::string stripText() const;

    void setTips(const std::optional<std::string>& tips);
    void updateViewSigner(const std::optional<std::string>& signer);
    void tapAction();

    // Null when no delegate is set or it has been destroyed; the strip does not keep it alive.
    std::shared_ptr<InscriberSelectDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<InscriberSelectDelegate>& delegate) { delegate_ = delegate; }
    const std::vector<std::string>& dataSource() const { return dataSource_; }
    // Changes what the next tap offers; the current signer stays, even if the new list lacks it.
    void setDataSource(std::vector<std::string> data) { dataSource_ = std::move(data); }
    const std::string& signTitle() const { return signTitle_; }
    // Stores the signer without redrawing; updateViewSigner does both.
    void setSignTitle(std::string signer) { signTitle_ = std::move(signer); }
    const std::optional<std::string>& tips() const { return tips_; }
    const std::shared_ptr<ui::Label>& tipsLabel() const { return tipsLabel_; }

protected:
    explicit InscriberSelectView(const ui::Rect& frame) : View(frame) {}

private:
    void redraw();

    std::shared_ptr<ui::Label> tipsLabel_;
    std::weak_ptr<InscriberSelectDelegate> delegate_;
    std::vector<std::string> dataSource_;
    std::string signTitle_;
    // Absent means kDefaultTips is shown.
    std::optional<std::string> tips_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
};

}  // namespace kvr
