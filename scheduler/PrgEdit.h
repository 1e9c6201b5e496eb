#pragma once
// The day editor: the tasks of one schedule day, one row per minute.
// Created at start-up and kept hidden until needed.

#include <QDialog>

class TPrgEditForm : public QDialog {
    Q_OBJECT
public:
    TPrgEditForm();
};

extern TPrgEditForm* PrgEditForm;
