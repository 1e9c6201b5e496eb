/*
 * Holds each text of the user interface in a global QString and ties it to its key through one
 * table built with the TEXT macro. SetDefaultTexts fills the table's globals from their UTF-8
 * defaults; LoadLanguageTexts does that first and then overwrites the texts whose keys appear in
 * the chosen language section of an ini file. Key lookups walk the table, so a key is known only
 * when it has a row there. The globals stay empty until one of the two loaders runs.
 */
#include "LanguageTexts.h"

#include "winfs.h"

// A text reached by the loaders needs its row in languageTexts below.
QString FRM_KALVO_TITEL;
QString FRM_KALVO_CAPTION1;
QString FRM_KALVO_CAPTION2;
QString FRM_GRAPH_TITEL;
QString FRM_GRAPH_CAPTION1;
QString FRM_PRG_TITEL;
QString FRM_PRG_CAPTION1;
QString FRM_PRG_CAPTION2;
QString FRM_ABOUT_TITEL;
QString FRM_ABOUT_INFO;
QString FRM_ABOUT_PARAMETERS;
QString FRM_PROGR_SELECT;
QString FRM_NETWORK_TITEL;
QString FRM_NETWORK_CAPTION1;
QString FRM_NETWORK_CAPTION2;
QString FRM_CALENDAR_TITEL;
QString FRM_CALENDAR_CAPTION;
QString FRM_CALENDAR_TYPES;
QString FRM_CALENDAR_DAYTYPE;
QString FRM_SELECT_TAG_TITEL;
QString FRM_SELECT_TAG_CAPTION1;
QString FRM_SELECT_TAG_CAPTION2A;
QString FRM_SELECT_TAG_CAPTION2B;
QString FRM_SELECT_TAG_CAPTION2C;
QString FRM_SELECT_TAG_CAPTION2D;
QString FRM_SELECT_TAG_CAPTION2;
QString FRM_SELECT_TAG_CAPTION3;
QString FRM_SELECT_TAG_CAPTION4;
QString FRM_SELECT_TAG_INCLUDE;
QString FRM_SELECT_TAG_TYPE1;
QString FRM_SELECT_TAG_TYPE2;
QString FRM_SELECT_TAG_TYPE3;
QString FRM_SAVEAS_TITEL;
QString FRM_SAVEAS_CAPTION1;
QString FRM_SELECTDIR_TITEL;
QString FRM_SELECTPROJECT_TITEL;
QString FRM_OVRRIDECAPTION;
QString FRM_DATETIME;
QString FRM_PRG_NEWPRG1;
QString FRM_PRG_NEWPRG2;
QString FRM_PRG_NEWPRG3;
QString FRM_PROG;
QString FRM_BTN_OK;
QString FRM_BTN_CANCEL;
QString FRM_BTN_CLOSE;
QString FRM_PRG_BTN_NEW;
QString FRM_PRG_BTN_DELETE;
QString FRM_PRG_BTN_CLEAR;
QString FRM_PRG_BTN_SAVE;
QString FRM_PRG_BTN_SAVEAS;
QString FRM_PRG_BTN_SELECT;
QString FRM_CALENDAR_BTN_SAVE;
QString FRM_CALENDAR_BTN_CLOSE;
QString FRM_SELECT_TAG_BTN_SELECT;
QString FRM_SELECT_TAG_BTN_SEARCH;
QString FRM_TASKGRID1;
QString FRM_TASKGRID2;
QString FRM_TASKGRID3;
QString FRM_PRGGRID1;
QString FRM_PRGGRID2;
QString FRM_PRGGRID3;
QString FRM_PRG_GRID1;
QString FRM_PRG_GRID2;
QString PRMGRIDTAG;
QString PRMGRIDTYPE;
QString PRMGRIDVALUE;
QString PRMGRID_OR;
QString OVRTAG;
QString OVRDATE;
QString OVRTIME;
QString MENU_PROJECT_0;
QString MENU_PROJECT_1;
QString MENU_PROJECT_2;
QString MENU_PROJECT_3;
QString MENU_PROJECT_4;
QString MENU_PROJECT_5;
QString MENU_PROJECT_6;
QString MENU_PROJECT_7;
QString MENU_PROJECT_8;
QString MENU_CONFIG_0;
QString MENU_CONFIG_1;
QString MENU_CONFIG_2;
QString MENU_STATS_0;
QString MENU_STATS_1;
QString MSG_ERR_MAXTAGS;
QString MSG_ERR_FILEOPEN;
QString MSG_ERR_VEXORAINI;
QString MSG_ERR_NOPROJECT;
QString MSG_ERR_NETWORK;
QString MSG_ERR_DIRCREATE;
QString MSG_ERR_PRI;
QString MSG_ERR_STBY;
QString MSG_NONE;
QString MSG_NOPRGDEFINED;
QString MSG_FILEEXIST1;
QString MSG_FILEEXIST2;
QString MSG_ERR_NUMBER;
QString MSG_ERR_DIGITAL;
QString MSG_SAVE_TASK;
QString MSG_SAVE_AS1;
QString MSG_SAVE_AS2;
QString MSG_DELETE;
QString MSG_SAVEAS_PRG1;
QString MSG_SAVEAS_PRG2;
QString TUSEREXIST1;
QString TAG_NOT_FOUND;
QString CBTASK1;
QString CBTASK2;
QString CBTASK3;
QString SEQ_SELTYPE1;
QString SEQ_SELTYPE2;
QString SEQ_SELTYPE3;
QString DAY_SUNDAY;
QString DAY_MONDAY;
QString DAY_TUESDAY;
QString DAY_WEDNESDAY;
QString DAY_THURSDAY;
QString DAY_FRIDAY;
QString DAY_SATURDAY;
QString MONTH_JAN;
QString MONTH_FEB;
QString MONTH_MAR;
QString MONTH_APR;
QString MONTH_MAI;
QString MONTH_JUN;
QString MONTH_JUL;
QString MONTH_AUG;
QString MONTH_SEP;
QString MONTH_OCT;
QString MONTH_NOV;
QString MONTH_DEC;

