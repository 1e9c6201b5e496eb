#pragma once
// The control base: the QWidget on which each control class is built.
//
// Life cycle, driven by the container: construction sets the built-in
// defaults; a stored control then gets ReadProperties(bag) (a new one gets
// nothing); then the container sizes it (setSizeTwips) and shows it; on save
// it calls WriteProperties(bag). The container sites the control
// (setSite) before loading; PropertyChanged(name) tells the site that the
// persisted state is out of date and does nothing while unsited.
//
// Geometry is kept in twips as given (setSizeTwips) and rounded to pixels
// only for the widget; once the widget has another pixel size (a resize by
// the window system) the pixels decide.
//
// Events: every event goes out through eventRaised(ControlEvent&), which the
// host connects to see all events with name, number and arguments; the
// standard events also go out as the Qt signals below (Click, MouseDown...),
// whose reference parameters are the by-reference arguments: a handler
// connected directly may change them and the change reaches the raiser.
// Controls raise their own events (number 1) with raiseEvent and may declare
// a signal of their own beside it.
//
// The base's own properties: BorderStyle (0 none, 1 fixed single, others
// error 380), MousePointer (the old platform's codes 0..15 and 99 for the
// MouseIcon picture, others 380), MouseIcon, hWnd (the window id) and hDC (0:
// there are no device contexts here). Windowless constituents (labels,
// images, shapes, lines) placed on the control are painted above its own
// paint and hit-tested by its windowless layer.

#include "ControlEvent.h"
#include "ControlSite.h"
#include "Dispatch.h"
#include "PropertyBag.h"
#include "StdFont.h"
#include "StdPicture.h"
#include "Twips.h"

#include <QWidget>

namespace crt {

class WindowlessLayer;

class Control : public QWidget, public Dispatchable {
    Q_OBJECT
public:
    explicit Control(QWidget* parent = nullptr);

    virtual void ReadProperties(PropertyBag& bag);
    virtual void WriteProperties(PropertyBag& bag);

    void setSite(ControlSite* site) { m_site = site; }
    ControlSite* site() const { return m_site; }
    void PropertyChanged(const QString& name);
    FontRef AmbientFont() const;  // a copy of the site's font; "MS Sans Serif" 8.25 unsited

    double widthTwips() const;
    double heightTwips() const;
    void setSizeTwips(double width, double height);
    double scaleWidth() const;   // inside the border, twips
    double scaleHeight() const;

    qint16 borderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 style);
    qint16 mousePointer() const { return m_mousePointer; }
    void setMousePointer(qint16 code);
    PictureRef mouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(PictureRef icon);
    qint32 hWnd() const;
    qint32 hDC() const { return 0; }
    void refresh() { repaint(); }

    WindowlessLayer& windowless();

    // Raises event `number` of the dispatch table with `args`; after the
    // handlers ran, `args` holds what they left in the by-reference arguments.
    void raiseEvent(qint32 number, QVariantList& args);
    void raiseEvent(qint32 number);

    // Relays for the standard events; connect a constituent's signal to them.
    void raiseClick();
    void raiseDblClick();
    void raiseChange();
    void raiseMouseDown(qint16& button, qint16& shift, float& x, float& y);
    void raiseMouseMove(qint16& button, qint16& shift, float& x, float& y);
    void raiseMouseUp(qint16& button, qint16& shift, float& x, float& y);

signals:
    void eventRaised(crt::ControlEvent& event);
    void Click();
    void DblClick();
    void Change();
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);

protected:
    bool event(QEvent* event) override;  // no error leaves the control's handlers
    void paintEvent(QPaintEvent* event) override;

private:
    void raiseMouse(qint32 number, qint16& button, qint16& shift, float& x, float& y);
    void applyCursor();

    ControlSite* m_site = nullptr;
    double m_widthTwips = 0;
    double m_heightTwips = 0;
    qint16 m_borderStyle = 0;
    qint16 m_mousePointer = 0;
    PictureRef m_mouseIcon;
};

}
