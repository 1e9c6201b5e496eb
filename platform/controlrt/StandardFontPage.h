#pragma once
// The runtime's own standard font page ("StandardFont"): lists the font
// properties of the first selected control (browsable read-write members of
// type Font) and edits the chosen one's name, size, bold, italic, underline
// and strikethrough. Edits go to a copy; ApplyChanges hands every edited
// property a copy of its edited font, on every selected control.

#include "PropertyPage.h"
#include "StdFont.h"

#include <QMap>

#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QFontComboBox;
class QListWidget;

namespace crt {

class StandardFontPage : public PropertyPage {
    Q_OBJECT
public:
    explicit StandardFontPage(QWidget* parent = nullptr);

    void SelectionChanged() override;
    void ApplyChanges() override;

    QStringList properties() const;
    void selectProperty(const QString& name);
    QString selectedProperty() const;
    FontRef editedFont(const QString& name) const;  // the copy being edited

    QFontComboBox* nameBox() const { return m_name; }
    QDoubleSpinBox* sizeBox() const { return m_size; }
    QCheckBox* boldBox() const { return m_bold; }
    QCheckBox* italicBox() const { return m_italic; }
    QCheckBox* underlineBox() const { return m_underline; }
    QCheckBox* strikethroughBox() const { return m_strike; }

private:
    void showFont();
    void edit(const std::function<void(StdFont&)>& change);

    QListWidget* m_list;
    QFontComboBox* m_name;
    QDoubleSpinBox* m_size;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QCheckBox* m_strike;
    QMap<QString, FontRef> m_fonts;
    QStringList m_edited;
    bool m_loading = false;
};

}
