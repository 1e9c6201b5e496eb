#pragma once
// Horizontal scroll bar with the old platform's Min, Max, Value, SmallChange
// and LargeChange. Value outside Min..Max fails with error 380. Scroll is
// raised while the user drags the thumb (Value follows it); Change is raised
// on every other change of Value (arrows, page clicks, keys, code) and once
// when a drag that moved the thumb ends. Setting the value already held
// raises nothing.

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

private:
    int m_pressValue = 0;
};

}
