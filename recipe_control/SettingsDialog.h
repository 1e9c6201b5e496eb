#pragma once
// frmSettings, "Settings": the grid's columns with their captions, the print
// options and the automatic refresh of the thread's recipe controls. Apply
// copies the inputs into the thread's variables; the form names no default
// and no cancel button. It holds the grid of the control that opened it
// from GetDataGrid until it is unloaded (closed).

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace ado {
class DataGrid;
}
namespace crt {
class CheckBox;
class ComboBox;
class Frame;
class HScrollBar;
class OptionButton;
class PictureBox;
class TextBox;
}

class frmSettings : public QDialog {
    Q_OBJECT
public:
    explicit frmSettings(QWidget* parent = nullptr);

    void GetDataGrid(ado::DataGrid* grid);

    std::array<crt::Frame*, 3> Frame1{};
    std::array<QLabel*, 2> Label1{};
    crt::ComboBox* cboColumnList = nullptr;
    crt::TextBox* txtColCaption = nullptr;
    std::array<crt::OptionButton*, 2> optPrintOrientation{};
    crt::CheckBox* chkShowPage = nullptr;
    crt::CheckBox* chkHeader = nullptr;
    crt::CheckBox* chkAutoRefresh = nullptr;
    crt::HScrollBar* HSrlTimerSec = nullptr;
    QLabel* lblTimerSec = nullptr;
    crt::PictureBox* picCmdPanel = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void cboColumnList_Click();
    void chkAutoRefresh_Click();
    void HSrlTimerSec_Change();
    void cmdApply_Click();

    ado::DataGrid* m_grid = nullptr;
};
