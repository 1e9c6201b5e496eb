#pragma once
// RecipeMngr: the recipe manager control. A grid on a database record source
// in which the operator edits records under the privilege level the page
// passes in, and selects one recipe, whose values the page then reads from
// Column001..Column1000.
//
// Constituents are public members, named as the control's designer named
// them; the control owns them as Qt children. Geometry is twips.
// Implementation by concern: RecipeMngr.cpp (shell, layout, appearance,
// bag), RecipeMngrData.cpp (record source and data commands),
// RecipeMngrGuard.cpp (privilege guard), RecipeMngrSelect.cpp (selection and
// hand-over), RecipeMngrInterface.cpp (the dispatch table).

#include "Control.h"
#include "OleColor.h"
#include "StdFont.h"

#include <QStringList>

#include <array>

class CommandButton;
class QLabel;

namespace ado {
class DataControl;
class DataGrid;
}
namespace crt {
class PictureBox;
class TextBox;
class Timer;
}

class RecipeMngr : public crt::Control {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 1000;
    static constexpr double kBarHeight = 780;
    static constexpr double kDesignedWidth = 12540, kDesignedHeight = 4995;
    static constexpr double kButtonWidth = 780;

    explicit RecipeMngr(QWidget* parent = nullptr);
    ~RecipeMngr() override;

    const crt::DispatchTable& dispatchTable() const override;
    void ReadProperties(crt::PropertyBag& bag) override;
    void WriteProperties(crt::PropertyBag& bag) override;

    // --- shell
    qint32 MenuPosition() const { return m_MenuPosition; }
    void setMenuPosition(qint32 value);
    bool ShowMenuBar() const { return m_ShowMenuBar; }
    void setShowMenuBar(bool value);
    qint32 BorderStyle() const { return borderStyle(); }
    void setBorderStyleProperty(qint32 value);
    crt::OleColor BackColor() const { return m_gridBackColor; }
    void setBackColor(crt::OleColor color);
    crt::OleColor ForeColor() const { return m_gridForeColor; }
    void setForeColor(crt::OleColor color);
    crt::FontRef Font() const { return m_gridFont; }
    void setFont(crt::FontRef font);
    crt::FontRef HeadFont() const { return m_gridHeadFont; }
    void setHeadFont(crt::FontRef font);
    QString Caption() const;
    void setCaption(const QString& caption);
    qint16 VisibleRows() const;
    void setDataGridWidth(qint16 width);
    void setDataGridHeight(qint16 height);
    void PrintTable();

    // Grid geometry, twips.
    double gridTop() const { return m_gridTop; }
    double gridWidth() const { return m_gridWidth; }
    double gridHeight() const { return m_gridHeight; }

    // --- record source and data commands
    qint32 CommandType() const { return m_CommandType; }
    void setCommandType(qint32 type);
    QString DBConString1() const { return m_DBConString1; }
    void setDBConString1(const QString& text);
    QString DBProvider() const { return m_DBProvider; }
    void setDBProvider(const QString& text);
    QString RecordSource1() const { return m_RecordSource1; }
    void setRecordSource1(const QString& text);
    QString StoredProcName() const { return m_StoredProcName; }
    void setStoredProcName(const QString& text);
    QString StoredProcArgs() const { return m_StoredProcArgs; }
    void setStoredProcArgs(const QString& text);
    bool ShowErrorMsg() const { return m_ShowErrorMsg; }
    void setShowErrorMsg(bool value);
    qint32 ColumnCount() const;
    qint32 RecordCount() const;
    qint16 DataEditMode() const;
    void Refresh();
    void Update();
    void UpdateBatch();
    bool Supports(const QString& supportCons) const;
    bool DataChanged() const { return m_DataChanged; }

    // --- privilege guard
    qint16 Privilege() const { return m_Privilege; }
    void setPrivilege(qint16 value);
    qint16 AccessPrivilege() const { return m_AccessPrivilege; }
    void setAccessPrivilege(qint16 value);
    bool EditCancelled() const { return m_EditCancelled; }
    QString SavedCellText() const { return m_SavedCellText; }

    // --- selection and hand-over
    void SelectRecipe(qint16 index);
    qint16 LockDownLoad() const { return m_LockDownLoad; }
    void setLockDownLoad(qint16 value);
    bool ShowConfirmMsg() const { return m_ShowConfirmMsg; }
    void setShowConfirmMsg(bool value);
    bool Click2SelectRecipe() const { return m_Click2SelectRecipe; }
    void setClick2SelectRecipe(bool value);
    QString Column(int number) const { return m_RecipeValues[size_t(number - 1)]; }

