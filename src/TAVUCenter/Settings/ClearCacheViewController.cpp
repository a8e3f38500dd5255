/*
 * Lists three kinds of cached data as markable rows and empties the marked ones. The row models
 * are the shared state: a tap flips a model's mark, the button's state is worked out from all the
 * marks, and clearing walks the same models before the table is redrawn. The picture size is read
 * when the rows are built, whereas replay sizes arrive through callbacks that move to the main
 * queue and hold the controller or cell weakly. The footer is built on first use and should follow
 * the table, from which it takes its width and colour.
 */
#include "TAVUCenter/Settings/ClearCacheViewController.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "TAVUCenter/Settings/SettingsCardBackground.h"
#include "TAVUCenter/Settings/StudentSettingViewController.h"
#include "UserInformation/Cells/CustomInfoCell.h"

namespace kvr {

namespace {
constexpr const char* kClearCacheCellId = "clearCacheCell";

// The format must hold exactly one floating-point conversion. The division uses 1024 * 1024 bytes
// to the megabyte, so 1572864 bytes with "(%.1f MB)" gives "(1.5 MB)". Even the largest 64-bit
// count yields only 20 characters in that form, well inside the buffer.
std::string formatMegabytes(const char* format, std::int64_t bytes) {
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<double>(bytes) / 1048576.0);
    return text;
}
}  // namespace

// Every size of the screen in one form, the one its cleared rows and "其他" show.
std::string ClearCacheViewController::replaySizeText(std::int64_t bytes) { return formatMegabytes("(%.1f MB)", bytes); }
std::string ClearCacheViewController::imageSizeText(std::int64_t bytes) { return formatMegabytes("(%.1f MB)", bytes); }

// Replaces the whole list, so earlier marks are lost and the picture size is measured again. The
// replay row has to stay first, because the cell callback recognises it by tag 1, and the titles
// are compared as text when drawing and clearing, so they must change together there. Its detail
// is left empty because the cell asks for that size itself.
void ClearCacheViewController::loadData() {
    auto make = [](const std::string& title, const std::string& detail) {
        auto row = DetailedInformationCellModel::settingRow(title, detail, 0);
        row->isSelected = false;
        return row;
    };
    sectionArray_ = {make("回放数据", ""),
                     make("图片", imageSizeText(static_cast<std::int64_t>(ui::ImageCache::sharedImageCache().getSize()))),
                     make("其他", "(0.0 MB)")};
}

void ClearCacheViewController::createViews() {
    tableView_ = SettingsCardBackground::makeTable(view()->frame().size.height);
    tableView_->setDelegate(sharedAs<ClearCacheViewController>());
    tableView_->setDataSource(sharedAs<ClearCacheViewController>());
    BaseHelper::setExtraCellLineHidden(tableView_);
    // The table must already be stored in tableView_ here, since footerView() reads its width and
    // colour and then caches the result for good.
    tableView_->setTableFooterView(footerView());
    view()->addSubview(tableView_);
    setTitle("清除缓存");
}

// Builds the footer once and returns the cached view afterwards, so the size request below is also
// made only once per controller. The button starts grey and disabled because new rows are
// unmarked.
const std::shared_ptr<ui::View>& ClearCacheViewController::footerView() {
    if (footerView_) return footerView_;
    const ui::Float W = tableView_ ? tableView_->frame().size.width : view()->frame().size.width;
    footerView_ = ui::View::create({0, 0, W, 164});
    footerView_->setBackgroundColor(tableView_ ? tableView_->backgroundColor() : ThemeColorHelper::baseBackgroundColor());
    clearBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    clearBtn_->setFrame({0, 32, W, 46});
    clearBtn_->setBackgroundColor(ui::Color::whiteColor());
    clearBtn_->setTitleForState("清除缓存", ui::ControlStateNormal);
    clearBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    clearBtn_->setTitleColorForState(ui::Color::fromHex("b7b5b5"), ui::ControlStateNormal);
    clearBtn_->layer()->setBorderWidth(0.5);
    clearBtn_->layer()->setBorderColor(ui::Color::rgb255(183, 181, 181));
    if (isPadDevice()) {
        clearBtn_->layer()->setCornerRadius(4);
        clearBtn_->setClipsToBounds(true);
    }
    clearBtn_->setEnabled(false);
    // The button is owned by the footer and the footer by this controller, so a strong capture in
    // its action would form a cycle and keep all three alive.
    std::weak_ptr<ClearCacheViewController> weak = sharedAs<ClearCacheViewController>();
    clearBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->clearCache();
        },
        ui::ControlEventTouchUpInside);
    footerView_->addSubview(clearBtn_);
    PlaybackFileModule::getUnUploadFilesSizeCompleteBlock([weak](std::int64_t bytes) {
        // The view work is moved to the main queue, and the weak pointer is locked only there, so
        // a controller that has gone in the meantime is simply skipped.
        pf::DispatchQueue::main()->async([weak, bytes] {
            if (auto self = weak.lock()) self->addWarning(bytes);
        });
    });
    return footerView_;
}

