#pragma once
// The about box: the program's name and version, the forms of its command
// line, two links and the Info button. Created at start-up in every run mode
// and reused; centred on the main form.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

class TAboutform : public QDialog {
    Q_OBJECT
public:
    TAboutform();

    QLabel* LabelAbout;
    QGroupBox* GroupBox1;
    QLabel* Label5;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label6;
    QLabel* Label7;
    QPushButton* Button3;
    QLabel* Label2;
    QLabel* Label8;
    QPushButton* Button1;

    void FormCreate();
    void Button3Click();
    void Label2Click();
    void Label8Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TAboutform* Aboutform;

// The program's version, set once when the about box is created.
extern QString VersionText;
// Handed over by the main window each time before it shows the about box.
extern QString AboutParams;
extern QString AboutPriDir;
extern QString AboutStbyDir;
extern QString AboutSchedulerDir;
extern QString AboutUserDir;
extern QString AboutIniFile;

// The version of a program file. Our program's version comes from the build;
// other files carry none (false, all zeros).
bool GetFileVersion(const QString& fileName, quint16& major, quint16& minor,
                    quint16& release, quint16& build);
// "major.minor.release Build build" of the running program.
QString FormatVersionText();
void SetVersionText();
