#pragma once
// frmSeek, "Seek Parameters": the operator picks a comparison and edits the
// value of the filter builder. Its contract with the caller is the thread's
// SeekValue, SeekOperator and SeekResult: the load step shows SeekValue; OK
// (the default button, Enter) stores the operator and the value and sets
// SeekResult 1; Clear (the cancel button, Esc) empties SeekValue and sets 2;
// Cancel, or closing the form from its frame, sets 0.

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace crt {
class OptionButton;
class TextBox;
}

class frmSeek : public QDialog {
    Q_OBJECT
public:
    explicit frmSeek(QWidget* parent = nullptr);

    std::array<crt::OptionButton*, 7> optSeekOperator{};
    std::array<QLabel*, 2> lblLabels{};
    crt::TextBox* txtSeekValue = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdClear_Click();
    void cmdCancel_Click();
};
