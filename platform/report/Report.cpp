/*
 * Lays out a banded report in millimetres and paints it. generate runs BeforePrint, then asks
 * OnNeedData once per detail row. Each page gets the title (first page only), the column header,
 * as many detail rows as fit above the footer, and then the footer. render generates pages for the
 * device's own paint area, then paints them with millimetres scaled by the device's vertical
 * logical DPI.
 */
#include "Report.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace report {

// The label lives on the heap, so the returned pointer stays valid as more labels are added, for
// as long as the band lives.
Label* Band::addLabel(const QString& name, double left, double top)
{
    auto label = std::make_unique<Label>();
    label->name = name;
    label->left = left;
    label->top = top;
    m_labels.push_back(std::move(label));
    return m_labels.back().get();
}

QStringList Page::texts() const
{
    QStringList result;
    for (const PlacedBand& band : bands) {
        for (const PlacedText& text : band.texts)
            result.append(text.text);
    }
    return result;
}

Report::Report()
{
    // Labels without their own font take this one when pages are generated, so later changes to it
    // still apply.
    font.setFamily(QStringLiteral("Arial"));
    font.setPointSize(10);
}

Report::~Report() = default;

Band* Report::addBand(BandType type, double height)
{
    m_bands.push_back(std::make_unique<Band>(type, height));
    return m_bands.back().get();
}

Band* Report::band(BandType type) const
{
    // The first band of the type wins, and a second band of that type is never placed.
    for (const auto& band : m_bands) {
        if (band->type == type)
            return band.get();
    }
    return nullptr;
}

QPageLayout Report::pageLayout() const
{
    return QPageLayout(pageSize, orientation, margins, QPageLayout::Millimeter);
}

bool Report::applyPageLayout(QPagedPaintDevice& device) const
{
    return device.setPageLayout(pageLayout());
}

namespace {

PlacedBand placeBand(const Band& band, double y, double width, int pageNumber, const QFont& reportFont)
{
    PlacedBand placed{band.type, QRectF(0, y, width, band.height), band.color, band.bottomLineWidth, {}};
    for (const auto& label : band.labels()) {
        PlacedText text;
        text.name = label->name;
        // The number is appended directly: caption "Page " on the third page gives "Page 3".
        text.text = label->pageNumber ? label->caption + QString::number(pageNumber) : label->caption;
        const Qt::Alignment horizontal = label->alignment & Qt::AlignHorizontal_Mask;
        const Qt::Alignment vertical = label->alignment & Qt::AlignVertical_Mask;
        // Centred and right-aligned labels span the band from its left edge, so they align on the
        // whole band. The width and height clamp to zero when the offset passes the band.
        const double left = horizontal & (Qt::AlignHCenter | Qt::AlignRight) ? 0 : label->left;
        text.rect = QRectF(left, y + label->top, std::max(width - left, 0.0), std::max(band.height - label->top, 0.0));
        // A missing horizontal or vertical part falls back to left or top.
        text.alignment = (horizontal ? horizontal : Qt::AlignLeft) | (vertical ? vertical : Qt::AlignTop);
        text.font = label->fontSet ? label->font : reportFont;
        text.color = label->color;
        placed.texts.append(text);
    }
    return placed;
}

}

QList<Page> Report::generate(const QSizeF& area)
{
    QList<Page> pages;
    if (BeforePrint)
        BeforePrint();
    // Without OnNeedData, or when its first answer is false, the loop never runs and there are no
    // pages.
    bool more = OnNeedData && OnNeedData();
    const Band* title = band(BandType::Title);
    const Band* header = band(BandType::ColumnHeader);
    const Band* detail = band(BandType::Detail);
    const Band* footer = band(BandType::PageFooter);
    // Missing bands count as zero height.
    const double footerHeight = footer ? footer->height : 0;
    const double detailHeight = detail ? detail->height : 0;
    while (more) {
        Page page;
        const int number = int(pages.size()) + 1;
        double y = 0;
        auto place = [&](const Band& band) {
            page.bands.append(placeBand(band, y, area.width(), number, font));
            y += band.height;
        };
        if (title && pages.isEmpty())
            place(*title);
        if (header)
            place(*header);
        // At least one row on every page, so that rows taller than a page still end.
        int rows = 0;
        // With an area 250 high, title 20, header 10, detail 5 and footer 10, the first page
        // places rows while y ≤ 235, at y = 30 to 235, which is 42 rows. Later pages start at y =
        // 10 and hold 46 rows. The 1e-6 absorbs rounding in sums of heights.
        while (more && (rows == 0 || y + detailHeight <= area.height() - footerHeight + 1e-6)) {
            if (detail)
                place(*detail);
            ++rows;
            // Rows are counted and OnNeedData asked even without a detail band, so pages still
            // come and end.
            more = OnNeedData();
        }
        if (footer)
            page.bands.append(placeBand(*footer, std::max(y, area.height() - footerHeight), area.width(), number, font));
        pages.append(page);
    }
    m_pageCount = int(pages.size());
    return pages;
}

QList<Page> Report::generate()
{
    // The paint rectangle is the page minus the report's margins.
    return generate(pageLayout().paintRect(QPageLayout::Millimeter).size());
}

void Report::paintPage(QPainter& painter, const Page& page, double dotsPerMm) const
{
    auto device = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };
    for (const PlacedBand& band : page.bands) {
        const QRectF rect = device(band.rect);
        // White or invalid colours leave the band unfilled.
        if (band.color.isValid() && band.color != QColor(Qt::white))
            painter.fillRect(rect, band.color);
        if (band.bottomLineWidth > 0) {
            const double width = band.bottomLineWidth * dotsPerMm;
            painter.setPen(QPen(Qt::black, width));
            // The line is drawn half its width above the bottom, so it stays inside the band.
            painter.drawLine(QPointF(rect.left(), rect.bottom() - width / 2),
                             QPointF(rect.right(), rect.bottom() - width / 2));
        }
        for (const PlacedText& text : band.texts) {
            painter.setFont(text.font);
            painter.setPen(text.color);
            // TextSingleLine keeps each text on one line, with line breaks drawn as spaces.
            painter.drawText(device(text.rect), int(text.alignment) | Qt::TextSingleLine, text.text);
        }
    }
}

bool Report::render(QPagedPaintDevice& device)
{
    // This uses the device's own layout. Callers wanting the report's layout call applyPageLayout
    // first.
    const QList<Page> pages = generate(device.pageLayout().paintRect(QPageLayout::Millimeter).size());
    if (pages.isEmpty())
        return true;
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The vertical DPI scales both axes.
    const double dotsPerMm = device.logicalDpiY() / 25.4;
    for (int i = 0; i < pages.size(); ++i) {
        // The painter's begin opens the first page, so a new page is asked for only before each
        // later one.
        if (i > 0)
            device.newPage();
        paintPage(painter, pages[i], dotsPerMm);
    }
    painter.end();
    return true;
}

void Report::Preview()
{
    if (OnPreview)
        OnPreview();
}

QString Report::printerErrorText()
{
    return QStringLiteral("Printer error: the document could not be started.");
}

QString Report::printFailedText()
{
    return QStringLiteral("Printer error: the document could not be printed.");
}

}
