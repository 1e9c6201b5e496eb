#pragma once
// Option button: the buttons with one parent form a group in which at most
// one has Value True; selecting one, by the user or by code, clears the
// others. Value False clears the button even when it is the group's only
// selected one. Click is raised when the button becomes selected, never when
// it already was, and not when it is cleared. The group is one Tab stop:
// the selected button (before any is selected, the first reached).

#include "TwipsPlacement.h"

#include <QRadioButton>

namespace crt {

class OptionButton : public QRadioButton, public TwipsPlacement {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent, const QString& caption = {});

    bool value() const { return isChecked(); }
    void setValue(bool on);

signals:
    void Click();

private:
    void takeTabStop();
};

}
