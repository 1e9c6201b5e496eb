#pragma once
// RuroVizur: the meter control. One process value on a self-drawn dial with
// needle, scale, title ribbon, numeric reading and unit label; the title
// flashes on alarms until they are acknowledged.
//
// The control owns its constituents (Qt children). The scale is painted once
// into the dial picture's persistent image whenever a property that shapes it
// changes; a new Value only formats the reading and moves the Needle line,
// which the dial picture's windowless layer paints over that image. Out of
// view (its ancestors clip all of it) a new Value only sets the reading's
// text; the Needle follows before the dial's next paint.
//
// Property accessors are named after the interface: `NumMajorDiv()` gets,
// `letNumMajorDiv(v)` lets and `setCaptionFont(f)` sets an object by
// reference. Lets follow the interface's rules: values out of range are
// ignored, BorderStyle refuses with error 380, 16-bit conversions overflow
// with error 6 (crt::RuntimeError).

#include "AlarmDisplay.h"
#include "RotateCenter.h"
#include "ScaleSettings.h"

#include <Control.h>
#include <OleColor.h>

namespace crt {
class Image;
class Label;
class Line;
class PictureBox;
class Shape;
class TextBox;
class Timer;
class WindowlessLayer;
}

namespace Dialvo {

class RuroVizur : public crt::Control
{
    Q_OBJECT
public:
    explicit RuroVizur(QWidget *parent = nullptr);
    ~RuroVizur() override;

    static const crt::DispatchTable &interfaceTable();
    const crt::DispatchTable &dispatchTable() const override { return interfaceTable(); }

    void ReadProperties(crt::PropertyBag &bag) override;
    void WriteProperties(crt::PropertyBag &bag) override;

    // The interface _RuroVizur, in its order.
    bool Enabled() const { return m_enabled; }
    void letEnabled(bool on);
    bool AlarmFlashEnabled() const { return m_alarmFlashEnabled; }
    void letAlarmFlashEnabled(bool on);
    bool AlarmAck() const { return m_alarmAck; }
    void letAlarmAck(bool on);
    bool AlarmHighHigh() const { return m_alarmHighHigh; }
    void letAlarmHighHigh(bool on);
    bool AlarmHigh() const { return m_alarmHigh; }
    void letAlarmHigh(bool on);
    bool AlarmLow() const { return m_alarmLow; }
    void letAlarmLow(bool on);
    bool AlarmLowLow() const { return m_alarmLowLow; }
    void letAlarmLowLow(bool on);
    qint32 AlarmLowerBoundary() const { return m_alarmLowerBoundary; }
    void letAlarmLowerBoundary(qint32 value);
    qint32 AlarmUpperBoundary() const { return m_alarmUpperBoundary; }
    void letAlarmUpperBoundary(qint32 value);
    crt::OleColor AlarmFlashColor() const { return m_alarmFlashColor; }
    void letAlarmFlashColor(crt::OleColor color);
    qint32 CaptionAlignment() const;
    void letCaptionAlignment(qint32 alignment);
    qint32 CaptionBorder() const;
    void letCaptionBorder(qint32 border);
    bool CaptionVisible() const { return m_captionVisible; }
    void letCaptionVisible(bool on);
    QString Caption() const;
    void letCaption(const QString &text);
    QString MeterTipText() const { return m_meterTipText; }
    void letMeterTipText(const QString &text);
    QString EngUnit() const;
    void letEngUnit(const QString &text);
    qint32 EngUnitPosition() const { return m_engUnitPosition; }
    void letEngUnitPosition(qint32 position);
    crt::OleColor EngUnitColor() const;
    void letEngUnitColor(crt::OleColor color);
    crt::FontRef EngUnitFont() const;
    void letEngUnitFont(const crt::FontRef &font);
    crt::FontRef CaptionFont() const;
    void setCaptionFont(const crt::FontRef &font);
    crt::FontRef ReadingFont() const;
    void setReadingFont(const crt::FontRef &font);
    crt::FontRef LabelFont() const;
    void setLabelFont(const crt::FontRef &font);
    bool LabelOutside() const { return m_scale.labelOutside; }
    void letLabelOutside(bool on);
    qint16 LabelOffset() const { return m_scale.labelOffset; }
    void letLabelOffset(qint16 percent);
    crt::OleColor CaptionForeColor() const;
    void letCaptionForeColor(crt::OleColor color);
    crt::OleColor CaptionBackColor() const { return m_captionRestColor; }
    void letCaptionBackColor(crt::OleColor color);
    qint32 BorderStyle() const;
    void letBorderStyle(qint32 style);
    crt::OleColor BackColor() const;
    void letBackColor(crt::OleColor color);
    crt::OleColor LabelColor() const;
    void letLabelColor(crt::OleColor color);
    crt::OleColor ForeColor() const { return m_foreColor; }
    void letForeColor(crt::OleColor color);
    qint16 NumMajorDiv() const { return m_scale.numMajorDiv; }
    void letNumMajorDiv(qint16 count);
    qint16 NumMinorDiv() const { return m_scale.numMinorDiv; }
    void letNumMinorDiv(qint16 count);
    crt::OleColor ScaleColor() const { return m_scaleColor; }
    void letScaleColor(crt::OleColor color);
    crt::OleColor MinorDivColor() const { return m_minorDivColor; }
    void letMinorDivColor(crt::OleColor color);
    crt::OleColor MajorDivColor() const { return m_majorDivColor; }
    void letMajorDivColor(crt::OleColor color);
    crt::OleColor NeedleColor() const;
    void letNeedleColor(crt::OleColor color);
    qint16 NeedleWidth() const;
    void letNeedleWidth(qint16 width);
    bool ManualAdjustment() const { return m_manualAdjustment; }
    void letManualAdjustment(bool on);
    float Xmid() const { return m_scale.pivot.xmid; }
    void letXmid(float x);
    float Ymid() const { return m_scale.pivot.ymid; }
    void letYmid(float y);
    qint32 NeedleLength() const { return m_needleLength; }
    void letNeedleLength(qint32 length);
    qint32 RotateDirection() const { return m_scale.rotateDirection; }
    void letRotateDirection(qint32 direction);
    qint32 RotateCenter() const { return m_rotateCenter; }
    void letRotateCenter(qint32 code);
    qint32 MaxValue() const { return m_scale.maxValue; }
    void letMaxValue(qint32 value);
    qint32 MinValue() const { return m_scale.minValue; }
    void letMinValue(qint32 value);
    float Value() const { return m_value; }
    void letValue(float value);
    qint16 DegreeStart() const;
    void letDegreeStart(qint16 degrees);
    qint16 DegreeEnd() const;
    void letDegreeEnd(qint16 degrees);
    qint32 ValueFormat() const { return m_valueFormat; }
    void letValueFormat(qint32 format);
    void Refresh();
    crt::PictureRef MouseIcon() const { return mouseIcon(); }
    void setMouseIconProperty(const crt::PictureRef &icon);
    qint32 MousePointer() const { return mousePointer(); }
    void letMousePointer(qint32 code);

