#pragma once
// The tag picker's unit. (Its window joins this unit.)

#include <QString>

// [Kalvo] FilterIODevice, for the tag picker's filter.
extern QString FilterIODeviceValue;

// The tag picker. Created at start-up and kept hidden until needed.
// (Until the picker itself is built: its include list and its name mask.)
#include <QDialog>

class QComboBox;

class TSearchTagForm : public QDialog {
    Q_OBJECT
public:
    TSearchTagForm();

    // The open project and its include projects, by alias.
    QComboBox* IncludeComboBox;
    QString TagNameMask;
};

extern TSearchTagForm* SearchTagForm;