namespace {

// One table row: the key as written in the ini file, the global it fills, and its default text.
struct LanguageText {
    const char* key;
    QString* text;
    const char* defaultText;   // UTF-8
};

// #name turns the variable's name into the key, so a key is always spelled like its global.
#define TEXT(name, defaultText) LanguageText{#name, &name, defaultText}

// Row order is the order languageTextKeys returns, and textOfKey stops at the first row whose key
// matches.
const LanguageText languageTexts[] = {
    TEXT(FRM_KALVO_TITEL, "Gestion calendaire Vexora"),
    TEXT(FRM_KALVO_CAPTION1, "Jour:"),
    TEXT(FRM_KALVO_CAPTION2, "Programme:"),
    TEXT(FRM_GRAPH_TITEL, "Recherche Variable"),
    TEXT(FRM_GRAPH_CAPTION1, "Variable"),
    TEXT(FRM_PRG_TITEL, "Configuration séquences"),
    TEXT(FRM_PRG_CAPTION1, "Liste des séquences"),
    TEXT(FRM_PRG_CAPTION2, "Fonctions"),
    TEXT(FRM_ABOUT_TITEL, "A propos ..."),
    TEXT(FRM_ABOUT_INFO, "Gestion calendaire Vexora"),
    TEXT(FRM_ABOUT_PARAMETERS, "Paramètres de commande"),
    TEXT(FRM_PROGR_SELECT, "Sélection séquences"),
    TEXT(FRM_NETWORK_TITEL, "Configuration redondance"),
    TEXT(FRM_NETWORK_CAPTION1, "Répertoire Server primaire"),
    TEXT(FRM_NETWORK_CAPTION2, "Répertoire Server standby"),
    TEXT(FRM_CALENDAR_TITEL, "Configuration Calendrier"),
    TEXT(FRM_CALENDAR_CAPTION, "Calendrier"),
    TEXT(FRM_CALENDAR_TYPES, "Types de jours"),
    TEXT(FRM_CALENDAR_DAYTYPE, "Jour normal"),
    TEXT(FRM_SELECT_TAG_TITEL, "Sélection variable API"),
    TEXT(FRM_SELECT_TAG_CAPTION1, "Variable"),
    TEXT(FRM_SELECT_TAG_CAPTION2A, "Sélection unitaire"),
    TEXT(FRM_SELECT_TAG_CAPTION2B, "Sélection multiple"),
    TEXT(FRM_SELECT_TAG_CAPTION2C, "Sélection par filtre"),
    TEXT(FRM_SELECT_TAG_CAPTION2D, "Sélection Variable"),
    TEXT(FRM_SELECT_TAG_CAPTION2, "Sélection unitaire"),
    TEXT(FRM_SELECT_TAG_CAPTION3, "Filtre"),
    TEXT(FRM_SELECT_TAG_CAPTION4, "Valeur"),
    TEXT(FRM_SELECT_TAG_INCLUDE, "Include projects"),
    TEXT(FRM_SELECT_TAG_TYPE1, "Digital"),
    TEXT(FRM_SELECT_TAG_TYPE2, "Analogique"),
    TEXT(FRM_SELECT_TAG_TYPE3, "String"),
    TEXT(FRM_SAVEAS_TITEL, "Enregistrer sous ..."),
    TEXT(FRM_SAVEAS_CAPTION1, "Enregistrer sous:"),
    TEXT(FRM_SELECTDIR_TITEL, "Sélection répertoire"),
    TEXT(FRM_SELECTPROJECT_TITEL, "Sélection Projet VEXORA"),
    TEXT(FRM_OVRRIDECAPTION, "Dérogation"),
    TEXT(FRM_DATETIME, "Date/Heure"),
    TEXT(FRM_PRG_NEWPRG1, "Nouvelle séquence"),
    TEXT(FRM_PRG_NEWPRG2, "Nom séquence"),
    TEXT(FRM_PRG_NEWPRG3, "Nouveau"),
    TEXT(FRM_PROG, "Programme"),
    TEXT(FRM_BTN_OK, "OK"),
    TEXT(FRM_BTN_CANCEL, "&Annuler"),
    TEXT(FRM_BTN_CLOSE, "&Fermer"),
    TEXT(FRM_PRG_BTN_NEW, "&Nouveau"),
    TEXT(FRM_PRG_BTN_DELETE, "&Supprimer"),
    TEXT(FRM_PRG_BTN_CLEAR, "&Réactiver"),
    TEXT(FRM_PRG_BTN_SAVE, "&Enregistrer"),
    TEXT(FRM_PRG_BTN_SAVEAS, "En&registrer sous"),
    TEXT(FRM_PRG_BTN_SELECT, "Sélection &Variable"),
    TEXT(FRM_CALENDAR_BTN_SAVE, "&Enregistrer"),
    TEXT(FRM_CALENDAR_BTN_CLOSE, "&Fermer"),
    TEXT(FRM_SELECT_TAG_BTN_SELECT, "Affecter &Valeur"),
    TEXT(FRM_SELECT_TAG_BTN_SEARCH, "&Rechercher"),
    TEXT(FRM_TASKGRID1, "Heure"),
    TEXT(FRM_TASKGRID2, "Libellé"),
    TEXT(FRM_TASKGRID3, "Programme"),
    TEXT(FRM_PRGGRID1, "Heure"),
    TEXT(FRM_PRGGRID2, "Séquence"),
    TEXT(FRM_PRGGRID3, "Valeur"),
    TEXT(FRM_PRG_GRID1, "Variable API"),
    TEXT(FRM_PRG_GRID2, "Valeur"),
    TEXT(PRMGRIDTAG, "Variable"),
    TEXT(PRMGRIDTYPE, "Type"),
    TEXT(PRMGRIDVALUE, "Valeur"),
    TEXT(PRMGRID_OR, "ou"),
    TEXT(OVRTAG, "Tag"),
    TEXT(OVRDATE, "Date"),
    TEXT(OVRTIME, "Time"),
    TEXT(MENU_PROJECT_0, "&Projet"),
    TEXT(MENU_PROJECT_1, "&Ouvrir projet"),
    TEXT(MENU_PROJECT_2, "&Fermer projet"),
    TEXT(MENU_PROJECT_3, "&Enregistrer"),
    TEXT(MENU_PROJECT_4, "Enregistrer &sous ..."),
    TEXT(MENU_PROJECT_5, "Configuration réseau"),
    TEXT(MENU_PROJECT_6, "&Quitter"),
    TEXT(MENU_PROJECT_7, "A propos ..."),
    TEXT(MENU_PROJECT_8, "&Imprimer ..."),
    TEXT(MENU_CONFIG_0, "&Configuration"),
    TEXT(MENU_CONFIG_1, "&Calendrier"),
    TEXT(MENU_CONFIG_2, "&Séquences"),
    TEXT(MENU_STATS_0, "&Statistiques"),
    TEXT(MENU_STATS_1, "&Rechercher variable"),
    TEXT(MSG_ERR_MAXTAGS, "The maximum number of tags is"),
    TEXT(MSG_ERR_FILEOPEN, "Impossible d'ouvrir le fichier"),
    TEXT(MSG_ERR_VEXORAINI, "Fichier VEXORA.INI non trouvé"),
    TEXT(MSG_ERR_NOPROJECT, "Aucun projet Vexora existant !"),
    TEXT(MSG_ERR_NETWORK, "Répertoire [Kalvo]Pri/Stby non valide !"),
    TEXT(MSG_ERR_DIRCREATE, "Impossible de créer le sous-repértoire"),
    TEXT(MSG_ERR_PRI, "Serveur Kalvo Primaire non valide."),
    TEXT(MSG_ERR_STBY, "Serveur Kalvo Standby non valide."),
    TEXT(MSG_NONE, "<aucun>"),
    TEXT(MSG_NOPRGDEFINED, "Aucune séquence défini!"),
    TEXT(MSG_FILEEXIST1, "Fichier"),
    TEXT(MSG_FILEEXIST2, "déjà existant. Continuer?"),
    TEXT(MSG_ERR_NUMBER, "La valeur doit être numérique."),
    TEXT(MSG_ERR_DIGITAL, "La valeur doit être '0' ou '1'"),
    TEXT(MSG_SAVE_TASK, "Voulez-vous enregistrer les modifications pour le jour"),
    TEXT(MSG_SAVE_AS1, "Enregistrer les programmes de"),
    TEXT(MSG_SAVE_AS2, "sous"),
    TEXT(MSG_DELETE, "Effacer le fichier"),
    TEXT(MSG_SAVEAS_PRG1, "Enregistrer sous..."),
    TEXT(MSG_SAVEAS_PRG2, "Nom séquence"),
    TEXT(TUSEREXIST1, "exist already"),
    TEXT(TAG_NOT_FOUND, "Tag not found."),
    TEXT(CBTASK1, "Variables/Valeurs"),
    TEXT(CBTASK2, "Variables/Expression"),
    TEXT(CBTASK3, "Séquences"),
    TEXT(SEQ_SELTYPE1, "Valeur/Valeur"),
    TEXT(SEQ_SELTYPE2, "Tag/Tag"),
    TEXT(SEQ_SELTYPE3, "Tag/Valeur"),
    TEXT(DAY_SUNDAY, "Dimanche"),
    TEXT(DAY_MONDAY, "Lundi"),
    TEXT(DAY_TUESDAY, "Mardi"),
    TEXT(DAY_WEDNESDAY, "Mercredi"),
    TEXT(DAY_THURSDAY, "Jeudi"),
    TEXT(DAY_FRIDAY, "Vendredi"),
    TEXT(DAY_SATURDAY, "Samedi"),
    TEXT(MONTH_JAN, "Janvier"),
    TEXT(MONTH_FEB, "Fèvrier"),
    TEXT(MONTH_MAR, "Mars"),
    TEXT(MONTH_APR, "Avril"),
    TEXT(MONTH_MAI, "Mai"),
    TEXT(MONTH_JUN, "Juin"),
    TEXT(MONTH_JUL, "Juillet"),
    TEXT(MONTH_AUG, "Août"),
    TEXT(MONTH_SEP, "Septembre"),
    TEXT(MONTH_OCT, "Octobre"),
    TEXT(MONTH_NOV, "Novembre"),
    TEXT(MONTH_DEC, "Décembre"),
};

#undef TEXT

// Linear, case-sensitive match against the table's keys, which are upper-case; nullptr for a key
// not in it. Keys that SplitKeyValue splits off a line arrive upper-cased.
QString* textOfKey(const QString& key)
{
    for (const LanguageText& entry : languageTexts) {
        if (key == QLatin1String(entry.key))
            return entry.text;
    }
    return nullptr;
}

} // namespace

