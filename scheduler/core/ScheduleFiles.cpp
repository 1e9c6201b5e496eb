/*
 * Converts schedule file lines to plain values and back: program files whose title line carries
 * the kind, task lines, the day list, month definitions, override lists, the program list and the
 * daily log. Readers pad or cap what they get to the fixed counts of ScheduleFiles.h. Writers cap
 * the same counts and leave out rows without a long enough name.
 */
#include "ScheduleFiles.h"

#include "FieldSplit.h"
#include "FileAndTextHelpers.h"
#include "RunState.h"

#include <winfs.h>

#include <algorithm>
#include <utility>
#include <vector>

QString StripKindMarks(const QString& text)
{
    QString result = text;
    // Every "%" and "$" is removed, not only the leading marks: "%%A$B" gives "AB".
    result.remove(u'%');
    result.remove(u'$');
    return result;
}

namespace ScheduleFiles {

namespace {

const QString Tab = QStringLiteral("\t");

int cellCount(int kind)
{
    return kind == pkVarExpr ? 5 : 2;
}

// Only appends empty cells and never cuts, so cells 0..count-1 can be indexed even on a short row.
QStringList padded(QStringList cells, int count)
{
    while (cells.size() < count)
        cells.append(QString());
    return cells;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString programTitleLine(int kind, const QString& title)
{
    QString line;
    switch (kind) {
    case pkVal: line = title; break;
    case pkVarExpr: line = QStringLiteral("%%") + title; break;
    case pkSeq: line = QStringLiteral("$$") + title; break;
    // A kind outside the three gives an empty line, which programFileLines still writes as the
    // first line.
    default: return QString();
    }
    // Only a one-character pkVal title gets here. So "A" is written "A~", and programKindOf, which
    // passes over shorter lines, still reads it as pkVal.
    if (line.size() == 1)
        line += u'~';
    return line;
}

int programKindOf(const QString& titleLine, int current)
{
    if (titleLine.size() < 2)
        return current;
    if (titleLine.startsWith(QStringLiteral("%%")))
        return pkVarExpr;
    if (titleLine.startsWith(QStringLiteral("$$")))
        return pkSeq;
    return pkVal;
}

QString programRowLine(int kind, const QStringList& row)
{
    if (kind < pkVal || kind > pkSeq)
        return QString();
    const QStringList cells = padded(row, cellCount(kind));
    // A row that fails this is left out of the file, not written blank.
    const int minimum = kind == pkSeq ? 3 : 2;
    if (cells[0].size() < minimum)
        return QString();
    // Cells past the kind's count are cut: pkVal cells "T1", "5", "x" give "T1" TAB "5".
    return cells.mid(0, cellCount(kind)).join(Tab);
}

QStringList programFileLines(const ProgramFile& program)
{
    QStringList lines{programTitleLine(program.kind, program.title)};
    // Left-out rows are not kept as gaps, so when the file is read back the later rows move up.
    const int rowCount = std::min<int>(program.rows.size(), ProgramRowCount);
    for (int r = 0; r < rowCount; ++r) {
        const QString line = programRowLine(program.kind, program.rows[r]);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

ProgramFile parseProgramFile(const QStringList& lines, int currentKind)
{
    ProgramFile program;
    program.kind = currentKind;
    if (lines.isEmpty())
        return program;
    program.kind = programKindOf(lines.first(), currentKind);
    program.title = StripKindMarks(lines.first());
    const int rowCount = std::min<int>(lines.size() - 1, ProgramRowCount);
    for (int r = 0; r < rowCount; ++r) {
        const QString& line = lines[r + 1];
        QStringList cells;
        // pkVal and pkSeq split at the last tab, so earlier tabs stay in the first cell. Any other
        // kind still appends an empty row, so that file line n stays row n - 1.
        if (program.kind == pkVarExpr) {
            for (int field = 1; field <= 5; ++field)
                cells.append(GetToken(line, Tab, quint8(field)));
        } else if (program.kind == pkVal || program.kind == pkSeq) {
            const TabSplit split = SplitAtLastTab(line);
            cells = {split.first, split.second};
        }
        program.rows.append(cells);
    }
    return program;
}

QString weekdayTaskFileName(int weekday)
{
    return QString::number(weekday) + QStringLiteral("Normal.Tsk");
}

QString specialTaskFileName(int dayType)
{
    return QString::number(dayType) + QStringLiteral("Special.Tsk");
}

TaskEntry parseTaskLine(const QString& line)
{
    const TabSplit split = SplitAtLastTab(line);
    return {split.first, split.second};
}

QString taskLine(const TaskEntry& task)
{
    return task.time + Tab + task.fileName;
}

bool isTaskTime(const QString& time)
{
    // Digits are checked before toInt, so " 9:05" and "+9:05" are refused; "24:00" fails the hour
    // range.
    if (time.size() != 5 || time[2] != u':')
        return false;
    for (int i : {0, 1, 3, 4}) {
        if (!isDigit(time[i]))
            return false;
    }
    const int hours = time.left(2).toInt();
    const int minutes = time.mid(3, 2).toInt();
    return hours <= 23 && minutes <= 59;
}

bool isPlainProgramFileName(const QString& fileName)
{
    return winfs::isValidWindowsName(fileName) && !fileName.contains(QStringLiteral(".."));
}

QStringList parseDayList(const QStringList& lines)
{
    QStringList names = lines.mid(0, DayListLineCount);
    while (names.size() < DayListLineCount)
        names.append(QString());
    return names;
}

QStringList dayListLines(const QStringList& specialNames)
{
    QStringList lines;
    // value(k) gives empty names for a short list, so the file always gets 19 lines.
    for (int k = 0; k < DayListLineCount; ++k)
        lines.append(specialNames.value(k).left(DayTypeNameLength));
    return lines;
}

QString monthDefinitionFileName(int year, int month)
{
    return QString::number(year) + u'_' + QString::number(month) + QStringLiteral(".def");
}

std::array<int, MonthDefinitionDays> parseMonthDefinition(const QStringList& lines)
{
    std::array<int, MonthDefinitionDays> dayTypes;
    // A missing line gives type 1, but a line that is no number gives 0: "x" reads as type 0.
    dayTypes.fill(1);
    const int count = std::min<int>(lines.size(), MonthDefinitionDays);
    for (int d = 0; d < count; ++d)
        dayTypes[d] = StrToIntZero(lines[d]);
    return dayTypes;
}

QStringList monthDefinitionLines(const std::array<int, MonthDefinitionDays>& dayTypes,
                                 int dayCount)
{
    QStringList lines;
    // A negative dayCount writes nothing, and no index past 30 is read.
    for (int d = 0; d < std::clamp(dayCount, 0, MonthDefinitionDays); ++d)
        lines.append(QString::number(dayTypes[d]));
    return lines;
}

QList<OverrideEntry> parseOverrideList(const QStringList& lines)
{
    QList<OverrideEntry> rows;
    const int count = std::min<int>(lines.size(), OverrideRowCount);
    for (int i = 0; i < count; ++i) {
        const QString& line = lines[i];
        rows.append({GetToken(line, Tab, 1), GetToken(line, Tab, 2), GetToken(line, Tab, 3)});
    }
    return rows;
}

QString overrideLine(const OverrideEntry& entry)
{
    return entry.name + Tab + entry.date + Tab + entry.time;
}

QStringList overrideListLines(const QList<OverrideEntry>& rows)
{
    QStringList lines;
    const int count = std::min<int>(rows.size(), OverrideRowCount);
    for (int i = 0; i < count; ++i) {
        // Nameless rows are skipped, so gaps close up in the file; the cap of 200 counts rows, not
        // written lines.
        if (!rows[i].name.isEmpty())
            lines.append(overrideLine(rows[i]));
    }
    return lines;
}

void sortProgramList(QList<ProgramListEntry>& list)
{
    // Each title's key is made once.
    std::vector<std::pair<QByteArray, ProgramListEntry>> keyed;
    // Entries are moved into the pairs and back, so list holds moved-from entries until the final
    // loop. stable_sort keeps "abc" and "ABC" in their former order.
    keyed.reserve(std::size_t(list.size()));
    for (ProgramListEntry& entry : list)
        keyed.emplace_back(winfs::encode1252(winfs::upperCaseAscii(entry.Title)), std::move(entry));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i] = std::move(keyed[std::size_t(i)].second);
}

QStringList programListLines(const QList<ProgramListEntry>& list)
{
    QStringList lines;
    for (const ProgramListEntry& entry : list)
        lines.append(entry.FileName + Tab + entry.Title);
    return lines;
}

QString logFileName(const QDate& date)
{
    // Day first and with no leading zeros: day 5 of month 3 gives a name starting "5_3_".
    return QStringLiteral("%1_%2_%3_KalvoLog.txt").arg(date.day()).arg(date.month()).arg(date.year());
}

QString logLine(const QDateTime& moment, const QString& message)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Day, month and time parts are padded to two digits, unlike the file name; the year is
    // written as is.
    return Format2Digits(date.day()) + u'/' + Format2Digits(date.month()) + u'/'
           + QString::number(date.year()) + u' ' + Format2Digits(time.hour()) + u':'
           + Format2Digits(time.minute()) + u':' + Format2Digits(time.second())
           + QStringLiteral(": ") + message;
}

} // namespace ScheduleFiles
