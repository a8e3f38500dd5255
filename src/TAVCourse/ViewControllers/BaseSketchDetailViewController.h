#pragma once
// The base of the course-package detail screens; holds nothing of its own yet.

#include <memory>

#include "Base/BaseViewController/BaseViewController.h"

namespace kvr {

class BaseSketchDetailViewController : public BaseViewController {
public:
    KVR_CLASS_NAME(BaseSketchDetailViewController)

protected:
    BaseSketchDetailViewController() = default;
};

}  // namespace kvr
