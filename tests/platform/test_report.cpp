#include "Report.h"

#include <gtest/gtest.h>

namespace {

using report::BandType;

// A report of `rows` detail rows "row 1", "row 2", ... on a paint area of
// 100 x height mm: title 20 mm, header 10, detail 10, footer 10.
struct Fixture {
    explicit Fixture(int rows) : rows(rows)
    {
        // Added out of order on purpose: bands are laid out by type.
        detail = rep.addBand(BandType::Detail, 10);
        rep.addBand(BandType::PageFooter, 10)->addLabel(QStringLiteral("page"))->pageNumber = true;
        rep.addBand(BandType::ColumnHeader, 10)->addLabel(QStringLiteral("head"))->setCaption(QStringLiteral("H"));
        rep.addBand(BandType::Title, 20)->addLabel(QStringLiteral("title"))->setCaption(QStringLiteral("T"));
        value = detail->addLabel(QStringLiteral("value"), 5, 1);
        rep.BeforePrint = [this] { next = 1; };
        rep.OnNeedData = [this] {
            if (next > this->rows)
                return false;
            value->setCaption(QStringLiteral("row %1").arg(next++));
            return true;
        };
    }
    report::Report rep;
    report::Band* detail;
    report::Label* value;
    int rows;
    int next = 0;
};

TEST(Report, LaysOutBandsPagesAndPageNumbers)
{
    const struct {
        int rows;
        double height;
        QList<QStringList> pages;
    } cases[] = {
        {0, 100, {}},
        {1, 100, {{"T", "H", "row 1", "1"}}},
        // 100 mm: title + header + 6 rows + footer on the first page, 8 rows after.
        {7, 100, {{"T", "H", "row 1", "row 2", "row 3", "row 4", "row 5", "row 6", "1"}, {"H", "row 7", "2"}}},
        // A page too small for any row still takes one row, and ends.
        {2, 15, {{"T", "H", "row 1", "1"}, {"H", "row 2", "2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        Fixture f(c.rows);
        const QList<report::Page> pages = f.rep.generate(QSizeF(100, c.height));
        ASSERT_EQ(pages.size(), c.pages.size());
        for (int p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].texts(), c.pages[p]) << p;
            // The footer sits at the bottom of every page, the last included.
            const report::PlacedBand& footer = pages[p].bands.last();
            EXPECT_EQ(footer.type, BandType::PageFooter);
            const double above = pages[p].bands[pages[p].bands.size() - 2].rect.bottom();
            EXPECT_DOUBLE_EQ(footer.rect.top(), std::max(c.height - 10, above));
        }
        EXPECT_EQ(f.rep.pageCount(), int(pages.size()));
    }
}

TEST(Report, LabelsAreAlignedOnTheirBand)
{
    Fixture f(1);
    report::Label* right = f.detail->addLabel(QStringLiteral("right"), 40, 2);
    right->alignment = Qt::AlignRight;
    const report::Page page = f.rep.generate(QSizeF(100, 100)).value(0);
    const report::PlacedBand& detail = page.bands[2];
    ASSERT_EQ(detail.type, BandType::Detail);
    EXPECT_EQ(detail.rect, QRectF(0, 30, 100, 10));
    EXPECT_EQ(detail.texts[0].rect, QRectF(5, 31, 95, 9));
    EXPECT_EQ(detail.texts[1].rect, QRectF(0, 32, 100, 8));
    EXPECT_EQ(detail.texts[1].alignment, Qt::AlignRight | Qt::AlignTop);
    EXPECT_EQ(detail.texts[0].font, f.rep.font);
}

} // namespace
