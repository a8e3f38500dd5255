#pragma once
// The course-package detail. What routing sets; the screen's own views and loading come
// later.

#include <memory>
#include <string>

#include "TAVCourse/ViewControllers/BaseSketchDetailViewController.h"

namespace kvr {

class SketchTAVModel;

class SketchDetailViewController : public BaseSketchDetailViewController {
public:
    static std::shared_ptr<SketchDetailViewController> create() { return ui::make<SketchDetailViewController>(); }

    KVR_CLASS_NAME(SketchDetailViewController)

    // The package to show.
    const std::string& sketchId() const { return sketchId_; }
    void setSketchId(const std::string& sketchId) { sketchId_ = sketchId; }
    // The package shown.
    const std::shared_ptr<SketchTAVModel>& sketchModel() const { return sketchModel_; }
    void setSketchModel(std::shared_ptr<SketchTAVModel> model) { sketchModel_ = std::move(model); }

protected:
    SketchDetailViewController() = default;

private:
    std::string sketchId_;
    std::shared_ptr<SketchTAVModel> sketchModel_;
};

}  // namespace kvr