void ClearCacheViewController::addWarning(std::int64_t unUploadedBytes) {
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    // Does nothing without a user, for a role other than 1, when no bytes are waiting, or when the
    // warning already exists, so a repeated call cannot stack a second button.
    if (!user || user->role() != 1 || unUploadedBytes <= 0 || warningBtn_) return;
    const ui::Float W = footerView_->frame().size.width;
    const std::string title = "还有未完成上传的课程回放数据，去管理";
    auto font = ui::Font::systemFontOfSize(16);
    warningBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The clear button ends at 32 + 46 = 78, so the warning starts at 102 and ends at 132, within
    // the footer's height of 164.
    warningBtn_->setFrame({0, clearBtn_->frame().maxY() + 24, W, 30});
    warningBtn_->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    warningBtn_->setTitleForState(title, ui::ControlStateNormal);
    warningBtn_->titleLabel()->setFont(font);
    warningBtn_->setTitleColorForState(ui::Color::rgb255(98, 177, 95), ui::ControlStateNormal);
    auto image = BaseHelper::themeImageWithImageName("clearcache");
    warningBtn_->setImageForState(image, ui::ControlStateNormal);
    const ui::Float titleWidth = BaseHelper::sizeOfStringWithFont(title, font).width;
    const ui::Float imageWidth = image ? image->size().width : 0;
    // Moves the icon from its usual place before the title to behind it: the left inset carries it
    // past the title's width plus 15 points, and the negative right inset gives back the title's
    // width. A missing image counts as width 0.
    warningBtn_->setImageEdgeInsets({0, titleWidth + imageWidth + 15, 0, -titleWidth});
    std::weak_ptr<ClearCacheViewController> weak = sharedAs<ClearCacheViewController>();
    warningBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->manageUnUpLoadVideo();
        },
        ui::ControlEventTouchUpInside);
    footerView_->addSubview(warningBtn_);
}

void ClearCacheViewController::manageUnUpLoadVideo() {
    pf::NotificationCenter::defaultCenter().postNotificationName(kManagerCacheNotification);
}

// Recomputes the button from all rows rather than counting taps, so unmarking one of two marked
// rows leaves it black and enabled, and unmarking the last turns it grey and disabled.
void ClearCacheViewController::changeClearBtn() {
    bool any = false;
    for (const auto& row : sectionArray_) any = any || row->isSelected;
    clearBtn()->setTitleColorForState(any ? ui::Color::black() : ui::Color::fromHex("b7b5b5"),
                                      ui::ControlStateNormal);
    clearBtn()->setEnabled(any);
}

