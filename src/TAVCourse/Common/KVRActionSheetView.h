#pragma once
// The phone's bottom choice sheet: the destructive row (if any) and the other rows over a
// "取消" footer. Rows report 1..n, the footer 0; the sheet closes itself after reporting.
// The owner keeps the sheet while it is shown.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Color.h"
#include "PublicUIClass/PublicView/CommonView/CustomActionSheetView.h"

namespace kvr {

class KVRActionSheetView;

class KVRActionSheetViewDelegate {
public:
    virtual ~KVRActionSheetViewDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) = 0;
};

class KVRActionSheetView : public CustomActionSheetDelegate, public std::enable_shared_from_this<KVRActionSheetView> {
public:
    static std::shared_ptr<KVRActionSheetView> initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
        const std::optional<std::string>& title, const std::weak_ptr<KVRActionSheetViewDelegate>& delegate,
        const std::string& cancelButtonTitle, const std::optional<std::string>& destructiveButtonTitle,
        const std::vector<std::string>& otherButtonTitles);

    void setListTextColor(const ui::Color& color);
    void show();

    const std::vector<std::string>& rowTitles() const { return rowTitles_; }
    const std::shared_ptr<CustomActionSheetView>& sheet() const { return sheet_; }

    void actionSheetViewDidSelectIndex(CustomActionSheetView& sheet, std::int64_t index) override;

private:
    std::weak_ptr<KVRActionSheetViewDelegate> delegate_;
    std::vector<std::string> rowTitles_;
    std::shared_ptr<CustomActionSheetView> sheet_;
};

}  // namespace kvr
