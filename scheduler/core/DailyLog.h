#pragma once
// The daily log <D>_<M>_<YYYY>_KalvoLog.txt in the SCADA data folder: the
// saves and deletions of schedule files, one line each. Written by the
// schedule-file routines and the editors; read by people.

#include <QString>

// The folder of the daily log: [VXEDIT] DATA of the configuration file with a
// trailing "\", "c:\Vexora\data\" when the key is missing, empty or unreadable.
QString GetLogDir();
// Appends "DD/MM/YYYY HH:MM:SS: message" to the day's log "<D>_<M>_<YYYY>_KalvoLog.txt";
// a log that cannot be opened is passed over.
void WriteLog(const QString& message);