// Handles only marked rows and takes each mark off as it goes. Replay files are removed through a
// callback-based call, while the picture cache is emptied in place; the "其他" row has no store
// behind it here and just gets its text and mark reset.
void ClearCacheViewController::clearCache() {
    BaseHelper::showProgressHudInViewLabelTextDetailsLabelShowLoadingCanHide(view(), "", "正在清理缓存", true, false);
    std::weak_ptr<ClearCacheViewController> weak = sharedAs<ClearCacheViewController>();
    for (const auto& row : sectionArray_) {
        if (!row->isSelected) continue;
        if (row->title == "回放数据") {
            PlaybackFileModule::removeCanDeleteFilesCompleteBlock([weak] {
                auto self = weak.lock();
                if (self) {
                    self->clearBtn()->setTitleColorForState(ui::Color::fromHex("b7b5b5"), ui::ControlStateNormal);
                    self->clearBtn()->setEnabled(false);
                }
                // Posted outside the check on self, so listeners hear of the removal even if this
                // screen has been closed by then.
                pf::NotificationCenter::defaultCenter().postNotificationName(
                    StudentSettingViewController::kClearCacheNotification);
            });
        } else if (row->title == "图片") {
            auto& cache = ui::ImageCache::sharedImageCache();
            cache.clearDisk();
            // Memory is cleared as well as disk, otherwise pictures already loaded could still be
            // served from memory.
            cache.clearMemory();
        }
        // Shown for the picture and "其他" rows after the reload below; the replay row ignores this
        // text and asks for its size again when its cell is drawn.
        row->detailText = "(0.0 MB)";
        row->isSelected = false;
    }
    tableView_->reloadData();
    BaseHelper::hideProgressHudInView(view());
    BaseHelper::showProgressHudWithText("清理缓存成功");
}

long ClearCacheViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(sectionArray_.size());
}

ui::TableViewCellPtr ClearCacheViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& ip) {
    auto cell =
        std::dynamic_pointer_cast<CustomInfoCell>(tableView.dequeueReusableCellWithIdentifier(kClearCacheCellId));
    if (!cell) cell = CustomInfoCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Subtitle, kClearCacheCellId);
    const auto& row = sectionArray_.at(ip.row);
    // A reused cell drops the size still being measured for the row it showed before.
    cell->setTag(1 + ip.row);
    cell->titleLabel()->setText(row->title);
    cell->setInfoCellAccessoryType(row->isSelected ? 1 : 2);
    if (row->title == "回放数据") {
        std::weak_ptr<CustomInfoCell> weakCell = cell;
        PlaybackFileModule::getCanDeleteFilesSizeCompleteBlock([weakCell](std::int64_t bytes) {
            pf::DispatchQueue::main()->async([weakCell, bytes] {
                auto c = weakCell.lock();
                // The replay row is row 0 and so carries tag 1 + 0 = 1. If the cell has since been
                // reused for the picture row, its tag is 2 and the late replay size is dropped
                // instead of overwriting the picture size.
                if (c && c->tag() == 1) c->subTitleLabel()->setText(replaySizeText(bytes));
            });
        });
    } else {
        cell->subTitleLabel()->setText(row->detailText);
    }
    return cell;
}

std::optional<ui::Float> ClearCacheViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath&) {
    return 48.0;
}

std::optional<ui::Float> ClearCacheViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return 20.0;
}

std::optional<ui::Float> ClearCacheViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    return 0.0;
}

std::shared_ptr<ui::View> ClearCacheViewController::tableViewViewForHeaderInSection(ui::TableView& tableView, long) {
    auto header = ui::View::create({0, 0, tableView.frame().size.width, 20});
    header->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    return header;
}

// The mark lives in the model, not in the table's own selection, which is why the row is
// deselected at once. The button is updated from the new marks, and the reload redraws the
// accessory, passing 1 for a marked row and 2 for an unmarked one.
void ClearCacheViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) {
    tableView.deselectRowAtIndexPathAnimated(ip, false);
    if (ip.row >= static_cast<long>(sectionArray_.size())) return;
    auto& row = sectionArray_[ip.row];
    row->isSelected = !row->isSelected;
    changeClearBtn();
    tableView.reloadData();
}

void ClearCacheViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView,
                                                                        ui::TableViewCell& cell,
                                                                        const ui::IndexPath& indexPath) {
    SettingsCardBackground::applyToCell(tableView, cell, indexPath);
}

}  // namespace kvr
