/*
 * Splits fuzz bytes into text lines and reads them as each schedule layout in turn: program files
 * under each kind, task lines, the day list, the month definition, the override list and a sorted
 * program list. Each reading is written back and read again, and VX_FUZZ_CHECK requires the bounds
 * to hold and the second writing to equal the first. The function always returns 0, so only a
 * failed check stops a run.
 */
#include "schedule_fuzz.h"

#include "fuzzing.h"
#include "OpenProject.h"
#include "ScheduleFiles.h"
#include "TaskLists.h"

#include <winfs.h>

using namespace ScheduleFiles;

namespace {

// The parsed kind, not the requested one, drives the reread, so a file that decides its own kind
// must keep it through a write.
void checkProgram(const QStringList& lines, int currentKind)
{
    const ProgramFile read = parseProgramFile(lines, currentKind);
    // Rows are capped at ProgramRowCount however many lines arrive, and the written lines are
    // capped at one header line plus those rows.
    VX_FUZZ_CHECK(read.rows.size() <= ProgramRowCount);
    VX_FUZZ_CHECK(!read.title.contains(u'%') && !read.title.contains(u'$'));
    const QStringList written = programFileLines(read);
    VX_FUZZ_CHECK(written.size() <= 1 + ProgramRowCount);
    // This check compares the kind with pkVal, so it depends on the enum order and covers pkVal
    // and every kind declared after it.
    if (read.kind >= pkVal && !written.first().isEmpty())
        VX_FUZZ_CHECK(written.first().size() >= 2);
    // What was written reads back to the same lines.
    const ProgramFile reread = parseProgramFile(written, read.kind);
    VX_FUZZ_CHECK(reread.kind == read.kind);
    VX_FUZZ_CHECK(programFileLines(reread) == written);
}

void checkTasks(const QStringList& lines)
{
    for (const QString& line : lines) {
        const TaskEntry task = parseTaskLine(line);
        // A task name never keeps a tab, so writing it back cannot make an extra field.
        VX_FUZZ_CHECK(!task.fileName.contains(u'\t'));
        const TaskEntry again = parseTaskLine(taskLine(task));
        VX_FUZZ_CHECK(again.time == task.time && again.fileName == task.fileName);
        if (isTaskTime(task.time)) {
            // Any text that isTaskTime accepts maps to a row from 1 up to DayEditorRowCount - 1.
            const int row = TimeToRow(task.time);
            VX_FUZZ_CHECK(row >= 1 && row < DayEditorRowCount);
        }
        if (isPlainProgramFileName(task.fileName))
            VX_FUZZ_CHECK(!task.fileName.contains(u'\\') && !task.fileName.contains(QStringLiteral("..")));
    }
}

} // namespace

int fuzzScheduleLayouts(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = winfs::splitTextLines(bytes);

    // -1 is a kind outside the enum, passed alongside the three real kinds.
    for (int kind : {-1, int(pkVal), int(pkVarExpr), int(pkSeq)})
        checkProgram(lines, kind);
    checkTasks(lines);

    const QStringList names = parseDayList(lines);
    // The day list always has DayListLineCount entries, whether the input is shorter or longer.
    VX_FUZZ_CHECK(names.size() == DayListLineCount);
    const QStringList dayList = dayListLines(names);
    VX_FUZZ_CHECK(dayList.size() == DayListLineCount);
    VX_FUZZ_CHECK(dayListLines(parseDayList(dayList)) == dayList);

    const auto dayTypes = parseMonthDefinition(lines);
    // Written for MonthDefinitionDays days, the day types must read back equal.
    VX_FUZZ_CHECK(parseMonthDefinition(monthDefinitionLines(dayTypes, MonthDefinitionDays)) == dayTypes);

    const QList<OverrideEntry> overrides = parseOverrideList(lines);
    VX_FUZZ_CHECK(overrides.size() <= OverrideRowCount);
    const QStringList overrideLines = overrideListLines(overrides);
    VX_FUZZ_CHECK(overrideListLines(parseOverrideList(overrideLines)) == overrideLines);

    QList<ProgramListEntry> programs;
    // At most 200 lines are used, each titled by its first 8 characters, which keeps the sort
    // check quick.
    for (const QString& line : lines.mid(0, 200))
        programs.append({line.left(8), line});
    sortProgramList(programs);
    for (qsizetype i = 1; i < programs.size(); ++i) {
        // The order is checked on ASCII-upper-cased titles encoded in code page 1252, compared as
        // bytes.
        VX_FUZZ_CHECK(winfs::encode1252(winfs::upperCaseAscii(programs[i - 1].Title))
                      <= winfs::encode1252(winfs::upperCaseAscii(programs[i].Title)));
    }
    // Joining and re-splitting must give one line per entry, so no written entry may contain a
    // line break.
    VX_FUZZ_CHECK(winfs::splitTextLines(winfs::joinTextLines(programListLines(programs))).size()
                  == programs.size());
    return 0;
}
