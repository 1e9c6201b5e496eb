#pragma once
// A banded report measured in millimetres, in place of the report library the
// scheduler's printout was designed with; only what that printout uses.
//
// A report has a title band (first page), a column-header band and a page
// footer band (every page, the last included) and a detail band printed once
// for every time OnNeedData answers true. Labels sit on bands; a page-number
// label shows its caption followed by the page's number. Generating the pages
// runs BeforePrint, then OnNeedData until it answers false; with no detail row
// there is no page at all. Every preview and every print generates the pages
// again, so they show the data as it is at that moment.
//
// Pages are first laid out (positions in millimetres within the page's paint
// area, texts fixed) and then painted on any QPagedPaintDevice. The report
// owns its bands, and each band its labels. Main thread only.

#include <QColor>
#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace report {

enum class BandType { Title, ColumnHeader, Detail, PageFooter };

class Label {
public:
    QString name;
    QString caption;
    // Millimetres from the band's top-left corner; left is ignored when the
    // label is centred on the band or right-aligned to it.
    double left = 0;
    double top = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    QFont font;   // the report's font unless set
    bool fontSet = false;
    QColor color = Qt::black;
    bool pageNumber = false;

    void setCaption(const QString& text) { caption = text; }
    void setFont(const QFont& f)
    {
        font = f;
        fontSet = true;
    }
};

class Band {
public:
    Band(BandType type, double height) : type(type), height(height) {}

    BandType type;
    double height;   // millimetres
    QColor color = Qt::white;
    double bottomLineWidth = 0;   // millimetres; 0 for no line

    Label* addLabel(const QString& name, double left = 0, double top = 0);
    const std::vector<std::unique_ptr<Label>>& labels() const { return m_labels; }

private:
    std::vector<std::unique_ptr<Label>> m_labels;
};

// A text placed on a page, as painted.
struct PlacedText {
    QString name;
    QString text;
    QRectF rect;   // millimetres in the page's paint area
    Qt::Alignment alignment;
    QFont font;
    QColor color;
};

struct PlacedBand {
    BandType type;
    QRectF rect;
    QColor color;
    double bottomLineWidth;
    QList<PlacedText> texts;
};

struct Page {
    QList<PlacedBand> bands;
    // The texts of every band, top to bottom.
    QStringList texts() const;
};

class Report {
public:
    Report();
    ~Report();

    QString reportTitle() const { return m_title; }
    void setReportTitle(const QString& title) { m_title = title; }

    QPageSize pageSize{QPageSize::Letter};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    QFont font;

    // Bands are painted in the order of their types, whatever order they are added in.
    Band* addBand(BandType type, double height);
    Band* band(BandType type) const;

    std::function<void()> BeforePrint;
    std::function<bool()> OnNeedData;
    std::function<void()> OnPreview;

    // The report's own page layout (page size, orientation, margins).
    QPageLayout pageLayout() const;
    // Gives the device the report's page layout; false when it refuses it.
    bool applyPageLayout(QPagedPaintDevice& device) const;

    // Generates the pages for a paint area of that size (millimetres).
    QList<Page> generate(const QSizeF& area);
    // ... for the report's own page layout.
    QList<Page> generate();
    // Generates the pages for the device's paint area and paints them; false
    // when the device could not be opened for painting (the printer error).
    // With no page nothing is painted and the device is never opened.
    bool render(QPagedPaintDevice& device);
    // Pages of the last generation.
    int pageCount() const { return m_pageCount; }

    // Asks for the preview (OnPreview).
    void Preview();

    // The printer errors the report shows: a job that could not begin, and
    // one that began and failed (its document was not printed whole).
    static QString printerErrorText();
    static QString printFailedText();

private:
    void paintPage(QPainter& painter, const Page& page, double dotsPerMm) const;

    QString m_title;
    std::vector<std::unique_ptr<Band>> m_bands;
    int m_pageCount = 0;
};

}
