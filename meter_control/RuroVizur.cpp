/*
 * Builds a needle meter: a title box above a dial picture docked to the bottom, which holds a
 * panel, logo, alarm icon, unit label, needle line, hub and reading box. Property setters store
 * into m_scale or the child items, then usually recompute the pivot with CalcRotateCenter, redraw
 * with DrawScale (which also moves the needle) and raise PropertyChanged. Resize lays out the face
 * through layoutFace, but the pivot, scale and unit label follow only after Show has set
 * m_isShown. letValue writes the reading and moves the needle in a single folded repaint, or
 * defers the needle to the next dial paint while the control is out of view.
 */
#include "RuroVizur.h"

#include "EngUnitPlacement.h"
#include "FaceLayout.h"
#include "MeterBitmaps.h"
#include "NeedleMap.h"
#include "ReadingFormat.h"
#include "ScaleDrawCache.h"
#include "ScaleEngine.h"

#include <Image.h>
#include <Label.h>
#include <Line.h>
#include <Numeric.h>
#include <PictureBox.h>
#include <RuntimeError.h>
#include <Shape.h>
#include <TextBox.h>
#include <Timer.h>
#include <Twips.h>
#include <ViewClip.h>
#include <WindowlessLayer.h>

#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace Dialvo {

namespace {

// Event number passed to raiseEvent when the alarm icon is double-clicked.
constexpr qint32 AcknowledgeEvent = 1;

// Designed places of the constituents, twips; those inside the dial relative to it.
constexpr double DesignedWidth = 2160;
constexpr double DesignedHeight = 1860;
// The dial starts 1860 − 1500 = 360 twips below the top, which leaves a strip for the 315-twip
// title.
constexpr double DesignedDialHeight = 1500;

// Copies a windowless item's left, top, width and height, as the item reports them, into a
// TwipRect for the face layout.
TwipRect rectOf(const crt::WindowlessControl &item)
{
    return {float(item.left()), float(item.top()), float(item.width()), float(item.height())};
}

// The same for windowed children, read through their twip accessors.
template <class W>
TwipRect rectOfWindow(const W &widget)
{
    return {float(widget.leftTwips()), float(widget.topTwips()), float(widget.widthTwips()),
            float(widget.heightTwips())};
}

// Collects the repaints of a host's windowless items and asks, when it ends,
// for one repaint of a rectangle that holds them and the area given. The
// dial paints all of it: what the window holds around the change may be stale
// (on X11 a scroll moves the pixels on the server only, and a sibling hidden
// meanwhile asks for its part of the same repaint).
class OneRepaint
{
public:
    // Holding the layer's updates collects the repaints its items ask for during this object's
    // scope instead of sending them.
    explicit OneRepaint(crt::WindowlessLayer &layer) : m_layer(layer)
    {
        m_layer.holdUpdates();
    }
    // The released region and any included area are merged into one bounding rectangle. The band
    // stretches only its rows. The cover trims the top only when it spans the area's full width
    // and ends above its bottom, so the result stays one rectangle. For example, area rows 10..80
    // under a full-width cover over rows 0..30 start at row 31.
    ~OneRepaint()
    {
        QRect area = (m_layer.releaseUpdates() + m_also).boundingRect();
        if (area.isEmpty())
            return;
        if (!m_band.isEmpty()) {
            area.setTop(std::min(area.top(), m_band.top()));
            area.setBottom(std::max(area.bottom(), m_band.bottom()));
        }
        if (!m_coveredAbove.isEmpty() && m_coveredAbove.left() <= area.left()
            && m_coveredAbove.right() >= area.right() && m_coveredAbove.bottom() < area.bottom())
            area.setTop(std::max(area.top(), m_coveredAbove.bottom() + 1));
        // The whole change reaches the host as this single update.
        m_layer.host()->update(area);
    }
    // A copy would run the release and repaint a second time for a single hold.
    OneRepaint(const OneRepaint &) = delete;
    OneRepaint &operator=(const OneRepaint &) = delete;
    void include(const QRect &area) { m_also |= area; }
    // The rectangle spans at least these rows, so that equal hosts side by
    // side repaint equal rows: the window system then merges their areas by
    // appending instead of by a search through all of them.
    void spanRows(const QRect &band) { m_band = band; }
    // What a sibling above covers is left out (it hides the host there).
    void leaveOutCovered(const QRect &cover) { m_coveredAbove = cover; }

private:
    crt::WindowlessLayer &m_layer;
    // Each stays empty until set, and an empty band or cover leaves the collected area as it is.
    QRect m_also;
    QRect m_band;
    QRect m_coveredAbove;
};

} // namespace

