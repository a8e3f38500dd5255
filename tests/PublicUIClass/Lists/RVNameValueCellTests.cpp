#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Lists/RVIconLabelCell.h"
#include "PublicUIClass/Lists/RVNameValueCell.h"
#include "PublicUIClass/Lists/RVNameValueModel.h"

namespace {

using kvr::RVNameValueModel;

TEST(RVNameValueCell, ValueEndsTenPointsBeforeTheArrow) {
    ui::Screen::mainScreen().setBounds(ui::Rect(0, 0, 320, 568));
    auto cell = kvr::RVNameValueCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "row");
    EXPECT_EQ(cell->rightLabel->frame(), ui::Rect(105, 0, 185, 44));
    EXPECT_EQ(cell->arrowImgView->frame(), ui::Rect(295, 14.5, 15, 15));
    for (auto value : {std::optional<std::string>("三年级"), std::optional<std::string>(), std::optional<std::string>(
                                                                                        std::string(200, 'x'))}) {
        cell->setNameValModel(RVNameValueModel::createModelWithModelIdNameValue("1", "年级", value));
        EXPECT_EQ(cell->rightLabel->frame(), ui::Rect(100, 0, 185, 44));
        EXPECT_EQ(cell->rightLabel->text(), value.value_or(""));
        EXPECT_EQ(cell->leftLabel->text(), "年级");
    }
    cell->setNameValModel(RVNameValueModel::createModelWithModelIdNameValue("2", "学校", "一中"));
    EXPECT_EQ(cell->nameValModel()->modelId, "2");
    EXPECT_EQ(cell->rightLabel->frame(), ui::Rect(100, 0, 185, 44));

    auto icon = kvr::RVIconLabelCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "icon");
    EXPECT_EQ(icon->iconImgView->frame(), ui::Rect(13, 7, 30, 30));
    EXPECT_EQ(icon->titleLabel->frame(), ui::Rect(53, 7, 200, 20));
    EXPECT_EQ(icon->subTitleLabel->frame(), ui::Rect(53, 32, 200, 12));
    EXPECT_EQ(icon->arrowImgView->frame().origin.x, 295);
    EXPECT_TRUE(icon->iconImgView->image());
    ui::Screen::mainScreen().configureAsPhone();
}

TEST(RVNameValueModel, ArchiveRoundTripAndMissingKeys) {
    auto model = RVNameValueModel::createModelWithModelIdNameValue("7", "科目", "数学");
    nlohmann::json coder;
    model->encodeWithCoder(coder);
    auto back = RVNameValueModel::initWithCoder(coder);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->modelId, "7");
    EXPECT_EQ(back->name, "科目");
    EXPECT_EQ(back->val, "数学");
    coder.erase("RVNameValueModelForNameKey");
    coder["RVNameValueModelForValKey"] = 5;
    auto partial = RVNameValueModel::initWithCoder(coder);
    ASSERT_TRUE(partial);
    EXPECT_FALSE(partial->name);
    EXPECT_FALSE(partial->val);
    EXPECT_FALSE(RVNameValueModel::initWithCoder(nlohmann::json("text")));
}

}  // namespace
