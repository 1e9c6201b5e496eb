#pragma once
// What the schedule gives one tag over a day, as the tag usage graph shows it:
// the folder and tag of search mode, the day names, the value of each 3-minute
// slot, and the routines that read them from jour.lst and the program files
// in GraphDir. GraphDir and GraphTag are set by the graph's ShowTagUsage (and
// at start in search mode); everything here is read by the graph only.

#include <QString>
#include <QStringList>

#include <QList>

#include <array>
#include <optional>

// The scheduler folder read, with a trailing "\".
extern QString GraphDir;
extern QString GraphTag;
// 1..7 the weekdays (Sunday first), 8..27 the lines of jour.lst (line n:
// special day type n + 1), 28..30 empty.
extern std::array<QString, 31> GraphDayNames;
// Tab t (1-based) shows GraphDayNames[GraphTabDays[t]]; GraphDayTabs is the
// inverse (0: no tab).
extern std::array<int, 31> GraphTabDays;
extern std::array<int, 31> GraphDayTabs;
// One value per 3-minute slot of the day; slot 480 is the midnight that ends it.
inline constexpr int UsageSlots = 481;
extern std::array<double, UsageSlots> UsageCurve;

// The curve's scale for its highest and lowest values: each rounded half to
// even and moved out to the next whole number when it has a fraction; made
// symmetric about 0 when the lowest is negative.
struct UsageScale {
    qint64 hi = 0;
    qint64 lo = 0;
};
UsageScale UsageScaleFor(double max, double min);
// 0 when hi = lo, else (v - lo) * 100 / (hi - lo) rounded half to even.
int ScaleToPercent(qint64 hi, qint64 lo, double v);
// A value text as the curve counts it: its leading number ("12abc" is 12),
// 0 for a text that starts with no number or for a non-finite one, held to
// +-1e15.
double UsageValue(const QString& text);
// Whether the program file (relative to GraphDir) sets the tag: its first line
// and the value it gives ("0" for an empty one). A file name that would leave
// the folder counts as missing.
bool LookupTagValue(const QString& tag, const QString& fileName, QString& title, QString& value);
void LoadGraphDayNames();
// The lines of a file in GraphDir; none when it is missing or unreadable.
QStringList readGraphFile(const QString& fileName);

// One task of the shown day that sets the tag: its time, its program's first
// line and the value the program gives.
struct TagUsageRow {
    QString time;
    QString title;
    QString value;
};
struct TagUsageDay {
    QList<TagUsageRow> rows;   // in file order; none: the tag is set by no task
    double max = 0.0;          // of the plotted values, and at least 0
    double min = 0.0;          // of the plotted values, and at most 0
};
// The tasks of a tab's day (0..6 the weekdays, 7.. the special day of
// GraphTabDays) that set GraphTag, with UsageCurve filled from their values:
// each value holds from its slot to the next task's, the last one to the end
// of the day. A time outside 00:00..23:59 is listed but not plotted. Nothing,
// with UsageCurve all 0, when the day's task file is missing or unreadable.
std::optional<TagUsageDay> ReadTagUsage(int tab);
