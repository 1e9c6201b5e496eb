#pragma once
// Check box with the old platform's Value: 0 unchecked, 1 checked, 2 grayed
// (set by code only; a user's click checks a grayed box). Other values fail
// with error 380. Click is raised on each change of Value, by the user or by
// code, and never when the value already held is set again.

#include "TwipsPlacement.h"

#include <QCheckBox>

namespace crt {

class CheckBox : public QCheckBox, public TwipsPlacement {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent, const QString& caption = {});

    qint16 value() const;
    void setValue(qint16 value);

signals:
    void Click();

protected:
    void nextCheckState() override;
};

}