// Each row's global gets its default, so texts set by an earlier load are replaced.
void SetDefaultTexts()
{
    for (const LanguageText& entry : languageTexts)
        *entry.text = QString::fromUtf8(entry.defaultText);
}

KeyValue SplitKeyValue(const QString& line)
{
    // Splits at the last '=', so a value cannot hold one: "A=b=c" gives key "A=B" and value "c".
    const qsizetype p = line.lastIndexOf(QLatin1Char('='));
    // Without a '=', or with one at the start or the end, the whole line is the key as it stands,
    // not upper-cased, with an empty value: "FRM_BTN_OK=" then matches no key and that text keeps
    // its default.
    if (p <= 0 || p == line.size() - 1)
        return {line, QString()};
    // Only the key is upper-cased (ASCII), so "frm_btn_ok=Ok" sets FRM_BTN_OK; the value keeps its
    // case.
    return {winfs::upperCaseAscii(line.left(p)), line.mid(p + 1)};
}

// The keys in table order.
QStringList languageTextKeys()
{
    QStringList keys;
    for (const LanguageText& entry : languageTexts)
        keys << QLatin1String(entry.key);
    return keys;
}

// Empty both for an unknown key and for a text that is itself empty.
QString languageText(const QString& key)
{
    const QString* text = textOfKey(key);
    return text ? *text : QString();
}

