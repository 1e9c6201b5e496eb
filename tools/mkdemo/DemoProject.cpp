/*
 * Generates a demo SCADA project and writes it through winfs: a tag table built by cycling fixed
 * equipment, type and unit lists, an optional include table, and a scheduler folder of text files.
 * writeProject calls the table writers and then writeSchedulerFolder, which writes each file that
 * schedulerFiles returns. The scheduler files refer to one another by tag names, program titles
 * and file names. ScheduleOptions supplies the month definition and the override dates.
 */
#include "DemoProject.h"

#include "DbfWriter.h"
#include "winfs.h"

#include <array>

namespace demogen {

namespace {

// "C:\P" becomes "C:\P\", while a path that already ends in a backslash is kept as is, so names
// can be appended directly.
QString withBackslash(const QString& dir)
{
    return dir.endsWith(u'\\') ? dir : dir + u'\\';
}

struct Equipment {
    const char* name;
    const char* comment;
};

// Names and comments as a French plant would have them.
constexpr std::array<Equipment, 10> equipment = {{
    {"POMPE", "Pompe de relevage"},
    {"VANNE", "Vanne d'arrêt"},
    {"TEMPÉRATURE", "Température four"},
    {"DÉBIT", "Débit entrée"},
    {"NIVEAU", "Niveau réservoir"},
    {"PRESSION", "Pression élevée"},
    {"ÉCLAIRAGE", "Éclairage hall"},
    {"CHAUFFAGE", "Chauffage étuve"},
    {"COMPTEUR", "Compteur énergie"},
    {"MESSAGE", "Message opérateur"},
}};

struct TypeInfo {
    const char* type;
    const char* engUnits;
};

// There are nine types against ten equipment names, and 9 and 10 share no factor, so the first 90
// tags pair each name with every type once.
constexpr std::array<TypeInfo, 9> types = {{
    {"DIGITAL", ""},   {"INT", "°C"},    {"REAL", "m³/h"}, {"STRING", ""},  {"BCD", ""},
    {"BYTE", "%"},     {"LONG", "kWh"},  {"LONGBCD", ""},  {"UINT", "bar"},
}};

constexpr std::array<const char*, 4> units = {"IODEV1", "IODEV2", "AUTOMATE_A", ""};

QStringList programLines(const QString& titleLine, const QStringList& rows)
{
    return QStringList{titleLine} + rows;
}

QStringList monthDefinition(const QDate& month)
{
    QStringList lines;
    for (int day = 1; day <= month.daysInMonth(); ++day) {
        const int weekday = QDate(month.year(), month.month(), day).dayOfWeek();
        int type = 1;
        if (day == 1 || day == 14)
            type = 2;       // holidays
        else if (day >= 20 && day <= 24 && weekday <= 5)
            type = 3;       // summer week
        lines.append(QString::number(type));
    }
    return lines;
}

} // namespace

// Tag i takes equipment i mod 10, type i mod 9 and unit i mod 4, and is numbered i / 10 + 1. For
// example, tag 23 is "DÉBIT_003", with comment "Débit entrée n°3", type BYTE, engineering unit "%"
// and an empty UNIT. A negative count gives no tags.
std::vector<Tag> demoTags(int count)
{
    std::vector<Tag> tags;
    tags.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const Equipment& e = equipment[std::size_t(i) % equipment.size()];
        const TypeInfo& t = types[std::size_t(i) % types.size()];
        const int number = i / int(equipment.size()) + 1;
        Tag tag;
        tag.name = QString::fromUtf8(e.name) + QStringLiteral("_%1").arg(number, 3, 10, QLatin1Char('0'));
        tag.comment = QString::fromUtf8(e.comment) + QStringLiteral(" n°%1").arg(number);
        tag.engUnits = QString::fromUtf8(t.engUnits);
        tag.type = QString::fromLatin1(t.type);
        tag.unit = QString::fromLatin1(units[std::size_t(i) % units.size()]);
        tags.push_back(tag);
    }
    return tags;
}

bool writeVariableTable(const QString& windowsPath, const std::vector<Tag>& tags)
{
    DbfContent content;
    content.fields = {{"NAME", 'C', 32}, {"COMMENT", 'C', 60}, {"ENG_UNITS", 'C', 10},
                      {"TYPE", 'C', 8},  {"UNIT", 'C', 12}};
    for (const Tag& tag : tags)
        content.rows.push_back({tag.name, tag.comment, tag.engUnits, tag.type, tag.unit});
    return writeDbf(windowsPath, content);
}

bool writeIncludeTable(const QString& windowsPath, const QStringList& names)
{
    DbfContent content;
    content.fields = {{"NAME", 'C', 20}};
    for (const QString& name : names)
        content.rows.push_back({name});
    return writeDbf(windowsPath, content);
}

