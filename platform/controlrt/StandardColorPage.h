#pragma once
// The runtime's own standard colour page ("StandardColor"): lists the colour
// properties of the first selected control (browsable read-write members of
// type Color), shows the chosen property's colour and lets the user pick a
// standard colour, a system colour or type "&HBBGGRR&". ApplyChanges writes
// every edited colour to every selected control.

#include "OleColor.h"
#include "PropertyPage.h"

#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace crt {

class StandardColorPage : public PropertyPage {
    Q_OBJECT
public:
    explicit StandardColorPage(QWidget* parent = nullptr);

    void SelectionChanged() override;
    void ApplyChanges() override;

    QStringList properties() const;
    void selectProperty(const QString& name);
    QString selectedProperty() const;
    void setColor(OleColor color);  // for the selected property
    OleColor color(const QString& name) const;

private:
    void showColor();

    QListWidget* m_list;
    QComboBox* m_system;
    QLineEdit* m_value;
    QLabel* m_sample;
    QMap<QString, OleColor> m_colors;  // as shown, by property
    QStringList m_edited;
    bool m_loading = false;
};

}
