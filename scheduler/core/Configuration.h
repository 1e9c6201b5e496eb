#pragma once
// The scheduler's configuration: the keys it reads from the SCADA
// configuration file (IniFileName) and the routines that read them. Set at
// start (ReadSettings, and the main window's creation for NiceNames) and read
// by the windows named beside each value. Main thread only.

#include <QString>

// The configuration file's section of the scheduler.
inline const QString KalvoSection = QStringLiteral("Kalvo");

// [Kalvo] WindowX, WindowY: where the main window opens (0: where it is).
extern int WindowX;
extern int WindowY;
// [Kalvo] NiceStr > 0: program titles and headers are capitalised.
extern bool NiceNames;
// [Kalvo] FilterMask: the program editor's value grid answers a double-click
// only while it is "0".
extern QString FilterMaskValue;
// [Kalvo] FilterIODevice: the tag picker never shows tags whose UNIT occurs in it.
extern QString FilterIODeviceValue;

// UserDir from the USER= line of the configuration file. The file is looked
// for in the current folder, then in the Windows folder.
bool ReadUserDir(const QString& fileName);
// A key that cannot be written back leaves the file as it is; the defaults
// then hold for the run.
void ReadSettings();
// The redundancy state from [Kalvo] Pri and Stby. A standby folder that is the
// primary one (in any spelling, or through a link) is dropped.
bool ReadPriStby();