RuroVizur::RuroVizur(QWidget *parent) : crt::Control(parent)
{
    // The children must exist before connectRelays connects their signals and before the defaults
    // below write into them.
    buildFace();
    connectRelays();

    // Creation, in its order; what is not named here keeps its zero start.
    m_isShown = false;
    m_scaleColor = 0;
    m_majorDivColor = 0;
    m_alarmFlashColor = 0xFFFF;
    m_alarmLowerBoundary = 0;
    m_alarmUpperBoundary = 0;
    m_value = 0;
    m_engUnitPosition = 0;
    m_scale.maxValue = 100;
    m_scale.minValue = 0;
    m_meterTipText.clear();
    // Goes through the setter, so it also raises PropertyChanged.
    letAlarmLowerBoundary(0);
    m_scale.numMajorDiv = 5;
    m_scale.numMinorDiv = 5;
    m_engUnit->setCaption({});
    // Angles are kept in tenths of a degree: 100 and 1700 read back as 10 and 170 through
    // DegreeStart and DegreeEnd.
    m_scale.degreeStart = 100;
    m_scale.degreeEnd = 1700;
    // Half the dial picture's size at creation: for the designed 2160 × 1500 that is 1080 and 750,
    // and the needle length then starts at 1080.
    m_defaultXmid = float(m_pic->widthTwips() / 2);
    m_defaultYmid = float(m_pic->heightTwips() / 2);
    m_needleLength = crt::toInt32(m_defaultXmid);
    m_captionRestColor = 0xFF0000;
    m_scale.labelOffset = 20;
    m_rotateCenter = 6;
    m_captionVisible = true;
    m_enabled = true;
    m_alarmHighHigh = m_alarmHigh = m_alarmLow = m_alarmLowLow = false;
}

RuroVizur::~RuroVizur() = default;

void RuroVizur::buildFace()
{
    // The control gets its designed size before the dial is placed at its bottom.
    setSizeTwips(DesignedWidth, DesignedHeight);

    // The dial is docked to the bottom edge; the title lies over its top strip.
    m_pic = new crt::PictureBox(this);
    m_pic->moveTwips(0, DesignedHeight - DesignedDialHeight, DesignedWidth, DesignedDialHeight);
    m_pic->setBackColor(0xFFFFFF);
    m_pic->setFont(crt::StdFont::create("MS Serif", 6.75));
    m_pic->setBorderStyle(1);
    // The windowless layer of the dial hosts the needle, hub, panel, logo, icon and unit label;
    // its updates are held and released around needle moves.
    m_dialLayer = &crt::WindowlessLayer::of(m_pic);

    m_title = new crt::TextBox(this, crt::TextBox::EditorOnDemand);
    m_title->moveTwips(0, 0, 2115, 315);
    m_title->setText("Title");
    m_title->setBackColor(0xFF0000);
    m_title->setForeColor(0xFFFFFF);
    m_title->setAlignment(2);
    m_title->setBorderStyle(1);
    m_title->setFont(crt::StdFont::create("MS Sans Serif", 8.25, true));
    m_title->setLocked(true);
    // Raised so that the title stacks above the dial where the two overlap.
    m_title->raise();

    m_timer = new crt::Timer(this);
    // Ticks every 1000 ms once UpdateAlarmDisplay enables it; each tick runs Timer1Timer.
    m_timer->setInterval(1000);
    m_timer->setEnabled(false);

    // Windowless items paint in creation order: the panel lowest, the needle
    // and its hub on top. The reading is a window and lies above them all.
    m_panel = new crt::Shape(m_pic);
    m_panel->move(0, 1080, 2115, 360);
    m_panel->setFillStyle(0);
    m_panel->setFillColor(0xC0C0C0);
    m_panel->setBorderStyle(0);

    m_logo = new crt::Image(m_pic);
    m_logo->move(0, 1200, 1095, 195);
    // One picture for all meters, in the screen's pixel format: drawn by copying.
    static const crt::PictureRef logo =
        crt::StdPicture::fromImage(makerLogo().convertToFormat(QImage::Format_RGB32));
    m_logo->setPicture(logo);

    m_alarmIcon = new crt::Image(m_pic);
    m_alarmIcon->move(1680, 600, 270, 270);
    // Built once on first construction; an image with alpha keeps it, any other is converted like
    // the logo.
    static const crt::PictureRef icon = [] {
        const QImage image = alarmIcon();
        return crt::StdPicture::fromImage(image.hasAlphaChannel() ? image
                                                                  : image.convertToFormat(QImage::Format_RGB32));
    }();
    m_alarmIcon->setPicture(icon);
    m_alarmIcon->setToolTipText("Double click to Ack linked alarm");
    // Stays hidden until UpdateAlarmDisplay shows it.
    m_alarmIcon->setVisible(false);

    m_engUnit = new crt::Label(m_pic);
    m_engUnit->move(120, 360, 420, 195);
    m_engUnit->setCaption("X 100");
    m_engUnit->setBackColor(0x80000005);
    m_engUnit->setForeColor(0x80000008);
    // Hidden until letEngUnit gives it non-empty text.
    m_engUnit->setVisible(false);

    m_needle = new crt::Line(m_pic);
    // A placeholder: CalcRotateCenter moves the start to the pivot and MoveNeedle moves the end to
    // the value's tip.
    m_needle->setPoints(375, 750, 750, 750);
    m_needle->setBorderColor(0);
    m_needle->setBorderWidth(2);

    m_needleHead = new crt::Shape(m_pic);
    // The 130-twip hub is centred on (805, 750); CalcRotateCenter later centres it on the pivot
    // through hubTopLeft.
    m_needleHead->move(740, 685, 130, 130);
    m_needleHead->setShape(3);
    m_needleHead->setFillStyle(0);
    m_needleHead->setFillColor(0);
    m_needleHead->setBorderStyle(0);

    m_reading = new crt::TextBox(m_pic, crt::TextBox::EditorOnDemand);
    m_reading->moveTwips(1200, 1080, 915, 315);
    m_reading->setText("0");
    m_reading->setAlignment(2);
    m_reading->setLocked(true);
    // The dial paints the reading too, through the painted relay in connectRelays; letValue relies
    // on this to fold the reading's repaint into the dial's.
    m_reading->setPaintedWithHost(true);
}