    // --- columns, filter and settings of the operator
    qint16 SelectedColumn() const { return m_SelectedColumn; }
    QString SortOrder() const { return m_SortOrder; }

    // --- constituents
    crt::PictureBox* picMenuBar = nullptr;
    QLabel* imgToggleHelp = nullptr;
    CommandButton* cmdFilter = nullptr;
    crt::PictureBox* picFilterON = nullptr;
    CommandButton* cmdSelect = nullptr;
    CommandButton* cmdHide = nullptr;
    CommandButton* cmdRestore = nullptr;
    CommandButton* cmdPrint = nullptr;
    CommandButton* cmdSettings = nullptr;
    CommandButton* cmdUpdate = nullptr;
    CommandButton* cmdRefresh = nullptr;
    std::array<CommandButton*, 4> cmdScroll{};
    crt::TextBox* txtToolHelp = nullptr;
    ado::DataGrid* dbgRecipeTable = nullptr;
    ado::DataControl* Adodc1 = nullptr;
    crt::Timer* Timer1 = nullptr;

signals:
    void RecipeSelected();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // F1 on a focused button with a help context opens that topic of the
    // control's help file.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createConstituents();
    void Initialize();
    void Layout();
    void ApplyMenuPosition();
    void ApplyMenuBarVisibility();
    void placeGrid();
    void placeToolHelp(double top);
    void applyGridFont();
    void applyGridHeadFont();

    void OpenRecordSource();
    bool hasPendingEdits() const;
    void BindDataGrid();
    void SetDataChanged(bool value);

    void onGridKeyDown(int keyCode, int shift);
    void onGridBeforeColUpdate(int col, const QVariant& oldValue, bool* cancel);
    void onGridChange();
    void onGridRowWritten();
    void onGridBeforeDelete(bool* cancel);
    void onGridBeforeInsert(bool* cancel);
    void onGridError(int dataError, int* response);
    void onGridClick();
    bool refused() const { return m_Privilege < m_AccessPrivilege; }

    void PassSelectedRecipe(qint16 index);

    // Grid columns, scrolling and help (RecipeMngrColumns.cpp).
    void connectOperatorTools();
    void dbgRecipeTable_HeadClick(int colIndex);
    void cmdHide_Click();
    void cmdRestore_Click();
    void dbgRecipeTable_DblClick();
    void dbgRecipeTable_DragDrop(int x);
    void cmdScroll_Click(int index);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Filter builder (RecipeMngrFilter.cpp).
    void cmdFilter_Click();
    void picFilterON_Click();
    void followFilter();

    // Table printing (RecipeMngrPrint.cpp).
    void PrintPageFooter(float& margin, float& linePos);

    // Settings and automatic refresh (RecipeMngrSettings.cpp).
    void cmdSettings_Click();
    void Timer1_Timer();

    // Member state, as the control's designer named it.
    QString m_DBConString1;
    qint32 m_CommandType = 8;
    QString m_RecordSource1;
    QString m_StoredProcName;
    QString m_StoredProcArgs;
    QString m_DBProvider;
    qint32 m_MenuPosition = 1;
    bool m_ShowMenuBar = true;
    qint16 m_Privilege = 0;
    qint16 m_AccessPrivilege = 0;
    qint16 m_LockDownLoad = 0;
    bool m_ShowConfirmMsg = false;
    bool m_ShowErrorMsg = false;
    bool m_Click2SelectRecipe = false;
    qint16 m_SelectedColumn = -1;
    QString m_SortOrder;
    qint16 m_selectedBeforeHeadClick = -1;   // SelectedColumn before the last header click
    bool m_DataChanged = false;
    bool m_EditCancelled = false;
    QString m_SavedCellText;
    bool m_CanAddNew = false;
    bool m_CanDelete = false;
    bool m_CanUpdate = false;
    bool m_CanUpdateBatch = false;
    std::vector<QString> m_RecipeValues = std::vector<QString>(kColumnCount);

    // The cell whose text SavedCellText holds (absolute row, column).
    int m_savedCellRow = -1;
    int m_savedCellCol = -1;

    // Held for the grid, which knows neither OLE colours nor font objects.
    crt::OleColor m_gridBackColor = 0xFFFFFF;
    crt::OleColor m_gridForeColor = 0;
    crt::FontRef m_gridFont;
    crt::FontRef m_gridHeadFont;
    QMetaObject::Connection m_fontConnection;
    QMetaObject::Connection m_headFontConnection;

    // Grid placement, twips; align 1 docks it at the top, 2 at the bottom.
    double m_gridTop = 3150;
    double m_gridWidth = 12540;
    double m_gridHeight = 1845;
    int m_gridAlign = 2;
};
