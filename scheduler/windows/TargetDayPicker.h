#pragma once
// The target-day picker of the day editor: the schedule days in the order of
// the main window's day list, which fills it together with its own. Created
// at start-up and reused; it keeps its last selection between uses.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TEnregsousForm : public QDialog {
    Q_OBJECT
public:
    TEnregsousForm();

    QComboBox* ComboBox1;
    QLabel* Label1;
    QPushButton* Button1;
    QPushButton* Button2;

    void FormCreate();
    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeControls();
};

extern TEnregsousForm* EnregsousForm;

// Asks for a schedule day with the given prompt. OK: the selected entry's
// index and text (-1 and empty when none is selected); Cancel: 0 and empty.
void PickTargetDay(const QString& prompt, int& index, QString& name);
