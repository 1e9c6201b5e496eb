#pragma once
// The target-day picker of the day editor.
// Created at start-up and kept hidden until needed.

#include <QDialog>

class TEnregsousForm : public QDialog {
    Q_OBJECT
public:
    TEnregsousForm();
};

extern TEnregsousForm* EnregsousForm;
