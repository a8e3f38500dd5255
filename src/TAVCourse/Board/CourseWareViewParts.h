#pragma once
// The seam between the board and the views it hosts: the page cell, the thumbnail strip,
// the quiz answer sheet and the quiz result panel. The board creates them only through
// the factories held here (the page cell and strip fall back to small stand-ins of the
// board's own; without quiz factories no quiz view opens), so a test can put stand-ins
// in their place.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Geometry.h"

namespace ui {
class View;
}

namespace kvr {

class CourseWare;
class CourseWareView;
class ExamResultModel;
class PublishExamModel;

// What the answer sheet (CourseExamOperationView) reports to the board.
class CourseWareViewExamEvents {
public:
    virtual ~CourseWareViewExamEvents() = default;
    virtual void courseExamOperationViewClick(std::int64_t action) = 0;
    virtual void courseExamOperationNeedShot() = 0;
    virtual void courseExamResultCount(std::int64_t count) = 0;
};

// What the board asks of the answer sheet.
class CourseWareViewExamSheet {
public:
    virtual ~CourseWareViewExamSheet() = default;
    virtual std::shared_ptr<ui::View> view() = 0;
    virtual std::shared_ptr<PublishExamModel> publishExamModel() const = 0;
    virtual void setPublishExamModel(const std::shared_ptr<PublishExamModel>& exam) = 0;
    virtual std::uint64_t examType() const = 0;
    // The selected option indexes and the number of option keys.
    virtual std::vector<std::uint64_t> result() const = 0;
    virtual std::uint64_t keyCount() const = 0;
    // Milliseconds on the sheet's clock.
    virtual std::int64_t costTime() const = 0;
    // Button row styles: 0 composing, 1 question, 2 collecting, 3 done, 4 answering.
    virtual std::int64_t buttonStyle() const = 0;
    virtual void setButtonStyle(std::int64_t style) = 0;
    virtual void setCanEdit(bool on) = 0;
    virtual void setCanSendResult(bool on) = 0;
    virtual void startTimer() = 0;
    virtual void stopTimer() = 0;
    virtual void setKeysHidden(bool hidden) = 0;
    virtual void setClockHidden(bool hidden) = 0;
    virtual void showResultLine() = 0;
    virtual void showTipLine() = 0;
    virtual void setTips(const std::string& text) = 0;
    virtual void setExamNoComplete() = 0;
    // Places the sheet in `parent` (the real sheet slides up from its bottom edge).
    virtual void showInView(const std::shared_ptr<ui::View>& parent);
};

// What the board asks of the result panel (CourseExamMainView).
class CourseWareViewExamPanel {
public:
    virtual ~CourseWareViewExamPanel() = default;
    virtual std::shared_ptr<ui::View> view() = 0;
    virtual void setType(std::uint64_t type) = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual void setExamResultModel(const std::shared_ptr<ExamResultModel>& result) = 0;
    virtual void refreshIfNeed() = 0;
    // Places the panel in `parent` (the real panel is pinned to its edges).
    virtual void showInView(const std::shared_ptr<ui::View>& parent);
    // What a tap on the panel's front does (the board's tap handling).
    virtual void setFrontAction(std::function<void()> action) { (void)action; }
};

// What the board asks of the thumbnail strip (CourseWareMiniView).
class CourseWareViewMiniStrip {
public:
    virtual ~CourseWareViewMiniStrip() = default;
    virtual std::shared_ptr<ui::View> view() = 0;
    virtual void setPageType(std::int64_t kind) = 0;
    virtual void loadDataAndDoodlePage(const std::vector<std::shared_ptr<CourseWare>>& pages, std::int32_t firstId) = 0;
    virtual void selectItemAtIndexAndDoodlePage(std::int64_t index, std::int32_t pageId) = 0;
    virtual void reloadCellDoodleWithPage(std::int32_t pageId) = 0;
};

struct CourseWareViewParts {
    // The shown page (CourseWareCell's content): a view of `size` for the page of global
    // id `pageId`; `loaded` reports the load result (empty text: loaded).
    std::function<std::shared_ptr<ui::View>(const std::shared_ptr<CourseWare>& page, ui::Size size,
                                            std::int32_t pageId, bool isPlayback,
                                            std::function<void(const std::string& error)> loaded)>
        makePageCell;
    std::function<std::shared_ptr<CourseWareViewMiniStrip>(const std::shared_ptr<CourseWareView>& board)> makeMiniStrip;
    // A composing sheet (teacher) and an answering or resumed sheet of a quiz.
    std::function<std::shared_ptr<CourseWareViewExamSheet>(const std::string& courseId, std::int32_t pageId,
                                                           std::uint64_t type,
                                                           std::weak_ptr<CourseWareViewExamEvents> events)>
        makeComposingSheet;
    std::function<std::shared_ptr<CourseWareViewExamSheet>(const std::shared_ptr<PublishExamModel>& exam,
                                                           std::weak_ptr<CourseWareViewExamEvents> events)>
        makeQuizSheet;
    std::function<std::shared_ptr<CourseWareViewExamPanel>(std::weak_ptr<CourseWareViewExamEvents> events)>
        makeResultPanel;

    // The factories boards use: the page cell and the quiz views, no thumbnail strip yet.
    // Tests may replace any of them.
    static CourseWareViewParts& shared();
    // The page cell and quiz views of this system.
    static CourseWareViewParts standard();
};

}  // namespace kvr