void RuroVizur::connectRelays()
{
    // Mouse and click events of the dial and title are re-raised as the control's own.
    connect(m_pic, &crt::PictureBox::Click, this, &RuroVizur::raiseClick);
    connect(m_pic, &crt::PictureBox::DblClick, this, &RuroVizur::raiseDblClick);
    connect(m_pic, &crt::PictureBox::MouseDown, this, &RuroVizur::raiseMouseDown);
    connect(m_pic, &crt::PictureBox::MouseMove, this, &RuroVizur::raiseMouseMove);
    connect(m_pic, &crt::PictureBox::MouseUp, this, &RuroVizur::raiseMouseUp);
    connect(m_title, &crt::TextBox::Click, this, &RuroVizur::raiseClick);
    connect(m_title, &crt::TextBox::DblClick, this, &RuroVizur::raiseDblClick);
    connect(m_reading, &crt::TextBox::Change, this, &RuroVizur::raiseChange);
    // After each paint of the dial's layer, the reading paints its folded part.
    connect(m_dialLayer, &crt::WindowlessLayer::painted, m_reading,
            &crt::TextBox::paintFolded);
    connect(m_alarmIcon, &crt::Image::DblClick, this, &RuroVizur::imgAlarmDblClick);
    connect(m_timer, &crt::Timer::timeout, this, &RuroVizur::Timer1Timer);
    // After the dial's windowless layer: this filter sees the paint first.
    m_pic->installEventFilter(this);
}

bool RuroVizur::eventFilter(QObject *watched, QEvent *event)
{
    // m_needleBehind is set only by letValue while the control is out of view. The deferred needle
    // move happens here, before the dial paints. The region that releaseUpdates returns is
    // dropped, so the move asks for no repaint of its own.
    if (watched == m_pic && event->type() == QEvent::Paint && m_needleBehind) {
        // The paint shows the needle where the value puts it; what it
        // covers needs no repaint of its own.
        m_dialLayer->holdUpdates();
        MoveNeedle(m_value);
        m_dialLayer->releaseUpdates();
    }
    // The paint still goes on to the base filter and the dial.
    return crt::Control::eventFilter(watched, event);
}

// ---- properties ----------------------------------------------------------

void RuroVizur::letEnabled(bool on)
{
    // Setters with such a check return on an unchanged value without raising PropertyChanged.
    if (on == m_enabled)
        return;
    m_enabled = on;
    QWidget::setEnabled(on);
    PropertyChanged("Enabled");
}

void RuroVizur::letAlarmFlashEnabled(bool on)
{
    // The alarm setters have no equality check, so every call refreshes the alarm display.
    m_alarmFlashEnabled = on;
    UpdateAlarmDisplay();
    PropertyChanged("AlarmFlashEnabled");
}

void RuroVizur::letAlarmAck(bool on)
{
    // The acknowledgement refreshes the display but raises no PropertyChanged.
    m_alarmAck = on;
    UpdateAlarmDisplay();
}

void RuroVizur::letAlarmHighHigh(bool on)
{
    m_alarmHighHigh = on;
    UpdateAlarmDisplay();
    PropertyChanged("AlarmHighHigh");
}

void RuroVizur::letAlarmHigh(bool on)
{
    m_alarmHigh = on;
    UpdateAlarmDisplay();
    PropertyChanged("AlarmHigh");
}

void RuroVizur::letAlarmLow(bool on)
{
    m_alarmLow = on;
    UpdateAlarmDisplay();
    PropertyChanged("AlarmLow");
}

void RuroVizur::letAlarmLowLow(bool on)
{
    m_alarmLowLow = on;
    UpdateAlarmDisplay();
    PropertyChanged("AlarmLowLow");
}

void RuroVizur::letAlarmLowerBoundary(qint32 value)
{
    // Only stored and reported; no redraw follows.
    m_alarmLowerBoundary = value;
    PropertyChanged("AlarmLowerBoundary");
}

