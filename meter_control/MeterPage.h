#pragma once
// What the meter's two property pages share: the page's size (5700 x 3600
// twips), the logo in its top-left corner and the F1 hint beside it, the
// help file, IsLoading, and inputs built in twips with the help context of
// the property they edit.
//
// The pages read and write the meter by property name through its own lets,
// as text for the text boxes. Numbers are shown with "." whatever the locale,
// matching the key filter (which takes "." and no ","); reading back takes
// "." first.

#include <PropertyPage.h>

#include <functional>

namespace crt {
class CheckBox;
class ComboBox;
class Image;
class Label;
class TextBox;
}

namespace Dialvo {

class MeterPage : public crt::PropertyPage
{
    Q_OBJECT
public:
    bool IsLoading = false;

    crt::Image &picLogo() const { return *m_logo; }
    crt::Label &lblHelpKey() const { return *m_helpKey; }

protected:
    MeterPage(QWidget *parent, const QString &caption);

    // Inputs in focus order; helpProperty names the property whose help
    // context F1 asks for (empty: none).
    crt::TextBox *addTextBox(double left, double top, double width, double height, const QString &helpProperty);
    crt::ComboBox *addComboBox(double left, double top, double width, double height, const QString &helpProperty);
    crt::CheckBox *addCheckBox(const QString &caption, double left, double top, double width, double height,
                               const QString &helpProperty);
    crt::Label *addLabel(const QString &caption, double left, double top, double width, double height);

    // Change and click handlers: Changed unless IsLoading.
    void inputChanged();

    // SelectionChanged without error handling: a failing step ends it, the
    // inputs not yet filled keep their contents and IsLoading stays set.
    void loadSelection(const std::function<void()> &steps);
    crt::Control &firstSelected() const;  // error 91 without a selection
    // ApplyChanges: the first input to the first selected meter, then the
    // others to each selected meter in turn.
    void applyToSelection(const std::function<void(crt::Control &first)> &firstOnly,
                          const std::function<void(crt::Control &each)> &toEach);
    // Each assignment on its own: a failure is silent and the next goes on.
    static void assign(crt::Control &control, const QString &property, const QVariant &value);

    static QString numberText(const QVariant &value);
    static void fillList(crt::ComboBox *list, std::initializer_list<QString> items);

private:
    crt::Image *m_logo;
    crt::Label *m_helpKey;
};

} // namespace Dialvo