// Horaxis.ini in the Windows folder.
void LoadLanguageTexts()
{
    LoadLanguageTexts(winfs::getWindowsDir() + QStringLiteral("Horaxis.ini"));
}

void LoadLanguageTexts(const QString& fileName)
{
    // Defaults first, so a key the file lacks keeps its default, and so does every text when the
    // file cannot be read.
    SetDefaultTexts();
    // Until a LANGUAGE line is seen, the [ENGLISH] section is the one read.
    QString section = QStringLiteral("[ENGLISH]");
    const winfs::TextLines file = winfs::readTextLines(fileName);
    if (file.status != winfs::ReadStatus::Ok)
        return;
    // Set by the wanted section's header, cleared by the next header.
    bool reading = false;
    // With the lines "LANGUAGE=FRENCH", "[ENGLISH]", "FRM_BTN_OK=Ok", "[FRENCH]",
    // "FRM_BTN_OK=Oui", FRM_BTN_OK ends as "Oui": the line under [ENGLISH] is passed over because
    // reading starts only at [FRENCH].
    for (const QString& line : file.lines) {
        const KeyValue kv = SplitKeyValue(line);
        // Any line, inside a section or not, can pick the section; the key is upper-cased, so
        // "Language=French" works, but the value keeps its case and the header must match it
        // exactly, here "[French]".
        if (kv.key == u"LANGUAGE")
            section = QLatin1Char('[') + kv.value + QLatin1Char(']');
        if (reading) {
            // Any line of two or more characters starting with '[' ends the section; it is still
            // looked up below, but a header has no '=' and so names no key.
            if (line.size() >= 2 && line.startsWith(u'['))
                reading = false;
            // Unknown keys, blank lines and the LANGUAGE line itself change nothing.
            if (QString* text = textOfKey(kv.key))
                *text = kv.value;
        }
        // Tested after the reading step, so the header itself is never taken as a text; meeting
        // the wanted header again ends reading and restarts it on the same line.
        if (kv.key == section)
            reading = true;
    }
}