void RuroVizur::letAlarmUpperBoundary(qint32 value)
{
    m_alarmUpperBoundary = value;
    PropertyChanged("AlarmUpperBoundary");
}

void RuroVizur::letAlarmFlashColor(crt::OleColor color)
{
    m_alarmFlashColor = color;
    PropertyChanged("AlarmFlashColor");
}

qint32 RuroVizur::CaptionAlignment() const
{
    return m_title->alignment();
}

void RuroVizur::letCaptionAlignment(qint32 alignment)
{
    m_title->setAlignment(crt::toInt16(alignment));
    PropertyChanged("Alignment");
}

qint32 RuroVizur::CaptionBorder() const
{
    return m_title->borderStyle();
}

void RuroVizur::letCaptionBorder(qint32 border)
{
    m_title->setBorderStyle(crt::toInt16(border));
    PropertyChanged("CaptionBorder");
}

void RuroVizur::letCaptionVisible(bool on)
{
    if (on == m_captionVisible)
        return;
    m_captionVisible = on;
    m_title->setVisible(on);
    PropertyChanged("CaptionVisible");
}

QString RuroVizur::Caption() const
{
    return m_title->text();
}

void RuroVizur::letCaption(const QString &text)
{
    m_title->setText(text);
    PropertyChanged("Caption");
}

void RuroVizur::applyMeterTipText()
{
    // The same tip text goes on the title, the reading and the dial.
    m_title->setToolTipText(m_meterTipText);
    m_reading->setToolTipText(m_meterTipText);
    m_pic->setToolTipText(m_meterTipText);
}

void RuroVizur::letMeterTipText(const QString &text)
{
    m_meterTipText = text;
    applyMeterTipText();
    PropertyChanged("MeterTipText");
}

QString RuroVizur::EngUnit() const
{
    return m_engUnit->caption();
}

void RuroVizur::letEngUnit(const QString &text)
{
    m_engUnit->setCaption(text);
    // PlaceEngUnit reads this visibility, so an empty unit leaves the label where it is.
    m_engUnit->setVisible(!text.isEmpty());
    PropertyChanged("EngUnit");
}

void RuroVizur::letEngUnitPosition(qint32 position)
{
    m_engUnitPosition = crt::toInt16(position);
    PlaceEngUnit();
    PropertyChanged("EngUnitPosition");
}

crt::OleColor RuroVizur::EngUnitColor() const
{
    return m_engUnit->foreColor();
}

void RuroVizur::letEngUnitColor(crt::OleColor color)
{
    m_engUnit->setForeColor(color);
    PropertyChanged("EngUnitColor");
}

crt::FontRef RuroVizur::EngUnitFont() const
{
    return m_engUnit->font();
}

void RuroVizur::letEngUnitFont(const crt::FontRef &font)
{
    m_engUnit->setFont(font);
    PropertyChanged("EngUnitFont");
}

crt::FontRef RuroVizur::CaptionFont() const
{
    return m_title->font();
}

void RuroVizur::setCaptionFont(const crt::FontRef &font)
{
    m_title->setFont(font);
    PropertyChanged("CaptionFont");
}

crt::FontRef RuroVizur::ReadingFont() const
{
    return m_reading->font();
}

void RuroVizur::setReadingFont(const crt::FontRef &font)
{
    m_reading->setFont(font);
    PropertyChanged("ReadingFont");
}

crt::FontRef RuroVizur::LabelFont() const
{
    return m_pic->font();
}

void RuroVizur::setLabelFont(const crt::FontRef &font)
{
    m_pic->setFont(font);
    // The scale labels are drawn with the dial's font, so the scale is redrawn.
    DrawScale();
    PropertyChanged("LabelFont");
}

void RuroVizur::letLabelOutside(bool on)
{
    if (on == m_scale.labelOutside)
        return;
    m_scale.labelOutside = on;
    // The radius factor depends on where the labels lie (0.8 outside, 0.9 inside), so the pivot is
    // recomputed before the redraw.
    CalcRotateCenter();
    DrawScale();
    PropertyChanged("LabelOutside");
}

void RuroVizur::letLabelOffset(qint16 percent)
{
    // Percentages outside 0..49 are ignored without error.
    if (percent < 0 || percent > 49 || percent == m_scale.labelOffset)
        return;
    m_scale.labelOffset = percent;
    PropertyChanged("LabelOffset");
    DrawScale();
}

crt::OleColor RuroVizur::CaptionForeColor() const
{
    return m_title->foreColor();
}

void RuroVizur::letCaptionForeColor(crt::OleColor color)
{
    m_title->setForeColor(color);
    PropertyChanged("CaptionForeColor");
}

void RuroVizur::letCaptionBackColor(crt::OleColor color)
{
    m_title->setBackColor(color);
    // Reads the colour back from the title, so the rest colour is the one the title accepted; the
    // alarm display and the flash timer restore it.
    m_captionRestColor = m_title->backColor();
    PropertyChanged("CaptionBackColor");
}

