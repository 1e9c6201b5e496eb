#pragma once
// The report of a day's task list; never shown itself.
// Created at start-up and kept hidden until needed.

#include <QDialog>

class TPrgPrntListForm : public QDialog {
    Q_OBJECT
public:
    TPrgPrntListForm();
};

extern TPrgPrntListForm* PrgPrntListForm;
