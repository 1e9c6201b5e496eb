#pragma once
// The user texts of the scheduler's windows, one variable per key of the
// language file, each with a built-in default (French for most).
//
// LoadLanguageTexts runs once at start-up, before any window exists, and gives
// every text its default and then the value that the language file Horaxis.ini
// (in the Windows folder) sets in the section of the chosen language. The texts
// are read-only afterwards. Main thread only.

#include <QString>
#include <QStringList>

// Window titles, captions and labels
extern QString FRM_KALVO_TITEL;
extern QString FRM_KALVO_CAPTION1;
extern QString FRM_KALVO_CAPTION2;
extern QString FRM_GRAPH_TITEL;
extern QString FRM_GRAPH_CAPTION1;
extern QString FRM_PRG_TITEL;
extern QString FRM_PRG_CAPTION1;
extern QString FRM_PRG_CAPTION2;
extern QString FRM_ABOUT_TITEL;
extern QString FRM_ABOUT_INFO;
extern QString FRM_ABOUT_PARAMETERS;
extern QString FRM_PROGR_SELECT;
extern QString FRM_NETWORK_TITEL;
extern QString FRM_NETWORK_CAPTION1;
extern QString FRM_NETWORK_CAPTION2;
extern QString FRM_CALENDAR_TITEL;
extern QString FRM_CALENDAR_CAPTION;
extern QString FRM_CALENDAR_TYPES;
extern QString FRM_CALENDAR_DAYTYPE;
extern QString FRM_SELECT_TAG_TITEL;
extern QString FRM_SELECT_TAG_CAPTION1;
extern QString FRM_SELECT_TAG_CAPTION2A;
extern QString FRM_SELECT_TAG_CAPTION2B;
extern QString FRM_SELECT_TAG_CAPTION2C;
extern QString FRM_SELECT_TAG_CAPTION2D;
extern QString FRM_SELECT_TAG_CAPTION2;
extern QString FRM_SELECT_TAG_CAPTION3;
extern QString FRM_SELECT_TAG_CAPTION4;
extern QString FRM_SELECT_TAG_INCLUDE;
extern QString FRM_SELECT_TAG_TYPE1;
extern QString FRM_SELECT_TAG_TYPE2;
extern QString FRM_SELECT_TAG_TYPE3;
extern QString FRM_SAVEAS_TITEL;
extern QString FRM_SAVEAS_CAPTION1;
extern QString FRM_SELECTDIR_TITEL;
extern QString FRM_SELECTPROJECT_TITEL;
extern QString FRM_OVRRIDECAPTION;
extern QString FRM_DATETIME;
extern QString FRM_PRG_NEWPRG1;
extern QString FRM_PRG_NEWPRG2;
extern QString FRM_PRG_NEWPRG3;
extern QString FRM_PROG;

// Buttons
extern QString FRM_BTN_OK;
extern QString FRM_BTN_CANCEL;
extern QString FRM_BTN_CLOSE;
extern QString FRM_PRG_BTN_NEW;
extern QString FRM_PRG_BTN_DELETE;
extern QString FRM_PRG_BTN_CLEAR;
extern QString FRM_PRG_BTN_SAVE;
extern QString FRM_PRG_BTN_SAVEAS;
extern QString FRM_PRG_BTN_SELECT;
extern QString FRM_CALENDAR_BTN_SAVE;
extern QString FRM_CALENDAR_BTN_CLOSE;
extern QString FRM_SELECT_TAG_BTN_SELECT;
extern QString FRM_SELECT_TAG_BTN_SEARCH;

// Grid headers and grid labels
extern QString FRM_TASKGRID1;
extern QString FRM_TASKGRID2;
extern QString FRM_TASKGRID3;
extern QString FRM_PRGGRID1;
extern QString FRM_PRGGRID2;
extern QString FRM_PRGGRID3;
extern QString FRM_PRG_GRID1;
extern QString FRM_PRG_GRID2;
extern QString PRMGRIDTAG;
extern QString PRMGRIDTYPE;
extern QString PRMGRIDVALUE;
extern QString PRMGRID_OR;
extern QString OVRTAG;
extern QString OVRDATE;
extern QString OVRTIME;

// Menus
extern QString MENU_PROJECT_0;
extern QString MENU_PROJECT_1;
extern QString MENU_PROJECT_2;
extern QString MENU_PROJECT_3;
extern QString MENU_PROJECT_4;
extern QString MENU_PROJECT_5;
extern QString MENU_PROJECT_6;
extern QString MENU_PROJECT_7;
extern QString MENU_PROJECT_8;
extern QString MENU_CONFIG_0;
extern QString MENU_CONFIG_1;
extern QString MENU_CONFIG_2;
extern QString MENU_STATS_0;
extern QString MENU_STATS_1;

// Messages
extern QString MSG_ERR_MAXTAGS;
extern QString MSG_ERR_FILEOPEN;
extern QString MSG_ERR_VEXORAINI;
extern QString MSG_ERR_NOPROJECT;
extern QString MSG_ERR_NETWORK;
extern QString MSG_ERR_DIRCREATE;
extern QString MSG_ERR_PRI;
extern QString MSG_ERR_STBY;
extern QString MSG_NONE;
extern QString MSG_NOPRGDEFINED;
extern QString MSG_FILEEXIST1;
extern QString MSG_FILEEXIST2;
extern QString MSG_ERR_NUMBER;
extern QString MSG_ERR_DIGITAL;
extern QString MSG_SAVE_TASK;
extern QString MSG_SAVE_AS1;
extern QString MSG_SAVE_AS2;
extern QString MSG_DELETE;
extern QString MSG_SAVEAS_PRG1;
extern QString MSG_SAVEAS_PRG2;
extern QString TUSEREXIST1;
extern QString TAG_NOT_FOUND;

// Choice lists
extern QString CBTASK1;
extern QString CBTASK2;
extern QString CBTASK3;
extern QString SEQ_SELTYPE1;
extern QString SEQ_SELTYPE2;
extern QString SEQ_SELTYPE3;

// Day and month names
extern QString DAY_SUNDAY;
extern QString DAY_MONDAY;
extern QString DAY_TUESDAY;
extern QString DAY_WEDNESDAY;
extern QString DAY_THURSDAY;
extern QString DAY_FRIDAY;
extern QString DAY_SATURDAY;
extern QString MONTH_JAN;
extern QString MONTH_FEB;
extern QString MONTH_MAR;
extern QString MONTH_APR;
extern QString MONTH_MAI;
extern QString MONTH_JUN;
extern QString MONTH_JUL;
extern QString MONTH_AUG;
extern QString MONTH_SEP;
extern QString MONTH_OCT;
extern QString MONTH_NOV;
extern QString MONTH_DEC;

void SetDefaultTexts();

struct KeyValue {
    QString key;
    QString value;
};

// Splits a language-file line at its last "=": the key upper-cased (ASCII),
// the value as it stands. A line without "=", or whose last "=" is its first
// or last character, is all key (case unchanged) with an empty value.
KeyValue SplitKeyValue(const QString& line);

// Defaults, then the language file of the Windows folder.
void LoadLanguageTexts();
// Defaults, then the given language file (a Windows path).
void LoadLanguageTexts(const QString& fileName);

// Every key in table order, and the current text of a key (empty for an unknown one).
QStringList languageTextKeys();
QString languageText(const QString& key);
