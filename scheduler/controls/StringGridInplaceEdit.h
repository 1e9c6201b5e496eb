#pragma once
// The cell editor of TImpStringgrid and its pick list.
//
// The grid has one editor for all cells. Taking a cell sets its edit style from
// the column's ButtonStyle: plain, an ellipsis button (fires the grid's
// OnElippsisclicked) or a drop-down button opening a TPopupListbox filled from
// the column's PickList (rewritable by the grid's OnPicklistDropdown). The button
// sits at the right edge of the editor, as wide as a vertical scroll bar.
// The pick list is a tool window that never takes the focus: the editor keeps it
// and hands the keys to the open list.

#include <QLineEdit>
#include <QListWidget>

class TImpStringgrid;
class TImpGridInplaceEdit;

// The pick list; its typed characters select by incremental search.
class TPopupListbox : public QListWidget {
    Q_OBJECT
public:
    explicit TPopupListbox(TImpGridInplaceEdit* editor);

    QString SearchText() const { return m_searchText; }
    int itemHeight() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TImpGridInplaceEdit* m_editor;
    QString m_searchText;
    quint32 m_searchTime = 0;
};

class TImpGridInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    enum TEditStyle { esSimple, esEllipsis, esPickList };

    explicit TImpGridInplaceEdit(TImpStringgrid* grid);
    ~TImpGridInplaceEdit() override;

    TImpStringgrid* Grid() const { return m_grid; }
    TEditStyle EditStyle() const { return m_editStyle; }
    void setEditStyle(TEditStyle value);
    int ButtonWidth() const { return m_buttonWidth; }
    // The button area at the right edge; empty for the plain style.
    QRect ButtonRect() const;
    TPopupListbox* PickList() const { return m_pickList; }
    TPopupListbox* ActiveList() const { return m_activeList; }
    bool ListVisible() const { return m_listVisible; }
    bool Pressed() const { return m_pressed; }

    // Takes the grid's current cell: style from its column, then its text.
    void UpdateContents();
    void DropDown();
    void CloseUp(bool Accept);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TPopupListbox;

    void TrackButton(const QPoint& point);
    void StopTracking();
    void ListMouseUp(Qt::MouseButton button, const QPoint& point);
    void applyEditRect();
    void forwardToList(QMouseEvent* event);
    void paintButton(QPainter& painter) const;
    void fireEllipsis();

    TImpStringgrid* m_grid;
    int m_buttonWidth;
    TPopupListbox* m_pickList = nullptr;   // Qt child of the editor, made on first need
    TPopupListbox* m_activeList = nullptr;
    TEditStyle m_editStyle = esEllipsis;
    bool m_listVisible = false;
    bool m_tracking = false;
    bool m_pressed = false;
    bool m_listHasMouse = false;           // a drag from the button went on into the list
    bool m_loading = false;
};
