// Cost of a value update (reading text, needle move, repaint of what moved)
// and of a full scale redraw, on the offscreen platform. The page benchmarks
// also run on an X server, whose screen holds the largest page:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 7400x5200x24" bench_meter

#include "QtBenchMain.h"
#include "RuroVizur.h"
#include "ScaleEngine.h"

#include <PictureBox.h>

#include <Numeric.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<Dialvo::RuroVizur> shownMeter(double width, double height)
{
    auto meter = std::make_unique<Dialvo::RuroVizur>();
    meter->setSizeTwips(width, height);
    meter->show();
    QCoreApplication::processEvents();
    return meter;
}

void BM_ValueChange(benchmark::State &state)
{
    auto meter = shownMeter(double(state.range(0)), double(state.range(1)));
    meter->letValueFormat(1);
    float value = 0;
    for (auto _ : state) {
        value = value >= 100 ? 0 : value + 0.7f;
        meter->letValue(value);
        // The repaint the event loop does: only what the needle and reading touched.
        QCoreApplication::processEvents();
    }
    if (meter->scaleDrawCount() != 1)
        state.SkipWithError("a value change redrew the scale");
}
BENCHMARK(BM_ValueChange)->Args({2160, 1860})->Args({8000, 8000})->Unit(benchmark::kMicrosecond);

// A page of N meters; each tick gives every meter a new value and lets the
// window system path repaint what changed.
constexpr int PageColumns = 50;
constexpr int PageColumnStep = 145;
constexpr int PageRowStep = 125;

float pageValue(float tickValue, int index)
{
    return tickValue + float(index % 7);
}

float nextTickValue(float value)
{
    return value >= 100 ? 0 : value + 0.7f;
}

QPoint pagePlace(int index)
{
    return {(index % PageColumns) * PageColumnStep, (index / PageColumns) * PageRowStep};
}

QSize pageSize(int count)
{
    return {PageColumns * PageColumnStep, (count + PageColumns - 1) / PageColumns * PageRowStep};
}

// The page shown: alone, all of it visible; or hidden, in a 1920 x 1080
// scroll area whose viewport shows an empty strip below the widgets.
class PageView
{
public:
    PageView(QWidget *page, int count, bool hidden)
    {
        QSize size = pageSize(count);
        if (!hidden) {
            m_top.reset(page);
            page->resize(size);
            page->show();
        } else {
            auto *area = new QScrollArea;
            m_top.reset(area);
            area->resize(1920, 1080);
            size.rheight() += 1080;
            page->resize(size);
            area->setWidget(page);
            area->show();
            QCoreApplication::processEvents();
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        }
        // On an X server nothing is painted before the window is mapped.
        if (!QTest::qWaitForWindowExposed(m_top.get()))
            qFatal("the page window was never shown");
        QCoreApplication::processEvents();
    }
    void countUpdates(benchmark::State &state, int count) const
    {
        state.counters["us_per_update"] = benchmark::Counter(double(count) * 1e-6,
                                                             benchmark::Counter::kIsIterationInvariantRate
                                                                 | benchmark::Counter::kInvert);
    }

private:
    std::unique_ptr<QWidget> m_top;
};

void meterPageTick(benchmark::State &state, bool hidden)
{
    const int count = int(state.range(0));
    auto *page = new QWidget;
    std::vector<Dialvo::RuroVizur *> meters;
    for (int i = 0; i < count; ++i) {
        auto *meter = new Dialvo::RuroVizur(page);
        meter->setSizeTwips(2160, 1860);
        meter->move(pagePlace(i));
        meter->letValueFormat(1);
        meters.push_back(meter);
    }
    const PageView view(page, count, hidden);
    float value = 0;
    for (auto _ : state) {
        value = nextTickValue(value);
        for (int i = 0; i < count; ++i)
            meters[i]->letValue(pageValue(value, i));
        QCoreApplication::processEvents();
    }
    view.countUpdates(state, count);
}

void BM_MeterPageTick(benchmark::State &state)
{
    meterPageTick(state, false);
}

void BM_MeterPageTickHidden(benchmark::State &state)
{
    meterPageTick(state, true);
}