    // What the layout and drawing have made of the face; for the host's
    // tests and the benchmarks.
    float dialRadius() const { return m_scale.pivot.dialRadius; }
    qint16 degreeStartTenths() const { return m_scale.degreeStart; }
    qint16 degreeEndTenths() const { return m_scale.degreeEnd; }
    QString readingText() const;
    QString readingFormat() const { return m_readingFormat; }
    crt::OleColor titleBackColor() const;
    bool flashTimerOn() const;
    bool alarmIconVisible() const;
    bool isShownFlag() const { return m_isShown; }
    int scaleDrawCount() const { return m_scaleDrawCount; }

    crt::PictureBox &picRuroVizur() const { return *m_pic; }
    crt::TextBox &txtTitle() const { return *m_title; }
    crt::TextBox &txtReading() const { return *m_reading; }
    crt::Timer &Timer1() const { return *m_timer; }
    crt::Image &imgAlarm() const { return *m_alarmIcon; }
    crt::Image &imgVexoraLogo() const { return *m_logo; }
    crt::Label &lblEngUnit() const { return *m_engUnit; }
    crt::Shape &shpPannel() const { return *m_panel; }
    crt::Line &Needle() const { return *m_needle; }
    crt::Shape &NeedleHead() const { return *m_needleHead; }

signals:
    void Acknowledge();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFace();
    void connectRelays();
    void dockDial();

    // Layout and drawing of the dial.
    void Resize();
    void Show();
    void CalcRotateCenter();
    void PlaceEngUnit();
    void DrawScale();
    void MoveNeedle(float value);
    QRect needleSwingRows() const;
    void UpdateAlarmDisplay();
    void SetValueFormat();
    void applyMeterTipText();
    void showReading();
    void Timer1Timer();
    void imgAlarmDblClick();

    // Members of the instance.
    bool m_enabled = true;
    bool m_captionVisible = true;
    bool m_isShown = false;
    qint16 m_engUnitPosition = 0;
    float m_defaultXmid = 0;
    float m_defaultYmid = 0;
    qint32 m_needleLength = 0;
    bool m_manualAdjustment = false;
    qint32 m_rotateCenter = 6;
    ScaleSettings m_scale;
    float m_value = 0;
    crt::OleColor m_scaleColor = 0;
    crt::OleColor m_majorDivColor = 0;
    crt::OleColor m_minorDivColor = 0;
    crt::OleColor m_foreColor = 0;
    QString m_meterTipText;
    qint32 m_valueFormat = 0;
    QString m_readingFormat;
    bool m_alarmFlashEnabled = false;
    bool m_alarmAck = false;
    bool m_alarmHighHigh = false;
    bool m_alarmHigh = false;
    bool m_alarmLow = false;
    bool m_alarmLowLow = false;
    qint32 m_alarmLowerBoundary = 0;
    qint32 m_alarmUpperBoundary = 0;
    crt::OleColor m_alarmFlashColor = 0xFFFF;
    crt::OleColor m_captionRestColor = 0xFF0000;
    int m_scaleDrawCount = 0;
    bool m_needleBehind = false;  // the value changed out of view

    // Constituents, owned as Qt children.
    crt::TextBox *m_title = nullptr;
    crt::PictureBox *m_pic = nullptr;
    crt::WindowlessLayer *m_dialLayer = nullptr;
    crt::Timer *m_timer = nullptr;
    crt::TextBox *m_reading = nullptr;
    crt::Image *m_logo = nullptr;
    crt::Image *m_alarmIcon = nullptr;
    crt::Label *m_engUnit = nullptr;
    crt::Shape *m_panel = nullptr;
    crt::Line *m_needle = nullptr;
    crt::Shape *m_needleHead = nullptr;
};

} // namespace Dialvo
