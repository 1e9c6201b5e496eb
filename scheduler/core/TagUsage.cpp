/*
 * Reads what the tag usage graph shows from the scheduler folder GraphDir: the day names from
 * jour.lst and, for one tab, the day's task file with each task's program file searched for
 * GraphTag. ReadTagUsage ties these together: it clears UsageCurve, maps the tab to a weekday or
 * special task file, calls LookupTagValue for each task, and turns each value, read by UsageValue,
 * into a step over 3-minute slots. UsageScaleFor and ScaleToPercent then map curve values to
 * percent heights. GraphDir, GraphTag and GraphTabDays must be set before ReadTagUsage is called.
 */
#include "TagUsage.h"

#include "FileAndTextHelpers.h"
#include "LanguageTexts.h"
#include "ScheduleFiles.h"

#include <winfs.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

QString GraphDir;
QString GraphTag;
std::array<QString, 31> GraphDayNames;
std::array<int, 31> GraphTabDays {};
std::array<int, 31> GraphDayTabs {};
std::array<double, UsageSlots> UsageCurve {};

namespace {

constexpr double ValueLimit = 1e15;

double roundHalfEven(double value)
{
    return std::nearbyint(value);
}

} // namespace

QStringList readGraphFile(const QString& fileName)
{
    const QString path = GraphDir + fileName;
    if (!winfs::fileExists(path))
        return {};
    const winfs::TextLines file = winfs::readTextLines(path);
    return file.status == winfs::ReadStatus::Ok ? file.lines : QStringList();
}

UsageScale UsageScaleFor(double max, double min)
{
    // For max 3.7 the rounding gives 4 and the fraction adds 1, so hi is 5; for min -1.2 it gives
    // -1 minus 1, so lo is -2.
    UsageScale scale{qint64(roundHalfEven(max)) + (std::floor(max) != max ? 1 : 0),
                     qint64(roundHalfEven(min)) - (std::floor(min) != min ? 1 : 0)};
    if (min < 0) {
        // Continuing the example, hi 5 is above 2, so lo becomes -5 and the scale is symmetric
        // about 0.
        if (scale.hi > -scale.lo)
            scale.lo = -scale.hi;
        else
            scale.hi = -scale.lo;
    }
    return scale;
}

int ScaleToPercent(qint64 hi, qint64 lo, double v)
{
    if (hi == lo)
        return 0;
    // With hi 5, lo -5 and v 2 this is 7 * 100 / 10 = 70; a v outside lo..hi gives a value below 0
    // or above 100.
    return int(roundHalfEven((v - double(lo)) * 100.0 / double(hi - lo)));
}

double UsageValue(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    qsizetype i = 0;
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
    // Only spaces are skipped; the number's text starts at its sign, if any.
    const qsizetype start = i;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i]))) {
        ++i;
        ++digits;
    }
    if (i < bytes.size() && bytes[i] == '.') {
        ++i;
        while (i < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent is taken only with a digit after it, so "1e" and "2e+" read as 1 and 2.
    if (i < bytes.size() && (bytes[i] == 'e' || bytes[i] == 'E')) {
        qsizetype e = i + 1;
        if (e < bytes.size() && (bytes[e] == '+' || bytes[e] == '-'))
            ++e;
        if (e < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[e]))) {
            while (e < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[e])))
                ++e;
            i = e;
        }
    }
    // strtod sees only the decimal prefix found above, so texts such as "inf", "nan" or "0x1A"
    // read as 0 or as their leading "0" rather than as strtod would read them alone.
    const double value = std::strtod(bytes.mid(start, i - start).constData(), nullptr);
    if (!std::isfinite(value))
        return 0;
    return std::clamp(value, -ValueLimit, ValueLimit);
}

