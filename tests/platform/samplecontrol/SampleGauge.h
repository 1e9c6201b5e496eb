#pragma once
// SampleCtl.Gauge: a small control that uses every piece of the runtime, so
// that the runtime and pagehost are tested end to end before the real
// controls exist. Title box (Caption, Font), dial picture with drawing
// (BackColor, ForeColor, LabelFont, Draw), windowless unit label, logo
// image, panel shape and needle line, a reading box (Value in ValueFormat,
// raising Change), a timer (Interval, raising Tick), a message box (Ask), the
// printer (PrintOut), a modal form (ShowSettings), the beep (a "!" typed
// into the title), a generated family (Item001..Item050) and an event of
// its own with a by-reference argument (Alarm).

#include "Control.h"
#include "Image.h"
#include "Label.h"
#include "Line.h"
#include "PictureBox.h"
#include "Shape.h"
#include "TextBox.h"
#include "Timer.h"

class SampleGauge : public crt::Control {
    Q_OBJECT
public:
    explicit SampleGauge(QWidget* parent = nullptr);
    const crt::DispatchTable& dispatchTable() const override;

    void ReadProperties(crt::PropertyBag& bag) override;
    void WriteProperties(crt::PropertyBag& bag) override;

    QString caption() const { return m_title->text(); }
    void setCaption(const QString& text);
    float value() const { return m_value; }
    void setValue(float value);
    qint32 valueFormat() const { return m_valueFormat; }
    void setValueFormat(qint32 format);
    qint16 maxValue() const { return m_maxValue; }
    void setMaxValue(qint16 value);
    qint16 level() const { return m_level; }
    void setLevel(qint32 value);
    qint16 dialBorder() const { return m_dial->borderStyle(); }
    void setDialBorder(qint16 style);
    crt::OleColor backColor() const { return m_dial->backColor(); }
    void setBackColor(crt::OleColor color);
    crt::OleColor foreColor() const { return m_dial->foreColor(); }
    void setForeColor(crt::OleColor color);
    crt::FontRef font() const { return m_title->font(); }
    void setFont(crt::FontRef font);
    crt::FontRef labelFont() const { return m_dial->font(); }
    void setLabelFont(crt::FontRef font);
    crt::PictureRef picture() const { return m_logo->picture(); }
    void setPicture(crt::PictureRef picture);
    QString unit() const { return m_unit->caption(); }
    void setUnit(const QString& unit);
    qint32 interval() const { return m_timer->interval(); }
    void setInterval(qint32 ms);
    bool showBorder() const { return borderStyle() == 1; }
    void setShowBorder(bool on);
    qint32 ticks() const { return m_ticks; }

    void Draw();
    qint16 Ask(const QString& prompt);
    void PrintOut();
    bool ShowSettings();  // a modal form through the seam

    crt::PictureBox* dial() const { return m_dial; }
    crt::TextBox* title() const { return m_title; }
    crt::TextBox* reading() const { return m_reading; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutFace();
    void onTick();

    crt::TextBox* m_title;
    crt::PictureBox* m_dial;
    crt::TextBox* m_reading;
    crt::Label* m_unit;
    crt::Image* m_logo;
    crt::Shape* m_panel;
    crt::Line* m_needle;
    crt::Timer* m_timer;
    float m_value = 0;
    qint32 m_valueFormat = 0;
    qint16 m_maxValue = 100;
    qint16 m_level = 0;
    qint32 m_ticks = 0;
};