qint32 RuroVizur::BorderStyle() const
{
    return m_pic->borderStyle();
}

void RuroVizur::letBorderStyle(qint32 style)
{
    // Only 0 and 1 are accepted; any other value throws before anything changes.
    if (style != 0 && style != 1)
        throw crt::RuntimeError(crt::err::InvalidPropertyValue);
    m_pic->setBorderStyle(qint16(style));
    PropertyChanged("BorderStyle");
}

crt::OleColor RuroVizur::BackColor() const
{
    return m_pic->backColor();
}

void RuroVizur::letBackColor(crt::OleColor color)
{
    // The scale is drawn over the back colour, so a new one redraws it.
    if (color == m_pic->backColor())
        return;
    m_pic->setBackColor(color);
    DrawScale();
    PropertyChanged("BackColor");
}

crt::OleColor RuroVizur::LabelColor() const
{
    return m_pic->foreColor();
}

void RuroVizur::letLabelColor(crt::OleColor color)
{
    if (color == m_pic->foreColor())
        return;
    m_pic->setForeColor(color);
    DrawScale();
    PropertyChanged("LabelColor");
}

void RuroVizur::letForeColor(crt::OleColor color)
{
    if (color == m_foreColor)
        return;
    crt::checkColor(color);  // a refused colour changes nothing
    m_foreColor = color;
    // Each setter raises its own change. Those whose colour differs each redraw the scale, so a
    // single call can draw it up to four times.
    letNeedleColor(color);
    letLabelColor(color);
    letScaleColor(color);
    letMajorDivColor(color);
    letMinorDivColor(color);
    PropertyChanged("ForeColor");
}

void RuroVizur::letNumMajorDiv(qint16 count)
{
    // Counts outside 1..20 are ignored; the minor count below accepts 1..10.
    if (count < 1 || count > 20 || count == m_scale.numMajorDiv)
        return;
    m_scale.numMajorDiv = count;
    DrawScale();
    PropertyChanged("NumMajorDiv");
}

void RuroVizur::letNumMinorDiv(qint16 count)
{
    if (count < 1 || count > 10 || count == m_scale.numMinorDiv)
        return;
    m_scale.numMinorDiv = count;
    DrawScale();
    PropertyChanged("NumMinorDiv");
}

void RuroVizur::letScaleColor(crt::OleColor color)
{
    if (color == m_scaleColor)
        return;
    m_scaleColor = color;
    DrawScale();
    PropertyChanged("ScaleColor");
}

void RuroVizur::letMinorDivColor(crt::OleColor color)
{
    if (color == m_minorDivColor)
        return;
    m_minorDivColor = color;
    DrawScale();
    PropertyChanged("MinorDivColor");
}

void RuroVizur::letMajorDivColor(crt::OleColor color)
{
    if (color == m_majorDivColor)
        return;
    m_majorDivColor = color;
    DrawScale();
    PropertyChanged("MajorDivColor");
}

crt::OleColor RuroVizur::NeedleColor() const
{
    return m_needle->borderColor();
}

void RuroVizur::letNeedleColor(crt::OleColor color)
{
    m_needle->setBorderColor(color);
    m_needleHead->setFillColor(color);
    PropertyChanged("NeedleColor");
}

qint16 RuroVizur::NeedleWidth() const
{
    return m_needle->borderWidth();
}

void RuroVizur::letNeedleWidth(qint16 width)
{
    // Widths outside 1..4 are ignored.
    if (width < 1 || width > 4)
        return;
    m_needle->setBorderWidth(width);
    PropertyChanged("NeedleWidth");
}

void RuroVizur::letManualAdjustment(bool on)
{
    // Only stored: the pivot follows at the next recompute, for example from Xmid, NeedleLength or
    // a resize while shown.
    m_manualAdjustment = on;
    PropertyChanged("ManualAdjustment");
}

void RuroVizur::letXmid(float x)
{
    // Accepted only in manual mode, where CalcRotateCenter keeps this pivot and derives only the
    // radius from the needle length.
    if (!m_manualAdjustment || x == m_scale.pivot.xmid)
        return;
    m_scale.pivot.xmid = x;
    PropertyChanged("Xmid");
    CalcRotateCenter();
    DrawScale();
}

void RuroVizur::letYmid(float y)
{
    if (!m_manualAdjustment || y == m_scale.pivot.ymid)
        return;
    m_scale.pivot.ymid = y;
    PropertyChanged("Ymid");
    CalcRotateCenter();
    DrawScale();
}

void RuroVizur::letNeedleLength(qint32 length)
{
    if (!m_manualAdjustment || length == m_needleLength)
        return;
    m_needleLength = length;
    PropertyChanged("NeedleLength");
    CalcRotateCenter();
    DrawScale();
}

void RuroVizur::letRotateDirection(qint32 direction)
{
    if (direction == m_scale.rotateDirection)
        return;
    m_scale.rotateDirection = direction;
    PropertyChanged("RotateDirection");
    CalcRotateCenter();
    DrawScale();
}