bool LookupTagValue(const QString& tag, const QString& fileName, QString& title, QString& value)
{
    // Clearing first leaves both outputs empty when the name is rejected or the file is missing or
    // unreadable; once the file is read, title holds its first line even when the tag is not
    // found.
    title.clear();
    value.clear();
    if (!ScheduleFiles::isPlainProgramFileName(fileName))
        return false;
    const QString path = GraphDir + fileName;
    if (!winfs::fileExists(path))
        return false;
    const winfs::TextLines file = winfs::readTextLines(path);
    if (file.status != winfs::ReadStatus::Ok)
        return false;
    for (qsizetype n = 0; n < file.lines.size(); ++n) {
        const QString& line = file.lines[n];
        // The first line is always the title and is never matched as a tag line.
        if (n == 0) {
            title = line;
            continue;
        }
        if (line.isEmpty())
            continue;
        // The first line whose part before the last tab matches the tag wins; later lines are not
        // read.
        const TabSplit split = SplitAtLastTab(line);
        if (SameTextNotEmpty(split.first, tag)) {
            value = split.second.isEmpty() ? QStringLiteral("0") : split.second;
            return true;
        }
    }
    return false;
}

void LoadGraphDayNames()
{
    // Clearing first leaves no names from an earlier, longer jour.lst; index 0 is never set.
    GraphDayNames.fill(QString());
    const QString weekdays[] = {DAY_SUNDAY, DAY_MONDAY, DAY_TUESDAY, DAY_WEDNESDAY,
                                DAY_THURSDAY, DAY_FRIDAY, DAY_SATURDAY};
    for (int i = 0; i < 7; ++i)
        GraphDayNames[std::size_t(i + 1)] = weekdays[i];
    const QStringList lines = readGraphFile(QStringLiteral("jour.lst"));
    for (qsizetype n = 0; n < lines.size() && n < 20; ++n)
        GraphDayNames[std::size_t(8 + n)] = lines[n];
}

std::optional<TagUsageDay> ReadTagUsage(int tab)
{
    // Cleared first, so a day whose task file cannot be read leaves the curve all 0.
    UsageCurve.fill(0.0);
    QString taskFile;
    // Tab 7 reads GraphTabDays[8]; tabs past 29 leave taskFile empty, and no file is read.
    if (tab >= 0 && tab < 7)
        taskFile = GraphDir + ScheduleFiles::weekdayTaskFileName(tab + 1);
    else if (tab >= 7 && tab + 1 < int(GraphTabDays.size()))
        taskFile = GraphDir + ScheduleFiles::specialTaskFileName(GraphTabDays[std::size_t(tab + 1)] - 6);
    winfs::TextLines tasks;
    if (!taskFile.isEmpty() && winfs::fileExists(taskFile))
        tasks = winfs::readTextLines(taskFile);
    if (tasks.status != winfs::ReadStatus::Ok)
        return std::nullopt;
    TagUsageDay day;
    int lastSlot = 0;
    double lastValue = 0.0;
    for (const QString& line : std::as_const(tasks.lines)) {
        if (line.isEmpty())
            continue;
        const TabSplit split = SplitAtLastTab(line);
        QString title;
        QString valueText;
        // Each task line is its time and program file name around the last tab; tasks whose
        // program does not set GraphTag are skipped entirely.
        if (!LookupTagValue(GraphTag, split.second, title, valueText))
            continue;
        if (ScheduleFiles::isTaskTime(split.first)) {
            const double v = UsageValue(valueText);
            // "07:30" gives 450 / 3 = slot 150; isTaskTime keeps this within 0..479.
            const int slot = (60 * split.first.left(2).toInt() + split.first.mid(3, 2).toInt()) / 3;
            // Slots from the previous task's slot up to this one take the previous value; this
            // slot is overwritten by the next fill, so with 5 at 07:30 and 2 at 08:00, slots
            // 150..160 end as 5.
            for (int s = lastSlot; s <= slot; ++s)
                UsageCurve[std::size_t(s)] = lastValue;
            lastValue = v;
            lastSlot = slot;
            // max and min start at 0, so they stay at least and at most 0.
            day.max = std::max(day.max, v);
            day.min = std::min(day.min, v);
        }
        day.rows.append({split.first, title, valueText});
    }
    // The last task's value runs through slot 480, the midnight that ends the day.
    lastSlot = std::min(lastSlot, UsageSlots - 1);
    for (int s = lastSlot; s < UsageSlots; ++s)
        UsageCurve[std::size_t(s)] = lastValue;
    return day;
}
