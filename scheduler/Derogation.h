#pragma once
// The overrides editor: tags and sequences held off until a date and time.
// Created at start-up and kept hidden until needed.

#include <QDialog>

class TDerogationForm : public QDialog {
    Q_OBJECT
public:
    TDerogationForm();
};

extern TDerogationForm* DerogationForm;
