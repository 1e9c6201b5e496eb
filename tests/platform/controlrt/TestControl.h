#pragma once
// A small control for the runtime's tests: one property of each value kind,
// a generated family, a method that can overflow and an event of its own
// with a by-reference argument.

#include "Control.h"

class TestControl : public crt::Control {
    Q_OBJECT
public:
    explicit TestControl(QWidget* parent = nullptr);
    const crt::DispatchTable& dispatchTable() const override;

    void ReadProperties(crt::PropertyBag& bag) override;
    void WriteProperties(crt::PropertyBag& bag) override;

    QString caption = "Test";
    qint16 count = 5;
    qint32 level = 0;
    float ratio = 0.5f;
    double big = 0;
    bool flag = true;
    crt::OleColor color = 0xFFFFFF;
    crt::FontRef font;
    crt::PictureRef picture;
    QStringList items = QStringList(100, QString());

    void setCount(qint16 v);  // 1..10, others ignored
    void fireAlert(qint16& level);
};