// A plain hand-written dial beside the meter, shaped as the meter's default
// face: the face (arc, ticks, labels, title) painted once into a pixmap; a
// value change repaints the whole widget: the face, an antialiased needle,
// the hub and the reading in a line-edit panel. Places in twips, as the
// meter's defaults put them at 2160 x 1860.
class PlainDial : public QWidget
{
public:
    explicit PlainDial(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(QRect(QPoint(), QSize(px(Width), px(Height))));
        m_font = QFont("MS Sans Serif");
        m_font.setPointSizeF(8.25);
    }

    void letValue(float value)
    {
        m_value = value;
        m_text = crt::formatNumber(value, QStringLiteral("0.0"), crt::SingleDigits);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, face(size()));
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF pivot(DialBorder + pxF(Xmid), DialBorder + pxF(Ymid));
        const double rad = angleOf(m_value) * 3.1415926535 / 180;
        p.setPen(QPen(Qt::black, NeedleWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(pivot, pivot + QPointF(pxF(Radius) * std::cos(rad), -pxF(Radius) * std::sin(rad)));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(pivot, pxF(Hub) / 2, pxF(Hub) / 2);
        p.setRenderHint(QPainter::Antialiasing, false);

        const QRect reading = Reading;
        QStyleOptionFrame panel;
        panel.initFrom(this);
        panel.rect = reading;
        panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
        panel.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
        p.fillRect(reading, palette().base());
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
        p.setFont(m_font);
        p.setPen(palette().text().color());
        p.drawText(reading, Qt::AlignCenter, m_text);
    }

private:
    // Where the meter's default face puts its parts at 2160 x 1860 twips:
    // the dial inside a one-pixel border, its pivot, radius and hub in
    // twips inside it; the reading as laid out (pixels).
    static constexpr double Width = 2160, Height = 1860;
    static constexpr double TitleHeight = 315;
    static constexpr int DialBorder = 1;
    static constexpr double Xmid = 1080, Ymid = 1345, Radius = 972, Hub = 130;
    static constexpr QRect Reading{76, 101, 67, 21};
    static constexpr double DegreeStart = 10, DegreeEnd = 170;
    static constexpr int NeedleWidth = 2;

    static int px(double twips) { return int(std::lround(twips / 15)); }
    static double pxF(double twips) { return twips / 15; }

    static double angleOf(float value)
    {
        // Clockwise from the end angle, as the meter turns by default.
        return DegreeEnd - double(value) / 100.0 * (DegreeEnd - DegreeStart);
    }

    static QPixmap face(QSize size)
    {
        static QPixmap cached;
        if (cached.size() == size)
            return cached;
        cached = QPixmap(size);
        cached.fill(Qt::white);
        QPainter p(&cached);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF pivot(DialBorder + pxF(Xmid), DialBorder + pxF(Ymid));
        const double r = pxF(Radius);
        p.setPen(QPen(Qt::black, 1));
        p.drawArc(QRectF(pivot.x() - r, pivot.y() - r, 2 * r, 2 * r), int(DegreeStart * 16),
                  int((DegreeEnd - DegreeStart) * 16));
        QFont labelFont("MS Serif");
        labelFont.setPointSizeF(6.75);
        p.setFont(labelFont);
        for (int k = 0; k <= 25; ++k) {
            const double deg = DegreeStart + k * (DegreeEnd - DegreeStart) / 25;
            const QPointF d(std::cos(deg * 3.1415926535 / 180), -std::sin(deg * 3.1415926535 / 180));
            const bool major = k % 5 == 0;
            p.drawLine(pivot + r * d, pivot + (major ? 0.9 : 0.93) * r * d);
            if (major) {
                const QPointF centre = pivot + 0.7 * r * d;
                p.drawText(QRectF(centre - QPointF(15, 8), QSizeF(30, 16)), Qt::AlignCenter,
                           QString::number(100 - k * 4));
            }
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        const QRect title(0, 0, size.width(), px(TitleHeight));
        p.fillRect(title, QColor(0, 0, 255));
        QFont titleFont("MS Sans Serif");
        titleFont.setPointSizeF(8.25);
        titleFont.setBold(true);
        p.setFont(titleFont);
        p.setPen(Qt::white);
        p.drawText(title, Qt::AlignCenter, QStringLiteral("Title"));
        p.setPen(Qt::black);
        p.drawRect(title.adjusted(0, 0, -1, -1));
        p.drawRect(QRect(QPoint(), size).adjusted(0, 0, -1, -1));
        return cached;
    }

    QFont m_font;
    QString m_text;
    float m_value = 0;
};

void plainDialPageTick(benchmark::State &state, bool hidden)
{
    const int count = int(state.range(0));
    auto *page = new QWidget;
    std::vector<PlainDial *> dials;
    for (int i = 0; i < count; ++i) {
        auto *dial = new PlainDial(page);
        dial->move(pagePlace(i));
        dials.push_back(dial);
    }
    const PageView view(page, count, hidden);
    float value = 0;
    for (auto _ : state) {
        value = nextTickValue(value);
        for (int i = 0; i < count; ++i)
            dials[i]->letValue(pageValue(value, i));
        QCoreApplication::processEvents();
    }
    view.countUpdates(state, count);
}

void BM_PlainDialPageTick(benchmark::State &state)
{
    plainDialPageTick(state, false);
}

void BM_PlainDialPageTickHidden(benchmark::State &state)
{
    plainDialPageTick(state, true);
}

// Each page benchmark runs a fixed number of ticks per repetition: at least
// 20, more where a tick is short.
void pageTicks(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond);
}

template <class Bench>
void registerPageTicks(const char *name, Bench bench, std::initializer_list<int> counts, int ticksFor2000 = 20)
{
    for (const int count : counts)
        benchmark::RegisterBenchmark(name, bench)
            ->Arg(count)
            ->Iterations(count <= 100 ? 10 * ticksFor2000 : ticksFor2000)
            ->Apply(pageTicks);
}

// The floor beside it: as many small opaque widgets, each repainting one line per tick.
class LineWidget : public QWidget
{
public:
    explicit LineWidget(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void step()
    {
        m_angle = m_angle >= 170 ? 10 : m_angle + 1;
        update(QRect(20, 10, 100, 90));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        const double rad = m_angle * 3.14159265 / 180;
        p.drawLine(QPointF(70, 90), QPointF(70 + 50 * std::cos(rad), 90 - 50 * std::sin(rad)));
    }

private:
    int m_angle = 10;
};

void BM_FloorPageTick(benchmark::State &state)
{
    const int count = int(state.range(0));
    QWidget page;
    std::vector<LineWidget *> widgets;
    for (int i = 0; i < count; ++i) {
        auto *w = new LineWidget(&page);
        w->setGeometry((i % PageColumns) * 145, (i / PageColumns) * 125, 144, 124);
        widgets.push_back(w);
    }
    page.resize(PageColumns * 145, (count + PageColumns - 1) / PageColumns * 125);
    page.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        for (LineWidget *w : widgets)
            w->step();
        QCoreApplication::processEvents();
    }
    state.counters["us_per_update"] = benchmark::Counter(double(count) * 1e-6,
                                                         benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
}

void BM_DrawScale(benchmark::State &state)
{
    auto meter = shownMeter(double(state.range(0)), double(state.range(1)));
    qint16 divisions = 5;
    for (auto _ : state) {
        divisions = divisions == 5 ? 6 : 5;
        meter->letNumMajorDiv(divisions);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_DrawScale)->Args({2160, 1860})->Args({8000, 8000})->Unit(benchmark::kMicrosecond);

void BM_ScaleGeometry(benchmark::State &state)
{
    Dialvo::ScaleSettings settings;
    settings.pivot = {1080, 1345, 972};
    for (auto _ : state)
        benchmark::DoNotOptimize(Dialvo::ScaleEngine::divide(settings));
}
BENCHMARK(BM_ScaleGeometry)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    registerPageTicks("BM_MeterPageTick", BM_MeterPageTick, {100, 1000, 2000});
    registerPageTicks("BM_FloorPageTick", BM_FloorPageTick, {100, 1000, 2000});
    registerPageTicks("BM_PlainDialPageTick", BM_PlainDialPageTick, {100, 2000});
    // Out of view a tick is short: more of them.
    registerPageTicks("BM_MeterPageTickHidden", BM_MeterPageTickHidden, {100, 2000}, 200);
    registerPageTicks("BM_PlainDialPageTickHidden", BM_PlainDialPageTickHidden, {100, 2000}, 200);
    return vxbench::runWithQt(argc, argv);
}