void RuroVizur::letRotateCenter(qint32 code)
{
    // Ignored in manual mode, where the placement code has no effect.
    if (m_manualAdjustment || code == m_rotateCenter)
        return;
    m_rotateCenter = code;
    PropertyChanged("RotateCenter");
    CalcRotateCenter();
    DrawScale();
}

void RuroVizur::letMaxValue(qint32 value)
{
    if (value == m_scale.maxValue)
        return;
    // The maximum never falls below the current value: with Value 150, setting 100 stores 150.
    m_scale.maxValue = double(m_value) <= double(value) ? value : crt::toInt32(m_value);
    DrawScale();
    PropertyChanged("MaxValue");
}

void RuroVizur::letMinValue(qint32 value)
{
    if (value == m_scale.minValue)
        return;
    // Likewise, the minimum never rises above the current value: with Value 20, setting 50 stores
    // 20.
    m_scale.minValue = double(m_value) >= double(value) ? value : crt::toInt32(m_value);
    DrawScale();
    PropertyChanged("MinValue");
}

void RuroVizur::letValue(float value)
{
    m_value = value;
    if (crt::outOfView(*this)) {
        // Nothing of it is shown: the reading takes its text (and raises
        // Change) without a repaint; the needle moves before the next paint.
        m_reading->foldRepaints();
        showReading();
        // eventFilter moves the needle when the dial is next painted.
        m_needleBehind = true;
        PropertyChanged(QStringLiteral("Value"));
        return;
    }
    {
        // One repaint for the whole change: the needle's old and new place
        // and the reading that lies over them, which the dial paints too.
        OneRepaint repaint(*m_dialLayer);
        // Keeps the repainted rows the same for each value, so equal meters side by side repaint
        // equal rows.
        repaint.spanRows(needleSwingRows());
        if (m_title->isVisible())
            repaint.leaveOutCovered(m_title->geometry().translated(-m_pic->pos()));
        if (m_reading->isVisible()) {
            // The reading is a child of the dial, so its geometry is already in dial coordinates.
            m_reading->foldRepaints();
            repaint.include(m_reading->geometry());
        }
        showReading();
        // The reading text and the needle both change inside the scope; the single update goes out
        // at the closing brace, before PropertyChanged.
        MoveNeedle(m_value);
    }
    PropertyChanged(QStringLiteral("Value"));
}

