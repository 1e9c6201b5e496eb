#pragma once
// TTimeEdit: a time of day "HH:MM" with one spin button for the hours and one
// for the minutes at its right edge. Each part has its own bounds and step and
// wraps around at them; neither part carries into the other.
//
// With typing switched off (EditorEnabled false, the initial state) the text
// changes only through the spin buttons, the Up and Down keys and
// setValueHour/setValueMin: the underlying line edit is then read-only, so no
// key, cut, paste, undo, drop or context-menu action reaches the text.
// The spin buttons are children of the edit and owned by it.

#include <QLineEdit>

class QToolButton;

// Two stacked arrow buttons; up and down clicks are reported as signals.
class TSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButton(QWidget* parent);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void upClick();
    void downClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

class TTimeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TTimeEdit(QWidget* parent = nullptr);
    ~TTimeEdit() override;

    int ValueHour() const;
    void setValueHour(int value);
    int ValueMin() const;
    void setValueMin(int value);

    int MinValueHour() const { return m_minValueHour; }
    void setMinValueHour(int value) { m_minValueHour = value; }
    int MaxValueHour() const { return m_maxValueHour; }
    void setMaxValueHour(int value) { m_maxValueHour = value; }
    int MinValueMin() const { return m_minValueMin; }
    void setMinValueMin(int value) { m_minValueMin = value; }
    int MaxValueMin() const { return m_maxValueMin; }
    void setMaxValueMin(int value) { m_maxValueMin = value; }
    int IncrementHour() const { return m_incrementHour; }
    void setIncrementHour(int value) { m_incrementHour = value; }
    int IncrementMin() const { return m_incrementMin; }
    void setIncrementMin(int value) { m_incrementMin = value; }

    bool EditorEnabled() const { return m_editorEnabled; }
    void setEditorEnabled(bool value);
    // The edit's own ReadOnly property: buttons and arrow keys beep instead of stepping.
    bool isReadOnlyTime() const { return m_readOnly; }
    void setReadOnlyTime(bool value);
    bool AutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool value) { m_autoSelect = value; }

    int CheckValueHour(int value) const;
    int CheckValueMin(int value) const;

    TSpinButton* hourButton() const { return m_hourButton; }
    TSpinButton* minuteButton() const { return m_minuteButton; }

    // The lowest height at which the text still fits; lower heights grow back.
    int minimumTimeHeight() const;

    virtual bool IsValidTimeChar(QChar key) const;
    virtual void UpClickHour();
    virtual void DownClickHour();
    virtual void UpClickMin();
    virtual void DownClickMin();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void applyEditable();
    void placeButtons();
    void setParts(int hour, int minute);

    int m_minValueHour = 0;
    int m_maxValueHour = 23;
    int m_minValueMin = 0;
    int m_maxValueMin = 59;
    int m_incrementHour = 1;
    int m_incrementMin = 1;
    TSpinButton* m_hourButton;
    TSpinButton* m_minuteButton;
    bool m_editorEnabled = false;
    bool m_readOnly = false;
    bool m_autoSelect = true;
};
