#pragma once
// The date and time picker of the overrides editor.
// Created at start-up and kept hidden until needed.

#include <QDialog>

class TDateTimePickForm : public QDialog {
    Q_OBJECT
public:
    TDateTimePickForm();
};

extern TDateTimePickForm* DateTimePickForm;
