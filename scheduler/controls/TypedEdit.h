#pragma once
// TEditN: a one-line edit that knows the kind of value it holds.
//
// It filters typed keys by its EditType, keeps ValueInteger and ValueFloat up
// to date while the text changes, completes and pads the text when the focus
// leaves, changes colours with the focus, brings back the text of entry on
// Escape, moves on with a chosen key, and has an overwrite mode (the Insert key
// toggles it for every edit, as the keyboard's toggle does).
// A text wider than the edit is shown whole in a hint: all edits share one
// THintController, whose timer a test drives through TimerTick().

#include <QDateTime>
#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <vector>

enum TEditTypes { etString, etInteger, etFloat, etDate, etTime };
enum TEditAlign { etAlignRight, etAlignLeft, etAlignCenter, etAlignNone, etAlignValue };

class TEditN : public QLineEdit {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TEditN(QWidget* parent = nullptr);
    ~TEditN() override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnChange;

    QColor Color() const;
    void setColor(const QColor& value);
    QColor FontColor() const;
    void setFontColor(const QColor& value);

    QColor ColorOnFocus() const { return m_colorOnFocus; }
    void setColorOnFocus(const QColor& value) { m_colorOnFocus = value; }
    QColor ColorOnNotFocus() const { return m_colorOnNotFocus; }
    void setColorOnNotFocus(const QColor& value) { m_colorOnNotFocus = value; }
    QColor FontColorOnFocus() const { return m_fontColorOnFocus; }
    void setFontColorOnFocus(const QColor& value) { m_fontColorOnFocus = value; }
    QColor FontColorOnNotFocus() const { return m_fontColorOnNotFocus; }
    void setFontColorOnNotFocus(const QColor& value) { m_fontColorOnNotFocus = value; }
    QColor FontColorOnOverWrite() const { return m_fontColorOnOverWrite; }
    void setFontColorOnOverWrite(const QColor& value) { m_fontColorOnOverWrite = value; }
    TEditTypes EditType() const { return m_editType; }
    void setEditType(TEditTypes value) { m_editType = value; }
    QChar EditKeyByTab() const { return m_editKeyByTab; }
    void setEditKeyByTab(QChar value) { m_editKeyByTab = value; }
    TEditAlign EditAlign() const { return m_editAlign; }
    void setEditAlign(TEditAlign value);
    int EditLengthAlign() const { return m_editLengthAlign; }
    void setEditLengthAlign(int value) { m_editLengthAlign = value; }
    int EditPrecision() const { return m_editPrecision; }
    void setEditPrecision(int value) { m_editPrecision = value; }
    double ValueFloat() const { return m_valueFloat; }
    void setValueFloat(double value) { m_valueFloat = value; }
    int ValueInteger() const { return m_valueInteger; }
    void setValueInteger(int value) { m_valueInteger = value; }
    QDateTime ValueDate() const { return m_valueDate; }
    void setValueDate(const QDateTime& value) { m_valueDate = value; }
    QDateTime ValueTime() const { return m_valueTime; }
    void setValueTime(const QDateTime& value) { m_valueTime = value; }
    bool TimeSeconds() const { return m_timeSeconds; }
    void setTimeSeconds(bool value) { m_timeSeconds = value; }
    bool FirstCharUpper() const { return m_firstCharUpper; }
    void setFirstCharUpper(bool value) { m_firstCharUpper = value; }
    QString FirstCharUpList() const { return m_firstCharUpList; }
    void setFirstCharUpList(const QString& value) { m_firstCharUpList = value; }
    int WidthOnFocus() const { return m_widthOnFocus; }
    void setWidthOnFocus(int value) { m_widthOnFocus = value; }
    bool TextHint() const { return m_textHint; }
    void setTextHint(bool value) { m_textHint = value; }
    // The most characters typing may give (0: no limit); the text itself is
    // never cut, unlike QLineEdit::maxLength.
    int lengthLimit() const { return m_lengthLimit; }
    void setLengthLimit(int value) { m_lengthLimit = value; }

    // The keyboard's Insert toggle, shared by all edits.
    static bool InsertKeyState();
    static void setInsertKeyState(bool on);

    void ShowValue();
    void SetIntegerText(int Value);
    // Shows the whole text in the hint when it does not fit; true when it does not.
    virtual bool CheckHint(const QPoint& cursorPos);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void DoEnter();
    void DoExit();
    void Change();
    // The typed character after the rules of the edit type; a null char types nothing.
    QChar FilterKey(QChar key);
    void CompleteDate();
    void CompleteTime();
    void hideOwnHint();
    bool noLengthLimit() const;

    QColor m_colorOnFocus;
    QColor m_colorOnNotFocus;
    QColor m_fontColorOnFocus;
    QColor m_fontColorOnNotFocus;
    QColor m_fontColorOnOverWrite;
    TEditTypes m_editType = etString;
    QChar m_editKeyByTab = QChar(9);
    TEditAlign m_editAlign = etAlignNone;
    int m_editLengthAlign = 0;
    int m_editPrecision = 0;
    double m_valueFloat = 0;
    int m_valueInteger = 0;
    QDateTime m_valueDate;
    QDateTime m_valueTime;
    bool m_timeSeconds = false;
    bool m_firstCharUpper = false;
    QString m_firstCharUpList = QStringLiteral(" (");
    int m_widthOnFocus = 0;
    bool m_textHint = true;
    int m_lengthLimit = 0;

    QString m_textAtEntry;
    int m_widthBeforeFocus = 0;
    QChar m_decimalSeparator;
    QChar m_dateSeparator;
    QChar m_timeSeparator;
    QString m_cleaned;
    bool m_inChange = false;
};

// The one hint window of all TEditN: shows a control's whole text on the
// second timer tick after the control asked for it.
class THintController : public QWidget {
    Q_OBJECT
public:
    using THintProc = std::function<bool(const QPoint& cursorPos)>;
    enum State { Idle = 0, Waiting = 1, Shown = 2 };

    THintController();

    void Register(QWidget* control, THintProc callback);
    void Unregister(QWidget* control);
    void Request(QWidget* control);
    void HideHint();
    // The component library's hint activation: the text in that screen rectangle.
    void ActivateHint(const QRect& rect, const QString& text);
    void TimerTick();

    QWidget* CurrentControl() const { return m_current; }
    State HintState() const { return m_state; }
    QString Caption() const { return m_caption; }
    QTimer& Timer() { return m_timer; }
    int RegisteredCount() const { return int(m_controls.size()); }
    // The hint of that control is shown and lies under the pointer.
    bool CoversPointer(const QWidget* control) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Show();

    std::vector<QWidget*> m_controls;
    std::vector<THintProc> m_callbacks;   // entry i belongs to control i
    QTimer m_timer;
    int m_counter = 0;
    QWidget* m_current = nullptr;
    State m_state = Idle;
    QString m_caption;
    QPoint m_shownAt;   // the pointer when the hint was shown
};

// The process-wide controller, made on first use and kept until the process ends.
THintController& HintController();
