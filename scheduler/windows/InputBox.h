#pragma once
// The one-line input box. Created with the other windows at start-up and
// reused; shown with CurrentParentWindow as its parent window, centred on the
// main form.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TInputForm : public QDialog {
    Q_OBJECT
public:
    TInputForm();

    // The real dialog behind ShowInputDialog: the edited line when the box
    // was closed with OK (or Enter), empty otherwise. maxLength 0 = no limit.
    static QString ask(const QString& caption, const QString& prompt,
                       const QString& defaultText, int maxLength);

    QLabel* InputLabel;
    QLineEdit* InputEdit;
    QPushButton* Button1;
    QPushButton* Button2;

    void FormCreate();
    void FormActivate();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
};

extern TInputForm* InputForm;