// Rows of the dial the needle's repaints reach while it moves along the
// scale: the pivot and the arc from the start to the end angle.
QRect RuroVizur::needleSwingRows() const
{
    const DialPivot &p = m_scale.pivot;
    // from and to are tenths of a degree; the ends always count, and 90° and 270° count only when
    // inside the range, since those are where the arc reaches its highest and lowest rows.
    const int from = std::min<int>(m_scale.degreeStart, m_scale.degreeEnd);
    const int to = std::max<int>(m_scale.degreeStart, m_scale.degreeEnd);
    double top = p.ymid;
    double bottom = p.ymid;
    for (const int tenths : {from, to, 900, 2700}) {
        if (tenths < from || tenths > to)
            continue;
        // For example, from 10° to 170° with radius 675 and pivot row 750: the ends give 750 − 675
        // × sin 10° ≈ 633, and 90° gives 75, so the rows run from 75 to 750.
        const double y = p.ymid - p.dialRadius * std::sin(tenthsToRadians(tenths));
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // As far as a needle item's repaint reaches, and a pixel for rounding.
    constexpr int Reach = 9;
    const int origin = m_dialLayer->origin().toPoint().y();
    // Width 1 suffices because only the rows matter. The height spans the arc in pixels plus Reach
    // on each side and one more row.
    return QRect(0, origin + crt::toPixels(top) - Reach, 1,
                 crt::toPixels(bottom) - crt::toPixels(top) + 2 * Reach + 1);
}

qint16 RuroVizur::DegreeStart() const
{
    // Tenths are divided by 10 and rounded half to even: 105 reads as 10, and 115 as 12.
    return qint16(crt::roundHalfEven(m_scale.degreeStart / 10.0));
}

void RuroVizur::letDegreeStart(qint16 degrees)
{
    const qint16 tenths = crt::toInt16(degrees * 10.0);
    if (tenths == m_scale.degreeStart)
        return;
    // The start must lie in −90..360 and strictly below the end; with the end at 170°, a start of
    // 170 is refused.
    if (degrees < -90 || degrees > 360 || !(m_scale.degreeEnd / 10.0 > degrees))
        return;
    m_scale.degreeStart = tenths;
    PropertyChanged("DegreeStart");
    DrawScale();
}

qint16 RuroVizur::DegreeEnd() const
{
    return qint16(crt::roundHalfEven(m_scale.degreeEnd / 10.0));
}

void RuroVizur::letDegreeEnd(qint16 degrees)
{
    const qint16 tenths = crt::toInt16(degrees * 10.0);
    if (tenths == m_scale.degreeEnd)
        return;
    // The end must lie in 0..360 and strictly above the start.
    if (degrees < 0 || degrees > 360 || !(degrees > m_scale.degreeStart / 10.0))
        return;
    m_scale.degreeEnd = tenths;
    PropertyChanged("DegreeEnd");
    DrawScale();
}

void RuroVizur::letValueFormat(qint32 format)
{
    // A code outside 0..4 is stored but leaves the pattern unchanged. The reading keeps its text
    // until the next letValue formats it.
    m_valueFormat = format;
    SetValueFormat();
    PropertyChanged("ValueFormat");
}

void RuroVizur::Refresh()
{
    repaint();
    m_pic->repaint();
}

void RuroVizur::setMouseIconProperty(const crt::PictureRef &icon)
{
    setMouseIcon(icon);
    PropertyChanged("MouseIcon");
}

void RuroVizur::letMousePointer(qint32 code)
{
    setMousePointer(crt::toInt16(code));
    PropertyChanged("MousePointer");
}

// ---- face state seen from outside ------------------------------------------

QString RuroVizur::readingText() const
{
    return m_reading->text();
}

crt::OleColor RuroVizur::titleBackColor() const
{
    return m_title->backColor();
}

bool RuroVizur::flashTimerOn() const
{
    return m_timer->enabled();
}

bool RuroVizur::alarmIconVisible() const
{
    return m_alarmIcon->isVisible();
}

// ---- reading ----------------------------------------------------------------

void RuroVizur::SetValueFormat()
{
    if (const std::optional<QString> pattern = readingPatternFor(m_valueFormat))
        m_readingFormat = *pattern;
}

void RuroVizur::showReading()
{
    // While no valid code has set a pattern, it stays empty and the value is shown in general
    // format.
    m_reading->setText(m_readingFormat.isEmpty()
                           ? crt::formatGeneral(m_value, crt::SingleDigits)
                           : crt::formatNumber(m_value, m_readingFormat, crt::SingleDigits));
}

// ---- layout -----------------------------------------------------------------

void RuroVizur::resizeEvent(QResizeEvent *event)
{
    crt::Control::resizeEvent(event);
    Resize();
}

void RuroVizur::showEvent(QShowEvent *event)
{
    crt::Control::showEvent(event);
    // Spontaneous show events come from the window system, as on restoring a window; only the
    // control's own showing docks the dial and runs Show.
    if (!event->spontaneous()) {
        // A widening asked for while the control is being shown brings no
        // resize of its own: the docking follows the width here.
        dockDial();
        Show();
    }
}

// Docking keeps the dial at the bottom edge across the full width.
void RuroVizur::dockDial()
{
    // The top is the inner height minus the dial's height, and the width is the full inner width.
    m_pic->moveTwips(0, scaleHeight() - m_pic->heightTwips(), scaleWidth(), m_pic->heightTwips());
}

void RuroVizur::Resize()
{
    // Docking first lets the layout read the dial at its docked width and border.
    dockDial();

    FaceLayoutInput in;
    in.controlWidth = float(widthTwips());
    in.controlInnerHeight = float(scaleHeight());
    in.dialBorder = float(m_pic->widthTwips() - m_pic->scaleWidth());
    in.manualAdjustment = m_manualAdjustment;
    in.title = rectOfWindow(*m_title);
    in.reading = rectOfWindow(*m_reading);
    in.panel = rectOf(*m_panel);
    in.alarmIcon = rectOf(*m_alarmIcon);
    in.logo = rectOf(*m_logo);
    const FaceLayoutResult out = layoutFace(in);
    // Returns before placing anything; the layout runs again once the control has its new width.
    if (out.widenTo) {
        setSizeTwips(*out.widenTo, heightTwips());
        return;
    }

    // The dial's height comes from the layout, with its top at the control's top.
    m_pic->moveTwips(0, 0, m_pic->widthTwips(), out.dialHeight);
    // The needle length changes only when the layout gives one.
    if (out.needleLength)
        m_needleLength = *out.needleLength;
    m_title->moveTwips(out.title.left, out.title.top, out.title.width, out.title.height);
    m_panel->move(out.panel.left, out.panel.top, out.panel.width, out.panel.height);
    m_alarmIcon->move(out.alarmIcon.left, out.alarmIcon.top, out.alarmIcon.width, out.alarmIcon.height);
    m_logo->move(out.logo.left, out.logo.top, out.logo.width, out.logo.height);
    m_reading->moveTwips(out.reading.left, out.reading.top, out.reading.width, out.reading.height);
    m_reading->setAlignment(2);

    // Before Show only the geometry changes; the pivot, scale and unit label wait until the
    // control has been shown.
    if (m_isShown) {
        CalcRotateCenter();
        DrawScale();
        PlaceEngUnit();
    }
}

void RuroVizur::Show()
{
    // Set first so that later resizes recompute the pivot, scale and unit label.
    m_isShown = true;
    CalcRotateCenter();
    DrawScale();
    PlaceEngUnit();
}

void RuroVizur::CalcRotateCenter()
{
    RotateCenterInput in;
    in.manualAdjustment = m_manualAdjustment;
    in.labelOutside = m_scale.labelOutside;
    in.rotateCenter = m_rotateCenter;
    in.needleLength = m_needleLength;
    in.width = float(m_pic->widthTwips());
    in.height = float(m_pic->heightTwips());
    in.readingHeight = float(m_reading->heightTwips());
    // Passing the current pivot lets manual mode and unknown codes keep it.
    m_scale.pivot = Dialvo::CalcRotateCenter(in, m_scale.pivot);

    // Only the needle's start moves to the pivot; its end stays until MoveNeedle.
    m_needle->setPoints(m_scale.pivot.xmid, m_scale.pivot.ymid, m_needle->x2(), m_needle->y2());
    // For the pivot (805, 750) and the 130 × 130 hub this gives (740, 685), the hub's place at
    // creation.
    const TwipPoint hub = hubTopLeft(m_scale.pivot, float(m_needleHead->width()), float(m_needleHead->height()));
    m_needleHead->move(hub.x, hub.y);
}

void RuroVizur::PlaceEngUnit()
{
    EngUnitInput in;
    in.labelVisible = m_engUnit->isVisible();
    in.position = m_engUnitPosition;
    in.labelWidth = float(m_engUnit->width());
    in.labelHeight = float(m_engUnit->height());
    in.dialInnerWidth = float(m_pic->scaleWidth());
    in.dialHeight = float(m_pic->heightTwips());
    in.titleHeight = float(m_title->heightTwips());
    in.panelTop = float(m_panel->top());
    // Without a place, the label keeps its position and alignment.
    if (const std::optional<EngUnitPlace> place = Dialvo::PlaceEngUnit(in)) {
        m_engUnit->move(place->left, place->top);
        m_engUnit->setAlignment(qint16(place->alignment));
    }
}

// ---- drawing ----------------------------------------------------------------

void RuroVizur::DrawScale()
{
    // A scale that ScaleEngine refuses is neither drawn nor counted, and the needle stays where it
    // is.
    if (!ScaleEngine::divides(m_scale))
        return;
    ++m_scaleDrawCount;
    ScaleDrawCache::draw(m_scale, *m_pic, {m_scaleColor, m_majorDivColor, m_minorDivColor});
    // The needle is placed again against the scale just drawn.
    MoveNeedle(m_value);
}

void RuroVizur::MoveNeedle(float value)
{
    // The flag is cleared even when no tip results, so the needle stays put and no deferred move
    // remains.
    m_needleBehind = false;
    // With min 0, max 100, start 100, end 1700 and clockwise() false, value 50 gives f 0.5 and
    // angle 100 + 0.5 × 1600 = 900, a tip straight above the pivot at radius distance.
    if (const std::optional<TwipPoint> tip = NeedleMap(m_scale).tipOf(value))
        m_needle->setPoints(m_needle->x1(), m_needle->y1(), tip->x, tip->y);
}

// ---- alarms -----------------------------------------------------------------

void RuroVizur::UpdateAlarmDisplay()
{
    AlarmFlags flags;
    flags.flashEnabled = m_alarmFlashEnabled;
    flags.highHigh = m_alarmHighHigh;
    flags.high = m_alarmHigh;
    flags.low = m_alarmLow;
    flags.lowLow = m_alarmLowLow;
    flags.ack = m_alarmAck;
    const AlarmDisplay display = AlarmDisplay::of(flags);

    // Without an icon, the title returns to its rest colour and the flashing stops.
    if (!display.iconVisible) {
        m_title->setBackColor(m_captionRestColor);
        m_timer->setEnabled(false);
        m_alarmIcon->setVisible(false);
        return;
    }
    m_alarmIcon->setVisible(true);
    m_timer->setEnabled(display.timerOn);
    // Any other title state leaves the title's colour as the timer last set it.
    if (display.title == AlarmDisplay::Rest)
        m_title->setBackColor(m_captionRestColor);
    else if (display.title == AlarmDisplay::Flash)
        m_title->setBackColor(m_alarmFlashColor);
}

// A colour the title refuses is skipped here: the title keeps its colour.
void RuroVizur::Timer1Timer()
{
    try {
        m_title->setBackColor(AlarmDisplay::tick(m_title->backColor(), m_captionRestColor, m_alarmFlashColor));
    } catch (const crt::RuntimeError &) {
    }
}

void RuroVizur::imgAlarmDblClick()
{
    // Set before the display update, which then reads the acknowledgement.
    m_alarmAck = true;
    // A colour error from the title is swallowed so that the event and the signal still go out.
    try {
        UpdateAlarmDisplay();
    } catch (const crt::RuntimeError &) {
    }
    // The acknowledgement is raised as an event with its number and then emitted as a signal.
    raiseEvent(AcknowledgeEvent);
    emit Acknowledge();
}

} // namespace Dialvo
