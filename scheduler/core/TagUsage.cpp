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

int ScaleToPercent(qint64 hi, qint64 lo, double v)
{
    if (hi == lo)
        return 0;
    return int(roundHalfEven((v - double(lo)) * 100.0 / double(hi - lo)));
}

double UsageValue(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    qsizetype i = 0;
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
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
    const double value = std::strtod(bytes.mid(start, i - start).constData(), nullptr);
    if (!std::isfinite(value))
        return 0;
    return std::clamp(value, -ValueLimit, ValueLimit);
}

bool LookupTagValue(const QString& tag, const QString& fileName, QString& title, QString& value)
{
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
        if (n == 0) {
            title = line;
            continue;
        }
        if (line.isEmpty())
            continue;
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
    GraphDayNames.fill(QString());
    const QString weekdays[] = {DAY_SUNDAY, DAY_MONDAY, DAY_TUESDAY, DAY_WEDNESDAY,
                                DAY_THURSDAY, DAY_FRIDAY, DAY_SATURDAY};
    for (int i = 0; i < 7; ++i)
        GraphDayNames[std::size_t(i + 1)] = weekdays[i];
    const QStringList lines = readGraphFile(QStringLiteral("jour.lst"));
    for (qsizetype n = 0; n < lines.size() && n < 20; ++n)
        GraphDayNames[std::size_t(8 + n)] = lines[n];
}
