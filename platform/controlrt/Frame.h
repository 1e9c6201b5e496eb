#pragma once
// Frame: a captioned box that groups constituents (option buttons placed in
// one frame form one group).

#include "TwipsPlacement.h"

#include <QGroupBox>

namespace crt {

class Frame : public QGroupBox, public TwipsPlacement {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent, const QString& caption = {}) : QGroupBox(caption, parent), TwipsPlacement(this) {}

    QString caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }
};

}
