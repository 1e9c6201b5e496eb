/*
 * Supports the program editor's files in SchedulerDir. New names are checked against the folder,
 * and titles and operand kinds are converted between their typed or grid form and their file form.
 * Each write is logged and copied to the standby folder. The purge rewrites the day task files
 * through the task-list routines and then reloads the selected day.
 */
#include "ProgramFiles.h"

#include "DailyLog.h"
#include "FileAndTextHelpers.h"
#include "LanguageTexts.h"
#include "OpenProject.h"
#include "ScheduleFiles.h"
#include "ScheduleFolder.h"
#include "TaskLists.h"

#include <winfs.h>

namespace {

bool sameTextAscii(const QString& a, const QString& b)
{
    return UpperCaseAscii(a) == UpperCaseAscii(b);
}

void logProgram(const QString& firstWords, const QStringList& lines)
{
    WriteLog(firstWords + lines.value(0));
    for (qsizetype i = 1; i < lines.size(); ++i)
        WriteLog(QStringLiteral("   ") + lines[i]);
}

} // namespace

ProgramFileName MakeProgramFileName(const QString& title)
{
    if (title.isEmpty())
        return {};
    // At most six characters of the cleaned title form the base. For example, base "PUMPST" gives
    // "PUMPST.prg"; if that name is taken, the first free one of "PUMPST1.prg" to "PUMPST99.prg"
    // is used, with suffix "_1" to "_99".
    const QString base = CleanFileName(false, title).left(6);
    const QString plain = base + QStringLiteral(".prg");
    if (!winfs::fileExists(SchedulerDir + plain))
        return {QString(), plain};
    for (int n = 1; n <= 99; ++n) {
        const QString numbered = base + QString::number(n) + QStringLiteral(".prg");
        if (!winfs::fileExists(SchedulerDir + numbered))
            return {u'_' + QString::number(n), numbered};
    }
    return {QString(), plain};
}

QString RemoveSpaces(const QString& text)
{
    QString result = text;
    return result.remove(u' ');
}

QString CleanTypedTitle(const QString& text)
{
    QString title = StripUnwritableCharacters(RemoveSpaces(text));
    qsizetype marks = 0;
    // Only a leading run of marks is dropped: "%$AB" becomes "AB", while a mark later in the title
    // stays.
    while (marks < title.size() && (title[marks] == u'%' || title[marks] == u'$'))
        ++marks;
    return title.mid(marks);
}

QString OperandKindText(const QString& code)
{
    bool ok = false;
    const int value = code.toInt(&ok);
    // Codes other than 2 and 3, including empty or non-numeric text, show as SEQ_SELTYPE1.
    if (ok && value == 2)
        return SEQ_SELTYPE2;
    if (ok && value == 3)
        return SEQ_SELTYPE3;
    return SEQ_SELTYPE1;
}

int OperandKindCode(const QString& text)
{
    // Compared without ASCII case. Any text matching neither SEQ_SELTYPE1 nor SEQ_SELTYPE3 gives
    // okTagTag.
    if (sameTextAscii(text, SEQ_SELTYPE1))
        return okValueValue;
    if (sameTextAscii(text, SEQ_SELTYPE3))
        return okTagValue;
    return okTagTag;
}

bool writeProgramFile(const QString& fileName, const QStringList& lines, const QString& firstWords)
{
    if (!writeScheduleFile(fileName, lines))
        return false;
    logProgram(firstWords, lines);
    copyToStandby(fileName);
    return true;
}

void PurgeMissingProgramTasks()
{
    const ScheduleOperation purge;
    for (int day = 0; day < int(DayListItems.size()); ++day) {
        // Resetting the editor before each day keeps one day's rows from carrying into the next. A
        // day is rewritten only when LoadDayEditorChecked returns true.
        ResetDayEditor();
        if (LoadDayEditorChecked(day))
            RewriteDayTasks(day);
    }
    // The loop leaves the editor holding the last day, so the grid and editor are loaded again for
    // SelectedDay.
    ClearTaskGrid();
    LoadTaskGrid(SelectedDay);
    LoadDayEditor(SelectedDay);
}
