#pragma once
// The grade or area list. What routing sets; the screen's own views come later.

#include <cstdint>
#include <memory>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

// The screen told the choice of the list.
class SelectedGradeOrAreaViewControllerDelegate {
public:
    virtual ~SelectedGradeOrAreaViewControllerDelegate() = default;
};

class SelectedGradeOrAreaViewControllerFor_iPhone : public BaseViewController {
public:
    static std::shared_ptr<SelectedGradeOrAreaViewControllerFor_iPhone> create() {
        return ui::make<SelectedGradeOrAreaViewControllerFor_iPhone>();
    }

    KVR_CLASS_NAME(SelectedGradeOrAreaViewControllerFor_iPhone)

    // Which list it shows.
    std::int64_t selectedInfoType() const { return selectedInfoType_; }
    void setSelectedInfoType(std::int64_t type) { selectedInfoType_ = type; }
    std::shared_ptr<SelectedGradeOrAreaViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SelectedGradeOrAreaViewControllerDelegate>& delegate) {
        delegate_ = delegate;
    }

protected:
    SelectedGradeOrAreaViewControllerFor_iPhone() = default;

private:
    std::int64_t selectedInfoType_ = 0;
    std::weak_ptr<SelectedGradeOrAreaViewControllerDelegate> delegate_;
};

}  // namespace kvr