std::vector<TextFile> schedulerFiles(const ScheduleOptions& options)
{
    const auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
    // Each program's first line is its title. matin.prg and soir.prg list other programs by that
    // title, without the leading "%%", each followed by its file name.
    std::vector<TextFile> files = {
        {"pompes.prg", programLines(text("Démarrage pompes"),
                                    {"POMPE_001\t1", "POMPE_011\t1", text("VANNE_002\t0")})},
        {"eclair.prg", programLines(text("Éclairage hall"), {text("ÉCLAIRAGE_001\t1"), text("ÉCLAIRAGE_011\t1")})},
        {"arret.prg", programLines(text("Arrêt général"), {"POMPE_001\t0", "POMPE_011\t0", text("ÉCLAIRAGE_001\t0")})},
        {"consig.prg", programLines(text("%%Calcul consignes"),
                                    {text("TEMPÉRATURE_001\t3\tTEMPÉRATURE_011\t+\t5"),
                                     text("NIVEAU_001\t1\t40\t*\t2"),
                                     text("PRESSION_001\t2\tPRESSION_011\t-\tPRESSION_021"),
                                     text("DÉBIT_001\t3\tDÉBIT_011\t\t")})},
        // Upper case on disk; the task files name it in lower case.
        {"VANNES.PRG", programLines(text("Fermeture vannes"), {"VANNE_002\t0", "VANNE_012\t0"})},
        {"matin.prg", programLines(text("$$Séquence du matin"),
                                   {text("Démarrage pompes\tpompes.prg"), text("Éclairage hall\teclair.prg"),
                                    text("Calcul consignes\tconsig.prg")})},
        {"soir.prg", programLines(text("$$Séquence du soir"),
                                  {text("Fermeture vannes\tvannes.prg"), text("Arrêt général\tarret.prg")})},
    };
    // Writes 1Normal.Tsk to 7Normal.Tsk. Weekdays 2 to 6 run the morning sequence, consig.prg and
    // the evening sequence, while weekdays 1 and 7 run only the lighting and the general stop.
    for (int weekday = 1; weekday <= 7; ++weekday) {
        QStringList tasks;
        if (weekday >= 2 && weekday <= 6)
            tasks = {"06:30\tmatin.prg", "12:00\tconsig.prg", "19:45\tsoir.prg"};
        else
            tasks = {"08:00\teclair.prg", "18:00\tarret.prg"};
        files.push_back({QStringLiteral("%1Normal.Tsk").arg(weekday), tasks});
    }
    files.push_back({"2Special.Tsk", {"00:00\tarret.prg"}});
    files.push_back({"3Special.Tsk", {"07:15\tpompes.prg", "16:30\tvannes.prg", "23:59\tarret.prg"}});

    QStringList dayList = {text("Férié"), text("Semaine d'été"), text("#Ancien arrêt")};
    // Empty lines pad the list to 19 entries.
    while (dayList.size() < 19)
        dayList.append(QString());
    files.push_back({"jour.lst", dayList});

    const QDate& month = options.month;
    // The month number is not zero-padded, so month 3 gives "<year>_3.def".
    files.push_back({QStringLiteral("%1_%2.def").arg(month.year()).arg(month.month()), monthDefinition(month)});

    // Every month has a 15th, so the overrides fall on that day, formatted with shortDateFormat
    // ("15/MM/yyyy" with the default).
    const QString date = QDate(month.year(), month.month(), std::min(15, month.daysInMonth()))
                                 .toString(options.shortDateFormat);
    files.push_back({"OverridesVar.lst", {"POMPE_001\t" + date + "\t08:00:00", text("ÉCLAIRAGE_011\t") + date + "\t18:30:00"}});
    files.push_back({"OverridesSeq.lst", {text("Séquence du matin\t") + date + "\t06:30:00"}});
    return files;
}

bool writeSchedulerFolder(const QString& windowsDir, const ScheduleOptions& options)
{
    if (!winfs::createDir(windowsDir))
        return false;
    // Stops at the first file that fails to write, and the files already written stay.
    for (const TextFile& file : schedulerFiles(options)) {
        if (winfs::writeTextLines(withBackslash(windowsDir) + file.name, file.lines) != winfs::WriteStatus::Ok)
            return false;
    }
    return true;
}

bool writeProject(const QString& windowsDir, const ProjectOptions& options)
{
    const QString dir = withBackslash(windowsDir);
    // dir ends with a backslash, so "VARIABLE.DBF" and "Kalvo" join it directly.
    // writeSchedulerFolder adds its own backslash before each file name.
    if (!winfs::createDir(dir) || !writeVariableTable(dir + "VARIABLE.DBF", demoTags(options.tagCount)))
        return false;
    if (!options.includes.isEmpty() && !writeIncludeTable(dir + "INCLUDE.DBF", options.includes))
        return false;
    return !options.withScheduler || writeSchedulerFolder(dir + "Kalvo", options.schedule);
}

} // namespace demogen
