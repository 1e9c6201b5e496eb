#pragma once
// Horizontal scroll bar with the old platform's Min, Max, Value, SmallChange
// and LargeChange. Value outside Min..Max fails with error 380. Scroll is
// raised while the user drags the thumb (Value follows it); Change is raised
// on every other change of Value (arrows, page clicks, keys, code) and once
// when a drag that moved the thumb ends. Setting the value already held
// raises nothing. The bar is a tab stop; while it has the focus its thumb
// shows a focus frame, and the arrows, Page Up/Down (by LargeChange), Home
// and End move it.

#include "TwipsPlacement.h"

#include <QScrollBar>

namespace crt {

class HScrollBar : public QScrollBar, public TwipsPlacement {
    Q_OBJECT
public:
    explicit HScrollBar(QWidget* parent);

    int min() const { return minimum(); }
    void setMin(int value) { setMinimum(value); }
    int max() const { return maximum(); }
    void setMax(int value) { setMaximum(value); }
    int value() const { return QScrollBar::value(); }
    void setValue(int value);
    int smallChange() const { return singleStep(); }
    void setSmallChange(int step) { setSingleStep(step); }
    int largeChange() const { return pageStep(); }
    void setLargeChange(int step) { setPageStep(step); }

signals:
    void Change();
    void Scroll();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pressValue = 0;
};

}
