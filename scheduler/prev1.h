#pragma once
// The print preview of a day's task list.
// Created at start-up and kept hidden until needed.

#include <QDialog>

class TTDGPrevForm : public QDialog {
    Q_OBJECT
public:
    TTDGPrevForm();
};

extern TTDGPrevForm* TDGPrevForm;
